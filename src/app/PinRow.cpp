#include "app/PinRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace
{

QCheckBox* RowCheckBox(QWidget* panel, const QString& name, int row)
{
    auto* box = new QCheckBox(panel);
    box->setObjectName(name);
    box->setProperty("Tag", row);
    return box;
}

// `fixedList`: the list is filled once, before the window is first shown, and never changes;
// such a combo takes its width from its items when first shown. A combo that follows its items
// all along builds its popup list up front, which costs the window's start a good part of its time.
QComboBox* RowCombo(QWidget* panel, const QString& name, int row, bool fixedList)
{
    auto* combo = new QComboBox(panel);
    combo->setObjectName(name);
    combo->setProperty("Tag", row);
    combo->setProperty("HelpContext", 0);
    if (!fixedList)
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

} // namespace

void TPinRow::SetHidden(bool hidden) const
{
    for (QWidget* w :
        std::initializer_list<QWidget*> { Enable, Pin, Type, Pull, Inv, Link, Switch, Hold, Double, Triple }) {
        if (w)
            w->setHidden(hidden);
    }
    for (int n = 1; n <= MaxEditors; ++n) {
        if (Slots[size_t(n)])
            Slots[size_t(n)]->parentWidget()->setHidden(hidden);
    }
}

TPinRow CreatePinRow(QWidget* panel, QGridLayout* grid, int line, int row)
{
    TPinRow r;
    r.Row = row;
    const QString n = QString::number(row);
    r.Enable = RowCheckBox(panel, QStringLiteral("chkOut") + n, row);
    r.Pin = RowCombo(panel, QStringLiteral("comboOut") + n, row, false);
    r.Type = RowCombo(panel, QStringLiteral("comboOutType") + n, row, true);
    r.Pull = RowCombo(panel, QStringLiteral("comboPullType") + n, row, true);
    r.Inv = RowCheckBox(panel, QStringLiteral("chkInv") + n, row);
    r.Link = RowCheckBox(panel, QStringLiteral("chkLink") + n, row);
    r.Link->setProperty("HelpContext", -1);
    grid->addWidget(r.Enable, line, 0);
    grid->addWidget(r.Pin, line, 1);
    grid->addWidget(r.Type, line, 2);
    grid->addWidget(r.Pull, line, 3);
    grid->addWidget(r.Inv, line, 4);
    grid->addWidget(r.Link, line, 5);
    if (row > 16) {
        r.Switch = RowCheckBox(panel, QStringLiteral("chkSwitch") + n, row);
        r.Hold = RowCheckBox(panel, QStringLiteral("chkHold") + n, row);
        r.Double = RowCheckBox(panel, QStringLiteral("chkDouble") + n, row);
        r.Triple = RowCheckBox(panel, QStringLiteral("chkTriple") + n, row);
        int column = 6;
        for (QCheckBox* box : { r.Switch, r.Hold, r.Double, r.Triple }) {
            box->setProperty("HelpContext", -1);
            grid->addWidget(box, line, column++);
        }
    }
    auto* area = new QWidget(panel);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int slot = 1; slot <= TPinRow::MaxEditors; ++slot) {
        auto* holder = new QWidget(area);
        auto* slotLayout = new QHBoxLayout(holder);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        holder->setHidden(true);
        layout->addWidget(holder);
        r.Slots[size_t(slot)] = holder;
    }
    layout->addStretch(1);
    // Output rows have no option boxes: their editors follow the State box directly.
    const int firstColumn = row > 16 ? PinRowEditorColumn : 6;
    grid->addWidget(area, line, firstColumn, 1, PinRowEditorColumn - firstColumn + 1);
    return r;
}
