#include "config/DeviceConfig.h"

#include "config/Tables.h"

#include <algorithm>

namespace
{

bool Fits(int offset, int size)
{
    return offset >= 0 && offset + size <= TDeviceConfig::Size;
}

} // namespace

TDeviceConfig TDeviceConfig::WithDefaults()
{
    TDeviceConfig c;
    std::copy(DefaultDeviceConfig.begin(), DefaultDeviceConfig.end(), c.FBytes.begin() + DefaultDeviceConfigOffset);
    return c;
}

uint8_t TDeviceConfig::U8(int offset) const
{
    return Fits(offset, 1) ? FBytes[size_t(offset)] : 0;
}

uint16_t TDeviceConfig::U16(int offset) const
{
    if (!Fits(offset, 2))
        return 0;
    return uint16_t(FBytes[size_t(offset)] | FBytes[size_t(offset) + 1] << 8);
}

uint32_t TDeviceConfig::U32(int offset) const
{
    if (!Fits(offset, 4))
        return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | FBytes[size_t(offset + i)];
    return v;
}

void TDeviceConfig::SetU8(int offset, uint8_t value)
{
    if (Fits(offset, 1))
        FBytes[size_t(offset)] = value;
}

void TDeviceConfig::SetU16(int offset, uint16_t value)
{
    if (!Fits(offset, 2))
        return;
    FBytes[size_t(offset)] = uint8_t(value);
    FBytes[size_t(offset) + 1] = uint8_t(value >> 8);
}

void TDeviceConfig::SetU32(int offset, uint32_t value)
{
    if (!Fits(offset, 4))
        return;
    for (int i = 0; i < 4; ++i)
        FBytes[size_t(offset + i)] = uint8_t(value >> (8 * i));
}
