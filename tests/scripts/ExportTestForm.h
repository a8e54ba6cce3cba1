#ifndef BRENN_TESTS_SCRIPTS_EXPORTTESTFORM_H
#define BRENN_TESTS_SCRIPTS_EXPORTTESTFORM_H

#include "config/FakeConfigForm.h"

#include <cstdint>
#include <string>

// The message lookup the export tests hand to the walks: the three texts they ask for.
inline std::string ExportTestMsg(const std::string& key)
{
    if (key == "SensPWM")
        return "PWM";
    if (key == "TxtOn")
        return "On";
    if (key == "TxtOff")
        return "Off";
    return "";
}

// A 16-channel form whose rows and parameter editors the export tests fill in one line each.
class TExportTestForm : public TFakeConfigForm
{
public:
    TExportTestForm() { FOutputCount = 16; }
    // Enables `row` with pin `pin` and the type item `caption` (type code `type`).
    void Row(int row, const std::string& pin, uint8_t type, const std::string& caption = "Type")
    {
        SetChecked(RowName("chkOut", row), true);
        SelectItem(RowName("comboOut", row), pin);
        SelectItem(RowName("comboOutType", row), caption, type);
    }
    // A text editor for parameter `n` of `row`.
    void Param(int row, int n, const std::string& text, int helpContext = 0)
    {
        TEditorState e;
        e.Kind = TEditorKind::Text;
        e.DataType = 9;
        e.Row = uint8_t(row);
        e.ParamNo = uint8_t(n);
        e.Text = text;
        e.HelpContext = helpContext;
        PutEditor(e);
    }
    // The Role editor (help context 99) of `row`.
    void Role(int row, int value) { Param(row, 1, std::to_string(value), 99); }
};

#endif
