#ifndef BRENN_PLATFORM_APPPATHS_H
#define BRENN_PLATFORM_APPPATHS_H

#include <string>

// The folder of the running program, with a trailing "/"; "" when unknown.
std::string ProgramFolder();

#endif
