// The main window as the core's TConfigForm: controls by name, values as text,
// parameter editors as TEditorState.
#include "app/MainWindow.h"

#include "app/ParamEditor.h"
#include "settings/PropertyFacade.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace
{

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QWidget* TfrmMain::Control(const std::string& name) const
{
    const auto found = FControls.find(name);
    return found == FControls.end() ? nullptr : found->second;
}

int TfrmMain::ChipIndex() const
{
    return comboBoard ? int(SelectedComboCode(comboBoard, 0)) : 0;
}

int TfrmMain::DeviceType() const
{
    return comboDevType ? int(SelectedComboCode(comboDevType, 0)) : 0;
}

bool TfrmMain::HasControl(const std::string& name) const
{
    return Control(name) != nullptr;
}

bool TfrmMain::Enabled(const std::string& name) const
{
    const QWidget* w = Control(name);
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

void TfrmMain::SetEnabled(const std::string& name, bool enabled)
{
    if (QWidget* w = Control(name))
        w->setEnabled(enabled);
}

bool TfrmMain::Checked(const std::string& name) const
{
    auto* button = qobject_cast<QAbstractButton*>(Control(name));
    return button && button->isChecked();
}

void TfrmMain::SetChecked(const std::string& name, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(Control(name)))
        button->setChecked(checked);
}

std::string TfrmMain::Text(const std::string& name) const
{
    QWidget* w = Control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return std::to_string(spin->value());
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(w))
        return spin->cleanText().toStdString();
    return {};
}

void TfrmMain::SetText(const std::string& name, const std::string& text)
{
    QWidget* w = Control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(Q(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(combo->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        bool ok = false;
        const int value = Q(text).trimmed().toInt(&ok);
        spin->setValue(ok ? value : 0);
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
        spin->setValue(Q(text).trimmed().toDouble());
    }
}

int TfrmMain::ItemIndex(const std::string& name) const
{
    auto* combo = qobject_cast<QComboBox*>(Control(name));
    return combo ? combo->currentIndex() : -1;
}

void TfrmMain::SetItemIndex(const std::string& name, int index)
{
    if (auto* combo = qobject_cast<QComboBox*>(Control(name)))
        combo->setCurrentIndex(index >= -1 && index < combo->count() ? index : -1);
}

std::vector<TComboItem> TfrmMain::Items(const std::string& name) const
{
    auto* combo = qobject_cast<QComboBox*>(Control(name));
    return combo ? ComboItems(combo) : std::vector<TComboItem>();
}

std::optional<TComboItem> TfrmMain::SelectedItem(const std::string& name) const
{
    // Only the one item: copying a whole type list for each row read is a good part of a settings read.
    auto* combo = qobject_cast<QComboBox*>(Control(name));
    if (combo == nullptr || combo->currentIndex() < 0)
        return std::nullopt;
    return ComboItem(combo, combo->currentIndex());
}

void TfrmMain::SetItems(const std::string& name, const std::vector<TComboItem>& items)
{
    if (auto* combo = qobject_cast<QComboBox*>(Control(name)))
        SetComboItems(combo, items);
}

std::string TfrmMain::Hint(const std::string& name) const
{
    const QWidget* w = Control(name);
    return w ? w->property("Hint").toString().toStdString() : std::string();
}

void TfrmMain::SetHint(const std::string& name, const std::string& hint)
{
    if (QWidget* w = Control(name))
        w->setProperty("Hint", Q(hint));
}

bool TfrmMain::Visible(const std::string& name) const
{
    QWidget* w = Control(name);
    if (!w)
        return false;
    int index = -1;
    if (QTabWidget* tabs = TPropertyFacade::TabOfPage(w, &index))
        return tabs->isTabVisible(index);
    return !w->isHidden();
}

std::string TfrmMain::Caption(const std::string& name) const
{
    QWidget* w = Control(name);
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title().toStdString();
    int index = -1;
    if (QTabWidget* tabs = w ? TPropertyFacade::TabOfPage(w, &index) : nullptr)
        return tabs->tabText(index).toStdString();
    return {};
}

int32_t TfrmMain::HelpContext(const std::string& name) const
{
    const QWidget* w = Control(name);
    return w ? w->property("HelpContext").toInt() : 0;
}

void TfrmMain::SetHelpContext(const std::string& name, int32_t value)
{
    if (QWidget* w = Control(name))
        w->setProperty("HelpContext", int(value));
}

std::optional<TEditorState> TfrmMain::Editor(int row, int n) const
{
    if (row < 0 || row > 32 || n < 1 || n > TPinRow::MaxEditors)
        return std::nullopt;
    return ReadEditorWidget(FRows[size_t(row)].Editors[size_t(n)]);
}

void TfrmMain::SetEditor(int row, int n, const TEditorState& state)
{
    if (row < 0 || row > 32 || n < 1 || n > TPinRow::MaxEditors)
        return;
    SetEditorValueFields(FRows[size_t(row)].Editors[size_t(n)], state);
}

void TfrmMain::SetBulkUpdate(bool on)
{
    FBulkDepth += on ? 1 : -1;
    if (on && FBulkDepth == 1)
        setUpdatesEnabled(false);
    else if (!on && FBulkDepth == 0)
        setUpdatesEnabled(true);
}
