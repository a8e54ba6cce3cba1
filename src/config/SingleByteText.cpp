#include "config/SingleByteText.h"

#include <cstdint>

std::string ToSingleByteText(std::string_view utf8, bool* exact)
{
    if (exact)
        *exact = true;
    auto lost = [exact] {
        if (exact)
            *exact = false;
        return '?';
    };
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= utf8.size()) {
            // Stray continuation byte, invalid lead byte or a sequence cut by the end.
            out += lost();
            ++i;
            continue;
        }
        uint32_t cp = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(utf8[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (cc & 0x3F);
        }
        if (!ok) {
            out += lost();
            ++i;
            continue;
        }
        out += cp <= 0xFF ? char(cp) : lost();
        i += size_t(extra) + 1;
    }
    return out;
}
