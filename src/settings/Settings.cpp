// Settings, language and controls live in this library.
