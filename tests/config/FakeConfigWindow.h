/*
 * Simulates the whole main window on top of TFakeConfigForm. Populate fills the board, type, pull
 * and pin lists for FEdition and then runs BoardChanged once. The handlers reproduce only the
 * effects the core depends on: BoardChanged refreshes pin lists and row counts, RebuildRowEditors
 * rebuilds output-row editors from the core's editor table, RowEnableClicked enables controls and
 * runs the pin checks, and ResetToDefaults clears the form. Handler calls are counted or recorded
 * so tests can assert on them. Message boxes go to a recording TFakePrompts, and SetBulkUpdate
 * tracks how many boxes appear while an update is open.
 */
#ifndef BRENN_TESTS_CONFIG_FAKECONFIGWINDOW_H
#define BRENN_TESTS_CONFIG_FAKECONFIGWINDOW_H

#include "config/ApplyConfig.h"
#include "config/ConfigWindow.h"
#include "config/EditorValue.h"
#include "config/FakeConfigForm.h"
#include "config/ParamEditorTable.h"
#include "config/PeripheralCatalogue.h"
#include "config/Pins.h"
#include "config/Predicates.h"
#include "config/Tables.h"
#include "config/ValidationRules.h"
#include "support/BuiltInMessages.h"
#include "support/FakePrompts.h"
#include "support/MsgArray.h"

#include <string>
#include <tuple>
#include <vector>

// The built-in message table, loaded once for every fake window.
inline const TMsgArray& FakeWindowMessages()
{
    // Function-local statics are initialised once, on the first call, and that initialisation is
    // thread-safe in C++11. The comma expression makes loading happen as part of that one
    // initialisation.
    static TMsgArray messages;
    static const bool loaded = (LoadBuiltInMessages(messages), true);
    (void)loaded;
    return messages;
}

// A whole main window over the fake controls: the board, device-type, pin, type,
// pull, bind and pin-group lists of the edition, the option boxes and edits, and
// the window handlers with the effects the core relies on (the board handler's
// chip cache, row counts and pin lists, editors rebuilt from the core's editor
// table, the row handler's enabling and pin checks, the reset to defaults).
// Messages come from the built-in table; boxes go to a recording TFakePrompts.
class TFakeConfigWindow : public TFakeConfigForm, public TConfigWindow
{
public:
    // Declaration order matters: FPrompts points at FMessages and FIssues uses both, so members
    // are initialised in this order.
    const TMsgArray& FMessages { FakeWindowMessages() };
    TFakePrompts FPrompts { &FMessages };
    TConfigIssues FIssues { FPrompts, FMessages };
    uint8_t FEdition { CurrentEdition };

    // Handler calls, for tests.
    int FBoardChanges { 0 };
    std::vector<int> FRowClicks;
    std::vector<int> FEditorRebuilds;
    int FResets { 0 };
    int FBulkDepth { 0 };
    // Boxes shown while a bulk update was open.
    size_t FBoxesDuringBulk { 0 };

    // Populate needs the fake form's maps, which are complete by the time this constructor body
    // runs.
    TFakeConfigWindow() { Populate(); }

    // The same window, with prompts and issues of its own: nothing shown, nothing collected yet.
    // Much cheaper than building one again, for the many fresh windows a fuzzer uses.
    TFakeConfigWindow(const TFakeConfigWindow& other)
        : TConfigForm(other)
        , TFakeConfigForm(other)
        , TConfigWindow(other)
        , FEdition(other.FEdition)
        , FBoardChanges(other.FBoardChanges)
        , FRowClicks(other.FRowClicks)
        , FEditorRebuilds(other.FEditorRebuilds)
        , FResets(other.FResets)
    {
    }
    // Deleted because FMessages is a reference and FPrompts and FIssues are wired to this object's
    // own members.
    TFakeConfigWindow& operator=(const TFakeConfigWindow&) = delete;

    // Looks a message text up; the key itself when the table lacks it.
    std::string MsgText(const std::string& key) const
    {
        return FMessages.HasKey(key) ? FMessages.GetMessageText(key) : key;
    }

    // Pin names come from row 1's pin combo, so the context follows the board selected last. The
    // Msg lambda captures this, so the context must not outlive the window.
    TParamEditorContext EditorContext() const
    {
        TParamEditorContext context;
        context.Msg = [this](const std::string& key) { return MsgText(key); };
        for (const TComboItem& item : Items("comboOut1"))
            context.PinNames.push_back(item.Caption);
        context.Edition = FEdition;
        return context;
    }

    // A CC26xx chip gives P00 to P30 (31 names), plus P40 to P49 when virtual pins are wanted. Any
    // other chip gives P00 to P07, P10 to P17 and P20 to P24 (21 names), plus P30 to P37. The add
    // lambda builds each name from a single digit, so its range must stay within 0 to 9.
    static std::vector<std::string> PinNames(int chip, bool withVirtual)
    {
        std::vector<std::string> names;
        auto add = [&](char port, int from, int to) {
            for (int i = from; i <= to; ++i)
                names.push_back(std::string("P") + port + char('0' + i));
        };
        if (IsChipCC26xx(chip)) {
            for (int i = 0; i <= 30; ++i)
                names.push_back("P" + std::string(i < 10 ? "0" : "") + std::to_string(i));
            if (withVirtual)
                add('4', 0, 9);
        } else {
            add('0', 0, 7);
            add('1', 0, 7);
            add('2', 0, 4);
            if (withVirtual)
                add('3', 0, 7);
        }
        return names;
    }

    static std::vector<TComboItem> ToItems(const std::vector<std::string>& names)
    {
        std::vector<TComboItem> items;
        for (const std::string& name : names)
            items.push_back({ name, {} });
        return items;
    }

    // Refills a combo keeping the item equal to its Hint selected (none: no
    // selection and the Hint cleared), as the window's pin lists do.
    void RefillKeepingHint(const std::string& combo, const std::vector<TComboItem>& items)
    {
        // The hint has to be read before SetItems, because SetItems clears the text. SetText then
        // reselects the pin if the new list contains it. For example, P24 is kept when switching
        // between two non-CC26xx chips but is dropped (hint cleared) on a CC26xx chip, whose names
        // are P00 to P30.
        std::string hint = Hint(combo);
        SetItems(combo, items);
        SetText(combo, hint);
        if (ItemIndex(combo) < 0)
            SetHint(combo, "");
    }

    void RefreshPinLists(int chip)
    {
        auto rowPins = ToItems(PinNames(chip, true));
        auto physical = ToItems(PinNames(chip, false));
        // Peripheral rows 1 to 32 get the virtual pins too; the dedicated PA, SBL, LED and flash
        // combos below list physical pins only.
        for (int row = 1; row <= 32; ++row)
            RefillKeepingHint(RowName("comboOut", row), rowPins);
        for (const char* combo : { "comboPA_TX_EN", "comboPA_RX_EN", "comboSBL", "comboOut0", "comboFlashMISO",
                 "comboFlashMOSI", "comboFlashCS", "comboFlashCLK" })
            RefillKeepingHint(combo, physical);
    }

    // The code of each item, not its position, is what identifies the command.
    static std::vector<TComboItem> BindItems()
    {
        // As the window lists them in English.
        return { { "On/Off", 0 }, { "Toggle", 1 }, { "Changes level Up", 2 }, { "Changes level Down", 3 },
            { "Changes level Up with Off", 4 }, { "Changes level Down with Off", 5 }, { "Recall scene 0", 6 },
            { "Recall scene 1", 7 }, { "Recall scene 2", 8 }, { "Recall scene 3", 9 }, { "Recall scene 4", 10 },
            { "Recall scene 5", 11 }, { "Dimmer", 12 }, { "Dimmer (Hue)", 13 }, { "Dimmer (Saturation)", 14 },
            { "Dimmer (Color temperature)", 15 }, { "Intruder Alarm Systems (IAS)", 32 } };
    }

    void Populate()
    {
        // Editions up to EditionLed list every chip as a board. Later editions list chip 0 and the
        // CC26xx chips only. The item code is the chip index.
        std::vector<TComboItem> boards;
        for (int chip = 0; chip < ChipCount; ++chip)
            if (FEdition <= EditionLed || chip == 0 || IsChipCC26xx(chip))
                boards.push_back({ std::string(ChipNames[size_t(chip)]), chip });
        SetItems("comboBoard", boards);
        SetItemIndex("comboBoard", 0);
        std::vector<TComboItem> types;
        // Device-type codes: EditionRegular offers all four, EditionLed offers 1 and 2, and
        // EditionFlower and later offer only 3. These rules rely on the edition constants being
        // ordered.
        for (int t = 0; t < 4; ++t)
            if ((FEdition == EditionRegular) || (FEdition == EditionLed && (t == 1 || t == 2))
                || (FEdition >= EditionFlower && t == 3))
                types.push_back({ "type " + std::to_string(t), t });
        SetItems("comboDevType", types);
        SetItemIndex("comboDevType", 0);

        auto msg = [this](const std::string& key) { return MsgText(key); };
        const auto outputTypes = BuildTypeList(false, msg, {}, FEdition);
        const auto inputTypes = BuildTypeList(true, msg, {}, FEdition);
        // Row 0 is the LED and has only a box and a pin combo. Rows 1 to 16 are outputs and rows
        // 17 to 32 are inputs 1 to 16, each with type and pull lists starting at the first item
        // and the link box checked.
        for (int row = 0; row <= 32; ++row) {
            TControl& box = AddControl(RowName("chkOut", row));
            box.Caption = row == 0 ? "LED"
                : row <= 16        ? "Output " + std::to_string(row)
                                   : "Input " + std::to_string(row - 16);
            AddControl(RowName("comboOut", row));
            if (row == 0)
                continue;
            SetItems(RowName("comboOutType", row), row <= 16 ? outputTypes : inputTypes);
            SetItemIndex(RowName("comboOutType", row), 0);
            SetItems(RowName("comboPullType", row), PullTypeItems());
            SetItemIndex(RowName("comboPullType", row), 0);
            AddControl(RowName("chkInv", row));
            SetChecked(RowName("chkLink", row), true);
            if (row > 16) {
                for (const char* name : { "chkSwitch", "chkHold", "chkDouble", "chkTriple" })
                    AddControl(RowName(name, row));
                // Input rows get their bind-command combo in editor slot 1 here, once.
                // RebuildRowEditors never touches input rows, so this editor stays for the
                // window's lifetime.
                TEditorState bind;
                bind.Kind = TEditorKind::Combo;
                bind.DataType = 1;
                bind.Row = uint8_t(row);
                bind.ParamNo = 1;
                bind.Items = BindItems();
                bind.ItemIndex = 0;
                bind.Text = bind.Items[0].Caption;
                bind.Caption = "Bind command";
                PutEditor(bind);
            }
        }
        SetItems("comboLedMode", { { "Periodic 5", {} }, { "Periodic 30", {} }, { "Errors", {} }, { "Reports", {} } });
        SetItemIndex("comboLedMode", 0);
        for (const char* name : { "chkLedInv", "chkManufacturerId", "edtManufacturerId", "chkManufacturerName",
                 "edtManufacturerName", "chkModelId", "edtModelId", "chkIcon", "edtIcon", "chkLocationDescription",
                 "edtLocationDescription", "chkLinkKey", "edtLinkKey", "chkReportInt", "edtReportInt",
                 "chkDisableReportCfg", "chkDateCode", "chkWatchDog", "chkPsmWaitCmd", "chkPsmNetPoll", "edtPsmNetPoll",
                 "chkDisablePowerReset", "chkDisablePeriodicOnOffReport", "chkSBL" })
            AddControl(name);
        AddControl("gbPaControl").Caption = "PA control";
        AddControl("lblPA_TX_EN").Caption = MsgText("TxtPA_TXEN");
        AddControl("lblPA_RX_EN").Caption = MsgText("TxtPA_RXEN");
        AddControl("gbSBL").Caption = "SBL";
        AddControl("gbOtaFlash").Caption = "OTA flash";
        // FOutputCount is set to 0 for the same reason, so the first call also shows or hides the
        // rows. BoardChanged must run before the editor rebuild, because EditorContext reads the
        // pin names from comboOut1.
        FChipIndex = -1; // the first board change fills the pin lists
        FOutputCount = 0;
        BoardChanged();
        for (int row = 1; row <= 16; ++row)
            RebuildRowEditors(row);
    }

    // Test helpers: select a board / device type by code and run the handler.
    void SelectBoard(int chip, int deviceType)
    {
        // A code missing from a list leaves it unselected, which BoardChanged then reads as code
        // 0.
        SelectCode("comboBoard", chip);
        SelectCode("comboDevType", deviceType);
        BoardChanged();
    }

    // Items without a code never match; when nothing matches, the selection is cleared.
    void SelectCode(const std::string& combo, int64_t code)
    {
        auto items = Items(combo);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Code && *items[i].Code == code) {
                SetItemIndex(combo, int(i));
                return;
            }
        SetItemIndex(combo, -1);
    }

    // Turns a row on with a pin and a type, as the user would (no validation).
    void SetRow(int row, const std::string& pin, uint8_t type, uint8_t pull = 0)
    {
        SetChecked(RowName("chkOut", row), true);
        // A pin missing from the list keeps its text but no selection. The hint mirrors the pin as
        // the window's pin handler leaves it, and the help contexts mirror the chosen codes. Row 0
        // has no type or pull, so only its box and pin are set.
        SetText(RowName("comboOut", row), pin);
        SetHint(RowName("comboOut", row), pin);
        if (row > 0) {
            SelectCode(RowName("comboOutType", row), type);
            SetHelpContext(RowName("comboOutType", row), type);
            SelectCode(RowName("comboPullType", row), pull);
            SetHelpContext(RowName("comboPullType", row), pull);
            RebuildRowEditors(row);
        }
    }

    // See TConfigWindow for documentation.
    TConfigIssues& Issues() override { return FIssues; }

    void BoardChanged() override
    {
        ++FBoardChanges;
        const int previous = FChipIndex;
        // Gives 0 when nothing is selected or the selected item has no code.
        auto code = [this](const char* combo) {
            int index = ItemIndex(combo);
            auto items = Items(combo);
            return index >= 0 && items[size_t(index)].Code ? int(*items[size_t(index)].Code) : 0;
        };
        FChipIndex = code("comboBoard");
        FDeviceType = code("comboDevType");
        // Pin lists are refilled only when the chip actually changes, so same-chip calls keep the
        // selections.
        if (FChipIndex != previous)
            RefreshPinLists(FChipIndex);
        // The PA group is shown and enabled only on chips with a high-gain PA. Only then does the
        // RX label switch to the CC26xx text or the RX-enable text.
        SetEnabled("gbPaControl", ChipHasPaHighGain(FChipIndex));
        FControls["gbPaControl"].Visible = ChipHasPaHighGain(FChipIndex);
        if (ChipHasPaHighGain(FChipIndex))
            FControls["lblPA_RX_EN"].Caption = MsgText(IsChipCC26xx(FChipIndex) ? "TxtPA_HIGH" : "TxtPA_RXEN");
        // Is16Channels reads the form, so it must run after FChipIndex and FDeviceType are
        // updated.
        const int count = Is16Channels(*this) ? 16 : 8;
        // Runs only when the count changes. Output row r and input row r+16 share channel number
        // r: with 8 channels, rows 9 to 16 and 25 to 32 are unchecked and hidden.
        if (count != FOutputCount) {
            FOutputCount = count;
            FInputCount = count;
            for (int row = 1; row <= 32; ++row) {
                const bool used = (row <= 16 ? row : row - 16) <= count;
                if (!used)
                    SetChecked(RowName("chkOut", row), false);
                FControls[RowName("chkOut", row)].Visible = used;
            }
        }
        // The PA preset handler without a sender applies the first preset.
        SetText("comboPA_TX_EN", "P12");
        // These run on every call. If the list lacks P12 or P14, the text is still set without a
        // selection, and the hint copies the text either way.
        SetText("comboPA_RX_EN", "P14");
        SetHint("comboPA_TX_EN", Text("comboPA_TX_EN"));
        SetHint("comboPA_RX_EN", Text("comboPA_RX_EN"));
    }

    void RowEnableClicked(int row) override
    {
        FRowClicks.push_back(row);
        // Enabling is refreshed first, so unticking a row only disables its controls and skips
        // every check.
        const bool active = Checked(RowName("chkOut", row));
        RefreshRow(row, active);
        if (!active)
            return;
        // The pin is checked again, as the pin combo's change handler does.
        const std::string combo = RowName("comboOut", row);
        const std::string pin = Text(combo);
        if (pin.empty())
            return;
        SetHint(combo, pin);
        CheckPinInUse(*this, combo, pin, row);
        // A PA control pin is reported and ends the checks, so none of the checks below run for
        // it.
        if (IsPaControlPin(*this, FChipIndex, pin)) {
            ReportConfigIssue(*this, row, MsgText("MsgPAErr"), false);
            return;
        }
        // On CC2530 chips, other than chip indexes 5 and 6, pins P24 and P23 are reported. The
        // report does not stop the remaining checks.
        if (IsChipCC2530(FChipIndex) && FChipIndex != 5 && FChipIndex != 6 && (pin == "P24" || pin == "P23"))
            ReportConfigIssue(*this, row, MsgText("MsgOscPin"), false);
        CheckAdcPins(*this, row);
        CheckPwmPins(*this, row);
        CheckUartPins(*this, row);
        CheckPortPullModes(*this, row);
    }

    void RefreshRow(int row, bool active)
    {
        // The type and pin code are read from the form as the core reads them; the pin code stays
        // 0 if GetRowPinCode cannot set it.
        const uint8_t type = GetRowType(*this, row);
        uint8_t code = 0;
        GetRowPinCode(*this, row, code);
        SetEnabled(RowName("comboOut", row), active);
        if (row == 0)
            return;
        SetEnabled(RowName("comboOutType", row), active);
        SetEnabled(RowName("comboPullType", row), active && CanHavePullType(FChipIndex, code, type, FEdition));
        SetEnabled(RowName("chkInv", row), active && IsDrivenOutputType(type, FEdition));
        // The link box depends on the type: outputs need a type that can remember its state, and
        // inputs only allow type 0.
        SetEnabled(RowName("chkLink", row), active && (row <= 16 ? CanRememberState(type, FEdition) : type == 0));
    }

    void RebuildRowEditors(int row) override
    {
        // Input rows and row 0 are skipped without being recorded, so the bind editor of an input
        // row survives a rebuild.
        if (row < 1 || row > 16)
            return;
        FEditorRebuilds.push_back(row);
        // Slots 1 to 7 are cleared before rebuilding, so editors of the previous type do not
        // linger.
        for (int n = 1; n <= 7; ++n)
            FEditors.erase({ row, n });
        for (const TEditorState& state : BuildRowEditorStates(GetRowType(*this, row), row, EditorContext()))
            PutEditor(state);
        // The editors are rebuilt from the row's current type, and enabling is then refreshed from
        // the row's current box.
        RefreshRow(row, Checked(RowName("chkOut", row)));
    }

    void ResetToDefaults() override
    {
        ++FResets;
        // The default record is applied first; the loop below then clears what that record leaves
        // as it was.
        ApplyConfigToForm(*this, DefaultResetRecord(), nullptr, nullptr);
        SetChecked("chkLedInv", false);
        for (int row = 1; row <= 32; ++row) {
            SetHint(RowName("comboOut", row), "");
            SetItemIndex(RowName("comboOutType", row), 0);
            SetHelpContext(RowName("comboOutType", row), 0);
            // For rows above 16 this call returns at once, so only output rows get editors for the
            // reset type.
            RebuildRowEditors(row);
            SetItemIndex(RowName("comboPullType", row), 0);
            SetHelpContext(RowName("comboPullType", row), 0);
            for (const char* name : { "chkInv", "chkLink", "chkSwitch", "chkHold", "chkDouble", "chkTriple" })
                if (HasControl(RowName(name, row)))
                    SetChecked(RowName(name, row), false);
            // The bind editor is reset to its first command through SetEditor, which keeps its
            // items and caption.
            if (std::optional<TEditorState> bind = row > 16 ? Editor(row, 1) : std::nullopt) {
                bind->ItemIndex = 0;
                bind->HelpContext = 0;
                SetEditor(row, 1, *bind);
            }
        }
        SetChecked("chkSBL", false);
        SetChecked("chkIcon", false);
        SetText("edtIcon", "");
    }

    void RefreshOptionControls() override
    {
        SetEnabled("edtManufacturerId", Checked("chkManufacturerId"));
        SetEnabled("edtManufacturerName", Checked("chkManufacturerName"));
        SetEnabled("edtModelId", Checked("chkModelId"));
        SetEnabled("edtLocationDescription", Checked("chkLocationDescription"));
        SetEnabled("edtLinkKey", Checked("chkLinkKey"));
        SetEnabled("edtReportInt", Checked("chkReportInt"));
        // The LED mode list follows the LED row's box, not an option box of its own.
        SetEnabled("comboLedMode", Checked("chkOut0"));
    }

    void SblClicked() override { SetEnabled("comboSBL", Checked("chkSBL")); }

    // Handles nesting: only the outermost on records the prompt count, and only the matching
    // outermost off adds the boxes shown since then to FBoxesDuringBulk, which accumulates across
    // updates.
    void SetBulkUpdate(bool on) override
    {
        if (on) {
            if (FBulkDepth++ == 0)
                FBulkStartBoxes = FPrompts.Calls().size();
        } else if (--FBulkDepth == 0) {
            FBoxesDuringBulk += FPrompts.Calls().size() - FBulkStartBoxes;
        }
    }

private:
    size_t FBulkStartBoxes { 0 };
};

// A pin row as the user sets it up (row, pin, type) and a value typed into one of its editors.
using TRowSetup = std::tuple<int, std::string, uint8_t>;
// Row, editor slot number and the text typed into that slot.
struct TRowValue {
    int Row;
    int N;
    std::string Text;
};

// Sets the rows up in order, then types the values. False when an editor does not show a
// value as typed.
inline bool SetRowsAndValues(
    TFakeConfigWindow& w, const std::vector<TRowSetup>& rows, const std::vector<TRowValue>& values)
{
    // All rows are set up first, so each row's editors exist for its type before any value is
    // typed.
    for (const auto& [row, pin, type] : rows)
        w.SetRow(row, pin, type);
    for (const TRowValue& v : values) {
        SetRowParam(w, v.Row, v.N, v.Text);
        // Stops at the first value whose editor reads back differently; values after it are not
        // typed.
        if (GetRowParam(w, v.Row, v.N) != v.Text)
            return false;
    }
    return true;
}

#endif
