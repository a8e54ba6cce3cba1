#include "config/UartSettings.h"

#include "config/Tables.h"

#include <algorithm>
#include <vector>

namespace
{

std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
        if (c == ' ') {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

} // namespace

uint8_t ParseUartSettings(const std::string& text)
{
    std::vector<std::string> tokens = Tokens(text);
    if (tokens.size() < 2)
        return 0;
    int baud = -1;
    for (int i = 0; i < UartBaudCount; ++i)
        if (tokens[0] == UartSettingValues[size_t(UartBaudFirst + i)])
            baud = i;
    if (baud < 0 || tokens[1].size() != 3)
        return 0;
    const std::string& frame = tokens[1];
    uint8_t parity = frame[1] == 'E' ? 1 : frame[1] == 'O' ? 2 : 0;
    return uint8_t(baud | parity << 3 | (frame[2] == '2' ? 0x20 : 0));
}

std::string FormatUartSettings(uint8_t value)
{
    int baud = std::min(value & 7, UartBaudCount - 1);
    int parity = std::min(value >> 3 & 3, UartParityCount - 1);
    int stop = value >> 5 & 1;
    return std::string(UartSettingValues[size_t(UartBaudFirst + baud)]) + " 8"
        + std::string(UartSettingValues[size_t(UartParityFirst + parity)])
        + std::string(UartSettingValues[size_t(UartStopFirst + stop)]);
}

std::string BuildUartOptionList()
{
    std::string text;
    for (int baud = 0; baud < UartBaudCount; ++baud)
        for (int parity = 0; parity < UartParityCount; ++parity)
            for (int stop = 0; stop < UartStopCount; ++stop) {
                if (!text.empty())
                    text += '|';
                text += FormatUartSettings(uint8_t(baud | parity << 3 | stop << 5));
            }
    return text;
}
