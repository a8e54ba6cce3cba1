#include "support/WtranslLanguagesList.h"

#include "support/StrUtils.h"
#include "support/TranslationText.h"

namespace
{

// The stored translation of a key; false for a missing key or an empty translation.
bool Find(const TqenStringWideStringHashList& map, const std::string& key, std::string& value)
{
    return map.TryGetValue(key, value) && !value.empty();
}

} // namespace

void TWtranslLanguagesList::Clear()
{
    FExact.Clear();
    FFolded.Clear();
}

void TWtranslLanguagesList::Add(const std::string& source, const std::string& translation)
{
    FExact.SetValue(source, translation);
    const std::string folded = UpperCaseAscii(source);
    if (folded != source)
        FFolded.SetValue(folded, translation);
}

TLookupResult TWtranslLanguagesList::LookupTranslation(const std::string& text) const
{
    TLookupResult result { text, false };
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return result;
    const TEscapedText escaped = EscapeTranslationText(trimmed);
    bool hasAccelerator = escaped.HasAccelerator;
    std::string value;
    bool hit = Find(FExact, trimmed, value) || Find(FExact, escaped.Escaped, value);
    if (!hit && Find(FExact, escaped.WithoutAccelerators, value)) {
        hit = true;
        hasAccelerator = true; // found through the key without accelerators
    }
    if (!hit)
        hit = Find(FFolded, UpperCaseAscii(trimmed), value);
    if (!hit)
        return result;
    result.Found = true;
    result.Text = UnescapeTranslation(value, escaped.HasControls, hasAccelerator);
    return result;
}
