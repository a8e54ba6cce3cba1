# Colour lights: the standard Color cluster (xy and colour temperature) beside OnOff and LevelControl.
