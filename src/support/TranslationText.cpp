#include "support/TranslationText.h"

#include "support/Integer.h"
#include "support/StrUtils.h"

TEscapedText EscapeTranslationText(const std::string& text)
{
    TEscapedText result;
    bool doubleMet = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32) {
            std::string escaped = "%";
            AppendHexByte(escaped, c);
            result.Escaped += escaped;
            result.WithoutAccelerators += escaped;
            result.HasControls = true;
        } else if (c == '&' && !doubleMet) {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                doubleMet = true; // from here on every "&" is literal
                result.Escaped += '&';
                result.WithoutAccelerators += '&';
            } else {
                result.HasAccelerator = true;
                result.Escaped += '&';
            }
        } else {
            result.Escaped += static_cast<char>(c);
            result.WithoutAccelerators += static_cast<char>(c);
        }
    }
    return result;
}

std::string UnescapeTranslation(const std::string& value, bool hasControls, bool hasAccelerator)
{
    std::string step = value;
    if (hasControls) {
        std::string out;
        for (size_t i = 0; i < step.size(); ++i) {
            if (step[i] == '%' && i + 2 < step.size() && HexDigitValue(step[i + 1]) >= 0 && HexDigitValue(step[i + 2]) >= 0) {
                out += static_cast<char>(HexDigitValue(step[i + 1]) * 16 + HexDigitValue(step[i + 2]));
                i += 2;
            } else {
                out += step[i];
            }
        }
        step = out;
    }
    if (!hasAccelerator) {
        std::string out;
        for (size_t i = 0; i < step.size(); ++i) {
            if (step[i] == '&') {
                if (i + 1 < step.size() && step[i + 1] == '&') {
                    out += "&&";
                    ++i;
                }
                continue;
            }
            out += step[i];
        }
        step = out;
    }
    return step;
}

std::string TrimBelow33(const std::string& text)
{
    return TrimBlanks(text);
}
