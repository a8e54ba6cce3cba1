#ifndef BRENN_SCRIPTS_BASE64_H
#define BRENN_SCRIPTS_BASE64_H

#include <string>

inline constexpr const char* Base64StandardAlphabet
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64 of `data` over `alphabet`, without line breaks. With `pad` and a
// `padBlock` above 1 the result is filled with `padChar` up to a multiple of
// padBlock. Empty data gives "". Throws std::invalid_argument("Alphabet must
// contain 64 characters.") when the alphabet is not 64 characters long.
std::string Base64Encode(const std::string& data, const std::string& alphabet, bool pad, char padChar, int padBlock);

// RFC 4648 Base64 with "=" padding; never fails.
std::string Base64Standard(const std::string& data);

// The data URI that stands for the picture file `path` in the icon field:
// "data:image/png;base64,..." for ".png", image/jpeg for ".jpg", image/svg+xml for
// ".svg" (extension compared case-insensitively). "" when the file does not exist,
// is a folder, cannot be read, is empty or has another extension: the field then
// keeps the file name.
std::string IconDataUri(const std::string& path);

#endif
