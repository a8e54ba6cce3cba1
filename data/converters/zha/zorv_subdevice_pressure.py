# Pressure: the standard PressureMeasurement cluster (hPa).
