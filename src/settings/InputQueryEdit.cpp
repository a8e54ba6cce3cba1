/*
 * A single-line edit that filters each typed key by its mode and turns the text into a number for
 * callers. keyPressEvent sorts keys: clipboard, navigation and control keys go straight to
 * QLineEdit, Enter and Escape are passed up to the dialog, and printable characters go to Type.
 * Type either inserts the character, refuses it, or hands it to TypeNumberListSeparator,
 * TypeDecimal or ToggleSign for the modes with placement rules. The separator characters are read
 * from the default locale in the constructor and can be replaced with SetSeparators; both typing
 * and ParseNumber use them.
 */
#include "settings/InputQueryEdit.h"

#include "support/Integer.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>

namespace
{

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// A locale separator that is not exactly one character falls back to the given ASCII character.
QChar FirstChar(const QString& text, QChar fallback)
{
    return text.size() == 1 ? text[0] : fallback;
}

} // namespace

TInputQueryEdit::TInputQueryEdit(TInputEditMode mode, QWidget* parent)
    : QLineEdit(parent)
    , FMode(mode)
{
    const QLocale locale;
    // A default-constructed QLocale is the application's current default locale.
    FDecimalSeparator = FirstChar(locale.decimalPoint(), QLatin1Char('.'));
    FThousandSeparator = FirstChar(locale.groupSeparator(), QLatin1Char(','));
    if (mode == TInputEditMode::Password)
        setEchoMode(QLineEdit::Password);
}

void TInputQueryEdit::SetSeparators(QChar decimal, QChar thousand)
{
    FDecimalSeparator = decimal;
    FThousandSeparator = thousand;
}

bool TInputQueryEdit::ParseNumber(double& value) const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return false;
    // The thousand separators are removed before the decimal separator becomes '.', so with
    // decimal ',' and thousand '.' the text "1.234,5" becomes "1234,5" and then "1234.5" for the C
    // locale. In the other order, the new '.' would be removed as a thousand separator.
    if (FMode == TInputEditMode::Integer || FMode == TInputEditMode::Decimal) {
        if (t == QLatin1String("-")) {
            value = 0;
            return true;
        }
        QString normal = t;
        normal.remove(FThousandSeparator);
        normal.replace(FDecimalSeparator, QLatin1Char('.'));
        bool ok = false;
        const double number = QLocale::c().toDouble(normal, &ok);
        if (ok)
            value = number;
        return ok;
    }
    if (FMode == TInputEditMode::Hexadecimal) {
        // The hex digits are passed to ParseInteger with a "$" prefix.
        const auto number = ParseInteger("$" + t.toStdString());
        if (number)
            value = static_cast<double>(*number);
        return number.has_value();
    }
    return false;
}

void TInputQueryEdit::keyPressEvent(QKeyEvent* event)
{
    // Clipboard shortcuts are checked first, so they reach QLineEdit unfiltered whatever keys they
    // are bound to.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)
        || event->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Ignoring the event lets it travel to the parent dialog, and accepting it stops it there.
        if (event->modifiers() & Qt::ControlModifier)
            event->accept();
        else
            event->ignore(); // the dialog presses its default button
        return;
    }
    if (key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    const bool noInput
        = FMode == TInputEditMode::NoInput7 || FMode == TInputEditMode::NoInput8 || FMode == TInputEditMode::NoInput9;
    if (key == Qt::Key_Backspace) {
        // In the no-input modes Backspace is accepted but does nothing, so the text cannot be
        // shortened.
        if (noInput)
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Keys with no text, control characters and Ctrl chords are not typing, so QLineEdit handles
    // them unfiltered.
    if (typed.isEmpty() || typed[0] < QLatin1Char(' ') || (event->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(event); // cursor keys, Delete, shortcuts
        return;
    }
    QChar c = typed[0];
    // With the option on, the keypad's '.' or ',' types the locale's decimal separator whichever
    // of the two the keyboard sends.
    if (FKeypadSeparator && (event->modifiers() & Qt::KeypadModifier)
        && (c == QLatin1Char('.') || c == QLatin1Char(',')))
        c = FDecimalSeparator;
    // The key is accepted even when Type refuses it, so a refused character does not reach the
    // dialog either.
    event->accept();
    Type(c); // a refused character is simply not typed
}

bool TInputQueryEdit::Type(QChar c)
{
    switch (FMode) {
    case TInputEditMode::AnyText:
    case TInputEditMode::Password:
        insert(QString(c));
        return true;
    case TInputEditMode::AlphaNumeric:
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c))
            return false;
        insert(QString(c));
        return true;
    case TInputEditMode::UpperCase:
        insert(QString(c).toUpper());
        return true;
    case TInputEditMode::LowerCase:
        insert(QString(c).toLower());
        return true;
    // With an empty allowed set, every character is refused.
    case TInputEditMode::AllowedChars:
        if (!FAllowedChars.contains(c))
            return false;
        insert(QString(c));
        return true;
    case TInputEditMode::NumberList:
        if (IsAsciiDigit(c)) {
            insert(QString(c));
            return true;
        }
        return TypeNumberListSeparator(c);
    case TInputEditMode::NoInput7:
    case TInputEditMode::NoInput8:
    case TInputEditMode::NoInput9:
        return false;
    case TInputEditMode::Integer:
        if (c == QLatin1Char('-')) {
            if (!FNegativeAllowed)
                return false;
            ToggleSign();
            return true;
        }
        if (!IsAsciiDigit(c))
            return false;
        insert(QString(c));
        return true;
    case TInputEditMode::Decimal:
        return TypeDecimal(c);
    case TInputEditMode::Hexadecimal:
        // Hexadecimal mode accepts '-' at any position. Only Integer and Decimal turn it into a
        // sign toggle.
        if (!IsHexDigit(c) && c != QLatin1Char('-'))
            return false;
        insert(QString(c));
        return true;
    }
    return false;
}

bool TInputQueryEdit::IsNumberListSeparator(qsizetype index) const
{
    const QString t = text();
    // Indexes outside the text count as no separator, so a separator can be typed at either end.
    if (index < 0 || index >= t.size())
        return false;
    const QChar c = t[index];
    return c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char(';');
}

bool TInputQueryEdit::TypeNumberListSeparator(QChar c)
{
    if (c != QLatin1Char(',') && c != QLatin1Char('-') && c != QLatin1Char(';'))
        return false;
    // The characters just before the selection or caret and just after it are checked. Typing '-'
    // in "1,|2" is refused because the character before it is ','. This keeps separators from
    // standing next to each other.
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype end = hasSelectedText() ? selectionEnd() : cursorPosition();
    if (IsNumberListSeparator(start - 1) || IsNumberListSeparator(end))
        return false;
    insert(QString(c));
    return true;
}

void TInputQueryEdit::ToggleSign()
{
    // The caret is saved before it is moved to 0 to edit the sign, then shifted by one so it stays
    // beside the same digit. For "-12" with the caret at 3, the result is "12" with the caret at
    // 2.
    const int caret = cursorPosition();
    deselect();
    setCursorPosition(0);
    if (text().startsWith(QLatin1Char('-'))) {
        del();
        setCursorPosition(std::max(caret - 1, 0));
    } else {
        insert(QStringLiteral("-"));
        setCursorPosition(caret + 1);
    }
}

bool TInputQueryEdit::ThousandFits() const
{
    // Only between groups of three digits of the whole part: digits on both sides, exactly three
    // up to the next separator, and one to three (three after another group) before it.
    const QString t = text();
    const qsizetype caret = cursorPosition();
    const qsizetype decimal = t.indexOf(FDecimalSeparator);
    // A caret inside the fraction never takes a thousand separator.
    if (decimal >= 0 && caret > decimal)
        return false;
    qsizetype after = 0;
    qsizetype i = caret;
    while (i < t.size() && IsAsciiDigit(t[i])) {
        ++after;
        ++i;
    }
    // The three digits after the caret must end at the text's end or at a separator. In "1234"
    // with the caret at 1 there are three digits after it and one before it, so "1,234" is
    // allowed.
    if (after != 3 || (i < t.size() && t[i] != FThousandSeparator && t[i] != FDecimalSeparator))
        return false;
    qsizetype before = 0;
    i = caret - 1;
    while (i >= 0 && IsAsciiDigit(t[i])) {
        ++before;
        --i;
    }
    if (before < 1 || before > 3)
        return false;
    // After an earlier group the left part must also be a full group. In "12,3456" with the caret
    // at 4 there is only one digit before the caret after the ',', so the separator is refused.
    const bool afterGroup = i >= 0 && t[i] == FThousandSeparator;
    return !afterGroup || before == 3;
}

bool TInputQueryEdit::TypeDecimal(QChar c)
{
    if (c == QLatin1Char('-')) {
        if (!FNegativeAllowed)
            return false;
        ToggleSign();
        return true;
    }
    const QString t = text();
    const qsizetype decimal = t.indexOf(FDecimalSeparator);
    if (IsAsciiDigit(c)) {
        // The count applies only when the caret is in the fraction without a selection. A
        // selection may replace digits, so it is not limited.
        if (decimal >= 0 && cursorPosition() > decimal && !hasSelectedText()) {
            qsizetype decimals = 0;
            for (qsizetype i = decimal + 1; i < t.size() && IsAsciiDigit(t[i]); ++i)
                ++decimals;
            if (decimals >= FMaxDecimals)
                return false;
        }
        insert(QString(c));
        return true;
    }
    // Only '.' and ',' can be a separator here, and each is then matched against the current
    // decimal and thousand separators.
    if (c != QLatin1Char(',') && c != QLatin1Char('.'))
        return false;
    if (c == FDecimalSeparator) {
        if (FMaxDecimals == 0)
            return false;
        // A second decimal separator is not inserted. The caret jumps just past the existing one.
        if (decimal >= 0) {
            setCursorPosition(int(decimal + 1));
            return true;
        }
        qsizetype digitsAfter = 0;
        for (qsizetype i = cursorPosition(); i < t.size(); ++i)
            digitsAfter += IsAsciiDigit(t[i]) ? 1 : 0;
        // Placing the separator must not leave more than FMaxDecimals digits, or a thousand
        // separator, behind it. With a maximum of 3, "12345" with the caret at 1 would leave four
        // digits, so the separator is refused.
        if (digitsAfter > FMaxDecimals || t.indexOf(FThousandSeparator, cursorPosition()) >= 0)
            return false;
        insert(QString(c));
        return true;
    }
    if (c == FThousandSeparator && !hasSelectedText() && ThousandFits()) {
        insert(QString(c));
        return true;
    }
    return false;
}
