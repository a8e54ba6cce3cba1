# LED strip patterns (LED edition), by the number the pattern output takes.
ZORV_PATTERNS = ("off", "static", "blink", "breathe", "rainbow", "running", "sparkle", "fire")
