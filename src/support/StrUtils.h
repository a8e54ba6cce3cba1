#ifndef BRENN_SUPPORT_STRUTILS_H
#define BRENN_SUPPORT_STRUTILS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The string helpers the rest of the program calls. Positions are 1-based, 0 is
// "not found". A list of lines is a std::vector<std::string>.

// Forward, case-sensitive position of `pattern` in `text` at or after `start`
// (a start below 1 counts as 1). 0 when absent or when the pattern is empty.
size_t FindTextFrom(std::string_view pattern, std::string_view text, std::ptrdiff_t start);

// Every occurrence of `find` replaced (case-sensitive, non-overlapping); an empty
// `find` leaves the text unchanged.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement);

// ReplaceText ignoring ASCII case.
std::string ReplaceTextNoCase(std::string_view text, std::string_view find, std::string_view replacement);

// Every `c` replaced by `newChar`. Never fails.
std::string ReplaceChar(std::string_view text, char c, char newChar);

// Every byte that occurs in `chars` replaced by `newChar`; an empty set leaves the text.
std::string ReplaceChars(std::string_view text, std::string_view chars, char newChar);

// Every `c` deleted. Never fails.
std::string RemoveChar(std::string_view text, char c);

// Every byte that occurs in `chars` deleted; an empty set leaves the text.
std::string RemoveChars(std::string_view text, std::string_view chars);

// Lines of a text the way a string list takes its text: CR, LF and CR LF end a line,
// a final line end adds no empty line, an empty text gives no lines. Never fails.
std::vector<std::string> SplitLines(std::string_view text);

// The pieces of `text` between the `c` characters, as lines (line ends inside the
// text also break lines, see SplitLines). An empty text gives no lines.
std::vector<std::string> SplitByChar(std::string_view text, char c);

// SplitByChar with a delimiter string; an empty delimiter only splits at line ends.
std::vector<std::string> SplitByString(std::string_view text, std::string_view delimiter);

// The lines joined with `delimiter`; with `skipEmpty` empty lines are left out and
// get no delimiter. An empty list gives an empty text.
std::string JoinStrings(const std::vector<std::string>& lines, std::string_view delimiter, bool skipEmpty);

// `text` without the bytes below 33 at both ends. Never fails.
std::string TrimBlanks(std::string_view text);

// TrimBlanks as a view into `text` (valid while `text` is). Never fails.
std::string_view TrimBlanksView(std::string_view text);

// ASCII-only upper and lower case (bytes above 0x7F unchanged). Never fail.
std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);

#endif
