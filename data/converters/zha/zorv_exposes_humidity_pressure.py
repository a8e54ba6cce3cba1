# Humidity and pressure come through the standard RelativeHumidity and
# PressureMeasurement clusters.
