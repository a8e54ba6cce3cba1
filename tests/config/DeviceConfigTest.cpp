#include "config/DeviceConfig.h"
#include "config/SingleByteText.h"

#include <gtest/gtest.h>

TEST(DeviceConfig, LittleEndianAccessorsStayInsideTheRecord)
{
    TDeviceConfig rec;
    rec.SetU16(TDeviceConfig::ReportInterval, 0x1234);
    EXPECT_EQ(rec.Bytes()[79], 0x34);
    EXPECT_EQ(rec.Bytes()[80], 0x12);
    rec.SetU32(TDeviceConfig::Slot(TDeviceConfig::LinkSlots, 15) + 1, 0xA1B2C3D4);
    EXPECT_EQ(rec.Bytes()[323 + 75 + 1], 0xD4);
    EXPECT_EQ(rec.U32(398 + 1), 0xA1B2C3D4u);

    // Accesses that would run past the end read 0 and write nothing.
    TDeviceConfig before = rec;
    rec.SetU32(436, 0xFFFFFFFF);
    rec.SetU16(438, 0xFFFF);
    rec.SetU8(439, 0xFF);
    rec.SetU8(-1, 0xFF);
    EXPECT_EQ(rec, before);
    EXPECT_EQ(rec.U32(436), 0u);
    EXPECT_EQ(rec.U16(-1), 0);
    rec.SetU8(438, 0x7E);
    EXPECT_EQ(rec.U8(438), 0x7E);
}

TEST(DeviceConfig, DefaultsOnlyFillTheIdentityPart)
{
    auto rec = TDeviceConfig::WithDefaults();
    for (int i = 0; i < TDeviceConfig::Size; ++i) {
        if (i < 81 || i > 162) {
            EXPECT_EQ(rec.U8(i), 0) << i;
        }
    }
    EXPECT_EQ(rec.U16(TDeviceConfig::ManufacturerId), 0xFBBF);
    EXPECT_EQ(rec.U8(TDeviceConfig::PowerSource), 1);
}

TEST(SingleByteText, Latin1KeptOthersBecomeQuestionMarks)
{
    struct TCase {
        const char* What;
        std::string In;
        std::string Want;
    };
    const TCase cases[] {
        { "ASCII", "abc 123", "abc 123" },
        { "Latin-1", "\xC3\xA9\xC3\xBF", "\xE9\xFF" },
        { "euro sign", "\xE2\x82\xAC", "?" },
        { "four-byte character",
            "a\xF0\x9F\x98\x80"
            "b",
            "a?b" },
        { "stray continuation byte",
            "a\x80"
            "b",
            "a?b" },
        { "cut sequence at the end", "a\xC3", "a?" },
        { "bad continuation", "\xC3(", "?(" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ToSingleByteText(c.In), c.Want);
    }
}
