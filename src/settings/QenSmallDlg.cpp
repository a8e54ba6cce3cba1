/*
 * Fills in the per-call parts of the dialog options, then runs a TInputQueryForm through these
 * steps in order: build, place, the caller's hook, filling in the values, the modal run and
 * reading the values back.
 */
#include "settings/QenSmallDlg.h"

#include "settings/InputQueryForm.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace
{

bool HasMainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top))
            return true;
    }
    return false;
}

} // namespace

TSmallDialogOptions SmallDialogOptions;

bool InputQueryDlg(QWidget* owner, int kind, const QString& caption,
    const std::function<void(TInputQueryForm&)>& onShow, QVariant& first, QVariant& second, const QString& prompt)
{
    // A copy, so Kind, OnShow and the position never leak into the global defaults.
    TSmallDialogOptions options = SmallDialogOptions;
    options.Kind = kind;
    options.OnShow = onShow;
    if (owner) {
        options.Position = TDialogPosition::OverControl;
        options.AnchorWidget = owner;
    } else {
        // Without an owner, the dialog centres over a main window when any top-level QMainWindow
        // exists, else over the screen.
        options.Position = HasMainWindow() ? TDialogPosition::MainFormCentre : TDialogPosition::ScreenCentre;
    }

    TInputQueryForm form(owner);
    form.Build(options, caption, prompt, second);
    form.Place(options);
    // The hook sees the form already built and placed, but before PutValues fills in first and
    // second.
    if (options.OnShow)
        options.OnShow(form);
    form.PutValues(first, second);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.ReadValues(first, second);
    return true;
}

bool InputQueryDlg(QWidget* owner, int kind, const QString& caption,
    const std::function<void(TInputQueryForm&)>& onShow, QString& value, const QString& prompt)
{
    QVariant first(value);
    // Left empty, because the one-value overload has no combo items or allowed characters to pass.
    QVariant second;
    if (!InputQueryDlg(owner, kind, caption, onShow, first, second, prompt))
        return false;
    value = first.toString();
    return true;
}
