# CO2 sensor (SCD40/41) commands, written as the present value of the endpoint's
# MultistateValue cluster.
ZORV_SCD40_COMMANDS = {"RESET": 1, "REINIT": 2, "SELF-TEST": 3}
