# On/off outputs: the standard OnOff cluster, switched by ZHA as a switch.
