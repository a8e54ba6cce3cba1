#ifndef BRENN_CONFIG_PINS_H
#define BRENN_CONFIG_PINS_H

#include "config/ConfigForm.h"

#include <cstdint>
#include <span>
#include <string>

// Pin codes and the per-row getters the configuration record is built from.
// A pin code is 0x80 | pin number (bit 6 = inverted where a field allows it);
// the pin number is port * 16 + bit on CC2530 ("P12" -> 18) and the DIO number
// on CC26xx ("P07" -> 7). Row 0 is the status LED, 1..16 outputs, 17..32 inputs.
// Row controls are asked for by prefix + row ("chkOut3", "comboOut3"); for row 0
// that is "chkOut0" and "comboOut0", which the window maps onto its LED controls.

// False (code untouched) for an empty name. On CC26xx characters 2..3 are a
// decimal number, on CC2530 character 2 is the port and 3 the bit; a character
// that is not a digit counts as 0.
bool PinNameToCode(const TConfigForm& form, const std::string& name, uint8_t& code);

// The pin name shown in the pin combos for a code: "P05"/"P23" on CC26xx,
// "P12" on CC2530 (port from bits 4..5). Code 0 gives "P00".
std::string PinName(const TConfigForm& form, uint8_t pinCode);

// Selects the item named PinName(code) in a pin combo (none: no selection) and
// keeps the combo's text as its Hint. Always returns true.
bool SelectPin(TConfigForm& form, const std::string& combo, uint8_t pinCode);

// False (code untouched) unless 0 <= row <= 32, the row's enable box is enabled
// and checked and its pin combo has a selection.
bool GetRowPinCode(const TConfigForm& form, int row, uint8_t& code);

// False (code untouched) unless the board is a CC26xx whose SBL group is shown, its box
// is checked and its pin combo has a selection: the pin the saved firmware's bootloader
// is activated with.
bool GetSblPinCode(const TConfigForm& form, uint8_t& code);

// The amplifier pin the firmware gets: transmit enable (`comboPA_TX_EN`) or receive enable /
// high PA (`comboPA_RX_EN`), the code of the combo's pin, else the default 0x9C / 0x9D on
// CC26xx and 0x92 / 0x94 on CC2530.
uint8_t GetPaPinCode(const TConfigForm& form, bool transmit);

// Type code of the row's selected type item; 0 when nothing is selected, the
// row has no type combo or the item carries no code.
uint8_t GetRowType(const TConfigForm& form, int row);

// Caption of the row's selected type item; "" when nothing is selected.
std::string GetRowTypeText(const TConfigForm& form, int row);

// Pull code of the row's selected pull item; 0 when the row has no pull combo,
// when onlyIfEnabled is set and the combo is disabled, or when nothing is selected.
uint8_t GetRowPullType(const TConfigForm& form, int row, bool onlyIfEnabled);

// True on the Keypad edition whatever the device type, else exactly for device type 2.
bool Is16Channels(const TConfigForm& form);

// Copies min(text length, dest size) bytes of text to dest and fills the rest
// with spaces; returns the number of bytes copied. Never writes past dest.
size_t CopyPadded(std::span<uint8_t> dest, const std::string& text);

// Writes the external SPI flash pins into bytes 12..16 of a 29-byte extended
// configuration: all five 0xFF first, then on CC26xx, only when all four flash
// combos hold a real (not virtual) pin, bytes 13..16 = MOSI, MISO, CLK, CS without flags.
// Does nothing when the block is shorter than 17 bytes.
void GetExtFlashPins(const TConfigForm& form, std::span<uint8_t> block);

// Shows the flash pins of an extended configuration in the four flash combos
// (0xFF clears a selection) and copies each combo's text into its Hint. An
// empty block, or one whose first byte is 0, clears all four; a block shorter
// than 17 bytes counts as empty.
void SetExtFlashPins(TConfigForm& form, std::span<const uint8_t> block);

// Names of the four external flash pin combos, in record order.
inline constexpr const char* FlashPinCombos[4] { "comboFlashMOSI", "comboFlashMISO", "comboFlashCLK", "comboFlashCS" };

#endif
