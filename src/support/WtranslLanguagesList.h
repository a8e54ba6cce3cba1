#ifndef BRENN_SUPPORT_WTRANSLLANGUAGESLIST_H
#define BRENN_SUPPORT_WTRANSLLANGUAGESLIST_H

#include <cstddef>
#include <string>

#include "support/QenStringWideStringHashList.h"

// Result of a dictionary lookup: the text to show and whether a translation was found.
struct TLookupResult {
    std::string Text;
    bool Found { false };
};

// The dictionary pair of one (source, target) language pair: exact source texts and their
// upper-cased forms, each mapped to the translation.
class TWtranslLanguagesList
{
public:
    // Empties both dictionaries. Never fails.
    void Clear();

    // Stores source -> translation (and the upper-cased source when it differs). Never fails.
    void Add(const std::string& source, const std::string& translation);

    // The four-step lookup: trimmed text, escaped, escaped without accelerators, upper-cased.
    // Without a hit the result is the text itself with Found false.
    TLookupResult LookupTranslation(const std::string& text) const;

    // Number of exact entries. Never fails.
    size_t Size() const { return FExact.Count(); }

private:
    // Both maps are case-sensitive; the folded one is keyed by upper-cased texts.
    TqenStringWideStringHashList FExact;
    TqenStringWideStringHashList FFolded;
};

#endif
