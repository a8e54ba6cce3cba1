#ifndef BRENN_CONFIG_CAPTIONTEXT_H
#define BRENN_CONFIG_CAPTIONTEXT_H

#include <functional>
#include <string>

// Captions and option texts are built from message-table texts at the moment
// lists and editors are made. The core gets the table and the user's collation
// injected, so it never depends on the window's toolkit.

// The text of a message key in the interface language.
using TMsgLookup = std::function<std::string(const std::string& key)>;

// msg(key); the key itself when there is no lookup.
std::string LookupText(const TMsgLookup& msg, const std::string& key);

// Three-way caption comparison (< 0, 0, > 0) in the user's collation.
using TCaptionCompare = std::function<int(const std::string& a, const std::string& b)>;

// Replaces every "{Key}" of a template by msg(Key); text outside braces is kept,
// an unclosed "{" is kept as it is. With no lookup the key name itself is used.
std::string ExpandMessageTemplate(const std::string& templ, const TMsgLookup& msg);

// ASCII case-insensitive comparison, the fallback when no collation is injected.
int CompareCaptionsNoCase(const std::string& a, const std::string& b);

#endif
