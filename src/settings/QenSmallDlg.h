#ifndef BRENN_SETTINGS_QENSMALLDLG_H
#define BRENN_SETTINGS_QENSMALLDLG_H

#include "settings/SmallDialogOptions.h"

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// Asks the user for one value, or a range of two, in a modal TInputQueryForm of `kind`
// (TInputQueryKind) built from a copy of SmallDialogOptions: titled `caption`, with `prompt`
// above the value controls, centred over `owner` (over the main window, else the screen, without
// one). `onShow`, when set, gets the built form before the values go in. `first` (and `second`
// for kinds 20 and above) are shown; `second` also gives the combo items, one per line, and the
// allowed characters of edit mode 4. On OK the controls' values replace them (see
// TInputQueryForm::ReadValues) and the result is true; on Cancel or close both stay unchanged
// and the result is false.
bool InputQueryDlg(QWidget* owner, int kind, const QString& caption,
    const std::function<void(TInputQueryForm&)>& onShow, QVariant& first, QVariant& second, const QString& prompt);

// The one-value form over a string: false, `value` unchanged, when the user cancelled.
bool InputQueryDlg(QWidget* owner, int kind, const QString& caption,
    const std::function<void(TInputQueryForm&)>& onShow, QString& value, const QString& prompt);

#endif
