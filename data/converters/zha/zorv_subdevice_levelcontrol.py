# Level outputs and dimmable lights: the standard OnOff, LevelControl and LightLink clusters;
# the output's raw level also comes as an AnalogInput value.
