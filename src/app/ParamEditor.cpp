#include "app/ParamEditor.h"

#include "config/NumberText.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QValidator>
#include <QVariant>

#include <cmath>
#include <limits>
#include <optional>

namespace
{

// Dynamic properties that carry the editor's own description.
constexpr const char* KindProperty = "EditorKind";
constexpr const char* DataTypeProperty = "DataType";
constexpr const char* IndexValuedProperty = "IndexValued";
constexpr const char* CaptionProperty = "EditorCaption";
constexpr const char* ColorProperty = "Color";
// A float editor's number: what its text says while that is a number, else the last one it had.
constexpr const char* FloatValueProperty = "FloatValue";

// The number a float editor's text says; nullopt while it says none ("", "-", "1e").
std::optional<double> TypedFloat(const std::string& text)
{
    const double value = StrToFloatAnySep(text, std::numeric_limits<double>::quiet_NaN());
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// A float editor takes what a float spin edit takes: a number with either decimal separator,
// and on the way to one a sign, a separator or an exponent without its digits yet. A text left
// unfinished goes back to the editor's number when the editing ends.
class TFloatTextValidator : public QValidator
{
public:
    explicit TFloatTextValidator(QLineEdit* edit)
        : QValidator(edit)
    {
    }

    // See base class for documentation.
    State validate(QString& input, int&) const override
    {
        const std::string text = input.toStdString();
        if (!IsFloatTextStart(text))
            return Invalid;
        return TypedFloat(text) ? Acceptable : Intermediate;
    }

    void fixup(QString& input) const override
    {
        // The validator's parent is its editor.
        input = QString::fromStdString(FormatFloatGeneral(parent()->property(FloatValueProperty).toDouble()));
    }
};

void MakeFloatEdit(QLineEdit* edit)
{
    edit->setValidator(new TFloatTextValidator(edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (const std::optional<double> value = TypedFloat(text.toStdString()))
            edit->setProperty(FloatValueProperty, *value);
    });
}

void ShowColor(QPushButton* button, uint32_t color)
{
    button->setProperty(ColorProperty, qint64(color & 0xFFFFFF));
    const QColor c = ColorFromValue(color);
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

void SetRange(QDoubleSpinBox* spin, int64_t minValue, int64_t maxValue)
{
    spin->setDecimals(0);
    if (minValue == 0 && maxValue == 0)
        spin->setRange(double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<uint32_t>::max()));
    else
        spin->setRange(double(minValue), double(maxValue));
}

void SetValues(QWidget* widget, const TEditorState& state)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setCurrentIndex(state.ItemIndex >= -1 && state.ItemIndex < combo->count() ? state.ItemIndex : -1);
        combo->setProperty("Hint", combo->currentText());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget)) {
        spin->setValue(double(state.IntValue));
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setChecked(state.Checked);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        ShowColor(button, state.Color);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A float editor's value is its number; the text only shows it.
        if (TEditorKind(widget->property(KindProperty).toInt()) == TEditorKind::Float) {
            edit->setProperty(FloatValueProperty, state.FloatValue);
            edit->setText(QString::fromStdString(FormatFloatGeneral(state.FloatValue)));
        } else
            edit->setText(QString::fromStdString(state.Text));
    }
    widget->setProperty("HelpContext", int(state.HelpContext));
}

void ApplyState(QWidget* widget, const TEditorState& state)
{
    widget->setProperty(KindProperty, int(state.Kind));
    widget->setProperty(DataTypeProperty, int(state.DataType));
    widget->setProperty(IndexValuedProperty, state.IndexValued);
    widget->setProperty(CaptionProperty, QString::fromStdString(state.Caption));
    widget->setProperty("Tag", int(state.Tag()));
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        SetComboItems(combo, state.Items);
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget))
        SetRange(spin, state.MinValue, state.MaxValue);
    SetValues(widget, state);
}

} // namespace

QColor ColorFromValue(uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

uint32_t ValueFromColor(const QColor& color)
{
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}

void SetComboItems(QComboBox* combo, const std::vector<TComboItem>& items)
{
    combo->clear();
    // The rows go into the combo's own model in one insertion, as addItem makes them: a
    // window fills some 250 lists, and each added row costs a round of model signals.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (!model || combo->rootModelIndex().isValid() || combo->modelColumn() != 0
        || size_t(combo->maxCount()) < items.size()) {
        for (const TComboItem& item : items)
            combo->addItem(QString::fromStdString(item.Caption), item.Code ? QVariant(qint64(*item.Code)) : QVariant());
        return;
    }
    QList<QStandardItem*> rows;
    rows.reserve(qsizetype(items.size()));
    for (const TComboItem& item : items) {
        auto* row = new QStandardItem(QString::fromStdString(item.Caption));
        if (item.Code)
            row->setData(QVariant(qint64(*item.Code)), Qt::UserRole);
        rows.append(row);
    }
    model->invisibleRootItem()->appendRows(rows);
}

TComboItem ComboItem(const QComboBox* combo, int index)
{
    const QVariant data = combo->itemData(index);
    return { combo->itemText(index).toStdString(),
        data.isValid() ? std::optional<int64_t>(data.toLongLong()) : std::nullopt };
}

std::vector<TComboItem> ComboItems(const QComboBox* combo)
{
    std::vector<TComboItem> items;
    items.reserve(size_t(combo->count()));
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(ComboItem(combo, i));
    return items;
}

int SelectComboCode(QComboBox* combo, int64_t code)
{
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        if (data.isValid() && data.toLongLong() == code) {
            combo->setCurrentIndex(i);
            return i;
        }
    }
    combo->setCurrentIndex(-1);
    return -1;
}

int64_t SelectedComboCode(const QComboBox* combo, int64_t fallback)
{
    const QVariant data = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
    return data.isValid() ? data.toLongLong() : fallback;
}

bool EditorWidgetFits(const QWidget* widget, TEditorKind kind)
{
    if (!widget || !widget->property(KindProperty).isValid())
        return false;
    switch (kind) {
    case TEditorKind::Spin:
        return qobject_cast<const QDoubleSpinBox*>(widget) != nullptr;
    case TEditorKind::Combo:
    case TEditorKind::WideCombo:
        return qobject_cast<const QComboBox*>(widget) != nullptr;
    case TEditorKind::Check:
        return qobject_cast<const QCheckBox*>(widget) != nullptr;
    case TEditorKind::Color:
        return qobject_cast<const QPushButton*>(widget) != nullptr;
    case TEditorKind::Text:
    case TEditorKind::Float:
        // Only a float editor has a float editor's validator.
        return qobject_cast<const QLineEdit*>(widget) != nullptr
            && TEditorKind(widget->property(KindProperty).toInt()) == kind;
    case TEditorKind::None:
        break;
    }
    return false;
}

QWidget* CreateEditorWidget(const TEditorState& state, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (state.Kind) {
    case TEditorKind::Spin:
        widget = new QDoubleSpinBox(parent);
        break;
    case TEditorKind::Combo:
    case TEditorKind::WideCombo: {
        // Filled below, before it is first shown, it takes its width from its items then; a
        // combo following its items all along would build its popup list up front, which costs
        // most of an editor's making. ApplyEditorState makes it follow when its items change.
        auto* combo = new QComboBox(parent);
        combo->setMaxVisibleItems(12);
        widget = combo;
        break;
    }
    case TEditorKind::Check:
        widget = new QCheckBox(parent);
        break;
    case TEditorKind::Color:
        widget = new QPushButton(parent);
        break;
    case TEditorKind::Text:
        widget = new QLineEdit(parent);
        break;
    case TEditorKind::Float: {
        auto* edit = new QLineEdit(parent);
        MakeFloatEdit(edit);
        widget = edit;
        break;
    }
    case TEditorKind::None:
        return nullptr;
    }
    ApplyState(widget, state);
    return widget;
}

void ApplyEditorState(QWidget* widget, const TEditorState& state)
{
    if (!widget)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->sizeAdjustPolicy() != QComboBox::AdjustToContents && ComboItems(combo) != state.Items)
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    ApplyState(widget, state);
}

void SetEditorValueFields(QWidget* widget, const TEditorState& state)
{
    if (widget && widget->property(KindProperty).isValid())
        SetValues(widget, state);
}

std::optional<TEditorState> ReadEditorWidget(const QWidget* widget)
{
    if (!widget || !widget->property(KindProperty).isValid())
        return std::nullopt;
    TEditorState state;
    state.Kind = TEditorKind(widget->property(KindProperty).toInt());
    state.DataType = uint8_t(widget->property(DataTypeProperty).toInt());
    const uint32_t tag = widget->property("Tag").toUInt();
    state.Row = uint8_t(tag & 0xFF);
    state.ParamNo = uint8_t((tag >> 16) & 0xFF);
    state.HelpContext = widget->property("HelpContext").toInt();
    state.IndexValued = widget->property(IndexValuedProperty).toBool();
    state.Caption = widget->property(CaptionProperty).toString().toStdString();
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        state.Items = ComboItems(combo);
        state.ItemIndex = combo->currentIndex();
        state.Text = combo->currentText().toStdString();
    } else if (auto* spin = qobject_cast<const QDoubleSpinBox*>(widget)) {
        state.IntValue = int64_t(std::llround(spin->value()));
        state.MinValue = int64_t(std::llround(spin->minimum()));
        state.MaxValue = int64_t(std::llround(spin->maximum()));
        state.Text = std::to_string(state.IntValue);
    } else if (auto* check = qobject_cast<const QCheckBox*>(widget)) {
        state.Checked = check->isChecked();
    } else if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        state.Color = uint32_t(button->property(ColorProperty).toLongLong());
    } else if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        state.Text = edit->text().toStdString();
        if (state.Kind == TEditorKind::Float) {
            // A text not finished yet ("", "-") reads as the editor's last number, never as 0.
            state.FloatValue
                = TypedFloat(state.Text).value_or(widget->property(FloatValueProperty).toDouble());
        }
    }
    return state;
}
