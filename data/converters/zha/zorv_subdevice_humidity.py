# Humidity: the standard RelativeHumidity cluster (0.01 %).
