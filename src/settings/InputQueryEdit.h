#ifndef BRENN_SETTINGS_INPUTQUERYEDIT_H
#define BRENN_SETTINGS_INPUTQUERYEDIT_H

#include <QChar>
#include <QLineEdit>
#include <QString>

// What a TInputQueryEdit lets the user type.
enum class TInputEditMode : int {
    AnyText = 0,
    AlphaNumeric = 1, // A-Z, a-z, 0-9
    UpperCase = 2, // anything, typed in upper case
    LowerCase = 3, // anything, typed in lower case
    AllowedChars = 4, // only the characters of AllowedChars()
    Password = 5, // anything, shown as "*"
    NumberList = 6, // digits and single separators "," "-" ";" (lists and ranges of numbers)
    NoInput7 = 7, // nothing can be typed (7, 8 and 9)
    NoInput8 = 8,
    NoInput9 = 9,
    Integer = 10, // digits; "-" toggles the sign
    Decimal = 11, // digits, the locale's separators; "-" toggles the sign
    Hexadecimal = 12, // 0-9, A-F, a-f, "-"
};

// A single-line edit that filters typed characters by its mode. Backspace works in every mode but
// 7-9; cursor keys, Delete and Ctrl+C / Ctrl+V / Ctrl+X always work (pasted text is not
// filtered); Ctrl+Enter is swallowed; Enter and Escape go to the dialog's default and cancel
// buttons. Separators are the user's locale's, taken at creation.
class TInputQueryEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TInputQueryEdit(TInputEditMode mode, QWidget* parent = nullptr);

    TInputEditMode Mode() const { return FMode; }
    QChar DecimalSeparator() const { return FDecimalSeparator; }
    QChar ThousandSeparator() const { return FThousandSeparator; }
    // For tests and callers that need fixed separators. Never fails.
    void SetSeparators(QChar decimal, QChar thousand);

    // The characters AllowedChars mode accepts.
    QString AllowedChars() const { return FAllowedChars; }
    void SetAllowedChars(const QString& chars) { FAllowedChars = chars; }
    // Whether "-" may make a number negative (default true).
    bool NegativeAllowed() const { return FNegativeAllowed; }
    void SetNegativeAllowed(bool allowed) { FNegativeAllowed = allowed; }
    // Most digits after the decimal separator in Decimal mode (default 3; 0 refuses the separator).
    int MaxDecimals() const { return FMaxDecimals; }
    void SetMaxDecimals(int count) { FMaxDecimals = count < 0 ? 0 : count; }
    // Whether the keypad's decimal key types the locale's decimal separator (default false).
    bool KeypadSeparator() const { return FKeypadSeparator; }
    void SetKeypadSeparator(bool on) { FKeypadSeparator = on; }

    // The text as a number by the mode: Integer and Decimal read the locale's decimal notation
    // ("-" alone is 0), Hexadecimal reads hex digits. False (and `value` untouched) for an empty
    // text, for junk, and in the other modes.
    bool ParseNumber(double& value) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Handles one typed character; false when it is refused.
    bool Type(QChar c);
    bool TypeNumberListSeparator(QChar c);
    bool TypeDecimal(QChar c);
    bool ThousandFits() const;
    void ToggleSign();
    bool IsNumberListSeparator(qsizetype index) const;

    TInputEditMode FMode;
    QChar FDecimalSeparator;
    QChar FThousandSeparator;
    QString FAllowedChars;
    bool FNegativeAllowed { true };
    int FMaxDecimals { 3 };
    bool FKeypadSeparator { false };
};

#endif
