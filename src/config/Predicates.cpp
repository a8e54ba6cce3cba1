/*
 * Classifies peripheral type codes by membership in fixed code sets, and decodes pin codes and
 * parameter-editor tags. Several predicates are built from others: actuator includes the level
 * types, output adds code 0 to the actuators, shared bus includes I2C and UART, and PSM
 * compatibility includes the shared bus types, so changing one set changes every predicate that
 * builds on it. Where the edition parameter is unnamed, the answer does not depend on the edition.
 */
#include "config/Predicates.h"

#include <algorithm>
#include <initializer_list>

namespace
{

// Linear search over a short list of codes.
bool In(uint8_t type, std::initializer_list<uint8_t> set)
{
    return std::find(set.begin(), set.end(), type) != set.end();
}

} // namespace

bool IsUartType(uint8_t type, uint8_t edition)
{
    // 34 is MODBUS RTU except on the LED edition, where it is an LED strip pattern.
    return In(type, { 5, 21, 22, 27, 30, 42, 44, 59 }) || (type == 34 && edition != EditionLed);
}

bool IsI2CType(uint8_t type, uint8_t)
{
    return In(type, { 23, 24, 28, 29, 31, 38, 39, 40, 46, 51, 57, 61 });
}

bool IsSpiType(uint8_t type, uint8_t)
{
    return type == 50;
}

bool IsTwoPinType(uint8_t type, uint8_t edition)
{
    return In(type, { 43, 45, 55, 56 }) || (type == 52 && edition == EditionFlower);
}

bool IsLevelType(uint8_t type, uint8_t edition)
{
    // Code 16 is a level type only on the LED edition, and through IsActuatorType it is then an
    // actuator as well.
    return In(type, { 25, 26, 40, 56 }) || (type == 16 && edition == EditionLed);
}

bool IsAdcType(uint8_t type, uint8_t edition)
{
    return In(type, { 1, 2, 14, 15 }) || (type == 52 && edition == EditionFlower);
}

bool IsActuatorType(uint8_t type, uint8_t edition)
{
    return In(type, { 8, 12, 33, 35, 55 }) || IsLevelType(type, edition)
        || (edition == EditionLed && In(type, { 17, 20, 34 }));
}

bool IsOutputType(uint8_t type, uint8_t edition)
{
    return type == 0 || IsActuatorType(type, edition);
}

bool IsSharedBusType(uint8_t type, uint8_t edition)
{
    // Code 40 is in the I2C and level sets, so it counts as shared bus, actuator and, through the
    // shared bus test, PSM compatible.
    return In(type, { 7, 17, 18, 58 }) || IsI2CType(type, edition) || IsUartType(type, edition);
}

bool IsHelperPinType(uint8_t type, uint8_t)
{
    return In(type, { 6, 10, 13, 32 });
}

bool CanRememberState(uint8_t type, uint8_t edition)
{
    return In(type, { 0, 8, 11, 12, 25, 26, 35, 40, 49, 56, 58 })
        || (edition == EditionLed && In(type, { 16, 17, 20 }));
}

bool IsDrivenOutputType(uint8_t type, uint8_t)
{
    return In(type, { 0, 6, 8, 12, 13, 25, 26, 32, 35, 40 });
}

bool IsPsmCompatibleType(uint8_t type, uint8_t edition)
{
    return In(type, { 1, 2, 3, 4, 6, 10, 11, 12, 13, 14, 15, 19, 23, 32, 35, 38, 39, 43, 45, 50, 51, 58, 60 })
        || IsSharedBusType(type, edition) || (type == 52 && edition == EditionFlower);
}

bool IsNoPowerControlType(uint8_t type, uint8_t)
{
    return In(type, { 3, 4, 32, 41, 43, 46, 47, 48, 60 });
}

uint8_t StripPinFlags(uint8_t pinCode)
{
    // Keeps the low six bits: 0xC7 (assigned, inverted, pin 7) gives 7.
    return pinCode & 0x3F;
}

bool IsVirtualPin(int chipIndex, uint8_t pinCode)
{
    // 0x9F strips to 31, which is virtual on CC26xx but a real pin on CC2530.
    return StripPinFlags(pinCode) >= (IsChipCC26xx(chipIndex) ? 31 : 48);
}

bool CanHavePullType(int chipIndex, uint8_t pinCode, uint8_t type, uint8_t edition)
{
    if (IsVirtualPin(chipIndex, pinCode))
        return false;
    if (In(type, { 0, 8, 10, 11, 12, 13, 25, 26, 35, 6, 7, 32, 43, 45, 49, 55, 56, 60 }) || IsI2CType(type, edition))
        return true;
    // Code 19 takes a pull on every edition except LED, code 16 only on LED.
    if (type == 19)
        return edition != EditionLed;
    if (type == 16)
        return edition == EditionLed;
    return false;
}

std::string CaptionWithNote(const std::string& text, const std::string& note)
{
    return text + " (" + note + ")";
}

uint8_t EditorTagType(uint32_t tag)
{
    // Tag 0x030201 gives type 2, row 1 and parameter 3.
    return uint8_t(tag >> 8);
}
uint8_t EditorTagRow(uint32_t tag)
{
    return uint8_t(tag);
}
uint8_t EditorTagParam(uint32_t tag)
{
    return uint8_t(tag >> 16);
}
