#include "config/TemplateProblem.h"

#include "support/SafeFormat.h"

namespace
{

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// ":" and the digits of length, address, type, data and checksum, as many as the length says.
bool IsRecord(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.size() < 11 || line[0] != ':')
        return false;
    for (char c : line.substr(1))
        if (!IsHexDigit(c))
            return false;
    const size_t length = size_t(HexValue(line[1]) * 16 + HexValue(line[2]));
    return line.size() == 11 + 2 * length;
}

std::string Text(const TMsgLookup& msg, const std::string& key)
{
    return msg ? msg(key) : key;
}

} // namespace

std::string TemplateProblemText(std::string_view text, const TTemplateFault& fault, const TMsgLookup& msg)
{
    // Lines as the patcher splits them: at CR LF, LF or CR.
    int number = 0;
    int firstBad = 0;
    bool anyRecord = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        ++number;
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            if (IsRecord(line))
                anyRecord = true;
            else if (firstBad == 0)
                firstBad = number;
        }
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    if (firstBad != 0)
        return SafeFormat(Text(msg, "MsgTplNotHex"), { firstBad });
    if (!anyRecord)
        return Text(msg, "MsgTplEmpty");
    const std::string area = std::string(fault.Start) + "-" + std::string(fault.End);
    switch (fault.Error) {
    case THexPatchError::EndMarkerTooClose:
        return SafeFormat(Text(msg, "MsgTplSmallArea"), { area });
    case THexPatchError::FileEndsInBlock:
    case THexPatchError::NonDataRecord:
    case THexPatchError::MalformedRecord:
        return SafeFormat(Text(msg, "MsgTplBadArea"), { area });
    case THexPatchError::None:
    case THexPatchError::StartMarkerMissing:
    case THexPatchError::EndMarkerMissing:
        break;
    }
    return SafeFormat(Text(msg, "MsgTplNoArea"), { area });
}
