#ifndef BRENN_SUPPORT_LAUNCHERSWITCH_H
#define BRENN_SUPPORT_LAUNCHERSWITCH_H

#include <string>
#include <string_view>

// The edition switch an edition copy of the launcher passes to the main program,
// derived from the launcher's own path: its file name without extension, lower-cased
// (ASCII), minus as many leading characters as `mainBaseName` has (they are counted,
// not compared), with "/" in front ("/opt/b/BrennLED" -> "/led").
// Returns "" (start nothing) when fewer than 3 characters remain.
std::string LauncherEditionSwitch(std::string_view ownPath, std::string_view mainBaseName);

#endif
