#ifndef BRENN_CONFIG_PARAMCODECS_H
#define BRENN_CONFIG_PARAMCODECS_H

#include "config/ConfigForm.h"
#include "config/ParamEncoding.h"
#include "config/ParamSlot.h"
#include "config/RecordBuilder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The hand-coded parameter packing of the three types the descriptor table
// does not describe (generic UART 5, DS18B20 7, MODBUS RTU 34), and the
// per-endpoint slot filling of the firmware build and its inverse.

// The DS18B20 id editor's placeholder text: no fixed id entered.
inline constexpr const char* DeviceIdPlaceholder = "AA-BB-CC-DD-EE-FF-01-02";

// Type 5. Slot A := type 3, the UART settings byte of parameter 1; slot B's value
// (the packet-end choice filled in by the generic pass) becomes the end byte:
// 0 -> 13, 1 -> 10, 2 -> 3, 3 -> 0, 5 -> low byte of parameter 3 (0 when not a
// number), anything else 256 (no packet end). A byte beyond 0..255 is written as the
// nearest of the two and, when `overflows` is given, added to it.
void EncodeUartParams(const TConfigForm& form, int row, TParamSlot& slotA, TParamSlot& slotB,
    std::vector<TParamFieldOverflow>* overflows = nullptr);
// Inverse of EncodeUartParams; an unknown end byte selects "custom" (5) with that byte in parameter 3.
void DecodeUartParams(TConfigForm& form, int row, const TParamSlot& slotA, const TParamSlot& slotB);

// Type 7. Mode = first byte of slot B (0 several sensors, 1 single, 2 fixed id);
// both slots are cleared, and for a usable id (mode 1: all FF, mode 2: parameter
// 1 unless empty, the placeholder or not hex) both get type 3 with id bytes 0..3
// and 4..7. An id of fewer than 8 bytes is padded with zeros; a longer one keeps its
// first 8 bytes and, when `overflows` is given, is added to it.
void EncodeDeviceId(const TConfigForm& form, int row, TParamSlot& slotA, TParamSlot& slotB,
    std::vector<TParamFieldOverflow>* overflows = nullptr);
// Parameter 1 := the id ("" when slot A's type is 0); parameter 2 := the mode it implies.
void DecodeDeviceId(TConfigForm& form, int row, const TParamSlot& slotA, const TParamSlot& slotB);

// Type 34 outside the LED edition. Slot A := type 3, address | function (3 for
// holding registers, 4 for input) << 8 | UART byte << 16; slot B := type 3,
// register offset (16 bits) | value count << 16 | data type << 24. An address, offset
// or count beyond its field is written as the nearest value the field holds and, when
// `overflows` is given, added to it.
void EncodeModbusParams(const TConfigForm& form, int row, TParamSlot& slotA, TParamSlot& slotB,
    std::vector<TParamFieldOverflow>* overflows = nullptr);
// Inverse of EncodeModbusParams; function 3 selects the editor's item 0 (holding
// registers), anything else item 1. Slots whose type byte is 0 are skipped.
void DecodeModbusParams(TConfigForm& form, int row, const TParamSlot& slotA, const TParamSlot& slotB);

// Parameters 1 and 2 from the raw words of slots A and B: unsigned decimal,
// float text for a slot of type 7, the stored characters for a text slot (type 9).
// Slots whose type byte is 0 are skipped.
void DecodeSlotsDefault(TConfigForm& form, int row, const TParamSlot& slotA, const TParamSlot& slotB);

/**
 * Fills the parameter slots and the role byte of output row `row` (1..16) of
 * an enabled row, as the firmware build does: editors 1 and 2 through the
 * generic pass, then the hand-coded encoder of the type, then the type's
 * descriptor (which replaces both slots). Throws EParamEncodingError on a
 * table or editor-layout fault.
 * @param slotA,slotB the endpoint's ParamSlotA / ParamSlotB entries (5 bytes each), overwritten
 * @param linkByte byte 0 of the endpoint's LinkSlots entry: role + 0x80 for type 0 and
 *        level types with a Role editor, else left as it is
 * @param overflows when given, gets the values the row's fields cannot hold, which are
 *        written as the nearest values the fields hold (see ProcessParamEncoding): the
 *        descriptor's fields, the hand-coded numbers and the 1- and 2-byte values of the
 *        generic pass
 */
void FillOutputParamSlots(TConfigForm& form, int row, uint8_t* slotA, uint8_t* slotB, uint8_t* linkByte,
    std::vector<TParamFieldOverflow>* overflows = nullptr);

// The values each output row's fields cannot hold, by row.
using TRowOverflows = std::map<int, std::vector<TParamFieldOverflow>>;

/**
 * The record builder's endpoint encoder: FillOutputParamSlots on the record's
 * ParamSlotA, ParamSlotB and LinkSlots entries of the endpoint. It works on
 * `form`, which must be the form the builder is given (held as non-const
 * because a display row in image mode records its image file in it).
 * @param overflows when given, gets each encoded row's values that its fields cannot hold
 */
TRecordBuilder::TEndpointEncoder MakeParamSlotEncoder(TConfigForm& form, TRowOverflows* overflows = nullptr);

/**
 * The inverse of FillOutputParamSlots for a record read back: the row's editors
 * must already be built for its type. Hand-coded types go to their decoders,
 * others to their descriptor or, without one, DecodeSlotsDefault; a link byte of
 * 0x80 or more sets the Role editor unless the type is hand-coded.
 * Throws EParamEncodingError on a table fault.
 */
void DecodeOutputParamSlots(
    TConfigForm& form, int row, uint8_t type, const uint8_t* slotA, const uint8_t* slotB, uint8_t linkByte);

#endif
