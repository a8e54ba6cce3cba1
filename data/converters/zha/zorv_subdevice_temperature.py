# Temperature: the standard TemperatureMeasurement cluster (0.01 degrees Celsius).
