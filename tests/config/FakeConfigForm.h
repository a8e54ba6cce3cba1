/*
 * Implements the TConfigForm interface over plain maps so core code can be tested without a real
 * window. Every setter reaches its control through std::map::operator[], so setting anything
 * creates the control with TControl's defaults. Every getter goes through Find, never creates a
 * control, and gives a neutral answer when the control is absent. Editors live in a second map
 * keyed by (row, parameter number). They appear only through PutEditor or BuildParamEditors;
 * SetEditor only updates one that already exists.
 */
#ifndef BRENN_TESTS_CONFIG_FAKECONFIGFORM_H
#define BRENN_TESTS_CONFIG_FAKECONFIGFORM_H

#include "config/ConfigForm.h"
#include "config/ParamEditorTable.h"

#include <map>

// TConfigForm over plain maps. A control exists once a test sets anything on it
// (or adds it with AddControl); editors exist once set with PutEditor.
class TFakeConfigForm : public virtual TConfigForm {
public:
    // State of one fake control. A control created by a setter starts enabled, visible and
    // unchecked, with no selection (ItemIndex -1) and empty texts.
    struct TControl {
        bool Enabled{true};
        bool Checked{false};
        std::string Text;
        int ItemIndex{-1};
        std::vector<TComboItem> Items;
        std::string Hint;
        bool Visible{true};
        std::string Caption;
        int32_t HelpContext{0};
    };

    // Values returned by the matching overrides; tests assign them directly to set up a board.
    int FChipIndex{0};
    int FDeviceType{0};
    int FOutputCount{8};
    int FInputCount{8};
    std::string FVersionText{"2.0.0"};
    // std::map keeps element addresses stable across inserts, so the pointer returned by Find
    // stays valid while other controls are added.
    std::map<std::string, TControl> FControls;
    // Keyed by (row, parameter number); PutEditor takes the key from the state's own Row and
    // ParamNo.
    std::map<std::pair<int, int>, TEditorState> FEditors;
    std::string FDisplayImageFile;

    // Returns the existing control unchanged when the name is already present.
    TControl& AddControl(const std::string& name) { return FControls[name]; }
    void PutEditor(const TEditorState& state) { FEditors[{state.Row, state.ParamNo}] = state; }
    // Builds a row's editors for a peripheral type from the editor table, as the
    // window does: rows 0..16 lose their old editors first, input rows keep
    // theirs (slot 1 is the bind-command combo); every value starts at its default.
    void BuildParamEditors(int row, uint8_t type, const TParamEditorContext& context)
    {
        // Only output rows have slots 1 to 7 erased first. For rows above 16 the new states
        // overwrite any with the same key and every other slot is kept.
        if (row <= 16)
            for (int n = 1; n <= 7; ++n)
                FEditors.erase({row, n});
        for (const TEditorState& state : BuildRowEditorStates(type, row, context))
            PutEditor(state);
    }
    // Selects the combo item whose caption is `caption`, adding it when missing.
    void SelectItem(const std::string& name, const std::string& caption, std::optional<int64_t> code = {})
    {
        // Matching stops at the first item with that caption; when none matches, the new item is
        // appended with the given code and selected.
        auto& c = FControls[name];
        for (size_t i = 0; i < c.Items.size(); ++i)
            if (c.Items[i].Caption == caption) {
                c.ItemIndex = int(i);
                c.Text = caption;
                return;
            }
        c.Items.push_back({caption, code});
        c.ItemIndex = int(c.Items.size() - 1);
        c.Text = caption;
    }

    // See TConfigForm for documentation.
    int ChipIndex() const override { return FChipIndex; }
    int DeviceType() const override { return FDeviceType; }
    int OutputCount() const override { return FOutputCount; }
    int InputCount() const override { return FInputCount; }
    std::string VersionText() const override { return FVersionText; }

    bool HasControl(const std::string& name) const override { return FControls.count(name) != 0; }
    // An absent control reads as disabled here, although a newly created control starts enabled.
    bool Enabled(const std::string& name) const override { return Find(name) && Find(name)->Enabled; }
    void SetEnabled(const std::string& name, bool enabled) override { FControls[name].Enabled = enabled; }
    bool Checked(const std::string& name) const override { return Find(name) && Find(name)->Checked; }
    void SetChecked(const std::string& name, bool checked) override { FControls[name].Checked = checked; }
    std::string Text(const std::string& name) const override { return Find(name) ? Find(name)->Text : ""; }
    // Keeps the text even when no item matches, leaving ItemIndex -1. With duplicate captions the
    // loop does not stop early, so the last match is selected.
    void SetText(const std::string& name, const std::string& text) override
    {
        auto& c = FControls[name];
        c.Text = text;
        c.ItemIndex = -1;
        for (size_t i = 0; i < c.Items.size(); ++i)
            if (c.Items[i].Caption == text)
                c.ItemIndex = int(i);
    }
    int ItemIndex(const std::string& name) const override { return Find(name) ? Find(name)->ItemIndex : -1; }
    // An out-of-range index, such as 5 on a two-item list, clears both the selection and the text.
    void SetItemIndex(const std::string& name, int index) override
    {
        auto& c = FControls[name];
        c.ItemIndex = (index >= 0 && index < int(c.Items.size())) ? index : -1;
        c.Text = c.ItemIndex >= 0 ? c.Items[size_t(c.ItemIndex)].Caption : "";
    }
    std::vector<TComboItem> Items(const std::string& name) const override
    {
        return Find(name) ? Find(name)->Items : std::vector<TComboItem>{};
    }
    std::optional<TComboItem> SelectedItem(const std::string& name) const override
    {
        const TControl* c = Find(name);
        // Guards both a missing selection and an index that no longer fits the item list.
        if (!c || c->ItemIndex < 0 || size_t(c->ItemIndex) >= c->Items.size())
            return std::nullopt;
        return c->Items[size_t(c->ItemIndex)];
    }
    // A new item list always drops the selection and text but keeps the hint; RefillKeepingHint in
    // the fake window relies on that.
    void SetItems(const std::string& name, const std::vector<TComboItem>& items) override
    {
        auto& c = FControls[name];
        c.Items = items;
        c.ItemIndex = -1;
        c.Text.clear();
    }
    std::string Hint(const std::string& name) const override { return Find(name) ? Find(name)->Hint : ""; }
    void SetHint(const std::string& name, const std::string& hint) override { FControls[name].Hint = hint; }
    // There is no setter for visibility; tests and the fake window change TControl::Visible in
    // FControls directly.
    bool Visible(const std::string& name) const override { return Find(name) && Find(name)->Visible; }
    std::string Caption(const std::string& name) const override { return Find(name) ? Find(name)->Caption : ""; }
    int32_t HelpContext(const std::string& name) const override { return Find(name) ? Find(name)->HelpContext : 0; }
    void SetHelpContext(const std::string& name, int32_t value) override { FControls[name].HelpContext = value; }

    std::optional<TEditorState> Editor(int row, int n) const override
    {
        auto it = FEditors.find({row, n});
        if (it == FEditors.end())
            return std::nullopt;
        return it->second;
    }
    // Does nothing for an editor that was never put. Only the value fields and the help context
    // are copied, so the editor's kind, items, caption, row and parameter number stay as built.
    void SetEditor(int row, int n, const TEditorState& state) override
    {
        auto it = FEditors.find({row, n});
        if (it == FEditors.end())
            return;
        auto& e = it->second;
        e.ItemIndex = state.ItemIndex;
        e.IntValue = state.IntValue;
        e.FloatValue = state.FloatValue;
        e.Checked = state.Checked;
        e.Color = state.Color;
        e.Text = state.Text;
        e.HelpContext = state.HelpContext;
    }

    std::string DisplayImageFile() const override { return FDisplayImageFile; }
    void SetDisplayImageFile(const std::string& path) override { FDisplayImageFile = path; }

private:
    const TControl* Find(const std::string& name) const
    {
        auto it = FControls.find(name);
        return it == FControls.end() ? nullptr : &it->second;
    }
};

#endif
