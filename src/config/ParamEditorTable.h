#ifndef BRENN_CONFIG_PARAMEDITORTABLE_H
#define BRENN_CONFIG_PARAMEDITORTABLE_H

#include "config/CaptionText.h"
#include "config/ConfigForm.h"
#include "config/Tables.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Which parameter editors a pin row shows for its peripheral type, as data:
// the fake form of the tests and the window build the same editors from it.

// How an editor is made: an edit (spin, float, check box, text or colour by the
// data type), a list 90 pixels wide, or a list as wide as its widest item.
enum class TParamEditorKind : uint8_t { Edit, List, FittedList };

// HelpContext of the Role editor, whose value goes into the row's link slot.
inline constexpr int32_t RoleEditorHelpContext = 99;

// One editor with its texts resolved for the interface language.
struct TParamEditorDef {
    int Param { 0 }; // 1..7
    std::string Caption; // "" for no caption label
    uint8_t DataType { 0 }; // 1..11
    TParamEditorKind Kind { TParamEditorKind::Edit };
    std::string Values; // edits: the default value; lists: option text, items joined by "|"
    std::optional<std::pair<int64_t, int64_t>> Range; // spin range when narrower than the data type's
    int WidthW { 0 }; // width in widths of the letter "W"; 0: the standard width
    int32_t HelpContext { 0 };
};

// Everything the editor builder needs from outside the table.
struct TParamEditorContext {
    TMsgLookup Msg; // message texts by key
    TCaptionCompare Compare; // caption collation; ASCII case-insensitive when empty
    std::vector<std::string> PinNames; // the board's pin names, as the row-1 pin combo lists them
    uint8_t Edition { CurrentEdition };
};

// Default spin range of an integer data type (uint8 0..256, int8 -127..127, ...);
// {0, 0} for other types.
std::pair<int64_t, int64_t> DefaultIntRange(uint8_t dataType);

// The editors of a peripheral type, in parameter order: the I2C address editor,
// the type's own editors, the Role editor of level types. Empty for types without
// editors and for codes above 61.
std::vector<TParamEditorDef> BuildParamEditorDefs(uint8_t type, const TParamEditorContext& context);

// The editor state a definition starts with on row `row`: lists get their items
// (code-valued when the option text holds "=") with item 0 selected, edits their
// default value. nullopt for an edit whose data type is 0 or above 11.
std::optional<TEditorState> MakeEditorState(const TParamEditorDef& def, int row);

// MakeEditorState for every editor of the type.
std::vector<TEditorState> BuildRowEditorStates(uint8_t type, int row, const TParamEditorContext& context);

// Items "name=model" of the entries 0..lastIndex (up to the first empty name)
// whose flag byte has all bits of flagMask, sorted by name; with busOnly only
// entries that have a bus address. defaultAddress := the address of the first
// sorted entry (0 when none).
std::string BuildSensorModelOptions(std::span<const TExtSensorInfo> table, int lastIndex, uint8_t& defaultAddress,
    uint8_t flagMask, const TCaptionCompare& compare = {}, bool busOnly = false);

// "caption (symbol)=code" for the units below code 256, joined by "|".
std::string BuildEngUnitOptions();

// The 10 MODBUS data types "Unsigned 16 bit (Big-endian)|...|Float (Little-endian)".
std::string BuildModbusDataTypeOptions();

// Combo items of an option text: "caption=code" items carry their code (0 when
// not a number) and make the list code-valued; a final "|" adds no item.
std::vector<TComboItem> ParseOptionItems(const std::string& options, bool& codeValued);

#endif
