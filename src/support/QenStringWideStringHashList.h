#ifndef BRENN_SUPPORT_QENSTRINGWIDESTRINGHASHLIST_H
#define BRENN_SUPPORT_QENSTRINGWIDESTRINGHASHLIST_H

#include "support/QenStringHashListBase.h"

#include <string>

// A map from string to text (the translator's dictionaries). Texts are UTF-8 like every string
// in memory. Case-sensitive and ignoring missing keys unless told otherwise.
class TqenStringWideStringHashList : public TqenStringHashListBase<std::string>
{
public:
    // True and the stored text in `value`; false and an empty `value` when the key is missing.
    bool TryGetValue(const std::string& key, std::string& value) const;
    // The stored text; when missing an empty text, or EqenNoSuchElementError without IgnoreMissing.
    std::string GetValue(const std::string& key) const;
    // Replaces any entry of `key` by `value`. Never fails.
    void SetValue(const std::string& key, const std::string& value);
    // Removes the entry and returns its text; an empty text when the key is missing.
    std::string Extract(const std::string& key);
};

#endif
