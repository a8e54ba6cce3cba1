#ifndef BRENN_TESTS_SCRIPTS_SCRIPTTEXTFUZZCHECK_H
#define BRENN_TESTS_SCRIPTS_SCRIPTTEXTFUZZCHECK_H

#include "scripts/ScriptText.h"

#include <string>
#include <string_view>
#include <vector>

// Splits an input at NUL bytes into a template and name/value pairs, fills the template and
// checks what filling must keep; returns what went wrong, empty when all is well. Shared by the
// unit test and the libFuzzer entry.
inline std::string CheckFillPlaceholdersInput(std::string_view input)
{
    std::vector<std::string> pieces;
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\0', start);
        if (end == std::string_view::npos)
            end = input.size();
        pieces.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    const std::string& text = pieces[0];
    std::vector<TPlaceholder> placeholders;
    std::vector<TPlaceholder> identity;
    for (size_t i = 1; i < pieces.size(); i += 2) {
        placeholders.emplace_back(pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string());
        identity.emplace_back(pieces[i], pieces[i]);
    }
    const std::string filled = FillPlaceholders(text, placeholders);
    if (FillPlaceholders(text, identity) != text)
        return "names replaced by themselves changed the text";
    if (FillPlaceholders(text, {}) != text)
        return "no placeholders changed the text";
    bool textHoldsNames = false;
    for (const auto& p : placeholders)
        if (!p.first.empty() && text.find(p.first) != std::string::npos)
            textHoldsNames = true;
    if (!textHoldsNames && filled != text)
        return "a text without names was changed";
    if (!placeholders.empty() && !placeholders[0].first.empty())
        ReplaceAll(text, placeholders[0].first, placeholders[0].second);
    SplitText(text, placeholders.empty() || placeholders[0].first.empty() ? "," : placeholders[0].first);
    EscapeJs(filled);
    EscapeJson(filled);
    EscapePython(filled);
    return {};
}

#endif
