#ifndef BRENN_SUPPORT_FASTSTRINGS_H
#define BRENN_SUPPORT_FASTSTRINGS_H

#include <cstddef>
#include <string>
#include <string_view>

// Byte-string search and replace. Positions are 1-based; 0 means "not found".
// Case-insensitive forms fold ASCII letters only: strings are UTF-8 in memory and
// folding bytes above 0x7F would corrupt multi-byte characters.

// The ASCII upper-case form of one byte; other bytes unchanged.
char UpperCaseByte(char c);

// First match of `pattern` in `text` starting at or after 1-based `start`.
// Returns 0 when absent, when `start` is 0 or past the end, or when the pattern is
// empty or longer than the text.
size_t FindForward(std::string_view text, std::string_view pattern, size_t start);

// FindForward ignoring ASCII case.
size_t FindForwardNoCase(std::string_view text, std::string_view pattern, size_t start);

// Last match that begins at or before 1-based `start` (0 or a start too near the
// end means "from the last possible position"). 0 when absent or when the pattern is
// empty or longer than the text.
size_t FindBackward(std::string_view text, std::string_view pattern, size_t start);

// FindBackward ignoring ASCII case.
size_t FindBackwardNoCase(std::string_view text, std::string_view pattern, size_t start);

// One of the four searches above. 0 when absent.
size_t FindText(std::string_view pattern, std::string_view text, bool forward, bool caseSensitive, size_t start);

// Every non-overlapping occurrence of `find` replaced, scanning left to right.
// An empty `find` leaves the text unchanged.
std::string ReplaceAllText(
    std::string_view text, std::string_view find, std::string_view replacement, bool caseSensitive);

#endif
