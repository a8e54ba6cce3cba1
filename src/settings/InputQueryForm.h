#ifndef BRENN_SETTINGS_INPUTQUERYFORM_H
#define BRENN_SETTINGS_INPUTQUERYFORM_H

#include "settings/SmallDialogOptions.h"

#include <QDialog>
#include <QList>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class TInputQueryEdit;

// The input-query dialog, built at run time for one value kind (TInputQueryKind). Its parts are
// named for tests and on-show handlers: "lblPrompt", "edtValue1"/"edtValue2" (edits),
// "cbValue" (combo box), "dtDate1"/"dtDate2" (date edits), "dtTime1"/"dtTime2" (time pickers),
// "lblSeparator", "btnOK", "btnCancel".
class TInputQueryForm : public QDialog
{
    Q_OBJECT

public:
    explicit TInputQueryForm(QWidget* owner = nullptr);

    // Builds title, prompt, the kind's value controls (or the extra controls) and the buttons,
    // and sizes the form. `second` gives the combo items (one per line) and the characters of
    // the AllowedChars edit. Call once. Never fails; kinds without value controls get none.
    void Build(
        const TSmallDialogOptions& options, const QString& caption, const QString& prompt, const QVariant& second);
    // Moves the form as `options` says. Never fails; a missing anchor centres on the screen.
    void Place(const TSmallDialogOptions& options);

    // Puts the incoming values into the controls (`second` only for kinds 20 and above) and
    // updates the OK button. Values that do not fit leave a control at its start value.
    void PutValues(const QVariant& first, const QVariant& second);
    // Reads the controls into the values: texts as strings, kind 17 as the item index (-1: none),
    // dates as QDate, date and time as QDateTime. Values of kinds without value controls stay.
    void ReadValues(QVariant& first, QVariant& second) const;

    // For ranges: both halves are values (numbers per the edit mode, dates) and the first is not
    // greater than the second. True for the other kinds.
    bool RangeValid() const;

    int Kind() const { return FKind; }
    QPushButton* OkButton() const { return FOk; }
    QPushButton* CancelButton() const { return FCancel; }

    // Pixels of `x` horizontal and `y` vertical dialog units for this form's font.
    int DialogUnitsX(int x) const;
    int DialogUnitsY(int y) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateOk();
    void LayOutButtons();
    TInputQueryEdit* AddEdit(int mode, const QString& name);
    QDateEdit* AddDate(const QString& name);
    QTimeEdit* AddTime(const QString& name);
    void AddSeparator(const QString& text);
    void PlaceInRow(QWidget* control, int width);

    int FKind { 0 };
    int FMargin { 0 };
    int FContentTop { 0 };
    int FRowRight { 0 };
    int FRowBottom { 0 };
    QLabel* FPrompt { nullptr };
    QList<TInputQueryEdit*> FEdits;
    QComboBox* FCombo { nullptr };
    QList<QDateEdit*> FDates;
    QList<QTimeEdit*> FTimes;
    TInputQueryEdit* FStretchEdit { nullptr };
    QPushButton* FOk { nullptr };
    QPushButton* FCancel { nullptr };
};

#endif
