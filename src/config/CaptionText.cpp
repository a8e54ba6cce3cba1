#include "config/CaptionText.h"

#include <algorithm>

std::string LookupText(const TMsgLookup& msg, const std::string& key)
{
    return msg ? msg(key) : key;
}

std::string ExpandMessageTemplate(const std::string& templ, const TMsgLookup& msg)
{
    std::string text;
    size_t pos = 0;
    while (pos < templ.size()) {
        size_t open = templ.find('{', pos);
        size_t close = open == std::string::npos ? std::string::npos : templ.find('}', open);
        if (close == std::string::npos) {
            text += templ.substr(pos);
            break;
        }
        text += templ.substr(pos, open - pos);
        std::string key = templ.substr(open + 1, close - open - 1);
        text += LookupText(msg, key);
        pos = close + 1;
    }
    return text;
}

int CompareCaptionsNoCase(const std::string& a, const std::string& b)
{
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : int(c); };
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int d = lower(static_cast<unsigned char>(a[i])) - lower(static_cast<unsigned char>(b[i]));
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
