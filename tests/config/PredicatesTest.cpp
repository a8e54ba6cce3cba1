/*
 * Checks the peripheral type predicates exhaustively by evaluating each one for every byte code on
 * every edition and comparing the result with hand-written member sets. It also tests the
 * pull-type rule, virtual-pin detection, and small helpers for pin flags, captions and editor
 * tags. The one-argument predicate calls follow CurrentEdition, so the test that changes it
 * restores the saved value.
 */
#include "config/Predicates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using TPredicate = bool (*)(uint8_t, uint8_t);

// Expected members per edition, written out by hand from the type catalogue,
// not derived from the code under test.
struct TMembership {
    const char* Name;
    TPredicate Predicate;
    std::set<int> Regular; // editions 1 and 4
    std::set<int> Led; // edition 2
    std::set<int> Flower; // edition 3
};

const std::set<int> Uart { 5, 21, 22, 27, 30, 34, 42, 44, 59 };
// The LED variant drops code 34, which the LED edition counts among the actuators instead (see
// ActuatorLed).
const std::set<int> UartLed { 5, 21, 22, 27, 30, 42, 44, 59 };
const std::set<int> I2c { 23, 24, 28, 29, 31, 38, 39, 40, 46, 51, 57, 61 };
const std::set<int> Level { 25, 26, 40, 56 };
const std::set<int> LevelLed { 16, 25, 26, 40, 56 };
const std::set<int> Actuator { 8, 12, 25, 26, 33, 35, 40, 55, 56 };
// The LED edition adds 16, 17, 20 and 34 to the regular actuators; OutputLed adds the same four to
// Output.
const std::set<int> ActuatorLed { 8, 12, 16, 17, 20, 25, 26, 33, 34, 35, 40, 55, 56 };
const std::set<int> Output { 0, 8, 12, 25, 26, 33, 35, 40, 55, 56 };
const std::set<int> OutputLed { 0, 8, 12, 16, 17, 20, 25, 26, 33, 34, 35, 40, 55, 56 };
const std::set<int> SharedBus { 5, 7, 17, 18, 21, 22, 23, 24, 27, 28, 29, 30, 31, 34, 38, 39, 40, 42, 44, 46, 51, 57,
    58, 59, 61 };
const std::set<int> SharedBusLed { 5, 7, 17, 18, 21, 22, 23, 24, 27, 28, 29, 30, 31, 38, 39, 40, 42, 44, 46, 51, 57, 58,
    59, 61 };
const std::set<int> Psm { 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 27, 28, 29, 30, 31,
    32, 34, 35, 38, 39, 40, 42, 43, 44, 45, 46, 50, 51, 57, 58, 59, 60, 61 };
const std::set<int> PsmLed { 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 27, 28, 29, 30,
    31, 32, 35, 38, 39, 40, 42, 43, 44, 45, 46, 50, 51, 57, 58, 59, 60, 61 };
// Same as Psm plus code 52, the Flower-only type.
const std::set<int> PsmFlower { 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 27, 28, 29, 30,
    31, 32, 34, 35, 38, 39, 40, 42, 43, 44, 45, 46, 50, 51, 52, 57, 58, 59, 60, 61 };
const std::set<int> Remember { 0, 8, 11, 12, 25, 26, 35, 40, 49, 56, 58 };
const std::set<int> RememberLed { 0, 8, 11, 12, 16, 17, 20, 25, 26, 35, 40, 49, 56, 58 };

// Each entry gives the regular, LED and Flower sets, and the Keypad edition uses the regular set.
// Flower differs from regular only for the two-pin, ADC and PSM predicates, each time by code 52.
const std::vector<TMembership> Memberships {
    { "IsUartType", IsUartType, Uart, UartLed, Uart },
    { "IsI2CType", IsI2CType, I2c, I2c, I2c },
    { "IsSpiType", IsSpiType, { 50 }, { 50 }, { 50 } },
    { "IsTwoPinType", IsTwoPinType, { 43, 45, 55, 56 }, { 43, 45, 55, 56 }, { 43, 45, 52, 55, 56 } },
    { "IsLevelType", IsLevelType, Level, LevelLed, Level },
    { "IsAdcType", IsAdcType, { 1, 2, 14, 15 }, { 1, 2, 14, 15 }, { 1, 2, 14, 15, 52 } },
    { "IsActuatorType", IsActuatorType, Actuator, ActuatorLed, Actuator },
    { "IsOutputType", IsOutputType, Output, OutputLed, Output },
    { "IsSharedBusType", IsSharedBusType, SharedBus, SharedBusLed, SharedBus },
    { "IsHelperPinType", IsHelperPinType, { 6, 10, 13, 32 }, { 6, 10, 13, 32 }, { 6, 10, 13, 32 } },
    { "CanRememberState", CanRememberState, Remember, RememberLed, Remember },
    { "IsDrivenOutputType", IsDrivenOutputType, { 0, 6, 8, 12, 13, 25, 26, 32, 35, 40 },
        { 0, 6, 8, 12, 13, 25, 26, 32, 35, 40 }, { 0, 6, 8, 12, 13, 25, 26, 32, 35, 40 } },
    { "IsPsmCompatibleType", IsPsmCompatibleType, Psm, PsmLed, PsmFlower },
    { "IsNoPowerControlType", IsNoPowerControlType, { 3, 4, 32, 41, 43, 46, 47, 48, 60 },
        { 3, 4, 32, 41, 43, 46, 47, 48, 60 }, { 3, 4, 32, 41, 43, 46, 47, 48, 60 } },
};

} // namespace

TEST(Predicates, MembershipOfEveryCodeOnEveryEdition)
{
    for (const auto& m : Memberships) {
        for (uint8_t edition : { EditionRegular, EditionLed, EditionFlower, EditionKeypad }) {
            // Keypad falls through to the regular set.
            const std::set<int>& want = edition == EditionLed ? m.Led : edition == EditionFlower ? m.Flower : m.Regular;
            for (int code = 0; code <= 255; ++code) {
                SCOPED_TRACE(
                    std::string(m.Name) + " edition " + std::to_string(edition) + " code " + std::to_string(code));
                // Every code from 0 to 255 is checked, so a predicate fails the test both when it
                // misses a member and when it accepts a code outside its set.
                EXPECT_EQ(m.Predicate(uint8_t(code), edition), want.count(code) == 1);
            }
        }
    }
}

TEST(Predicates, DefaultEditionIsTheCurrentOne)
{
    const uint8_t saved = CurrentEdition;
    CurrentEdition = EditionLed;
    // Code 34 changes sides between the LED and regular editions, which shows that the
    // one-argument form follows CurrentEdition.
    EXPECT_FALSE(IsUartType(34));
    EXPECT_TRUE(IsActuatorType(34));
    CurrentEdition = EditionRegular;
    EXPECT_TRUE(IsUartType(34));
    EXPECT_FALSE(IsActuatorType(34));
    CurrentEdition = saved;
}

TEST(Predicates, PullTypeByPinAndEdition)
{
    // With a real pin (0x85) on chip 0, only these codes allow a pull setting on the regular
    // edition.
    const std::set<int> regular { 0, 6, 7, 8, 10, 11, 12, 13, 19, 23, 24, 25, 26, 28, 29, 31, 32, 35, 38, 39, 40, 43,
        45, 46, 49, 51, 55, 56, 57, 60, 61 };
    // The LED edition swaps code 19 for code 16.
    std::set<int> led = regular;
    led.erase(19);
    led.insert(16);
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(CanHavePullType(0, 0x85, uint8_t(code), EditionRegular), regular.count(code) == 1);
        EXPECT_EQ(CanHavePullType(0, 0x85, uint8_t(code), EditionLed), led.count(code) == 1);
        // Virtual pins never take a pull setting.
        EXPECT_FALSE(CanHavePullType(0, 0xB0, uint8_t(code), EditionRegular));
        EXPECT_FALSE(CanHavePullType(7, 0x9F, uint8_t(code), EditionRegular));
    }
}

TEST(Predicates, VirtualPins)
{
    struct TCase {
        int Chip;
        uint8_t Code;
        bool Virtual;
    };
    // The cases test the boundaries. On chip 0, 0xB0 is virtual and 0xAF is not, and 0x30 and 0xF0
    // show that the 0x80 and 0x40 bits don't change that. On chip 7, 0x9F is virtual and 0x9E is
    // not, while chip 12 treats 0x9F as real.
    const TCase cases[] {
        { 0, 0xB0, true },
        { 0, 0xAF, false },
        { 0, 0x30, true },
        { 0, 0xF0, true },
        { 0, 0x00, false },
        { 7, 0x9F, true },
        { 7, 0x9E, false },
        { 11, 0xDF, true },
        { 12, 0x9F, false },
        { 255, 0xB0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Chip) + " " + std::to_string(c.Code));
        EXPECT_EQ(IsVirtualPin(c.Chip, c.Code), c.Virtual);
    }
}

TEST(Predicates, SmallFunctions)
{
    // The top two bits are cleared, so 0xD2 becomes 0x12, while 0x3F has neither bit set and stays
    // as it is.
    EXPECT_EQ(StripPinFlags(0xD2), 0x12);
    EXPECT_EQ(StripPinFlags(0x3F), 0x3F);
    EXPECT_EQ(CaptionWithNote("Pin", "P12"), "Pin (P12)");
    // The tag packs the parameter from bit 16 up, the type in bits 8 to 15 and the row in the low
    // byte.
    const uint32_t tag = 7u << 16 | 11u << 8 | 32u;
    EXPECT_EQ(EditorTagParam(tag), 7);
    EXPECT_EQ(EditorTagType(tag), 11);
    EXPECT_EQ(EditorTagRow(tag), 32);
    // Only the low byte gives the row, so 0xFFFF0105 yields 5.
    EXPECT_EQ(EditorTagRow(0xFFFF0105u), 5);
}
