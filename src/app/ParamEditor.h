#ifndef BRENN_APP_PARAMEDITOR_H
#define BRENN_APP_PARAMEDITOR_H

#include "config/ConfigForm.h"

#include <optional>

class QColor;
class QComboBox;
class QWidget;

// The widgets behind a pin row's parameter editors and their conversion to and from
// the core's TEditorState. What the core's state says about the editor itself (kind,
// data type, range, value mode, Tag, HelpContext) is kept as data on the widget, so a
// widget alone can be read back as a state.
//
// Kinds and widgets: Spin -> QDoubleSpinBox without decimals (64-bit safe up to the
// uint32 range), Combo/WideCombo -> QComboBox (item codes in Qt::UserRole), Check ->
// QCheckBox, Color -> QPushButton holding its colour, Text -> QLineEdit, Float ->
// QLineEdit holding the number as text, which takes only what a number may be.

// A new widget for the editor state, with its value set; nullptr for TEditorKind::None.
QWidget* CreateEditorWidget(const TEditorState& state, QWidget* parent);

// Whether `widget` is the kind of widget CreateEditorWidget makes for `kind`.
bool EditorWidgetFits(const QWidget* widget, TEditorKind kind);

// Replaces everything the widget shows (items, range, value) by the state. Nothing for
// a widget not made by CreateEditorWidget.
void ApplyEditorState(QWidget* widget, const TEditorState& state);

// Stores only the value fields of the state (selection, numbers, check, colour, text,
// HelpContext), as the core's SetEditor does. Nothing for a foreign widget.
void SetEditorValueFields(QWidget* widget, const TEditorState& state);

// The widget as an editor state; nullopt for a widget not made by CreateEditorWidget.
std::optional<TEditorState> ReadEditorWidget(const QWidget* widget);

// Combo items to and from the core's items (codes in Qt::UserRole). Never fail.
void SetComboItems(QComboBox* combo, const std::vector<TComboItem>& items);
std::vector<TComboItem> ComboItems(const QComboBox* combo);
// Item `index` of the combo, which must exist.
TComboItem ComboItem(const QComboBox* combo, int index);

// Selects the first item whose code equals `code`; -1 when none. Returns the index.
int SelectComboCode(QComboBox* combo, int64_t code);

// The code of the selected item; `fallback` when nothing is selected or it has none.
int64_t SelectedComboCode(const QComboBox* combo, int64_t fallback = 0);

// A colour editor's value keeps the configuration record's byte order: red in the low
// byte, then green and blue. Never fail.
QColor ColorFromValue(uint32_t value);
uint32_t ValueFromColor(const QColor& color);

#endif
