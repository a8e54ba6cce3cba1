/*
 * Encodes bytes as Base64 over any 64-character alphabet, with optional padding. It also turns a
 * .png, .jpg or .svg picture file into a data URI using the standard alphabet.
 */
#include "scripts/Base64.h"

#include "support/FileUtils.h"
#include "support/StrUtils.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>

std::string Base64Encode(const std::string& data, const std::string& alphabet, bool pad, char padChar, int padBlock)
{
    if (alphabet.size() != 64)
        throw std::invalid_argument("Alphabet must contain 64 characters.");
    std::string out;
    if (data.empty())
        return out;
    out.reserve((data.size() + 2) / 3 * 4);
    // Bytes are read as unsigned, so values of 0x80 and above do not sign-extend into the 24-bit
    // group.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(data[i]); };
    size_t i = 0;
    // Each full group of three bytes forms 24 bits that split into four 6-bit alphabet indices.
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t v = uint32_t(byte(i)) << 16 | uint32_t(byte(i + 1)) << 8 | byte(i + 2);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const size_t rest = data.size() - i;
    // One left-over byte gives two characters and two give three. Example: "M" (0x4D) gives
    // indices 19 and 16, "TQ", which the standard form pads to "TQ==".
    if (rest == 1) {
        out += alphabet[byte(i) >> 2];
        out += alphabet[(byte(i) & 3) << 4];
    } else if (rest == 2) {
        out += alphabet[byte(i) >> 2];
        out += alphabet[((byte(i) & 3) << 4) | (byte(i + 1) >> 4)];
        out += alphabet[(byte(i + 1) & 15) << 2];
    }
    // Padding counts the whole output, so with a padBlock of 4 it only fills after a short tail.
    if (pad && padBlock > 1)
        while (out.size() % size_t(padBlock) != 0)
            out += padChar;
    return out;
}

std::string Base64Standard(const std::string& data)
{
    return Base64Encode(data, Base64StandardAlphabet, true, '=', 4);
}

std::string IconDataUri(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return "";
    // Lower-casing lets ".PNG" or ".Jpg" match; ".jpeg" is not accepted.
    const std::string ext = LowerCaseAscii(std::filesystem::path(path).extension().string());
    std::string mime;
    if (ext == ".jpg")
        mime = "image/jpeg";
    else if (ext == ".png")
        mime = "image/png";
    else if (ext == ".svg")
        mime = "image/svg+xml";
    else
        return "";
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes || bytes->empty())
        return "";
    return "data:" + mime + ";base64," + Base64Standard(*bytes);
}
