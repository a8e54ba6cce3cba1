/*
 * Tests for the input-query dialog form and its filtering line edit, run with GoogleTest on Qt
 * widgets. Some tests build a TInputQueryForm directly from TSmallDialogOptions and inspect its
 * child widgets. Others run the modal InputQueryDlg with an on-show handler from Answer. That
 * handler queues work on the dialog's event loop, acts on the form, presses a button, and rejects
 * the dialog if it is still open. Widgets are looked up by object name through Part, so the names
 * used here must match the ones the form gives its children. One test changes the global
 * SmallDialogOptions and restores it once its dialog has returned.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include "settings/InputQueryEdit.h"
#include "settings/InputQueryForm.h"
#include "settings/QenSmallDlg.h"

#include <functional>

namespace
{

// Looks up a descendant by object name. findChild returns null when no child has that name or the
// child is not a T, and callers that dereference the result rely on the widget existing.
template <typename T> T* Part(QWidget& form, const char* name)
{
    // The names are plain ASCII, so Latin-1 conversion is enough.
    return form.findChild<T*>(QString::fromLatin1(name));
}

// An on-show handler that, once the dialog runs, does `act` and then presses the button named
// `button` ("btnOK" / "btnCancel"), or nothing more when it is empty.
std::function<void(TInputQueryForm&)> Answer(std::function<void(TInputQueryForm&)> act, const char* button)
{
    // The button pointer is stored, not its text, so it must stay valid until the dialog shows.
    // The callers pass string literals.
    return [act, button](TInputQueryForm& form) {
        // A zero-delay single shot runs only once the event loop is spinning, which is after the
        // modal loop has started. Using the form as context drops the call if the form is
        // destroyed first.
        QTimer::singleShot(0, &form, [&form, act, button] {
            act(form);
            // An empty name models closing the window without a button. The fallback reject below
            // then ends the dialog.
            if (button && *button)
                Part<QPushButton>(form, button)->click();
            // Whatever happened, never leave the modal loop running.
            if (form.isVisible())
                QTimer::singleShot(0, &form, [&form] { form.reject(); });
        });
    };
}

// Checks, for each kind, which value controls the form creates, that they run left to right inside
// the form, and how the buttons are placed.
TEST(InputQuery, BuildsTheControlsOfEachKind)
{
    struct TCase {
        int Kind;
        QStringList Want; // named parts besides prompt and buttons
    };
    // Kinds 13 and 29 have no value control. Range kinds put a "-" separator label between two
    // controls of the same type.
    const TCase cases[] = {
        { 0, { "edtValue1" } },
        { 5, { "edtValue1" } },
        { 12, { "edtValue1" } },
        { 13, {} },
        { 15, { "cbValue" } },
        { 17, { "cbValue" } },
        { 20, { "dtDate1" } },
        { 22, { "dtDate1", "dtTime1" } },
        { 23, { "dtDate1", "lblSeparator", "dtDate2" } },
        { 25, { "dtDate1", "dtTime1", "lblSeparator", "dtDate2", "dtTime2" } },
        { 26, { "edtValue1", "lblSeparator", "edtValue2" } },
        { 28, { "edtValue1", "lblSeparator", "edtValue2" } },
        { 29, {} },
    };
    // Every optional name is probed, so a control created beyond those in Want also fails the
    // comparison.
    const QStringList all { "edtValue1", "edtValue2", "cbValue", "dtDate1", "dtDate2", "dtTime1", "dtTime2",
        "lblSeparator" };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        TSmallDialogOptions options;
        options.Kind = c.Kind;
        TInputQueryForm form;
        form.Build(options, QStringLiteral("Title"), QStringLiteral("Enter a value:"), QVariant());
        EXPECT_EQ(form.windowTitle(), "Title");
        EXPECT_EQ(Part<QLabel>(form, "lblPrompt")->text(), "Enter a value:");
        EXPECT_EQ(form.OkButton()->text(), "OK");
        EXPECT_EQ(form.CancelButton()->text(), "Cancel");
        EXPECT_TRUE(form.OkButton()->isDefault());
        QStringList present;
        // Starting at -1 lets the first control sit at x = 0 and still pass the strictly-greater
        // check.
        int right = -1;
        for (const QString& name : all) {
            if (form.findChild<QWidget*>(name))
                present << name;
        }
        // Presence is compared without regard to order; the order is checked by the geometry loop
        // below.
        QStringList sorted = c.Want;
        sorted.sort();
        present.sort();
        EXPECT_EQ(present, sorted);
        // Left to right in the order listed, all inside the form.
        for (const QString& name : c.Want) {
            const QRect r = form.findChild<QWidget*>(name)->geometry();
            EXPECT_GT(r.left(), right) << name.toStdString();
            EXPECT_LE(r.right(), form.width()) << name.toStdString();
            right = r.right();
        }
        if (c.Want.contains("lblSeparator")) {
            EXPECT_EQ(Part<QLabel>(form, "lblSeparator")->text(), "-");
        }
        if (auto* edit = Part<TInputQueryEdit>(form, "edtValue1")) {
            EXPECT_EQ(edit->maxLength(), 255);
            // Kinds below 13 use the edit mode with the same number, and range kinds 26 to 28 use
            // modes 10 to 12. For example, kind 28 gives 10 + (28 - 26) = 12. Kinds without
            // edtValue1 skip this check.
            EXPECT_EQ(int(edit->Mode()), c.Kind < 13 ? c.Kind : 10 + (c.Kind - 26));
        }
        // The buttons sit below the content, the Cancel button starting at the middle.
        EXPECT_EQ(form.CancelButton()->x(), form.width() / 2);
        // QRect::right() is the last pixel, so right() + 1 is the first pixel past OK. In a
        // 300-pixel form, Cancel starts at 150 and OK ends at 146, leaving a 3-pixel gap.
        EXPECT_EQ(form.OkButton()->geometry().right() + 1, form.width() / 2 - 3);
    }
}

// Uses default options, so the single edit is expected.
TEST(InputQuery, SingleEditStretchesWithTheForm)
{
    TSmallDialogOptions options;
    TInputQueryForm form;
    form.Build(options, QString(), QString(), QVariant());
    form.show(); // offscreen; resize events reach shown widgets only
    auto* edit = Part<TInputQueryEdit>(form, "edtValue1");
    // Horizontal space the edit does not use. If it stays the same after the form grows by 100,
    // the edit grew by exactly 100.
    const int margins = form.width() - edit->width();
    form.resize(form.width() + 100, form.height());
    EXPECT_EQ(form.width() - edit->width(), margins);
    // The button split is recomputed on resize, not fixed at build time.
    EXPECT_EQ(form.CancelButton()->x(), form.width() / 2);
}

TEST(InputQuery, StringFormReturnsTheEditedValue)
{
    struct TCase {
        const char* Name;
        const char* Button;
        bool Want;
        QString WantValue;
    };
    // Only OK writes the edited text back. Cancel and the plain close both return false and leave
    // "start".
    const TCase cases[] = {
        { "OK", "btnOK", true, "changed" },
        { "Cancel", "btnCancel", false, "start" },
        { "closed", "", false, "start" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QString value = QStringLiteral("start");
        QString shown;
        // Single-value overload: owner, kind, title, on-show handler, in/out value and prompt.
        const bool ok = InputQueryDlg(nullptr, 0, QStringLiteral("Name"),
            Answer(
                [&](TInputQueryForm& form) {
                    auto* edit = Part<TInputQueryEdit>(form, "edtValue1");
                    shown = edit->text();
                    edit->setText(QStringLiteral("changed"));
                },
                c.Button),
            value, QStringLiteral("Your name:"));
        // The edit is filled from the incoming value before the handler runs.
        EXPECT_EQ(shown, "start");
        EXPECT_EQ(ok, c.Want);
        EXPECT_EQ(value, c.WantValue);
    }
}

TEST(InputQuery, EnterAcceptsAndEscapeCancelsFromTheEdit)
{
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Want;
    };
    // Ctrl+Return neither accepts nor reaches the edit. The dialog stays open until the fallback
    // reject, so the result is false.
    const TCase cases[] = {
        { Qt::Key_Return, Qt::NoModifier, true }, { Qt::Key_Escape, Qt::NoModifier, false },
        { Qt::Key_Return, Qt::ControlModifier, false }, // swallowed: the answer falls back to close
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        QString value = QStringLiteral("12");
        // Kind 10 uses the integer edit mode, so the typed digit is accepted.
        const bool ok = InputQueryDlg(nullptr, 10, QString(),
            Answer(
                [&](TInputQueryForm& form) {
                    auto* edit = Part<TInputQueryEdit>(form, "edtValue1");
                    edit->setFocus();
                    // Puts the caret after "12", so typing "3" yields "123".
                    edit->setCursorPosition(2);
                    QTest::keyClicks(edit, QStringLiteral("3"));
                    QTest::keyClick(edit, c.Key, c.Modifiers);
                },
                ""),
            value, QString());
        EXPECT_EQ(ok, c.Want);
        EXPECT_EQ(value, c.Want ? "123" : "12");
    }
}

TEST(InputQuery, ComboKinds)
{
    // The item list comes in as the second value, one item per line. Both CRLF and LF endings
    // split items, and the trailing newline adds no empty item.
    const QVariant items(QStringLiteral("Red\r\nGreen\nBlue\n"));
    struct TCase {
        int Kind;
        QVariant In;
        int WantShownIndex;
        QString WantShownText;
        int Pick; // index chosen before OK; -2: type "Cyan" instead
        QVariant Want;
    };
    // Kind 15 is free text: an unlisted value is shown as typed and typed text comes back. Kind 16
    // works with item text: an unlisted value shows nothing selected. Kind 17 works with an index:
    // an invalid variant, an empty string or an out-of-range 7 selects nothing, and picking -1
    // returns -1.
    const TCase cases[] = {
        { 15, QStringLiteral("Purple"), -1, "Purple", -2, QStringLiteral("Cyan") },
        { 16, QStringLiteral("Green"), 1, "Green", 2, QStringLiteral("Blue") },
        { 16, QStringLiteral("Pink"), -1, "", 0, QStringLiteral("Red") },
        { 17, 2, 2, "Blue", 0, 0 },
        { 17, QVariant(), -1, "", 1, 1 },
        { 17, QString(), -1, "", -1, -1 },
        { 17, 7, -1, "", 1, 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + " " + c.In.toString().toStdString());
        QVariant first = c.In;
        QVariant second = items;
        // -5 differs from any index the combo can report, including -1, so a handler that never
        // ran is noticed.
        int shownIndex = -5;
        QString shownText;
        QStringList shownItems;
        const bool ok = InputQueryDlg(nullptr, c.Kind, QString(),
            Answer(
                [&](TInputQueryForm& form) {
                    auto* combo = Part<QComboBox>(form, "cbValue");
                    shownIndex = combo->currentIndex();
                    shownText = combo->currentText();
                    for (int i = 0; i < combo->count(); ++i)
                        shownItems << combo->itemText(i);
                    if (c.Pick == -2)
                        combo->setEditText(QStringLiteral("Cyan"));
                    else
                        combo->setCurrentIndex(c.Pick);
                },
                "btnOK"),
            first, second, QString());
        // ASSERT stops this case, and only this case, when the dialog was not accepted.
        ASSERT_TRUE(ok);
        EXPECT_EQ(shownItems, (QStringList { "Red", "Green", "Blue" }));
        // For the editable kind only the shown text is checked, not the index.
        if (c.Kind != 15) {
            EXPECT_EQ(shownIndex, c.WantShownIndex);
        }
        EXPECT_EQ(shownText, c.WantShownText);
        EXPECT_EQ(first, c.Want);
        // The item list is passed back unchanged.
        EXPECT_EQ(second, items);
    }
}

TEST(InputQuery, DatesAndTimes)
{
    // A leap day, so the date edit must carry 29 February through without adjustment.
    const QDate day1(2024, 2, 29);
    const QDate day2(2025, 1, 1);
    const QDateTime moment1(day1, QTime(13, 45, 10));
    const QDateTime moment2(day2, QTime(8, 0));

    // Kind 20: a date in, a date out.
    QVariant first = moment1;
    QVariant second;
    QDate shown;
    // Kind 20 takes a date-time but shows and returns only the date. The result is a QDate
    // variant, so its time of day is dropped.
    ASSERT_TRUE(InputQueryDlg(nullptr, 20, QString(),
        Answer(
            [&](TInputQueryForm& form) {
                shown = Part<QDateEdit>(form, "dtDate1")->date();
                Part<QDateEdit>(form, "dtDate1")->setDate(day2);
            },
            "btnOK"),
        first, second, QString()));
    EXPECT_EQ(shown, day1);
    EXPECT_EQ(first, QVariant(day2));
    // Kind 20 does not touch the second value, so it stays invalid.
    EXPECT_FALSE(second.isValid());

    // Kind 22: date and time of day.
    first = moment1;
    QTime shownTime;
    // Kind 22 combines the date edit and the time edit into one QDateTime.
    ASSERT_TRUE(InputQueryDlg(nullptr, 22, QString(),
        Answer(
            [&](TInputQueryForm& form) {
                shownTime = Part<QTimeEdit>(form, "dtTime1")->time();
                Part<QTimeEdit>(form, "dtTime1")->setTime(QTime(9, 30));
            },
            "btnOK"),
        first, second, QString()));
    // Seconds reach the time edit, so it shows 13:45:10 rather than 13:45.
    EXPECT_EQ(shownTime, QTime(13, 45, 10));
    EXPECT_EQ(first, QVariant(QDateTime(day1, QTime(9, 30))));

    // Kind 25: both halves come back; Cancel leaves them.
    first = moment1;
    second = moment2;
    // Accepting without edits must return both moments exactly, including seconds.
    ASSERT_TRUE(
        InputQueryDlg(nullptr, 25, QString(), Answer([](TInputQueryForm&) {}, "btnOK"), first, second, QString()));
    EXPECT_EQ(first, QVariant(moment1));
    EXPECT_EQ(second, QVariant(moment2));
    // Changing the second date and then cancelling leaves the second value as it was.
    EXPECT_FALSE(InputQueryDlg(nullptr, 25, QString(),
        Answer(
            [](TInputQueryForm& form) { Part<QDateEdit>(form, "dtDate2")->setDate(QDate(2030, 1, 1)); }, "btnCancel"),
        first, second, QString()));
    EXPECT_EQ(second, QVariant(moment2));

    // A date edit without a usable value starts today; a time picker at midnight.
    TSmallDialogOptions options;
    options.Kind = 22;
    TInputQueryForm form;
    form.Build(options, QString(), QString(), QVariant());
    // A string that is not a date falls back to today, and an invalid second value falls back to
    // midnight.
    form.PutValues(QStringLiteral("no date"), QVariant());
    EXPECT_EQ(Part<QDateEdit>(form, "dtDate1")->date(), QDate::currentDate());
    EXPECT_EQ(Part<QTimeEdit>(form, "dtTime1")->time(), QTime(0, 0));
}

// OK is enabled only when the low end does not exceed the high end. Both ends must parse in the
// kind's format.
TEST(InputQuery, RangesEnableOkOnlyWhenOrdered)
{
    struct TCase {
        int Kind;
        QVariant Low, High;
        bool Want;
    };
    const QDateTime early(QDate(2024, 5, 1), QTime(10, 0));
    const QDateTime late(QDate(2024, 5, 1), QTime(11, 0));
    // A lone "-" counts as zero: 0 <= 0 passes and 0 > -1 fails. An empty end or trailing junk
    // fails. Decimals accept thousands separators. Hex accepts lower case and rejects "G". Equal
    // dates pass.
    const TCase cases[] = {
        { 26, QStringLiteral("1"), QStringLiteral("5"), true },
        { 26, QStringLiteral("5"), QStringLiteral("5"), true },
        { 26, QStringLiteral("5"), QStringLiteral("1"), false },
        { 26, QStringLiteral("-"), QStringLiteral("0"), true },
        { 26, QStringLiteral("-"), QStringLiteral("-1"), false },
        { 26, QString(), QStringLiteral("3"), false },
        { 26, QStringLiteral("3"), QString(), false },
        { 26, QStringLiteral("1x"), QStringLiteral("3"), false },
        { 27, QStringLiteral("1.5"), QStringLiteral("1.25"), false },
        { 27, QStringLiteral("1,000.5"), QStringLiteral("2000"), true },
        { 27, QStringLiteral("-2.5"), QStringLiteral("-2.25"), true },
        { 28, QStringLiteral("A"), QStringLiteral("FF"), true },
        { 28, QStringLiteral("ff"), QStringLiteral("A"), false },
        { 28, QStringLiteral("G"), QStringLiteral("A"), false },
        { 25, early, late, true },
        { 25, late, early, false },
        { 23, QDate(2024, 1, 2), QDate(2024, 1, 1), false },
        { 23, QDate(2024, 1, 1), QDate(2024, 1, 1), true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.Kind) + " " + c.Low.toString().toStdString() + " .. " + c.High.toString().toStdString());
        TSmallDialogOptions options;
        options.Kind = c.Kind;
        TInputQueryForm form;
        form.Build(options, QString(), QString(), QVariant());
        // Separators are fixed so the decimal cases do not depend on the machine's locale. Date
        // kinds have no edtValue1 and skip this.
        if (auto* edit = Part<TInputQueryEdit>(form, "edtValue1")) {
            edit->SetSeparators(QLatin1Char('.'), QLatin1Char(','));
            Part<TInputQueryEdit>(form, "edtValue2")->SetSeparators(QLatin1Char('.'), QLatin1Char(','));
        }
        form.PutValues(c.Low, c.High);
        // The validity query and the OK button's state must agree.
        EXPECT_EQ(form.RangeValid(), c.Want);
        EXPECT_EQ(form.OkButton()->isEnabled(), c.Want);
    }
}

TEST(InputQuery, TypingUpdatesTheRangeCheck)
{
    TSmallDialogOptions options;
    options.Kind = 26;
    TInputQueryForm form;
    form.Build(options, QString(), QString(), QVariant());
    form.PutValues(QStringLiteral("10"), QStringLiteral("20"));
    ASSERT_TRUE(form.OkButton()->isEnabled());
    auto* low = Part<TInputQueryEdit>(form, "edtValue1");
    // Caret at the end of "10".
    low->setCursorPosition(2);
    QTest::keyClicks(low, QStringLiteral("0"));
    // 100 is above 20, so OK turns off while typing, without an explicit check call.
    EXPECT_EQ(low->text(), "100");
    EXPECT_FALSE(form.OkButton()->isEnabled());
    // A typed minus prefixes the sign wherever the caret is; the low end becomes -100, which is at
    // most 20 again.
    QTest::keyClicks(low, QStringLiteral("-"));
    EXPECT_EQ(low->text(), "-100");
    EXPECT_TRUE(form.OkButton()->isEnabled());
}

TEST(InputQuery, ExtraControlsReplaceTheValueControls)
{
    // Copied so the global options can be restored right after the dialog, before later tests read
    // them.
    const TSmallDialogOptions saved = SmallDialogOptions;
    SmallDialogOptions.OkCaption = QStringLiteral("Apply");
    TExtraControl first;
    first.Create = [](QWidget* parent) {
        auto* box = new QCheckBox(QStringLiteral("First"), parent);
        box->setObjectName(QStringLiteral("chkFirst"));
        return box;
    };
    // Starts as a copy of the first, then gets its own width and factory.
    TExtraControl second = first;
    second.Width = 60;
    second.Create = [](QWidget* parent) {
        auto* box = new QCheckBox(QStringLiteral("Second"), parent);
        box->setObjectName(QStringLiteral("chkSecond"));
        return box;
    };
    // A default-built entry has no factory and must produce no widget.
    TExtraControl skipped; // nothing to create
    SmallDialogOptions.ExtraControls = { first, second, skipped };

    int kind = -1;
    QRect firstRect, secondRect;
    bool noEdit = false;
    int secondWidth = 0;
    QString okText;
    QVariant value(QStringLiteral("kept"));
    QVariant other;
    const bool ok = InputQueryDlg(nullptr, 0, QString(),
        Answer(
            [&](TInputQueryForm& form) {
                // Read inside the handler because the form no longer exists once InputQueryDlg
                // returns.
                kind = form.Kind();
                firstRect = Part<QCheckBox>(form, "chkFirst")->geometry();
                secondRect = Part<QCheckBox>(form, "chkSecond")->geometry();
                noEdit = Part<TInputQueryEdit>(form, "edtValue1") == nullptr;
                okText = form.OkButton()->text();
                secondWidth = form.DialogUnitsX(60);
            },
            "btnOK"),
        value, other, QString());
    SmallDialogOptions = saved;
    EXPECT_TRUE(ok);
    // Extra controls switch the form to kind 30 even though kind 0 was requested, and no value
    // edit is built.
    EXPECT_EQ(kind, 30);
    EXPECT_TRUE(noEdit);
    EXPECT_EQ(okText, "Apply");
    // right() + 1 is the first pixel after the first box, so the second box starts 2 pixels beyond
    // it on the same row.
    EXPECT_EQ(secondRect.left(), firstRect.right() + 1 + 2);
    EXPECT_EQ(secondRect.top(), firstRect.top());
    // The entry's width is in dialog units; DialogUnitsX converts 60 of them to pixels.
    EXPECT_EQ(secondRect.width(), secondWidth);
    // With no value control, accepting leaves the value as it came in.
    EXPECT_EQ(value, QVariant(QStringLiteral("kept")));
}

// The dialog is expected to centre itself on its owner's on-screen rectangle.
TEST(InputQuery, CentredOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(300, 200, 400, 300);
    owner.show();
    QPoint formCentre, ownerCentre;
    QString value;
    InputQueryDlg(&owner, 0, QString(),
        Answer(
            [&](TInputQueryForm& form) {
                formCentre = form.geometry().center();
                // The owner's rectangle in global coordinates, for comparison with the top-level
                // dialog's geometry.
                ownerCentre = QRect(owner.mapToGlobal(QPoint(0, 0)), owner.size()).center();
            },
            "btnCancel"),
        value, QString());
    // A 4-pixel Manhattan tolerance covers rounding when halving odd sizes.
    EXPECT_LE((formCentre - ownerCentre).manhattanLength(), 4);
}

// Typing into the edit of each mode: keys typed at the caret, text expected.
TEST(InputQueryEdit, FiltersTypedCharacters)
{
    struct TCase {
        int Mode;
        const char* Start;
        int Caret; // -1: at the end
        const char* Typed;
        const char* Want;
    };
    // Mode 1 keeps letters and digits; 2 and 3 change case; 4 keeps only the allowed characters; 6
    // takes number lists and ranges, refusing a separator next to another; 7 and 9 take no typing,
    // not even Backspace; 10 toggles a leading minus; 12 keeps hex digits and minus.
    const TCase cases[] = {
        { 0, "", -1, "Any text! 1", "Any text! 1" },
        { 1, "", -1, "ab-C 9_z.", "abC9z" },
        { 2, "", -1, "Mixed case", "MIXED CASE" },
        { 3, "", -1, "Mixed CASE", "mixed case" },
        { 4, "", -1, "a1b2c3", "123" }, // allowed characters: "0123456789"
        { 5, "", -1, "secret", "secret" },
        { 6, "", -1, "1,2-5;;7,-8", "1,2-5;7,8" },
        { 6, "1,3", 1, ";", "1,3" }, // a separator beside a separator is refused
        { 6, "13", 1, "-", "1-3" },
        { 7, "fixed", -1, "abc\b", "fixed" },
        { 9, "fixed", -1, "1", "fixed" },
        { 10, "", -1, "12a3.4", "1234" },
        { 10, "42", 1, "-", "-42" },
        { 10, "-42", -1, "-", "42" },
        { 11, "", -1, "3.14159", "3.141" }, // at most 3 decimals
        { 11, "12.5", 1, ".7", "12.75" }, // a second separator moves the caret behind the first
        { 11, "1234", 1, ",", "1,234" }, // thousands only between groups of three
        { 11, "1234", 2, ",", "1234" },
        { 11, "", -1, "-1x;", "-1" },
        { 12, "", -1, "1aFgZ-9", "1aF-9" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Mode) + " '" + c.Start + "' + '" + c.Typed + "'");
        // The mode numbers in the table are cast straight to TInputEditMode, so they must match
        // the enum's values.
        TInputQueryEdit edit(static_cast<TInputEditMode>(c.Mode));
        edit.SetSeparators(QLatin1Char('.'), QLatin1Char(','));
        // Set for every case; only mode 4 filters by it.
        edit.SetAllowedChars(QStringLiteral("0123456789"));
        edit.setText(QString::fromLatin1(c.Start));
        edit.setCursorPosition(c.Caret < 0 ? edit.text().size() : c.Caret);
        // A backspace in the typed string is sent as the Backspace key, not as a character.
        for (const char ch : std::string(c.Typed)) {
            if (ch == '\b')
                QTest::keyClick(&edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(&edit, QString(QLatin1Char(ch)));
        }
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.Want));
    }
}

TEST(InputQueryEdit, OptionsAndEditingKeys)
{
    TInputQueryEdit number(TInputEditMode::Integer);
    // With negatives refused, both minus signs are dropped, whatever the caret position.
    number.SetNegativeAllowed(false);
    QTest::keyClicks(&number, QStringLiteral("-5-"));
    EXPECT_EQ(number.text(), "5");
    QTest::keyClick(&number, Qt::Key_Backspace);
    EXPECT_EQ(number.text(), "");

    TInputQueryEdit decimal(TInputEditMode::Decimal);
    decimal.SetSeparators(QLatin1Char(','), QLatin1Char('.'));
    // With no decimals allowed, the separator is refused and the digits join: "7,5" becomes "75".
    decimal.SetMaxDecimals(0);
    QTest::keyClicks(&decimal, QStringLiteral("7,5"));
    EXPECT_EQ(decimal.text(), "75");

    // The keypad's decimal key types the locale's separator when asked to.
    TInputQueryEdit keypad(TInputEditMode::Decimal);
    // Comma as decimal separator and period for thousands, so the keypad key must be remapped.
    keypad.SetSeparators(QLatin1Char(','), QLatin1Char('.'));
    keypad.SetKeypadSeparator(true);
    QTest::keyClicks(&keypad, QStringLiteral("1"));
    QTest::keyClick(&keypad, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(&keypad, QStringLiteral("5"));
    EXPECT_EQ(keypad.text(), "1,5");
    double parsed = 0;
    // Parsing follows the configured separators, so "1,5" reads as 1.5.
    ASSERT_TRUE(keypad.ParseNumber(parsed));
    EXPECT_DOUBLE_EQ(parsed, 1.5);

    // Cut and paste keep working where typing is filtered.
    TInputQueryEdit locked(TInputEditMode::NoInput8);
    locked.setText(QStringLiteral("abc"));
    locked.selectAll();
    // Ctrl+X and Ctrl+V go through the system clipboard and are not filtered like typed keys.
    QTest::keyClick(&locked, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(locked.text(), "");
    QTest::keyClick(&locked, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(locked.text(), "abc");

    TInputQueryEdit password(TInputEditMode::Password);
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
}

} // namespace
