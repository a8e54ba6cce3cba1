#ifndef BRENN_SUPPORT_REGULARFILE_H
#define BRENN_SUPPORT_REGULARFILE_H

#include <optional>
#include <string>

// The whole content of the regular file at `path` (links followed). nullopt for a missing or
// unreadable file and for anything else in its place: a folder, a device, or a pipe, which is
// never waited on. `opened`, when given, tells whether a regular file was opened (then nullopt
// means that reading it failed).
std::optional<std::string> ReadRegularFile(const std::string& path, bool* opened = nullptr);

#endif
