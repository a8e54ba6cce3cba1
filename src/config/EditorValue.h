#ifndef BRENN_CONFIG_EDITORVALUE_H
#define BRENN_CONFIG_EDITORVALUE_H

#include "config/ConfigForm.h"
#include "config/ParamSlot.h"

#include <cstdint>
#include <string>

// Parameter editors read and written as text, by their data type and kind, so
// that the encoders, the summary, the exports and the settings store never
// need to know the control kinds.

// True for a list editor: a combo, narrow or wide.
bool IsComboKind(TEditorKind kind);
// True for a combo whose items carry codes and that is not marked index-valued.
bool IsCodeValuedCombo(const TEditorState& editor);

// The editor's value as text: integers in decimal (combos: the selected index, or
// the selected item's code, "-1" when nothing is selected; raw: the text shown),
// floats in general format, bools "1"/"0" (raw "Y"/"N"), text and hex their text,
// colours in decimal. Empty for a data type outside 1..11 or an integer type on a
// control that holds no integer.
std::string GetEditorValue(const TEditorState& editor, bool raw);

// Sets the editor from text by the same rules; texts that are not numbers give 0,
// spin values are clamped to the editor's range (when it has one), a combo
// without a matching item ends with no selection. Unknown data types: nothing.
void SetEditorValue(TEditorState& editor, const std::string& text);

// The raw integer value the record takes from an editor: a spin's value, an
// index-valued combo's index, a code-valued combo's code (-1 without selection),
// a colour; 0 for every other kind.
int64_t EditorRawValue(const TEditorState& editor);

// Fills a parameter slot from an editor by its data type: integer types and
// colours store EditorRawValue (1- and 2-byte types only their low bytes), float
// the IEEE single of the editor's value, bool 1/0 in the first byte, text its
// first 4 single-byte characters, hex its parsed bytes right-aligned with type 3.
// A hex text that gives no byte, and data types outside 1..11, leave the slot as it was.
void EditorToParamSlot(TParamSlot& slot, const TEditorState& editor);

// EditorToParamSlot with editor n of a pin row; nothing when the row has no editor n.
void EditorToParamSlot(TParamSlot& slot, const TConfigForm& form, int row, int n);

// Text of parameter n of a pin row; empty unless 1 <= n <= 7, row <= the number
// of output rows in use and the row has editor n.
std::string GetRowParam(const TConfigForm& form, int row, int n);

// Writes parameter n of a pin row; same bounds as GetRowParam, nothing happens
// outside them or for a missing editor.
void SetRowParam(TConfigForm& form, int row, int n, const std::string& text);

// SetRowParam for a value read from a record: a combo that offers no item for the value keeps
// its state (the default it was built with), so an unknown code reads as that default and is
// written back as it. False when the editor is missing or kept its state for that reason.
bool SetRowParamFromRecord(TConfigForm& form, int row, int n, const std::string& text);

/**
 * The text parameter n of a pin row shows for an integer field of `width` bits read from a
 * record: the unsigned value, or, when the row's editor is a spin edit whose range starts
 * below 0 and ends below that value, the value read as a signed number of the field's width
 * (FF FF in a 16-bit field gives -1), so that a save writes back what was read.
 */
std::string StoredIntegerText(const TConfigForm& form, int row, int n, uint32_t value, uint32_t width);

#endif
