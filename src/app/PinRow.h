#ifndef BRENN_APP_PINROW_H
#define BRENN_APP_PINROW_H

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

// The controls of one pin row of the main window: row 0 is the status LED, rows
// 1..16 outputs, 17..32 inputs. Every pointer may be null where the row has no
// such control; the window owns all of them.
struct TPinRow {
    static constexpr int MaxEditors = 7;

    int Row { 0 };
    QCheckBox* Enable { nullptr }; // chkOut<n>; row 0: chkLed
    QComboBox* Pin { nullptr }; // comboOut<n>; row 0: comboLed
    QComboBox* Type { nullptr }; // comboOutType<n>
    QComboBox* Pull { nullptr }; // comboPullType<n>
    QCheckBox* Inv { nullptr }; // chkInv<n>
    QCheckBox* Link { nullptr }; // chkLink<n>: "State" on outputs, "Link" on inputs
    QCheckBox* Switch { nullptr }; // inputs only
    QCheckBox* Hold { nullptr };
    QCheckBox* Double { nullptr };
    QCheckBox* Triple { nullptr };
    // Parameter editors 1..7 (index 0 unused) with their caption labels; an input
    // row's editor 1 is its bind-command combo.
    std::array<QWidget*, MaxEditors + 1> Editors {};
    std::array<QLabel*, MaxEditors + 1> Labels {};
    // One container per editor slot, in slot order, so editors keep their order.
    std::array<QWidget*, MaxEditors + 1> Slots {};
    // The type code the editors were last built for.
    uint8_t EditorType { 0 };

    // Shows or hides every control of the row (rows beyond the rows in use are hidden).
    void SetHidden(bool hidden) const;
};

// Creates the fixed controls of pin row `row` (shown as number `number`) in line
// `line` of `grid`, named by the row: chkOut3, comboOut3, comboOutType3,
// comboPullType3, chkInv3, chkLink3 and for inputs chkSwitch/chkHold/chkDouble/
// chkTriple; the editor slots follow in the last column. Tag and HelpContext are set
// as data; lists stay empty. Never fails.
TPinRow CreatePinRow(QWidget* panel, QGridLayout* grid, int line, int row);

// The grid column where a row's editor slots start.
inline constexpr int PinRowEditorColumn = 10;

#endif
