// Display output (regular edition): the number to show goes to the endpoint's analog value,
// a text of up to 32 characters to its description (tz.zorv_set_display_value and
// tz.zorv_set_display_text in the device template).
