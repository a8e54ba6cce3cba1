// The host-script generators live in this library.
