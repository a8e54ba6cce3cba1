# Button inputs with switch configuration: the standard OnOffConfiguration cluster
# (switch type: toggle, momentary, multifunction; switch actions: on, off, toggle).
ZORV_SWITCH_TYPES = ("toggle", "momentary", "multifunction")
ZORV_SWITCH_ACTIONS = ("on", "off", "toggle")
