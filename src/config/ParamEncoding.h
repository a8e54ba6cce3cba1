#ifndef BRENN_CONFIG_PARAMENCODING_H
#define BRENN_CONFIG_PARAMENCODING_H

#include "config/ConfigForm.h"
#include "config/ParamSlot.h"
#include "config/Tables.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The descriptor interpreter that packs a pin row's parameter editors into its
// two parameter slots and unpacks them again. A descriptor is a list of items
// separated by ";": slot selectors ("p1=uint32", "p2=float") and fields
// ("type name:bits:default:op|op", parts droppable from the right).

// How one peripheral type's parameters are packed.
struct TParamEncoding {
    uint8_t Type { 0 };
    uint8_t Type2 { 0 }; // 0 = none; the row also applies to this type
    uint8_t Reserved { 0 };
    uint8_t LinkFlag { 0 }; // 1: the row's Role editor still gets the link byte on reading
    uint8_t Edition { 0 }; // 0 = every edition, else the one edition
    const char* Descriptor { "" };
};

inline constexpr int ParamEncodingCount = 25;
// Row order matters: the first matching row wins.
extern const std::array<TParamEncoding, ParamEncodingCount> ParamEncodings;

// A fault of the descriptor table or of the editor layout (unknown type name,
// editor without a data type); user input never raises it.
class EParamEncodingError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The first row whose type or second type is `type` and whose edition is 0 or
// `edition`; nullptr for type 0 and for types without a row.
const TParamEncoding* FindParamEncoding(uint8_t type, uint8_t edition = CurrentEdition);

// Index 0..11 of a data type name (exact, case-sensitive); 0 when unknown or empty.
uint8_t ParamTypeIndex(const std::string& name);

// Bits n-1 for every item n (1 <= n <= maxBits, at most 32) of a list separated
// by "," or ";"; items that are not numbers are ignored. `leftOut`, when given, receives
// each item, trimmed, that sets no bit: a number outside 1..maxBits or a text that is no
// number (blank items are no items).
uint32_t ListToMask(const std::string& text, int maxBits, std::vector<std::string>* leftOut = nullptr);

// "1,3,16" for the set bits among the lowest `count` (at most 32); "" when none.
std::string MaskToList(uint32_t mask, int count);

// Looks `key` up in "name=value,name=value": by name (byValue false) gives the
// value, by value gives the name; exact comparisons, items without "=" ignored.
// `fallback` when nothing matches.
std::string MapLookup(const std::string& pairs, const std::string& key, const std::string& fallback, bool byValue);

// A value typed into parameter editor `Param` that its field in the record cannot hold.
struct TParamFieldOverflow {
    int Param { 0 }; // 1..7
    std::string Value; // as the editor gives it; for a list, the item; for a text, the whole text
    std::string Smallest; // the range the field holds, in the editor's units; empty for a text
    std::string Largest;
    std::string Written; // the editor's text as the firmware gets it
    int Bytes { 0 }; // a text longer than its fields: the bytes they hold; 0 for a number

    bool operator==(const TParamFieldOverflow&) const = default;
};

// A float `value` of editor `param` beyond the range of the single its field holds, which
// gets `written` instead.
TParamFieldOverflow SingleRangeOverflow(int param, const std::string& value, const std::string& written);

// The low `width` bits set (all 32 from 32 on).
uint32_t FieldMask(uint32_t width);

// The whole numbers a field of `bits` bits holds: 0 .. 2^bits - 1, and from -2^(bits-1) on when
// its upper half also reads back as negative numbers. Nothing but 0 for 0 bits.
struct TIntegerFieldRange {
    double Smallest { 0 };
    double Largest { 0 };

    bool Holds(double value) const { return value >= Smallest && value <= Largest; }
    // The value when the field holds it, else the end of the range nearest to it (NaN: the smallest).
    double Nearest(double value) const { return Holds(value) ? value : value > Largest ? Largest : Smallest; }
};
TIntegerFieldRange IntegerFieldRange(uint32_t bits, bool negatives);

// Runs a descriptor for pin row `row`: encoding reads the row's editors into the
// slots (which the caller has zeroed), decoding writes the slots' fields into
// the editors (fields of a slot whose type byte is 0 are skipped). Fields that
// name an editor the row lacks, and fields before any slot selector, are
// skipped. A number that its field cannot hold (after the field's scaling) is
// written as the nearest value the field holds, never cut to the field's bits,
// and, when `overflows` is given, added to it; a list item outside the field's
// range is left out and added too, and so is a text spread over more bytes
// than its fields hold (a display picture's file name aside). An editor that
// holds a number is a list of one item. Throws EParamEncodingError for an unknown
// type name or an editor without a data type.
void ProcessParamEncoding(TConfigForm& form, bool encode, TParamSlot& slotA, TParamSlot& slotB, int row,
    const std::string& descriptor, std::vector<TParamFieldOverflow>* overflows = nullptr);

#endif
