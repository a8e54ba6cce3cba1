/*
 * Builds the input-query dialog at run time for one value kind and moves values in and out of it.
 * Build must run first: it chooses the kind (or the caller's extra controls), lays out controls by
 * hand in a single row in dialog units, and creates and sizes the OK and Cancel buttons.
 * PlaceInRow, Build and LayOutButtons share the row state FContentTop, FRowRight and FRowBottom.
 * After that, Place positions the form, PutValues fills the controls and ReadValues reads them
 * back. User edits to the value controls call UpdateOk, which enables OK only while RangeValid
 * holds.
 */
#include "settings/InputQueryForm.h"

#include "settings/InputQueryEdit.h"
#include "support/BuiltInMessages.h"
#include "support/MsgArray.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <algorithm>

namespace
{

// These sizes are dialog units, converted through DialogUnitsX or DialogUnitsY. RowGap is used
// directly as pixels, and MaxEditLength is a character count.
constexpr int MarginUnits = 8;
constexpr int ButtonWidthUnits = 50;
constexpr int ButtonHeightUnits = 16;
constexpr int ButtonGapUnits = 6;
constexpr int EditUnits = 80;
constexpr int ComboUnits = 164;
constexpr int DateUnits = 80;
constexpr int TimeUnits = 70;
constexpr int SeparatorUnits = 10;
constexpr int RowGap = 2;
constexpr int MaxEditLength = 255;

const TMsgArray& BuiltInTable()
{
    static TMsgArray messages;
    // The function-local static runs LoadBuiltInMessages on the first call only. The comma
    // expression gives the bool something to hold.
    static const bool loaded = (LoadBuiltInMessages(messages), true);
    (void)loaded;
    return messages;
}

QString TextOf(const TMsgArray& messages, const std::string& key)
{
    return QString::fromStdString(messages.GetMessageField(1, key, "", true));
}

bool IsRange(int kind)
{
    return kind == InputKindDateRange || kind == InputKindDateTimeRange || kind == InputKindIntegerRange
        || kind == InputKindDecimalRange || kind == InputKindHexRange;
}

QDate DateOf(const QVariant& value)
{
    // QDateTime variants are split into their date and time parts. Other types go through
    // QVariant's own conversion, and an unconvertible value gives an invalid date or time that
    // PutValues skips.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return value.toDate();
}

QTime TimeOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    return value.toTime();
}

QWidget* MainWindow()
{
    // Returns the first top-level QMainWindow found, or null when there is none.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top))
            return top;
    }
    return nullptr;
}

} // namespace

TInputQueryForm::TInputQueryForm(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("InputQueryForm"));
}

int TInputQueryForm::DialogUnitsX(int x) const
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average letter width is taken over 52 letters, and one horizontal unit is a quarter of
    // it, rounded. With letters 364 px wide the average is 7, so 50 units give int(50 * 7 / 4 +
    // 0.5) = 88 px.
    const double average = fontMetrics().horizontalAdvance(letters) / 52.0;
    return int(x * average / 4 + 0.5);
}

int TInputQueryForm::DialogUnitsY(int y) const
{
    // One vertical unit is an eighth of the font height. With a height of 16 px, 8 units give 16
    // px.
    return int(double(y) * fontMetrics().height() / 8 + 0.5);
}

void TInputQueryForm::PlaceInRow(QWidget* control, int width)
{
    // A FRowRight of 0 marks an empty row, so the first control starts at the margin and each
    // later control starts RowGap pixels after the previous one.
    const int left = FRowRight == 0 ? FMargin : FRowRight + RowGap;
    const int height = control->sizeHint().height();
    control->setGeometry(left, FContentTop, width, height);
    FRowRight = left + width;
    FRowBottom = std::max(FRowBottom, FContentTop + height);
}

TInputQueryEdit* TInputQueryForm::AddEdit(int mode, const QString& name)
{
    auto* edit = new TInputQueryEdit(static_cast<TInputEditMode>(mode), this);
    edit->setObjectName(name);
    edit->setMaxLength(MaxEditLength);
    // textEdited fires only for user edits, not for setText, which is why PutValues calls UpdateOk
    // itself.
    connect(edit, &QLineEdit::textEdited, this, [this] { UpdateOk(); });
    PlaceInRow(edit, DialogUnitsX(EditUnits));
    FEdits << edit;
    return edit;
}

QDateEdit* TInputQueryForm::AddDate(const QString& name)
{
    // The date edit starts at today and the time edit at midnight. PutValues keeps these when it
    // has no valid value.
    auto* date = new QDateEdit(QDate::currentDate(), this);
    date->setObjectName(name);
    date->setCalendarPopup(true);
    connect(date, &QDateTimeEdit::dateChanged, this, [this] { UpdateOk(); });
    PlaceInRow(date, DialogUnitsX(DateUnits));
    FDates << date;
    return date;
}

QTimeEdit* TInputQueryForm::AddTime(const QString& name)
{
    auto* time = new QTimeEdit(QTime(0, 0), this);
    time->setObjectName(name);
    connect(time, &QDateTimeEdit::timeChanged, this, [this] { UpdateOk(); });
    PlaceInRow(time, DialogUnitsX(TimeUnits));
    FTimes << time;
    return time;
}

void TInputQueryForm::AddSeparator(const QString& text)
{
    auto* separator = new QLabel(text, this);
    separator->setObjectName(QStringLiteral("lblSeparator"));
    separator->setAlignment(Qt::AlignCenter);
    PlaceInRow(separator, DialogUnitsX(SeparatorUnits));
}

void TInputQueryForm::Build(
    const TSmallDialogOptions& options, const QString& caption, const QString& prompt, const QVariant& second)
{
    const TMsgArray& messages = options.Messages ? *options.Messages : BuiltInTable();
    // Any extra controls replace the kind's own controls, whatever options.Kind says.
    FKind = options.ExtraControls.empty() ? options.Kind : int(InputKindExtraOnly);
    setWindowTitle(caption);
    FMargin = DialogUnitsX(MarginUnits);
    // The starting width leaves room for three button widths plus 6 px inside the margins, even
    // though only two buttons are placed.
    int clientWidth = 2 * FMargin + 3 * DialogUnitsX(ButtonWidthUnits) + 6;

    FPrompt = new QLabel(prompt, this);
    FPrompt->setObjectName(QStringLiteral("lblPrompt"));
    FPrompt->setWordWrap(true);
    const int promptWidth = clientWidth - 2 * FMargin;
    const int top = DialogUnitsY(MarginUnits);
    // An empty prompt gets zero height, so the controls start just below the top margin.
    FPrompt->setGeometry(FMargin, top, promptWidth, prompt.isEmpty() ? 0 : FPrompt->heightForWidth(promptWidth));
    FContentTop = FPrompt->geometry().bottom() + 1 + DialogUnitsY(4);
    FRowBottom = FContentTop;

    if (FKind == InputKindExtraOnly) {
        for (const TExtraControl& extra : options.ExtraControls) {
            // A null factory or a null result is skipped, and it takes up no space.
            QWidget* control = extra.Create ? extra.Create(this) : nullptr;
            if (!control)
                continue;
            control->setParent(this);
            const QSize own = control->sizeHint();
            // Width and Height are dialog units when positive, otherwise the control's size hint
            // is used. Left and Top are added as pixel offsets from the margin and the content
            // top.
            const int width = extra.Width > 0 ? DialogUnitsX(extra.Width) : own.width();
            const int height = extra.Height > 0 ? DialogUnitsY(extra.Height) : own.height();
            int left = FMargin + extra.Left;
            int y = FContentTop + extra.Top;
            // The AutoPlace sentinel puts the control in the row after the previous one, as
            // PlaceInRow does.
            if (extra.Left == TExtraControl::AutoPlace) {
                left = FRowRight == 0 ? FMargin : FRowRight + RowGap;
                y = FContentTop;
            }
            control->setGeometry(left, y, width, height);
            FRowRight = std::max(FRowRight, left + width);
            FRowBottom = std::max(FRowBottom, y + height);
        }
    } else if (FKind >= 0 && FKind <= InputKindEditLast) {
        // The kind value is passed straight through as the edit mode. The edit then stretches to
        // the full inner width and follows the form's width in resizeEvent.
        FStretchEdit = AddEdit(FKind, QStringLiteral("edtValue1"));
        FStretchEdit->SetAllowedChars(second.toString());
        FStretchEdit->resize(clientWidth - 2 * FMargin, FStretchEdit->height());
        FRowRight = FStretchEdit->geometry().right() + 1;
    } else if (FKind == InputKindComboText || FKind == InputKindListText || FKind == InputKindListIndex) {
        FCombo = new QComboBox(this);
        FCombo->setObjectName(QStringLiteral("cbValue"));
        FCombo->setEditable(FKind == InputKindComboText);
        QString items = second.toString();
        // Line breaks are normalized and one trailing newline is dropped, so "a\r\nb\r\n" gives
        // the two items "a" and "b" with no empty last item.
        items.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (items.endsWith(QLatin1Char('\n')))
            items.chop(1);
        if (!items.isEmpty())
            FCombo->addItems(items.split(QLatin1Char('\n')));
        // No item is selected at first, so a ListIndex kind reads -1 unless PutValues picks an
        // item.
        FCombo->setCurrentIndex(-1);
        PlaceInRow(FCombo, DialogUnitsX(ComboUnits));
    } else if (FKind == InputKindDate) {
        AddDate(QStringLiteral("dtDate1"));
    } else if (FKind == InputKindDateTime) {
        AddDate(QStringLiteral("dtDate1"));
        AddTime(QStringLiteral("dtTime1"));
    } else if (FKind == InputKindDateRange) {
        AddDate(QStringLiteral("dtDate1"));
        AddSeparator(TextOf(messages, "TxtRangeSeparator"));
        AddDate(QStringLiteral("dtDate2"));
    } else if (FKind == InputKindDateTimeRange) {
        AddDate(QStringLiteral("dtDate1"));
        AddTime(QStringLiteral("dtTime1"));
        AddSeparator(TextOf(messages, "TxtRangeSeparator"));
        AddDate(QStringLiteral("dtDate2"));
        AddTime(QStringLiteral("dtTime2"));
    } else if (FKind >= InputKindIntegerRange && FKind <= InputKindHexRange) {
        // The kind's offset from InputKindIntegerRange is added to the Integer mode: 0 gives
        // Integer (10), 1 gives Decimal (11) and 2 gives Hexadecimal (12).
        const int mode = int(TInputEditMode::Integer) + (FKind - InputKindIntegerRange);
        AddEdit(mode, QStringLiteral("edtValue1"));
        AddSeparator(TextOf(messages, "TxtRangeSeparator"));
        AddEdit(mode, QStringLiteral("edtValue2"));
    }
    // A row wider than the buttons widens the form.
    clientWidth = std::max(clientWidth, FRowRight + FMargin);

    FOk = new QPushButton(options.OkCaption.isEmpty() ? QString::fromStdString(messages.ButtonCaption(TMsgButton::Ok))
                                                      : options.OkCaption,
        this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is pressed by the Enter key that the edits ignore.
    FOk->setDefault(true);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    FCancel = new QPushButton(options.CancelCaption.isEmpty()
            ? QString::fromStdString(messages.ButtonCaption(TMsgButton::Cancel))
            : options.CancelCaption,
        this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

    const int buttonTop = FRowBottom + DialogUnitsY(ButtonGapUnits);
    // The minimum size fixes the built size as the smallest, so later resizes can only grow the
    // form.
    const int clientHeight = buttonTop + DialogUnitsY(ButtonHeightUnits) + DialogUnitsY(MarginUnits);
    resize(clientWidth, clientHeight);
    setMinimumSize(clientWidth, clientHeight);
    LayOutButtons();
}

void TInputQueryForm::LayOutButtons()
{
    // resizeEvent can run before Build has created the buttons.
    if (!FOk)
        return;
    const int buttonWidth = DialogUnitsX(ButtonWidthUnits);
    const int buttonHeight = DialogUnitsY(ButtonHeightUnits);
    const int buttonTop = FRowBottom + DialogUnitsY(ButtonGapUnits);
    const int middle = width() / 2;
    // Both buttons are centred around the middle with 3 px between them. With a width of 300 and
    // buttons 88 px wide, OK spans 59 to 146 and Cancel starts at 150.
    FOk->setGeometry(middle - 3 - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    FCancel->setGeometry(middle, buttonTop, buttonWidth, buttonHeight);
}

void TInputQueryForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (FStretchEdit)
        FStretchEdit->resize(std::max(width() - 2 * FMargin, 0), FStretchEdit->height());
    LayOutButtons();
}

void TInputQueryForm::Place(const TSmallDialogOptions& options)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, the area is the form's own rectangle at the origin. Positions that find no
    // widget to centre over keep the screen geometry.
    QRect area = screen ? screen->geometry() : QRect(0, 0, width(), height());
    QWidget* over = nullptr;
    switch (options.Position) {
    case TDialogPosition::ScreenCentre:
        break;
    case TDialogPosition::DesktopCentre:
        // availableGeometry leaves out the parts of the screen that the desktop reserves.
        if (screen)
            area = screen->availableGeometry();
        break;
    case TDialogPosition::MainFormCentre:
        over = MainWindow();
        break;
    case TDialogPosition::OwnerFormCentre:
        over = parentWidget() ? parentWidget()->window() : nullptr;
        break;
    case TDialogPosition::AtPoint:
        // AtPoint sets the top-left corner directly instead of centring.
        move(options.AnchorPoint);
        return;
    case TDialogPosition::OverWindow:
        over = options.AnchorWidget ? options.AnchorWidget->window() : nullptr;
        break;
    case TDialogPosition::OverControl:
        over = options.AnchorWidget;
        break;
    }
    if (over)
        area = QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TInputQueryForm::PutValues(const QVariant& first, const QVariant& second)
{
    // The second value is used only for kinds at or above InputKindDate. Index 0 of each control
    // list takes the first value and index 1 takes the second.
    const QVariant* values[2] = { &first, FKind >= InputKindDate ? &second : nullptr };
    for (int i = 0; i < FEdits.size() && i < 2; ++i) {
        if (values[i])
            FEdits[i]->setText(values[i]->toString());
    }
    if (FCombo) {
        if (FKind == InputKindComboText) {
            FCombo->setEditText(first.toString());
        } else if (FKind == InputKindListText) {
            FCombo->setCurrentIndex(FCombo->findText(first.toString()));
        } else {
            bool ok = false;
            // An empty or non-numeric value, or an index outside the list, selects nothing. For
            // example, "5" with three items gives -1.
            const int index = first.isNull() || first.toString().isEmpty() ? -1 : first.toInt(&ok);
            FCombo->setCurrentIndex(ok && index >= 0 && index < FCombo->count() ? index : -1);
        }
    }
    for (int i = 0; i < FDates.size() && i < 2; ++i) {
        // Blocking the signals stops setDate and setTime from calling UpdateOk once per control.
        // UpdateOk runs once at the end instead.
        const QSignalBlocker blocker(FDates[i]);
        const QDate date = values[i] ? DateOf(*values[i]) : QDate();
        if (date.isValid())
            FDates[i]->setDate(date);
    }
    for (int i = 0; i < FTimes.size() && i < 2; ++i) {
        const QSignalBlocker blocker(FTimes[i]);
        const QTime time = values[i] ? TimeOf(*values[i]) : QTime();
        if (time.isValid())
            FTimes[i]->setTime(time);
    }
    UpdateOk();
}

void TInputQueryForm::ReadValues(QVariant& first, QVariant& second) const
{
    QVariant* values[2] = { &first, &second };
    // A combo box reads only into first and returns, leaving second unchanged.
    if (FCombo) {
        first = FKind == InputKindListIndex ? QVariant(FCombo->currentIndex()) : QVariant(FCombo->currentText());
        return;
    }
    for (int i = 0; i < FEdits.size() && i < 2; ++i)
        *values[i] = FEdits[i]->text();
    for (int i = 0; i < FDates.size() && i < 2; ++i) {
        // A date and the time with the same index are joined into one QDateTime.
        if (i < FTimes.size())
            *values[i] = QDateTime(FDates[i]->date(), FTimes[i]->time());
        else
            *values[i] = FDates[i]->date();
    }
}

bool TInputQueryForm::RangeValid() const
{
    if (!IsRange(FKind))
        return true;
    if (FEdits.size() == 2) {
        double low = 0;
        double high = 0;
        // An empty or unparsable half fails ParseNumber, which keeps OK disabled.
        return FEdits[0]->ParseNumber(low) && FEdits[1]->ParseNumber(high) && low <= high;
    }
    if (FDates.size() == 2) {
        // Without time pickers, both ends compare at midnight, so equal dates count as valid.
        const QDateTime low(FDates[0]->date(), FTimes.size() == 2 ? FTimes[0]->time() : QTime(0, 0));
        const QDateTime high(FDates[1]->date(), FTimes.size() == 2 ? FTimes[1]->time() : QTime(0, 0));
        return low <= high;
    }
    return true;
}

void TInputQueryForm::UpdateOk()
{
    // FOk is created after the value controls in Build, so their signals can call this before it
    // exists.
    if (FOk)
        FOk->setEnabled(RangeValid());
}
