#include "support/WtranslLanguagesList.h"

#include "support/TranslationText.h"

void TWtranslLanguagesList::Clear()
{
    FExact.clear();
    FFolded.clear();
}

void TWtranslLanguagesList::Add(const std::string& source, const std::string& translation)
{
    FExact[source] = translation;
    const std::string folded = FoldTranslationKey(source);
    if (folded != source)
        FFolded[folded] = translation;
}

const std::string* TWtranslLanguagesList::Find(const std::unordered_map<std::string, std::string>& map,
                                               const std::string& key) const
{
    const auto it = map.find(key);
    if (it == map.end() || it->second.empty())
        return nullptr;
    return &it->second;
}

TLookupResult TWtranslLanguagesList::LookupTranslation(const std::string& text) const
{
    TLookupResult result{text, false};
    const std::string trimmed = TrimBelow33(text);
    if (trimmed.empty())
        return result;
    const TEscapedText escaped = EscapeTranslationText(trimmed);
    bool hasAccelerator = escaped.HasAccelerator;
    const std::string* value = Find(FExact, trimmed);
    if (!value)
        value = Find(FExact, escaped.Escaped);
    if (!value) {
        value = Find(FExact, escaped.WithoutAccelerators);
        if (value)
            hasAccelerator = true;
    }
    if (!value)
        value = Find(FFolded, FoldTranslationKey(trimmed));
    if (!value)
        return result;
    result.Found = true;
    result.Text = UnescapeTranslation(*value, escaped.HasControls, hasAccelerator);
    return result;
}
