#ifndef BRENN_SETTINGS_SMALLDIALOGOPTIONS_H
#define BRENN_SETTINGS_SMALLDIALOGOPTIONS_H

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TInputQueryForm;
class TMsgArray;

// Value kinds of the input-query dialog (the numbers callers pass).
enum TInputQueryKind : int {
    // 0..12: one TInputQueryEdit whose edit mode is the kind (TInputEditMode).
    InputKindEditLast = 12,
    InputKindComboText = 15, // editable combo box, answers its text
    InputKindListText = 16, // drop-down list, answers the chosen text
    InputKindListIndex = 17, // drop-down list, answers the chosen index (-1: none)
    InputKindDate = 20,
    InputKindDateTime = 22, // date edit and time picker
    InputKindDateRange = 23,
    InputKindDateTimeRange = 25,
    InputKindIntegerRange = 26, // two edits in Integer mode
    InputKindDecimalRange = 27, // two edits in Decimal mode
    InputKindHexRange = 28, // two edits in Hexadecimal mode
    InputKindExtraOnly = 30, // set when extra controls are given: only those
};

// Where the dialog appears.
enum class TDialogPosition : int {
    ScreenCentre = 0,
    DesktopCentre = 1, // centre of the screen's available area
    MainFormCentre = 2, // over the application's main window
    OwnerFormCentre = 3, // over the owner's window
    AtPoint = 4, // top-left corner at AnchorPoint
    OverWindow = 5, // centred over AnchorWidget's window
    OverControl = 6, // centred over AnchorWidget
};

// A control the caller adds to the dialog in place of the kind's value controls.
struct TExtraControl {
    static constexpr int AutoPlace = -10000;
    int Left { AutoPlace }; // pixels from the content's left; AutoPlace: 2 pixels after the previous one
    int Top { 0 }; // pixels below the prompt (ignored when auto-placed)
    int Width { 0 }; // dialog units; 0: the control's own
    int Height { 0 }; // dialog units; 0: the control's own
    std::function<QWidget*(QWidget* parent)> Create; // makes the control; none or nullptr: skipped
};

// Settings of one input-query dialog. A global record (SmallDialogOptions) holds the defaults;
// each call works on a copy in which Kind, OnShow and the position are its own.
struct TSmallDialogOptions {
    TDialogPosition Position { TDialogPosition::ScreenCentre };
    QPoint AnchorPoint; // for AtPoint
    QPointer<QWidget> AnchorWidget; // for OverWindow and OverControl
    std::function<void(TInputQueryForm& form)> OnShow; // called once the form is built
    std::vector<TExtraControl> ExtraControls;
    int Kind { 0 };
    QString OkCaption; // empty: the message table's "OK"
    QString CancelCaption; // empty: the message table's "Cancel"
    const TMsgArray* Messages { nullptr }; // texts of the dialog; the built-in table when null
};

// The defaults every call starts from; all empty at start.
extern TSmallDialogOptions SmallDialogOptions;

#endif
