// The parameter editors of a pin row, built from the core's editor table.
#include "app/MainWindow.h"

#include "app/ParamEditor.h"
#include "config/Pins.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QWidget>

#include <stdexcept>

TParamEditorContext TfrmMain::EditorContext() const
{
    TParamEditorContext context;
    context.Msg = [this](const std::string& key) { return Msg(key); };
    context.Compare = [](const std::string& a, const std::string& b) {
        return QString::localeAwareCompare(QString::fromStdString(a), QString::fromStdString(b));
    };
    for (const TComboItem& item : ComboItems(FRows[1].Pin))
        context.PinNames.push_back(item.Caption);
    context.Edition = CurrentEdition;
    return context;
}

void TfrmMain::BuildParamEditors(int row)
{
    if (row < 0 || row > 32)
        return;
    TPinRow& r = FRows[size_t(row)];
    const uint8_t type = GetRowType(*this, row);
    // Rows up to 16 lose their editors when the type changes; an input row keeps its
    // slots (slot 1 holds the bind-command combo).
    if (type != r.EditorType) {
        r.EditorType = type;
        if (row <= 16) {
            for (int n = 1; n <= TPinRow::MaxEditors; ++n) {
                delete r.Editors[size_t(n)];
                delete r.Labels[size_t(n)];
                r.Editors[size_t(n)] = nullptr;
                r.Labels[size_t(n)] = nullptr;
                r.Slots[size_t(n)]->setHidden(true);
            }
        }
    }
    if (row > 16)
        return;
    std::array<bool, TPinRow::MaxEditors + 1> built {};
    for (const TParamEditorDef& def : BuildParamEditorDefs(type, EditorContext())) {
        if (def.Param < 1 || def.Param > TPinRow::MaxEditors)
            throw std::logic_error("Max edit params!");
        const std::optional<TEditorState> state = MakeEditorState(def, row);
        if (!state)
            continue;
        const size_t n = size_t(def.Param);
        QWidget* holder = r.Slots[n];
        if (!def.Caption.empty()) {
            if (!r.Labels[n]) {
                r.Labels[n] = new QLabel(holder);
                r.Labels[n]->setObjectName(QStringLiteral("lblParam%1_%2").arg(row).arg(n));
                holder->layout()->addWidget(r.Labels[n]);
            }
            r.Labels[n]->setText(QString::fromStdString(def.Caption));
            r.Labels[n]->setHidden(false);
        } else if (r.Labels[n]) {
            r.Labels[n]->setHidden(true);
        }
        // An editor of the same kind is reused; another kind replaces it.
        QWidget* editor = r.Editors[n];
        if (editor && !EditorWidgetFits(editor, state->Kind)) {
            delete editor;
            editor = nullptr;
        }
        if (editor) {
            ApplyEditorState(editor, *state);
        } else {
            editor = CreateEditorWidget(*state, holder);
            editor->setObjectName(QStringLiteral("ParamEditor%1_%2").arg(row).arg(n));
            holder->layout()->addWidget(editor);
            if (auto* button = qobject_cast<QPushButton*>(editor)) {
                connect(button, &QPushButton::clicked, this, [this, button] {
                    Guard([this, button] {
                        const std::optional<TEditorState> state = ReadEditorWidget(button);
                        const QColor color = QColorDialog::getColor(ColorFromValue(state->Color), this);
                        if (!color.isValid())
                            return;
                        TEditorState changed = *state;
                        changed.Color = ValueFromColor(color);
                        SetEditorValueFields(button, changed);
                    });
                });
            }
            if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                connect(combo, &QComboBox::activated, this,
                    [this, combo] { Guard([this, combo] { ComboParamChange(combo); }); });
            }
            r.Editors[n] = editor;
        }
        if (def.WidthW > 0)
            editor->setMinimumWidth(def.WidthW * editor->fontMetrics().horizontalAdvance(QLatin1Char('W')));
        editor->setToolTip(QString::fromStdString(state->Caption));
        editor->setHidden(false);
        holder->setHidden(false);
        built[n] = true;
    }
    // Slots the new type does not use stay empty.
    for (int n = 1; n <= TPinRow::MaxEditors; ++n) {
        if (!built[size_t(n)] && r.Editors[size_t(n)]) {
            delete r.Editors[size_t(n)];
            r.Editors[size_t(n)] = nullptr;
        }
        if (!built[size_t(n)])
            r.Slots[size_t(n)]->setHidden(true);
    }
    // Editors follow the row's enable box, also when they were built after its handler ran.
    const bool active = r.Enable->isChecked();
    for (int n = 1; n <= TPinRow::MaxEditors; ++n) {
        if (r.Editors[size_t(n)])
            r.Editors[size_t(n)]->setEnabled(active);
        if (r.Labels[size_t(n)])
            r.Labels[size_t(n)]->setEnabled(active);
    }
}
