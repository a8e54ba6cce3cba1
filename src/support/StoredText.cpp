#include "support/StoredText.h"

#include "support/Integer.h"

std::string EncodeStoredText(const std::string& text)
{
    // Texts are UTF-8 in memory already, so the byte walk applies directly.
    size_t trailingStart = text.size();
    while (trailingStart > 0 && text[trailingStart - 1] == ' ')
        --trailingStart;
    std::string out;
    out.reserve(text.size() + 8);
    bool leading = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == ' ') {
            const bool nextIsSpace = i + 1 < text.size() && text[i + 1] == ' ';
            out += (leading || nextIsSpace || i >= trailingStart) ? '+' : ' ';
            continue;
        }
        leading = false;
        if (byte == '%') {
            out += "%%";
        } else if (byte > 32 && byte < 128 && byte != '+') {
            out += static_cast<char>(byte);
        } else {
            out += '%';
            AppendHexByte(out, byte);
        }
    }
    return out;
}

std::string DecodeStoredText(const std::string& stored)
{
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (c == '%') {
            if (i + 1 < stored.size() && stored[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (i + 2 < stored.size()) {
                const int high = HexDigitValue(stored[i + 1]);
                const int low = HexDigitValue(stored[i + 2]);
                if (high >= 0 && low >= 0) {
                    out += static_cast<char>(high * 16 + low);
                    i += 2;
                    continue;
                }
            }
            out += '%';
        } else if (c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}
