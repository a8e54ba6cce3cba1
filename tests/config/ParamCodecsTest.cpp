/*
 * Checks the codecs that pack a configuration row's editor values into two parameter slots and
 * unpack them again, using a fake form whose rows are filled with PutRow and SetRowParam. Each
 * hand-coded encoder runs on slots that the generic pass has already filled from editors 1 and 2.
 * Decoding into a fresh row must then give back the editor texts. The record tests go through
 * TRecordBuilder and FillOutputParamSlots and compare slot words and link bytes with values worked
 * out by hand, then read them back with DecodeOutputParamSlots. A value outside its field must be
 * clamped to the field's nearest end and reported as a TParamFieldOverflow entry.
 */
#include "EngineTestSupport.h"

#include "config/EditionScope.h"
#include "config/EditorValue.h"
#include "config/NumberText.h"
#include "config/ParamCodecs.h"
#include "config/Pins.h"
#include "config/RecordBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{

// The generic pass of the build: editor 1 into slot A, editor 2 into slot B.
void GenericPass(const TFakeConfigForm& form, int row, TParamSlot& a, TParamSlot& b)
{
    // Both slots are reset before the pass, so the words depend only on this row's editors and not
    // on an earlier case.
    a = {};
    b = {};
    EditorToParamSlot(a, form, row, 1);
    EditorToParamSlot(b, form, row, 2);
}

// Reads one endpoint's slot straight from the built record's bytes. TDeviceConfig::Slot gives the
// byte offset of entry index in the named array, and TParamSlot::Load parses the slot stored at
// that offset.
TParamSlot SlotAt(const TDeviceConfig& rec, int array, int index)
{
    return TParamSlot::Load(&rec.Bytes()[size_t(TDeviceConfig::Slot(array, index))]);
}

} // namespace

// Each packet-end choice maps to a fixed word in slot B. The four listed end bytes store
// themselves (0x0D is 13), None stores 256, which is one above any byte, and Custom stores the
// byte editor clamped to 0..255, so 300 becomes 255. Slot A holds the settings byte: 0x29 is 1 |
// 1<<3 | 1<<5, which fits 19200 as the second rate, E as the second parity and two stop bits.
TEST(UartParams, PacketEndChoicesBothWays)
{
    struct TCase {
        const char* Choice;
        const char* Byte;
        uint32_t Stored;
    } cases[] { { "0", "239", 13 }, { "1", "239", 10 }, { "2", "239", 3 }, { "3", "239", 0 }, { "4", "239", 256 },
        { "5", "300", 255 }, { "5", "7", 7 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Choice) + "/" + c.Byte);
        TFakeConfigForm form;
        PutRow(form, 1, 5, EditionRegular);
        form.FEditors.at({ 1, 3 }).MaxValue = 1000; // let the byte editor hold a value above 255: 255 is written
        SetRowParam(form, 1, 1, "19200 8E2");
        SetRowParam(form, 1, 2, c.Choice);
        SetRowParam(form, 1, 3, c.Byte);
        TParamSlot a;
        TParamSlot b;
        GenericPass(form, 1, a, b);
        // The hand-coded encoder works on the slots the generic pass has just filled, in the same
        // order the build uses.
        EncodeUartParams(form, 1, a, b);
        EXPECT_EQ(a, (TParamSlot { 3, 0x29 }));
        EXPECT_EQ(b, (TParamSlot { 3, c.Stored }));

        TFakeConfigForm fresh;
        PutRow(fresh, 1, 5, EditionRegular);
        // Decoding into a fresh row shows that the texts come from the slots and not from editor
        // state left over from encoding.
        DecodeUartParams(fresh, 1, a, b);
        EXPECT_EQ(GetRowParam(fresh, 1, 1), "19200 8E2");
        EXPECT_EQ(GetRowParam(fresh, 1, 2), c.Choice);
        // For the fixed choices, slot B holds the end byte itself and not the typed 239, so the
        // byte editor is compared only for Custom.
        if (std::string(c.Choice) == "5") {
            EXPECT_EQ(GetRowParam(fresh, 1, 3), std::to_string(c.Stored));
        }
    }
}

// A settings byte whose fields run past the lists is clamped field by field. 0xFF has rate field
// 7, parity field 3 and the stop bit set, so it reads as the last rate, the last parity and two
// stop bits.
TEST(UartParams, DecodingClampsASettingsByteOutOfRange)
{
    TFakeConfigForm form;
    PutRow(form, 1, 5, EditionRegular);
    DecodeUartParams(form, 1, TParamSlot { 3, 0xFF }, TParamSlot { 3, 13 });
    EXPECT_EQ(GetRowParam(form, 1, 1), "115200 8O2");
}

// Mode 0 stores nothing and drops any id. Mode 1 fills both words with all ones, which read back
// as FF bytes. Mode 2 packs the eight id bytes little-endian, the first four into slot A, so
// 28-FF-64-1E becomes 0x1E64FF28. A fixed id that is empty or still the placeholder falls back to
// mode 0 with empty slots. A short id is padded with zero bytes, bytes past the eighth are
// dropped, and an id without dashes is still read as hex pairs.
TEST(DeviceId, ModesAndIds)
{
    struct TCase {
        const char* Name;
        const char* Mode;
        const char* Id;
        TParamSlot WantA;
        TParamSlot WantB;
        const char* ReadId;
        const char* ReadMode;
    } cases[] {
        { "several on the bus", "0", "28-FF-64-1E-0F-16-03-8C", { 0, 0 }, { 0, 0 }, "", "0" },
        { "single sensor", "1", "", { 3, 0xFFFFFFFF }, { 3, 0xFFFFFFFF }, "FF-FF-FF-FF-FF-FF-FF-FF", "1" },
        { "fixed id", "2", "28-FF-64-1E-0F-16-03-8C", { 3, 0x1E64FF28 }, { 3, 0x8C03160F }, "28-FF-64-1E-0F-16-03-8C",
            "2" },
        { "fixed id left at the placeholder", "2", DeviceIdPlaceholder, { 0, 0 }, { 0, 0 }, "", "0" },
        { "fixed id empty", "2", "", { 0, 0 }, { 0, 0 }, "", "0" },
        { "short id is zero-padded", "2", "28-FF-64", { 3, 0x0064FF28 }, { 3, 0 }, "28-FF-64-00-00-00-00-00", "2" },
        { "long id is cut to 8 bytes", "2", "0102030405060708090A", { 3, 0x04030201 }, { 3, 0x08070605 },
            "01-02-03-04-05-06-07-08", "2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeConfigForm form;
        PutRow(form, 1, 7, EditionRegular);
        SetRowParam(form, 1, 1, c.Id);
        SetRowParam(form, 1, 2, c.Mode);
        TParamSlot a;
        TParamSlot b;
        GenericPass(form, 1, a, b);
        EncodeDeviceId(form, 1, a, b);
        EXPECT_EQ(a, c.WantA) << std::hex << a.Value;
        EXPECT_EQ(b, c.WantB) << std::hex << b.Value;

        TFakeConfigForm fresh;
        PutRow(fresh, 1, 7, EditionRegular);
        DecodeDeviceId(fresh, 1, a, b);
        EXPECT_EQ(GetRowParam(fresh, 1, 1), c.ReadId);
        EXPECT_EQ(GetRowParam(fresh, 1, 2), c.ReadMode);
    }
}

// Slot A packs the device address in bits 0-7, the function code in bits 8-15 and the UART
// settings byte in bits 16-23 (0x2C for 115200 8E2). Slot B packs the register offset in the low
// 16 bits, the value count in bits 16-23 and the data type in bits 24-31. The function editor
// holds a list index, but the slot holds the code 3 or 4.
TEST(ModbusParams, EncodeAndDecodeKeepTheRegisterKind)
{
    struct TCase {
        const char* Function; // editor item: 0 holding, 1 input
        uint32_t Code;
    } cases[] { { "0", 3 }, { "1", 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Function);
        TFakeConfigForm form;
        PutRow(form, 1, 34, EditionRegular);
        SetRowParam(form, 1, 1, "115200 8E2");
        SetRowParam(form, 1, 2, "17");
        SetRowParam(form, 1, 3, c.Function);
        SetRowParam(form, 1, 4, "70000");
        SetRowParam(form, 1, 5, "9");
        SetRowParam(form, 1, 6, "5");
        TParamSlot a;
        TParamSlot b;
        GenericPass(form, 1, a, b);
        EncodeModbusParams(form, 1, a, b);
        EXPECT_EQ(a, (TParamSlot { 3, 17 | c.Code << 8 | 0x2C << 16 }));
        EXPECT_EQ(b, (TParamSlot { 3, 65535 | 5 << 16 | 9u << 24 })); // the offset's largest value, not 70000 cut

        TFakeConfigForm fresh;
        PutRow(fresh, 1, 34, EditionRegular);
        DecodeModbusParams(fresh, 1, a, b);
        EXPECT_EQ(GetRowParam(fresh, 1, 1), "115200 8E2");
        EXPECT_EQ(GetRowParam(fresh, 1, 2), "17");
        EXPECT_EQ(GetRowParam(fresh, 1, 3), c.Function);
        // The offset was clamped to 65535 when it was encoded, so that is what reads back. Cutting
        // 70000 to 16 bits would have given 4464.
        EXPECT_EQ(GetRowParam(fresh, 1, 4), "65535");
        EXPECT_EQ(GetRowParam(fresh, 1, 5), "9");
        EXPECT_EQ(GetRowParam(fresh, 1, 6), "5");

        // Read, then save again: the same words.
        TParamSlot a2;
        TParamSlot b2;
        // Encoding the decoded row again must give identical words, so decode followed by encode
        // changes nothing that encode can produce.
        GenericPass(fresh, 1, a2, b2);
        EncodeModbusParams(fresh, 1, a2, b2);
        EXPECT_EQ(a2, a);
        EXPECT_EQ(b2, b);
    }
}

// Without a hand-coded decoder, each slot's word goes to the editor with the same number, read by
// the slot's type code. Type 3 is read as an unsigned decimal, so 3000000000 stays positive. Type
// 7 is read as a float in its shortest text, and type 9 as characters. A slot of type 0 counts as
// empty and leaves the editor's default as it is.
TEST(DefaultDecoder, RawWordsIntoParametersOneAndTwo)
{
    TFakeConfigForm form;
    PutRow(form, 1, 8, EditionRegular);
    DecodeSlotsDefault(form, 1, TParamSlot { 3, 3000000000u }, TParamSlot { 0, 5 });
    EXPECT_EQ(GetRowParam(form, 1, 1), "3000000000");
    EXPECT_EQ(GetRowParam(form, 1, 2), "10"); // slot B unused: the default stays

    TFakeConfigForm adc;
    PutRow(adc, 1, 1, EditionRegular);
    DecodeSlotsDefault(adc, 1, TParamSlot { 7, FloatToBits(1.5f) }, TParamSlot { 7, FloatToBits(-2.0f) });
    EXPECT_EQ(GetRowParam(adc, 1, 1), "1.5");
    EXPECT_EQ(GetRowParam(adc, 1, 2), "-2");

    // A text slot gives its characters back, not its word as a number.
    TFakeConfigForm cron;
    PutRow(cron, 1, 47, EditionRegular);
    // The word's bytes are read low byte first as characters: 0x41, then 0x62, then 0xE9, which
    // comes back as the two-byte sequence in the expected text. The zero high byte adds nothing.
    DecodeSlotsDefault(cron, 1, TParamSlot { 9, 0x00E96241 }, TParamSlot {});
    EXPECT_EQ(GetRowParam(cron, 1, 1), "Ab\xC3\xA9");
}

// A record built from a fake window: every kind of parameter packing, checked
// against slot bytes worked out by hand.
TEST(RecordSlots, BuilderFillsParameterAndLinkSlots)
{
    // The edition scope selects the regular editor tables for the whole build, and every row is
    // also put with EditionRegular, so the two agree.
    TEditionScope edition(EditionRegular);
    TFakeConfigForm form;
    form.FChipIndex = 0;
    form.FDeviceType = 0;

    PutRow(form, 1, 5, EditionRegular, "P00"); // UART
    SetRowParam(form, 1, 1, "19200 8E2");
    SetRowParam(form, 1, 2, "1");
    PutRow(form, 2, 7, EditionRegular, "P01"); // DS18B20 with a fixed id
    SetRowParam(form, 2, 1, "28-FF-64-1E-0F-16-03-8C");
    SetRowParam(form, 2, 2, "2");
    PutRow(form, 3, 34, EditionRegular, "P02"); // MODBUS RTU
    SetRowParam(form, 3, 1, "9600 8N1");
    SetRowParam(form, 3, 2, "17");
    SetRowParam(form, 3, 3, "1");
    SetRowParam(form, 3, 4, "300");
    SetRowParam(form, 3, 5, "4");
    SetRowParam(form, 3, 6, "2");
    PutRow(form, 4, 6, EditionRegular, "P03"); // descriptor row: wake-up delay / 100
    SetRowParam(form, 4, 1, "2400");
    PutRow(form, 5, 1, EditionRegular, "P04"); // no descriptor: generic float pass
    SetRowParam(form, 5, 1, "1.5");
    SetRowParam(form, 5, 2, "-2");
    PutRow(form, 6, 47, EditionRegular, "P05"); // no descriptor: generic text pass
    SetRowParam(form, 6, 1, "2,3,4");
    SetRowParam(form, 6, 2, "1");
    PutRow(form, 7, 25, EditionRegular, "P06"); // PWM with a Role editor
    SetRowParam(form, 7, 1, "2");
    SetRowParam(form, 7, 7, "3");
    PutRow(form, 8, 0, EditionRegular, "P07"); // GPIO with its alarm role
    SetRowParam(form, 8, 7, "4");

    // The builder takes the local time from the given function, which is fixed here so the record
    // is the same on every run. The endpoint encoder is made from the same form that Build reads.
    TRecordBuilder builder([] { return TLocalTime { 2024, 5, 6, 7, 8, 9 }; });
    builder.SetEndpointEncoder(MakeParamSlotEncoder(form));
    TDeviceConfig rec = builder.Build(form).Record;

    using R = TDeviceConfig;
    // Row n becomes endpoint n-1. The wake-up delay 2400 is stored divided by 100, as 24. The
    // values 1.5 and -2 appear as their IEEE single bits, 0x3FC00000 and 0xC0000000. The cron text
    // keeps its first four characters, low byte first: 0x32 '2', 0x2C ',', 0x33 '3', 0x2C ','. The
    // PWM word 0x00FF0002 holds frequency index 2 in its low byte and the maximum's default 255 in
    // bits 16-23. Where a role is chosen, the link byte is 0x80 with the role in its low bits, so
    // role 3 gives 0x83; rows without a role editor keep 0.
    struct TWant {
        int Index;
        TParamSlot A;
        TParamSlot B;
        uint8_t Role;
    } wants[] {
        { 0, { 3, 0x29 }, { 3, 10 }, 0 },
        { 1, { 3, 0x1E64FF28 }, { 3, 0x8C03160F }, 0 },
        { 2, { 3, 17 | 4 << 8 }, { 3, 300 | 2 << 16 | 4 << 24 }, 0 },
        { 3, { 3, 24 }, { 0, 0 }, 0 },
        { 4, { 7, 0x3FC00000 }, { 7, 0xC0000000 }, 0 },
        { 5, { 9, 0x2C332C32 }, { 3, 1 }, 0 },
        { 6, { 3, 0x00FF0002 }, { 3, 0 }, 0x83 },
        { 7, { 0, 0 }, { 0, 0 }, 0x84 },
    };
    for (const auto& w : wants) {
        SCOPED_TRACE("endpoint " + std::to_string(w.Index));
        EXPECT_EQ(SlotAt(rec, R::ParamSlotA, w.Index), w.A) << std::hex << SlotAt(rec, R::ParamSlotA, w.Index).Value;
        EXPECT_EQ(SlotAt(rec, R::ParamSlotB, w.Index), w.B) << std::hex << SlotAt(rec, R::ParamSlotB, w.Index).Value;
        EXPECT_EQ(rec.U8(R::Slot(R::LinkSlots, w.Index)), w.Role);
    }
    // Endpoints without a row stay empty.
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(SlotAt(rec, R::ParamSlotA, i), TParamSlot {});

    // Reading the record back into freshly built rows gives the same texts.
    TFakeConfigForm read;
    // The read form gets rows of the same types but with default texts, so each editor that
    // matches shows that the decode wrote it.
    for (int row = 1; row <= 8; ++row)
        PutRow(read, row, GetRowType(form, row), EditionRegular);
    for (int i = 0; i < 8; ++i) {
        const auto bytes = rec.Bytes();
        // Each endpoint is decoded from its raw slot bytes and its link byte, and the row type is
        // passed along to pick the packing to undo.
        DecodeOutputParamSlots(read, i + 1, GetRowType(form, i + 1), &bytes[size_t(R::Slot(R::ParamSlotA, i))],
            &bytes[size_t(R::Slot(R::ParamSlotB, i))], rec.U8(R::Slot(R::LinkSlots, i)));
    }
    for (int row = 1; row <= 8; ++row)
        for (int n = 1; n <= 7; ++n) {
            if (row == 6 && n == 1)
                continue; // a text in a slot keeps only its first four characters
            EXPECT_EQ(GetRowParam(read, row, n), GetRowParam(form, row, n)) << "row " << row << " editor " << n;
        }
    EXPECT_EQ(GetRowParam(read, 6, 1), "2,3,");
}

// The numbers the hand-coded packings and the generic pass take from spin editors into fields
// narrower than the editor: a value the field holds is written and read back as typed; one it
// cannot hold is named with the field's range, and the field gets the end of that range
// nearest to it, never the value cut to the field's bits.
TEST(RecordSlots, HandCodedAndGenericFieldsHoldTheValueOrNameItAndWriteItsNearestEnd)
{
    // A float field holds an IEEE single: beyond its range, its largest value of that sign.
    const std::string HighestSingle = FormatFloatGeneral(double(FLT_MAX));
    // The expected range ends of a float field are FLT_MAX and its negative, both formatted by
    // FormatFloatGeneral.
    const std::string LowestSingle = FormatFloatGeneral(-double(FLT_MAX));
    struct TParam {
        int N;
        std::string Text;
    };
    // Each case types Params into one row and then checks the field picked out by Slot, Shift and
    // Mask, and the exact list of named overflows. Each named entry gives the editor number, the
    // typed text, the low and high range ends as text, and the text written. For the cron text the
    // range ends are empty and a length of four follows. A case with Carried false skips the
    // readback.
    struct TCase {
        const char* Name;
        uint8_t Edition;
        uint8_t Type;
        std::vector<TParam> Params;
        int Slot; // 1: A, 2: B
        uint32_t Shift;
        uint32_t Mask;
        uint32_t Bits; // what the field holds after the save
        std::vector<TParamFieldOverflow> Named;
        bool Carried { true }; // the record carries every value set
    };
    // Examples: 256 in the UART byte gives 255 and names the range 0..255. With packet end 0 the
    // byte is not stored, so the field holds 13 and nothing is named. A MODBUS count of 300 lands
    // in bits 16-23 as 255. The data type 9 in bits 24-31 stays 9 beside an overflowing count, so
    // clamping does not spill into the next field. A signal level of -1 is kept as 0xFFFF and
    // reads back as -1. 1e+300 becomes the bits of FLT_MAX.
    const TCase cases[] {
        { "UART byte beyond a byte", EditionRegular, 5, { { 2, "5" }, { 3, "256" } }, 2, 0, 0xFFFFFFFF, 255,
            { { 3, "256", "0", "255", "255" } } },
        { "UART byte that fits", EditionRegular, 5, { { 2, "5" }, { 3, "255" } }, 2, 0, 0xFFFFFFFF, 255, {} },
        { "UART byte not used", EditionRegular, 5, { { 2, "0" }, { 3, "256" } }, 2, 0, 0xFFFFFFFF, 13, {}, false },
        { "MODBUS address", EditionRegular, 34, { { 2, "300" } }, 1, 0, 0xFF, 255,
            { { 2, "300", "0", "255", "255" } } },
        { "MODBUS address that fits", EditionRegular, 34, { { 2, "255" } }, 1, 0, 0xFF, 255, {} },
        { "MODBUS offset", EditionRegular, 34, { { 4, "70000" } }, 2, 0, 0xFFFF, 65535,
            { { 4, "70000", "0", "65535", "65535" } } },
        { "MODBUS offset that fits", EditionRegular, 34, { { 4, "65535" } }, 2, 0, 0xFFFF, 65535, {} },
        { "MODBUS count", EditionRegular, 34, { { 6, "300" } }, 2, 16, 0xFF, 255, { { 6, "300", "0", "255", "255" } } },
        { "MODBUS data type beside a count beyond its byte", EditionRegular, 34, { { 5, "9" }, { 6, "256" } }, 2, 24,
            0xFF, 9, { { 6, "256", "0", "255", "255" } } },
        { "DS18B20 id longer than eight bytes: its first eight are kept", EditionRegular, 7,
            { { 1, "01-02-03-04-05-06-07-08-09" }, { 2, "2" } }, 2, 0, 0xFFFFFFFF, 0x08070605,
            { { 1, "01-02-03-04-05-06-07-08-09", "00-00-00-00-00-00-00-00", "FF-FF-FF-FF-FF-FF-FF-FF",
                "01-02-03-04-05-06-07-08" } } },
        { "DS18B20 id of eight bytes", EditionRegular, 7, { { 1, "01-02-03-04-05-06-07-08" }, { 2, "2" } }, 2, 0,
            0xFFFFFFFF, 0x08070605, {} },
        { "sensor interval in a byte", EditionRegular, 44, { { 1, "256" } }, 1, 0, 0xFF, 255,
            { { 1, "256", "0", "255", "255" } } },
        { "signal level below zero reads back as typed", EditionRegular, 48, { { 1, "-1" } }, 1, 0, 0xFFFF, 0xFFFF,
            {} },
        { "LED pattern number in a whole word", EditionLed, 34, { { 1, "4000000000" } }, 1, 0, 0xFFFFFFFF, 4000000000u,
            {} },
        { "ADC scale factor beyond a single float", EditionRegular, 1, { { 1, "1e+300" } }, 1, 0, 0xFFFFFFFF,
            FloatToBits(FLT_MAX), { { 1, "1e+300", LowestSingle, HighestSingle, HighestSingle } } },
        { "ADC shift below a single float", EditionRegular, 2, { { 2, "-1e+39" } }, 2, 0, 0xFFFFFFFF,
            FloatToBits(-FLT_MAX), { { 2, "-1e+39", LowestSingle, HighestSingle, LowestSingle } } },
        { "ADC scale factor a single float holds", EditionRegular, 1, { { 1, "3e+38" } }, 1, 0, 0xFFFFFFFF,
            FloatToBits(3e38f), {}, false },
        { "Waterius divisor beyond a single float", EditionRegular, 39, { { 3, "1e+300" } }, 2, 0, 0xFFFFFFFF,
            FloatToBits(FLT_MAX), { { 3, "1e+300", LowestSingle, HighestSingle, HighestSingle } } },
        { "soil moisture reference beyond a single float", EditionFlower, 52, { { 2, "-1e+300" } }, 2, 0,
            0xFFFFFFFF, FloatToBits(-FLT_MAX), { { 2, "-1e+300", LowestSingle, HighestSingle, LowestSingle } } },
        { "cron outputs beyond the slot's four characters", EditionRegular, 47, { { 1, "2,3,4" } }, 1, 0,
            0xFFFFFFFF, 0x2C332C32, { { 1, "2,3,4", "", "", "2,3,", 4 } } },
        { "cron outputs in four characters", EditionRegular, 47, { { 1, "2,13" } }, 1, 0, 0xFFFFFFFF, 0x33312C32,
            {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditionScope edition(c.Edition);
        TFakeConfigForm form;
        PutRow(form, 1, c.Type, c.Edition);
        for (const TParam& p : c.Params) {
            SetRowParam(form, 1, p.N, p.Text);
            // ASSERT stops the whole test if the fake editor refused or reformatted a text,
            // because the case would otherwise check the wrong input.
            ASSERT_EQ(GetRowParam(form, 1, p.N), p.Text);
        }
        // The slot buffers are five zeroed bytes each, and link starts at 0, so any bit set
        // afterwards comes from the fill.
        uint8_t slotA[5] {};
        uint8_t slotB[5] {};
        uint8_t link = 0;
        std::vector<TParamFieldOverflow> named;
        // named gathers each value that did not fit and must equal the case's list exactly, so a
        // value that fits adds nothing to it.
        FillOutputParamSlots(form, 1, slotA, slotB, &link, &named);
        const TParamSlot slot = TParamSlot::Load(c.Slot == 1 ? slotA : slotB);
        // Only the field under test is compared. The word is shifted right by Shift and then
        // masked, so the MODBUS count is checked as (B >> 16) & 0xFF.
        EXPECT_EQ(slot.Value >> c.Shift & c.Mask, c.Bits) << std::hex << slot.Value;
        EXPECT_EQ(named, c.Named);

        // Read back, every editor shows what was typed, or what the firmware got instead.
        if (!c.Carried)
            continue;
        TFakeConfigForm read;
        PutRow(read, 1, c.Type, c.Edition);
        DecodeOutputParamSlots(read, 1, c.Type, slotA, slotB, link);
        for (const TParam& p : c.Params) {
            // An editor whose value overflowed must read back the written nearest end, such as 255
            // for 256; every other editor reads back exactly as typed.
            std::string want = p.Text;
            for (const TParamFieldOverflow& o : c.Named)
                if (o.Param == p.N)
                    want = o.Written;
            EXPECT_EQ(GetRowParam(read, 1, p.N), want) << "editor " << p.N;
        }
    }
}

// The LED strip pattern's initial state is a list of two items in a field made for a list of
// numbers: what the user chose is written, and reads back as chosen.
TEST(RecordSlots, LedPatternInitialStateIsWrittenAsChosen)
{
    // The LED edition gives type 17 an interval editor and an initial-state editor. Slot B holds
    // the interval in bits 12-15, the chosen state in bits 16-23, and zero above those.
    TEditionScope edition(EditionLed);
    for (const char* state : { "0", "1" }) {
        SCOPED_TRACE(state);
        TFakeConfigForm form;
        PutRow(form, 1, 17, EditionLed);
        SetRowParam(form, 1, 1, "7");
        SetRowParam(form, 1, 2, state);
        uint8_t slotA[5] {};
        uint8_t slotB[5] {};
        uint8_t link = 0;
        FillOutputParamSlots(form, 1, slotA, slotB, &link);
        const TParamSlot b = TParamSlot::Load(slotB);
        EXPECT_EQ(b.Value >> 12 & 0xF, 7u);
        EXPECT_EQ(b.Value >> 16 & 0xFF, uint32_t(std::stoi(state)));
        EXPECT_EQ(b.Value >> 24, 0u);

        TFakeConfigForm read;
        PutRow(read, 1, 17, EditionLed);
        SetRowParam(read, 1, 2, state[0] == '0' ? "1" : "0"); // not what was saved
        DecodeOutputParamSlots(read, 1, 17, slotA, slotB, link);
        EXPECT_EQ(GetRowParam(read, 1, 1), "7");
        // The decode must overwrite the opposite state that was preset on the read row.
        EXPECT_EQ(GetRowParam(read, 1, 2), state);
    }
}

