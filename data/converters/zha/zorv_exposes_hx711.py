# Weight sensor (HX711): the weight comes as the endpoint's analog value in kilograms.
