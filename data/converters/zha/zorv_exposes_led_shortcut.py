# LED strip pattern shortcuts (LED edition): stored patterns 1 to 8.
ZORV_PATTERN_SHORTCUTS = tuple(range(1, 9))
