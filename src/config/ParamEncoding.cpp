#include "config/ParamEncoding.h"

#include "config/EditorValue.h"
#include "config/NumberText.h"
#include "config/Pins.h"
#include "support/Integer.h"
#include "support/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

const std::array<TParamEncoding, ParamEncodingCount> ParamEncodings { {
    { 14, 0, 0, 0, 0, "p1=uint32;uint8 e1;uint8 e2;uint16 e3::230;p2=uint32;uint32 e4::0;" },
    { 51, 0, 0, 0, 0, "p1=uint32;uint8 e1;p2=uint32;uint16 e2::0;uint8 e3::0;" },
    { 50, 0, 0, 0, 0,
        "p1=uint32;uint8 dummy;uint8 e1:8::pin#;uint8 e2:8::pin#;uint8 e3:4:0;p2=uint32;uint8 e4:2:0;uint8 e5:2:0;" },
    { 49, 0, 0, 0, 0, "uint8 dummy;uint8 e1:::pin#;uint8 e2:::pin#;uint8 e3:::pin#;" },
    { 33, 0, 0, 0, 0,
        "p1=uint32;uint16 e1:::list2mask;uint8 e2:4:0;uint8 e3:4:0:sub1;uint8 e4:8:0;p2=uint32;"
        "uint16 e5::0:mul10|trunc;uint16 e6::100:mul10|trunc;" },
    { 43, 0, 0, 0, 0, "p1=uint32;uint8 e1;p2=uint32;uint16 e2:::list2mask;" },
    { 6, 0, 0, 0, 0, "p1=uint32;uint16 e1:::div100;" },
    { 19, 0, 0, 0, 0, "p1=uint32;uint8 dummy;uint8 e2:8" },
    { 23, 0, 0, 0, 0, "p1=uint32;uint8 e1:8;uint8 e2:8" },
    { 24, 0, 0, 0, 0, "p1=uint32;uint8 e1:8;uint8 e2:8" },
    { 35, 0, 0, 0, 0,
        "p1=uint32;uint16 e1:15;uint8 e2:1;uint16 dummy;p2=uint32;uint8 e3:4;uint8 e4:4;uint8 e7:4;uint8 e8:4;"
        "uint16 e5:15;uint8 e6:1;" },
    { 61, 0, 0, 0, 0,
        "p1=uint32;uint8 e2;uint8 e1;uint8 e3:::pin#;p2=uint32;uint8 e4::1:sep2;uint8 e4::1:sep1|append;" },
    { 18, 0, 0, 0, 0,
        "p1=uint32;uint8 e4:4:0:sub1;uint8 e6:4;uint8 e5;uint8 e3:4;p2=uint32;uint8 e2::1:sep2;"
        "uint8 e2::1:sep1|append;uint8 e1::1:sep1;uint8 e1::1:sep2|append;" },
    { 17, 0, 0, 0, 0,
        "p1=uint32;uint8 e4:::staticimg|utf8enc|chr1;uint8 e4:::utf8enc|chr2|append;uint8 e4:::utf8enc|chr3|append;"
        "uint8 e4:::utf8enc|chr4|append;p2=uint32;uint8 e4:::utf8enc|utf8dec|chr5|append;uint8 e3:4;uint8 e1:4;"
        "uint8 e2::1:sep1;uint8 e2::1:sep2|append;" },
    { 20, 17, 0, 0, EditionLed, "p1=uint32;uint16 e1:15;uint8 e2:1;" },
    { 42, 0, 0, 0, 0, "p1=uint8;uint8 e1:8;p2=uint32;uint16 e2::20.15:mul100|trunc;uint16 e3::0.96:mul1000|trunc;" },
    { 40, 0, 0, 1, 0,
        "p1=uint32;uint8 e1:8;p2=uint32;uint16 e4:8:0:div100|trunc;uint8 e5:4;uint8 e2:4;uint8 e6:4:0:map2=3;"
        "uint16 e3:12:200;" },
    { 56, 0, 0, 0, 0, "p1=uint32;uint8 e1:::pin#;p2=uint32;uint16 e4:8:0:div100|trunc;uint8 e5:4;" },
    { 59, 0, 0, 0, 0, "p1=uint32;uint8 e1:4;uint8 e2:1;" },
    { 58, 0, 0, 0, 0, "p2=uint32;uint8 dummy;uint8 dummy:4;uint8 e1:4:0;uint8 e2:3:0;uint8 dummy:5;uint8 e3;" },
    { 39, 0, 0, 0, 0, "p1=uint32;uint8 e1:4;uint16 e2:16;p2=float;float e3;" },
    { 60, 0, 0, 0, EditionKeypad,
        "p1=uint32;uint8 e2:8::pin#;uint8 e3:8::pin#;uint8 e4:8::pin#;uint8 e1:1;p2=uint32;uint8 e5:8::pin#;"
        "uint8 e6:8::pin#;" },
    { 25, 26, 0, 1, 0,
        "p1=uint32;uint8 e1:8;uint8 e4:8:0;uint8 e5:8:255;int8 e6:8:0:range-127=127;p2=uint32;"
        "uint16 e2:8:0:div100|trunc;uint8 e3:4;" },
    { 16, 0, 0, 1, EditionLed, "p1=uint32;uint16 e1:16;uint8 e4:4:0;p2=uint32;uint16 e2:8:0:div100|trunc;uint8 e3:4;" },
    { 52, 0, 0, 0, EditionFlower, "p1=float;float e1;p2=float;float e2" },
} };

uint32_t FieldMask(uint32_t width)
{
    return width >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << width) - 1;
}

namespace
{

// Pieces between separators; an empty text has no pieces.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(separator, start);
        pieces.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos)
            return pieces;
        start = pos + 1;
    }
}

bool IsIntegerType(uint8_t type)
{
    return type >= 1 && type <= 6;
}

bool IsValidUtf8(const std::string& bytes);

// A scaled float nudged away from zero by a few units of its last place before it is cut to a
// whole number: a stored 32356 reads as 32.356f, which times 1000 gives 32355.998f, and cutting
// that would lower the value by one on every read and save.
double WithoutFloatNoise(float value)
{
    const double v = value;
    return v + std::copysign(std::abs(v) * 4 * std::numeric_limits<float>::epsilon(), v);
}

// The end of a text read from slot bytes: trailing NULs dropped, inner ones as spaces, and
// bytes dropped from the end until the rest is valid UTF-8.
std::string CutToUtf8Text(std::string b)
{
    while (!b.empty() && b.back() == '\0')
        b.pop_back();
    for (char& ch : b)
        if (ch == '\0')
            ch = ' ';
    while (!b.empty() && !IsValidUtf8(b))
        b.pop_back();
    return b;
}

bool IsValidUtf8(const std::string& bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

struct TOp {
    std::string Text;
    std::string Name; // first three letters, or the whole text for the word ops
    std::string Arg;
    int64_t K { 0 };
};

TOp ParseOp(const std::string& text)
{
    TOp op { text, text, "", 0 };
    if (text == "trunc" || text == "staticimg" || text == "utf8enc" || text == "utf8dec" || text == "append")
        return op;
    op.Name = text.substr(0, 3);
    op.Arg = text.size() > 3 ? text.substr(3) : "";
    op.K = ParseIntegerOr(op.Arg, 0);
    return op;
}

class TRun
{
public:
    TRun(TConfigForm& form, bool encode, TParamSlot& slotA, TParamSlot& slotB, int row,
        std::vector<TParamFieldOverflow>* overflows)
        : FForm(form)
        , FEncode(encode)
        , FSlotA(slotA)
        , FSlotB(slotB)
        , FRow(row)
        , FOverflows(overflows)
    {
    }

    void Run(const std::string& descriptor)
    {
        for (std::string item : Split(descriptor, ';')) {
            size_t comment = item.find("//");
            if (comment != std::string::npos)
                item.erase(comment);
            item = TrimBlanks(item);
            if (item.empty())
                continue;
            if (item[0] == 'p')
                Selector(item);
            else
                Field(item);
        }
        if (FEncode)
            NameTextsCut();
    }

private:
    void Selector(const std::string& item)
    {
        FOffset = 0;
        size_t eq = item.find('=');
        std::string number = item.substr(1, eq == std::string::npos ? std::string::npos : eq - 1);
        std::optional<int64_t> n = ParseInteger(number);
        if (!n || (*n != 1 && *n != 2))
            return;
        FSlot = *n == 1 ? &FSlotA : &FSlotB;
        if (!FEncode)
            return;
        std::string typeName = LowerCaseAscii(TrimBlanks(eq == std::string::npos ? "" : item.substr(eq + 1)));
        uint8_t type = ParamTypeIndex(typeName);
        if (type == 0)
            throw EParamEncodingError("Unknown parameter type \"" + typeName + "\" in a slot selector");
        FSlot->Type = type;
    }

    void Field(const std::string& item)
    {
        std::vector<std::string> tokens;
        for (const std::string& t : Split(item, ' '))
            if (!t.empty())
                tokens.push_back(t);
        std::string typeName = LowerCaseAscii(tokens[0]);
        uint8_t type = ParamTypeIndex(typeName);
        if (type == 0)
            throw EParamEncodingError("Unknown parameter type \"" + typeName + "\" in a field");
        std::vector<std::string> parts = Split(tokens.size() > 1 ? LowerCaseAscii(tokens[1]) : "", ':');
        parts.resize(4);
        const std::string& name = parts[0];
        std::optional<int64_t> bits = ParseInteger(parts[1]);
        uint32_t width = (bits && *bits >= 0) ? uint32_t(std::min<int64_t>(*bits, 64)) : ParamTypeBits[type];
        const std::string& fallback = parts[2];
        FOpList = parts[3];
        FOps.clear();
        for (const std::string& op : Split(FOpList, '|'))
            FOps.push_back(ParseOp(op));

        int editor = 0;
        if (!name.empty() && name[0] == 'e') {
            if (name == "er") {
                editor = 7;
            } else {
                std::optional<int64_t> n = ParseInteger(name.substr(1));
                editor = (n && *n > 0 && *n < 256) ? int(*n) : 0;
            }
        }
        // Fields before any slot selector have nowhere to go and are skipped.
        if (editor > 0 && FSlot) {
            if (FEncode)
                Encode(type, editor, fallback, width);
            else if (FSlot->Type != 0)
                Decode(type, editor, width);
            else if (HasOp("utf8dec"))
                // The slot that would end the text is empty: the text read so far still has to
                // be valid UTF-8, or a save would write other bytes than a later read shows.
                SetRowParam(FForm, FRow, editor, CutToUtf8Text(ReadSoFar(editor)));
        }
        FOffset += width;
    }

    void Encode(uint8_t type, int n, const std::string& fallback, uint32_t width)
    {
        if (n > 7)
            return;
        std::optional<TEditorState> editor = FForm.Editor(FRow, n);
        if (!editor)
            return;
        if (editor->DataType == 0 || editor->DataType >= ParamTypeCount)
            throw EParamEncodingError(
                "Parameter editor " + std::to_string(n) + " of row " + std::to_string(FRow) + " has no data type");
        TParamSlot w;
        EditorToParamSlot(w, *editor);
        std::string x;
        // The value as a plain number beside the 32-bit word: whether the field holds it is
        // decided on this. Lists offer only values that fit, and one without a selection keeps
        // what it has always written.
        bool ranged = IsIntegerType(type) && !IsComboKind(editor->Kind);
        double exact = 0;
        const std::string text = GetRowParam(FForm, FRow, n);
        std::string shown = text;
        bool notNumber = false; // a text that is no number: the field gets 0 or its default
        if (FOpList == "pin#") {
            ranged = false;
            w.Type = type;
            uint8_t code = 0;
            w.Value = PinNameToCode(FForm, text, code) ? code : 0;
        } else if (FOpList == "list2mask") {
            ranged = false;
            w.Type = type;
            std::vector<std::string> leftOut;
            w.Value = ListToMask(text, ParamTypeBits[type], &leftOut);
            const int count = std::min<int>(ParamTypeBits[type], 32);
            if (FOverflows)
                for (const std::string& item : leftOut)
                    FOverflows->push_back({ n, item, "1", std::to_string(count), MaskToList(w.Value, count) });
        } else if (IsIntegerType(type) && !(w.Type >= 1 && w.Type <= 7)) {
            x = text;
            w.Type = type;
            std::optional<int64_t> value = ParseInteger(x);
            notNumber = !value && !TrimBlanks(x).empty() && !HasOp("chr"); // characters are no number
            if (!value)
                value = ParseInteger(fallback);
            w.Value = uint32_t(uint64_t(value.value_or(0)));
            exact = double(value.value_or(0));
        } else if (type == 9) {
            x = text;
        } else {
            // A float's number is only needed once "trunc" or "chr" makes it an integer, which sets it.
            exact = double(EditorRawValue(*editor));
        }
        std::string c = x;

        for (const TOp& op : FOps) {
            bool isInt = IsIntegerType(w.Type);
            bool isFloat = w.Type == 7;
            float f = FloatFromBits(w.Value);
            uint32_t k = uint32_t(uint64_t(op.K));
            if (op.Name == "trunc") {
                if (isFloat) {
                    // A value just below the field's largest (65535.99 for 655.3599 x 100) must
                    // not be nudged past it, where the field's mask would wrap it to 0.
                    const double nudged = WithoutFloatNoise(f);
                    const uint32_t largest = FieldMask(width);
                    const bool carried
                        = std::trunc(double(f)) <= double(largest) && std::trunc(nudged) > double(largest);
                    w.Value = carried ? largest : TruncToUint32(nudged);
                    exact = carried ? double(largest) : std::trunc(nudged);
                    w.Type = 3;
                }
            } else if (op.Name == "staticimg") {
                if (GetRowParam(FForm, FRow, 1) == "2" && FForm.DisplayImageFile().empty()
                    && IsChipCC26xx(FForm.ChipIndex()) && FForm.DeviceType() != DeviceTypePsm)
                    FForm.SetDisplayImageFile(x);
            } else if (op.Name == "utf8enc") {
                c = x; // texts are UTF-8 in memory already
            } else if (op.Name == "div") {
                if (op.K != 0 && isInt) {
                    w.Value /= k;
                    exact = std::trunc(exact / double(op.K));
                } else if (op.K != 0 && isFloat) {
                    w.Value = FloatToBits(f / float(op.K));
                }
            } else if (op.Name == "mul") {
                if (isInt) {
                    w.Value *= k;
                    exact *= double(op.K);
                } else if (isFloat) {
                    w.Value = FloatToBits(f * float(op.K));
                }
            } else if (op.Name == "add" || op.Name == "sub") {
                bool add = op.Name == "add";
                if (isInt) {
                    w.Value = add ? w.Value + k : w.Value - k;
                    exact += add ? double(op.K) : -double(op.K);
                } else if (isFloat) {
                    w.Value = FloatToBits(add ? f + float(op.K) : f - float(op.K));
                }
            } else if (op.Name == "chr") {
                w.Type = 1;
                w.Value
                    = (op.K >= 1 && uint64_t(op.K) <= c.size()) ? static_cast<unsigned char>(c[size_t(op.K - 1)]) : 0;
                exact = double(w.Value);
                TTextSpread& spread = FSpreads[n];
                spread.Text = c;
                spread.Bytes = std::max<size_t>(spread.Bytes, op.K > 0 ? size_t(op.K) : 0);
                // A display row in picture mode holds the picture's file name here, not a text to show.
                spread.Picture = spread.Picture || (HasOp("staticimg") && GetRowParam(FForm, FRow, 1) == "2");
            } else if (op.Name == "sep") {
                if (op.K <= 0)
                    continue;
                // An editor that holds a number (a list's choice) is a list of one item.
                std::vector<std::string> items = Split(text, ',');
                shown = uint64_t(op.K) <= items.size() ? TrimBlanks(items[size_t(op.K - 1)]) : "";
                if (isInt) {
                    notNumber = !shown.empty() && !ParseInteger(shown);
                    const int64_t item = ParseIntegerOr(shown, 0);
                    w.Value = uint32_t(uint64_t(item));
                    exact = double(item);
                } else if (isFloat) {
                    w.Value = FloatToBits(float(StrToFloatAnySep(shown, 0)));
                }
            } else if (op.Name == "map") {
                if (!isInt)
                    continue;
                std::string key = std::to_string(w.Value);
                const std::string mapped = MapLookup(op.Arg, key, key, false);
                std::optional<int64_t> value = ParseInteger(mapped);
                if (!value)
                    value = ParseInteger(fallback);
                w.Value = uint32_t(uint64_t(value.value_or(0)));
                if (mapped != key)
                    exact = double(value.value_or(0));
            }
        }

        // A float field holds a single; the editor's number beyond its range gets the nearest.
        if (type == 7 && w.Type == 7 && editor->DataType == 7 && !SingleHolds(editor->FloatValue) && FOverflows)
            FOverflows->push_back(
                SingleRangeOverflow(n, shown, WrittenText(n, FormatFloatGeneral(FloatFromBits(w.Value)))));
        if (w.Type == 9) {
            *FSlot = w;
        } else if (FOffset < 32) {
            if (ranged && IsIntegerType(w.Type))
                w.Value = HeldValue(type, width, exact, n, shown, notNumber);
            FSlot->Value |= (w.Value & FieldMask(width)) << FOffset;
        }
    }

    // The field's bits for `exact`: the value itself when the field holds it, else the end of
    // the field's range nearest to it, which is then named, as is a text that is no number. A
    // signed field also holds the unsigned reading of its bits, which is what reading a record
    // gives its editor.
    uint32_t HeldValue(uint8_t type, uint32_t width, double exact, int n, const std::string& shown, bool notNumber)
    {
        const TIntegerFieldRange range = IntegerFieldRange(std::min(width, 32 - FOffset), type >= 4 && type <= 6);
        if (!range.Holds(exact) || notNumber) {
            exact = range.Nearest(exact);
            if (FOverflows)
                FOverflows->push_back({ n, shown, UnscaledText(range.Smallest), UnscaledText(range.Largest),
                    WrittenText(n, UnscaledText(exact)) });
        }
        return uint32_t(uint64_t(int64_t(exact)));
    }

    // The list item this field takes ("sep"); 0 for a field that takes the whole value, and for
    // items no list is read up to.
    int64_t ListItem() const
    {
        for (const TOp& op : FOps)
            if (op.Name == "sep")
                return op.K <= 4096 ? op.K : 0;
        return 0;
    }

    // Editor n's text as the firmware gets it, with this field's part of it now `part`: the
    // whole text, or the field's item of a list. Parts named before keep what they were given.
    std::string WrittenText(int n, const std::string& part)
    {
        std::string& written = FWritten.try_emplace(n, GetRowParam(FForm, FRow, n)).first->second;
        const int64_t item = ListItem();
        if (item <= 0) {
            written = part;
            return written;
        }
        std::vector<std::string> items = Split(written, ',');
        if (items.size() < uint64_t(item))
            items.resize(size_t(item));
        items[size_t(item - 1)] = part;
        written = JoinStrings(items, ",", false);
        return written;
    }

    // Names each text that its fields hold only the start of, with what a read gives back of it.
    void NameTextsCut()
    {
        if (!FOverflows)
            return;
        for (const auto& [n, spread] : FSpreads)
            if (!spread.Picture && spread.Text.size() > spread.Bytes)
                FOverflows->push_back({ n, spread.Text, "", "", CutToUtf8Text(spread.Text.substr(0, spread.Bytes)),
                    int(spread.Bytes) });
    }

    // A stored number in the editor's units: the field's ops undone, last first.
    std::string UnscaledText(double value) const
    {
        for (auto it = FOps.rbegin(); it != FOps.rend(); ++it) {
            const double k = double(it->K);
            if (it->Name == "div" && it->K != 0)
                value *= k;
            else if (it->Name == "mul" && it->K != 0)
                value /= k;
            else if (it->Name == "add")
                value -= k;
            else if (it->Name == "sub")
                value += k;
            else if (it->Name == "map")
                value = double(ParseIntegerOr(MapLookup(it->Arg, FormatFloatGeneral(value), "", true), int64_t(value)));
        }
        return FormatFloatGeneral(value);
    }

    void Decode(uint8_t type, int n, uint32_t width)
    {
        uint32_t v = FOffset < 32 ? (FSlot->Value >> FOffset) & FieldMask(width) : 0;
        if (FOpList == "pin#") {
            uint8_t b = uint8_t(v);
            if (b != 0)
                SetRowParamFromRecord(FForm, FRow, n, PinName(FForm, b));
            return;
        }
        if (FOpList == "list2mask") {
            SetRowParam(FForm, FRow, n, MaskToList(v, ParamTypeBits[type]));
            return;
        }
        bool isFloat = type == 7;
        bool isInt = IsIntegerType(type);
        float f = isFloat ? FloatFromBits(v) : 0.0f;
        bool append = false;
        bool builtText = false;
        std::string c;
        std::string b;
        for (auto it = FOps.rbegin(); it != FOps.rend(); ++it) {
            const TOp& op = *it;
            uint32_t k = uint32_t(uint64_t(op.K));
            if (op.Name == "append") {
                append = true;
            } else if (op.Name == "div") {
                if (op.K != 0 && isInt)
                    v *= k;
                else if (op.K != 0 && isFloat)
                    f = f * float(op.K);
            } else if (op.Name == "mul") {
                if (op.K != 0 && isInt)
                    v /= k;
                else if (op.K != 0 && isFloat)
                    f = f / float(op.K);
            } else if (op.Name == "add" || op.Name == "sub") {
                bool add = op.Name == "add";
                if (isInt)
                    v = add ? v - k : v + k;
                else if (isFloat)
                    f = add ? f - float(op.K) : f + float(op.K);
            } else if (op.Name == "trunc") {
                if (isInt) {
                    f = float(v);
                    isFloat = true;
                    isInt = false;
                }
            } else if (op.Name == "chr") {
                if (op.K <= 0 || op.K > 4096)
                    continue;
                if (append) {
                    c = ReadSoFar(n);
                    b = c;
                }
                char ch = char(v & 0xFF);
                size_t pos = size_t(op.K - 1);
                if (b.size() < size_t(op.K)) {
                    b.resize(size_t(op.K), '\0');
                    b[pos] = ch;
                } else {
                    b[pos] = ch == 0 ? ' ' : ch;
                }
                c = b;
                builtText = true;
            } else if (op.Name == "utf8dec") {
                b = CutToUtf8Text(b);
                c = b;
                builtText = true;
            } else if (op.Name == "sep") {
                if (op.K <= 0 || op.K > 4096)
                    continue;
                if (append)
                    c = ReadSoFar(n);
                std::vector<std::string> items = Split(c, ',');
                if (items.size() < size_t(op.K))
                    items.resize(size_t(op.K));
                items[size_t(op.K - 1)] = isFloat ? FormatFloatGeneral(f) : std::to_string(v);
                // An editor that holds a number keeps the first item only, as it gave only that.
                const std::optional<TEditorState> editor = FForm.Editor(FRow, n);
                c = editor && editor->DataType != 9 && editor->DataType != 10 ? items[0]
                                                                              : JoinStrings(items, ",", false);
                builtText = true;
            } else if (op.Name == "map") {
                if (!isInt)
                    continue;
                std::string key = std::to_string(v);
                v = uint32_t(uint64_t(ParseIntegerOr(MapLookup(op.Arg, key, key, true), 0)));
            }
        }
        if (isFloat) {
            SetRowParam(FForm, FRow, n, FormatFloatGeneral(f));
            return;
        }
        // A field that built a text keeps it even when it came out empty.
        if (c.empty() && !builtText)
            c = std::to_string(v);
        SetRowParam(FForm, FRow, n, c);
        FRead[n] = c;
    }

    // The text editor n was given by the fields read so far, byte for byte: a UTF-8 character
    // spread over two fields is not yet valid text, and an editor may not keep it as it is.
    std::string ReadSoFar(int n) const
    {
        const auto read = FRead.find(n);
        return read != FRead.end() ? read->second : GetRowParam(FForm, FRow, n);
    }

    bool HasOp(const std::string& name) const
    {
        return std::any_of(FOps.begin(), FOps.end(), [&name](const TOp& op) { return op.Name == name; });
    }

    TConfigForm& FForm;
    bool FEncode;
    TParamSlot& FSlotA;
    TParamSlot& FSlotB;
    int FRow;
    // A text spread byte by byte over "chr" fields.
    struct TTextSpread {
        std::string Text;
        size_t Bytes { 0 }; // the bytes the fields hold
        bool Picture { false };
    };

    std::vector<TParamFieldOverflow>* FOverflows;
    std::map<int, std::string> FWritten; // editor: its text as the firmware gets it, once named
    std::map<int, TTextSpread> FSpreads; // editor: its text spread over fields
    std::map<int, std::string> FRead; // editor: the text the fields read so far gave it
    TParamSlot* FSlot { nullptr };
    uint32_t FOffset { 0 };
    std::string FOpList;
    std::vector<TOp> FOps;
};

} // namespace

const TParamEncoding* FindParamEncoding(uint8_t type, uint8_t edition)
{
    if (type == 0)
        return nullptr;
    for (const TParamEncoding& row : ParamEncodings)
        if ((row.Type == type || row.Type2 == type) && (row.Edition == 0 || row.Edition == edition))
            return &row;
    return nullptr;
}

uint8_t ParamTypeIndex(const std::string& name)
{
    for (size_t i = 1; i < ParamTypeNames.size(); ++i)
        if (ParamTypeNames[i] == name)
            return uint8_t(i);
    return 0;
}

uint32_t ListToMask(const std::string& text, int maxBits, std::vector<std::string>* leftOut)
{
    const std::string list = ReplaceChar(text, ';', ',');
    int limit = std::min(maxBits, 32);
    uint32_t mask = 0;
    for (const std::string& item : Split(list, ',')) {
        std::optional<int64_t> n = ParseInteger(item);
        if (n && *n >= 1 && *n <= limit)
            mask |= uint32_t(1) << (*n - 1);
        else if (leftOut && (n || !TrimBlanks(item).empty()))
            leftOut->push_back(TrimBlanks(item));
    }
    return mask;
}

std::string MaskToList(uint32_t mask, int count)
{
    std::string text;
    for (int i = 0; i < std::min(count, 32); ++i)
        if (mask >> i & 1) {
            if (!text.empty())
                text += ',';
            text += std::to_string(i + 1);
        }
    return text;
}

std::string MapLookup(const std::string& pairs, const std::string& key, const std::string& fallback, bool byValue)
{
    for (const std::string& item : Split(pairs, ',')) {
        size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = item.substr(0, eq);
        std::string value = item.substr(eq + 1);
        if (!byValue && name == key)
            return value;
        if (byValue && value == key)
            return name;
    }
    return fallback;
}

TParamFieldOverflow SingleRangeOverflow(int param, const std::string& value, const std::string& written)
{
    return { param, value, FormatFloatGeneral(std::numeric_limits<float>::lowest()),
        FormatFloatGeneral(std::numeric_limits<float>::max()), written };
}

TIntegerFieldRange IntegerFieldRange(uint32_t bits, bool negatives)
{
    if (bits == 0)
        return {};
    return { negatives ? -std::ldexp(1.0, int(bits) - 1) : 0, std::ldexp(1.0, int(bits)) - 1 };
}

void ProcessParamEncoding(TConfigForm& form, bool encode, TParamSlot& slotA, TParamSlot& slotB, int row,
    const std::string& descriptor, std::vector<TParamFieldOverflow>* overflows)
{
    TRun(form, encode, slotA, slotB, row, overflows).Run(descriptor);
}
