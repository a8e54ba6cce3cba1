#ifndef BRENN_CONFIG_PREDICATES_H
#define BRENN_CONFIG_PREDICATES_H

#include "config/Tables.h"

#include <cstdint>
#include <string>

// What kind of peripheral a pin row's type code (0..61) is. Every predicate
// takes the edition, defaulting to the process's CurrentEdition, because a few
// codes mean other peripherals in some editions. Unknown codes are members of
// no set: each predicate returns false for them.

bool IsUartType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsI2CType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsSpiType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsTwoPinType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsLevelType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsAdcType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsActuatorType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsOutputType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsSharedBusType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsHelperPinType(uint8_t type, uint8_t edition = CurrentEdition);
bool CanRememberState(uint8_t type, uint8_t edition = CurrentEdition);
bool IsDrivenOutputType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsPsmCompatibleType(uint8_t type, uint8_t edition = CurrentEdition);
bool IsNoPowerControlType(uint8_t type, uint8_t edition = CurrentEdition);

// The pin code with its assigned (bit 7) and inverted (bit 6) flags cleared.
uint8_t StripPinFlags(uint8_t pinCode);

// True when the pin number is 48 or more on a CC2530 chip, 31 or more on a CC26xx chip.
// Unknown chip indices count as CC2530.
bool IsVirtualPin(int chipIndex, uint8_t pinCode);

// Whether the row's pull setting applies; false on a virtual pin and for unknown types.
bool CanHavePullType(int chipIndex, uint8_t pinCode, uint8_t type, uint8_t edition = CurrentEdition);

// text + " (" + note + ")"; never fails.
std::string CaptionWithNote(const std::string& text, const std::string& note);

// Fields of a parameter editor's Tag: data type (bits 8..15), row (0..7), parameter number (16..23).
uint8_t EditorTagType(uint32_t tag);
uint8_t EditorTagRow(uint32_t tag);
uint8_t EditorTagParam(uint32_t tag);

#endif
