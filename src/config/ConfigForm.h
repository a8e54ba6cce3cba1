#ifndef BRENN_CONFIG_CONFIGFORM_H
#define BRENN_CONFIG_CONFIGFORM_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One item of a combo box: the text shown and, when the option text carried
// "caption=code", the integer code attached to it.
struct TComboItem {
    std::string Caption;
    std::optional<int64_t> Code;

    bool operator==(const TComboItem&) const = default;
};

// The kinds of control a parameter editor can be.
enum class TEditorKind : uint8_t {
    None,
    Spin,      // integer spin edit with MinValue..MaxValue
    Combo,     // combo box (index-valued or code-valued, see IndexValued)
    WideCombo, // wide-character combo box, same rules as Combo
    Check,     // check box
    Color,     // colour button
    Text,      // plain text edit
    Float,     // floating-point edit
};

// A parameter editor as plain data: what the window's control shows and holds.
// The window converts its widget to and from this; the core's value rules work
// on it alone.
struct TEditorState {
    TEditorKind Kind{TEditorKind::None};
    uint8_t DataType{0};  // 0..11, parameter data type code
    uint8_t Row{0};       // pin row 0..32
    uint8_t ParamNo{0};   // 1..7
    int32_t HelpContext{0}; // 99 marks the Role editor; a bind combo keeps its code here
    bool IndexValued{false}; // combos: value is the selected index, not the item's code
    std::string Caption;  // the caption label beside the editor

    std::vector<TComboItem> Items;
    int32_t ItemIndex{-1};
    int64_t IntValue{0};  // spin edits
    int64_t MinValue{0};
    int64_t MaxValue{0};
    double FloatValue{0.0};
    bool Checked{false};
    uint32_t Color{0};
    std::string Text;     // text edits; combos: the text shown

    // Tag as the window stores it: parameter number << 16 | data type << 8 | row.
    uint32_t Tag() const { return uint32_t(ParamNo) << 16 | uint32_t(DataType) << 8 | Row; }
};

// Builds the name of a per-row control: RowName("chkOut", 3) == "chkOut3".
inline std::string RowName(const char* prefix, int row) { return prefix + std::to_string(row); }

/**
 * The main window as the configuration logic sees it. The window's controls are
 * the configuration; the core reads and writes them only through this seam. The
 * main window implements it over its widgets, core tests over plain maps
 * (tests/config/FakeConfigForm.h).
 *
 * Controls are found by the window's own names ("chkReportInt", "edtModelId",
 * "comboPA_TX_EN"); per-row controls carry the row number 0..32 at the end of
 * their name ("chkOut3", "comboOut3", "comboOutType3", "comboPullType3",
 * "chkInv3", "chkLink3", "chkSwitch3", "chkHold3", "chkDouble3", "chkTriple3").
 * Asking for a control the window does not have gives the neutral value
 * (false, "", -1, no items) and setting it does nothing.
 */
class TConfigForm {
public:
    virtual ~TConfigForm() = default;

    // Board state cached by the board handler.
    /** @return chip index 0..11 of the selected board. */
    virtual int ChipIndex() const = 0;
    /** @return device type code 0..3 (0 when nothing is selected). */
    virtual int DeviceType() const = 0;
    /** @return number of output rows in use: 8, or 16 in 16-channel mode. */
    virtual int OutputCount() const = 0;
    /** @return number of input rows in use. */
    virtual int InputCount() const = 0;
    /** @return the base firmware version text shown in the window. */
    virtual std::string VersionText() const = 0;

    /** @return true when the window has a control of that name. */
    virtual bool HasControl(const std::string& name) const = 0;
    /** @return the control's own enabled flag (not the effective state). */
    virtual bool Enabled(const std::string& name) const = 0;
    virtual void SetEnabled(const std::string& name, bool enabled) = 0;
    /** @return check-box state; false for other controls. */
    virtual bool Checked(const std::string& name) const = 0;
    virtual void SetChecked(const std::string& name, bool checked) = 0;
    /** @return edit text, or a combo's shown text; "" when absent. */
    virtual std::string Text(const std::string& name) const = 0;
    virtual void SetText(const std::string& name, const std::string& text) = 0;
    /** @return a combo's selected index; -1 when none or absent. */
    virtual int ItemIndex(const std::string& name) const = 0;
    /** Selects item `index` of a combo; -1 clears the selection. */
    virtual void SetItemIndex(const std::string& name, int index) = 0;
    /** @return a combo's items; empty when absent. */
    virtual std::vector<TComboItem> Items(const std::string& name) const = 0;
    virtual void SetItems(const std::string& name, const std::vector<TComboItem>& items) = 0;
    /**
     * @return a combo's selected item; nullopt when nothing is selected or the combo is absent.
     *         The default picks it out of Items(); a form with a cheaper way overrides it.
     */
    virtual std::optional<TComboItem> SelectedItem(const std::string& name) const;
    /** @return the control's Hint (data: the persisted pin name, not a tooltip). */
    virtual std::string Hint(const std::string& name) const = 0;
    virtual void SetHint(const std::string& name, const std::string& hint) = 0;
    /** @return the control's own visible flag (not the effective state); false when absent. */
    virtual bool Visible(const std::string& name) const = 0;
    /** @return the caption of a check box, label or group box; "" when absent. */
    virtual std::string Caption(const std::string& name) const = 0;
    /**
     * @return the control's HelpContext (data: a type or pull combo keeps the selected
     *         code there for the settings store); 0 when absent.
     */
    virtual int32_t HelpContext(const std::string& name) const = 0;
    virtual void SetHelpContext(const std::string& name, int32_t value) = 0;

    // Parameter editors 1..7 of pin rows 0..32.
    /** @return the editor's state, or nullopt when row `row` has no editor `n`. */
    virtual std::optional<TEditorState> Editor(int row, int n) const = 0;
    /** Stores the value fields of `state` into editor `n` of `row`; nothing when absent. */
    virtual void SetEditor(int row, int n, const TEditorState& state) = 0;

    // The image a display row in image mode names while a firmware is built.
    /** @return the display image file chosen so far; "" when none. */
    virtual std::string DisplayImageFile() const = 0;
    /** @param path the image file the display bitmap block is made from ("" clears it). */
    virtual void SetDisplayImageFile(const std::string& path) = 0;
};

#endif
