# Current sensor (ACS712): writing 0 to the endpoint's analog value starts the zero calibration.
ZORV_ACS712_ZERO_CALIBRATION = 0
