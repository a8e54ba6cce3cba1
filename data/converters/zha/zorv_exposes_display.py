# Display output: the number to show is written to the endpoint's analog value, a text
# (up to 32 characters) to its description attribute.
ZORV_DISPLAY_TEXT_LENGTH = 32
