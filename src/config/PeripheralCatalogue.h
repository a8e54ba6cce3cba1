#ifndef BRENN_CONFIG_PERIPHERALCATALOGUE_H
#define BRENN_CONFIG_PERIPHERALCATALOGUE_H

#include "config/CaptionText.h"
#include "config/ConfigForm.h"
#include "config/Tables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The peripheral types a pin row can be set to (codes 0..61), their captions
// and the type lists offered to output rows (1..16) and input rows (17..32)
// per edition, and the pull settings of a row.

inline constexpr int PeripheralTypeCount = 62;

// What the CC2530 family refuses of a type (checked by the validation rules).
enum class TCc2530Limit : uint8_t {
    None,
    Router, // not on a CC2530 router
    Any, // not on any CC2530 board
};

// Caption template of a type code in an edition: "{Key}" parts are message
// keys, the rest literal. "" for codes no list offers (9, 36, 37, 49, 53, 54)
// and codes above 61.
std::string PeripheralCaptionTemplate(uint8_t code, uint8_t edition = CurrentEdition);

// The caption with its message keys looked up; "" as above.
std::string PeripheralCaption(uint8_t code, const TMsgLookup& msg, uint8_t edition = CurrentEdition);

// CC2530 restriction of a type code; None for unknown codes.
TCc2530Limit PeripheralCc2530Limit(uint8_t code);

// Appends the type items of one list to `list` (which holds the "GPIO" base
// item) in the catalogue's order; in the regular edition the whole list is
// then sorted by caption with `compare` (case-insensitive ASCII when empty)
// and the item of code 0 moved back to the front. Never fails.
void FillInputTypeList(std::vector<TComboItem>& list, bool forInputs, const TMsgLookup& msg,
    const TCaptionCompare& compare = {}, uint8_t edition = CurrentEdition);

// The complete type list of output rows (forInputs false) or input rows: the
// "GPIO" item, then FillInputTypeList.
std::vector<TComboItem> BuildTypeList(
    bool forInputs, const TMsgLookup& msg, const TCaptionCompare& compare = {}, uint8_t edition = CurrentEdition);

// The pull combo's items in their order, each with its stored pull code:
// "External pull-up" 0, "External pull-down" 3, "Pull-up" 1, "Pull-down" 2.
std::vector<TComboItem> PullTypeItems();

#endif
