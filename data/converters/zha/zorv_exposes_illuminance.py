# Illuminance comes through the standard IlluminanceMeasurement cluster.
