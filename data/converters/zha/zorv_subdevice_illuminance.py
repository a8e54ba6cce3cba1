# Illuminance: the standard IlluminanceMeasurement cluster (10000 * log10(lux) + 1).
