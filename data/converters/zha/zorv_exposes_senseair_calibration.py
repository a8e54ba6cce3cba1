# CO2 sensor (SenseAir) calibration commands, written as the present value of the
# endpoint's MultistateValue cluster.
ZORV_SENSEAIR_CALIBRATION = {"ZERO": 1, "SPAN": 2}
