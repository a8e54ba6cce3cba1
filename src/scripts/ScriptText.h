#ifndef BRENN_SCRIPTS_SCRIPTTEXT_H
#define BRENN_SCRIPTS_SCRIPTTEXT_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Small text helpers shared by the host-script generators. Generated text uses
// CR LF line ends, upper-case hexadecimal and locale-free numbers.

inline constexpr const char* CrLf = "\r\n";

// One placeholder and the text that replaces it.
using TPlaceholder = std::pair<std::string, std::string>;

// Replaces every occurrence of every placeholder in one pass over `text`. At each
// position the longest matching placeholder wins, so "_endpoint_hex_" is taken
// before "_endpoint_"; inserted text is never scanned again. Empty placeholder
// names are ignored. Never fails.
std::string FillPlaceholders(const std::string& text, const std::vector<TPlaceholder>& placeholders);

// Case-sensitive replace-all of `from` by `to`; `from` empty leaves the text as is.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

// `value` as "0x" + `digits` upper-case hex digits (more digits when the value needs them).
std::string HexPrefixed(uint32_t value, int digits);
// `value` as exactly `digits` upper-case hex digits (more when the value needs them), no prefix.
std::string HexUpper(uint32_t value, int digits);

// A number in the "####0.0##" style: at least one integer digit, one to three
// decimals, "." as separator, no grouping, halves away from zero (20 -> "20.0",
// -40.125 -> "-40.125", 0.0625 -> "0.063").
// Non-finite values give "0.0".
std::string FormatFloat3(double value);

// Removes every trailing character that occurs in `chars`.
std::string StripTrailing(const std::string& text, const std::string& chars);

// Text placed between single quotes in JavaScript: backslash, quotes and control
// characters escaped; text without them comes out unchanged.
std::string EscapeJs(const std::string& text);
// Text placed between double quotes in JSON (RFC 8259 escapes).
std::string EscapeJson(const std::string& text);
// Text placed between single or double quotes in Python.
std::string EscapePython(const std::string& text);

// An identity text (model ID, manufacturer name) as zigpy and zigbee-herdsman read it from the
// device: the record's single-byte characters decoded as UTF-8, each maximal invalid part
// replaced by U+FFFD. ASCII text comes out unchanged.
std::string IdentityAsHostsReadIt(const std::string& typed);

// Splits at every occurrence of `separator` (non-empty); an empty text gives one empty item.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);

// A template or snippet file as the generators use it: a leading UTF-8 byte-order mark
// dropped (output is UTF-8 without one) and every line ended by CR LF.
// nullopt when `path` is not a regular file or cannot be read.
std::optional<std::string> LoadTemplateText(const std::string& path);

#endif
