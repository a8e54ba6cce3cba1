#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "settings/PropertyFacade.h"
#include "settings/QenArrowButton.h"
#include "settings/QenMenuItem.h"

namespace
{

// Presses the button with `press` while a timer watches the menu: it records whether the menu
// was open and where, then closes it (or picks `pick`) so that the modal popup returns.
struct TDropResult {
    bool MenuShown { false };
    QPoint MenuPos;
    int Drops { 0 };
    int Clicks { 0 };
};

template <typename TPress> TDropResult Drop(TqenArrowButton& button, QMenu& menu, TPress press, QAction* pick = nullptr)
{
    TDropResult result;
    QSignalSpy drops(&button, &TqenArrowButton::Drop);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    QTimer::singleShot(0, &menu, [&] {
        result.MenuShown = menu.isVisible();
        result.MenuPos = menu.pos();
        if (pick)
            pick->trigger();
        menu.close();
    });
    press();
    // A press that dropped nothing leaves the timer pending: let it run so the next case starts clean.
    QTest::qWait(1);
    result.Drops = drops.count();
    result.Clicks = clicks.count();
    return result;
}

class ArrowButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Menu.setObjectName(QStringLiteral("pmConverters"));
        Z2m = new TqenMenuItem(QStringLiteral("Zigbee2MQTT"), &Menu);
        Menu.addAction(Z2m);
        Menu.addAction(new TqenMenuItem(QStringLiteral("deCONZ"), &Menu));
        Button.setText(QStringLiteral("Save custom converter"));
        Button.SetDropDown(&Menu);
        Button.setGeometry(100, 50, 120, 25);
        Button.show(); // offscreen: gives the button a window for the popup position
    }

    QMenu Menu;
    TqenMenuItem* Z2m { nullptr };
    TqenArrowButton Button;
};

TEST_F(ArrowButton, PressesThatDropTheMenu)
{
    struct TCase {
        const char* Name;
        std::function<void(TqenArrowButton&)> Press;
        bool Enabled;
        bool WantDrop;
    };
    const TCase cases[] = {
        { "left press", [](TqenArrowButton& b) { QTest::mousePress(&b, Qt::LeftButton); }, true, true },
        { "Enter", [](TqenArrowButton& b) { QTest::keyClick(&b, Qt::Key_Return); }, true, true },
        { "keypad Enter", [](TqenArrowButton& b) { QTest::keyClick(&b, Qt::Key_Enter); }, true, true },
        { "Down", [](TqenArrowButton& b) { QTest::keyClick(&b, Qt::Key_Down); }, true, true },
        { "right press", [](TqenArrowButton& b) { QTest::mousePress(&b, Qt::RightButton); }, true, false },
        { "Up", [](TqenArrowButton& b) { QTest::keyClick(&b, Qt::Key_Up); }, true, false },
        { "left press, disabled", [](TqenArrowButton& b) { QTest::mousePress(&b, Qt::LeftButton); }, false, false },
        { "Enter, disabled", [](TqenArrowButton& b) { QTest::keyClick(&b, Qt::Key_Return); }, false, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Button.setEnabled(c.Enabled);
        const TDropResult r = Drop(Button, Menu, [&] { c.Press(Button); });
        EXPECT_EQ(r.MenuShown, c.WantDrop);
        EXPECT_EQ(r.Drops, c.WantDrop ? 1 : 0);
        EXPECT_FALSE(Button.isDown());
        QTest::mouseRelease(&Button, Qt::RightButton);
        Menu.close();
    }
}

TEST_F(ArrowButton, MenuDropsUnderTheButtonAndItsChoiceRuns)
{
    QSignalSpy chosen(Z2m, &QAction::triggered);
    const TDropResult r = Drop(
        Button, Menu, [&] { QTest::mousePress(&Button, Qt::LeftButton); }, Z2m);
    ASSERT_TRUE(r.MenuShown);
    const QPoint bottomLeft = Button.mapToGlobal(Button.rect().bottomLeft());
    EXPECT_EQ(r.MenuPos.x(), bottomLeft.x());
    EXPECT_GT(r.MenuPos.y(), bottomLeft.y() - 1);
    EXPECT_LE(r.MenuPos.y(), bottomLeft.y() + 2);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(r.Drops, 1);
    // The press belonged to the menu: no click of the button afterwards.
    QTest::mouseRelease(&Button, Qt::LeftButton);
    EXPECT_EQ(r.Clicks, 0);
}

TEST_F(ArrowButton, RightToLeftDropsAtTheBottomRight)
{
    Button.setLayoutDirection(Qt::RightToLeft);
    const TDropResult r = Drop(Button, Menu, [&] { QTest::keyClick(&Button, Qt::Key_Down); });
    ASSERT_TRUE(r.MenuShown);
    // The popup point is the bottom-right corner (a left-to-right menu opens rightwards from it).
    const QPoint bottomRight = Button.mapToGlobal(Button.rect().bottomRight());
    EXPECT_EQ(r.MenuPos.x(), bottomRight.x());
}

TEST_F(ArrowButton, WithoutMenuAPressOnlyReportsTheDrop)
{
    Button.SetDropDown(nullptr);
    QSignalSpy drops(&Button, &TqenArrowButton::Drop);
    QTest::mousePress(&Button, Qt::LeftButton);
    EXPECT_EQ(drops.count(), 1);
}

TEST(ArrowButtonCaption, FitsLeftOfTheArrow)
{
    const QFont font;
    const QFontMetrics metrics(font);
    struct TCase {
        const char* Caption;
        int Width; // available width, in widths of "M"
        const char* Want;
    };
    const TCase cases[] = {
        { "Save", 20, "Save" },
        { "&Save", 20, "Save" },
        { "Fish && Chips", 40, "Fish & Chips" },
        { "&&", 5, "&" },
        { "Save custom converter", 0, "" },
        { "", 10, "" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(TqenArrowButton::FitCaption(
                      QString::fromLatin1(c.Caption), metrics, c.Width * metrics.horizontalAdvance(QLatin1Char('M'))),
            QString::fromLatin1(c.Want));
    }

    // A long caption loses characters from its end until it fits, and no more.
    const QString caption = QStringLiteral("Save custom &converter");
    const QString plain = QStringLiteral("Save custom converter");
    for (int width : { 10, 40, 75, 120 }) {
        SCOPED_TRACE(width);
        const QString fitted = TqenArrowButton::FitCaption(caption, metrics, width);
        EXPECT_TRUE(plain.startsWith(fitted));
        EXPECT_LE(metrics.horizontalAdvance(fitted), width);
        if (fitted.size() < plain.size()) {
            EXPECT_GT(metrics.horizontalAdvance(plain.left(fitted.size() + 1)), width);
        }
    }
}

TEST(ArrowButtonCaption, FollowsWidthArrowWidthAndCaptionChanges)
{
    TqenArrowButton button;
    button.setText(QStringLiteral("Save custom converter"));
    button.resize(400, 25);
    EXPECT_EQ(button.FittedCaption(), "Save custom converter");
    button.resize(60, 25);
    const QString narrow = button.FittedCaption();
    EXPECT_LT(narrow.size(), 21);
    EXPECT_TRUE(QStringLiteral("Save custom converter").startsWith(narrow));
    button.SetArrowWidth(40);
    EXPECT_LT(button.FittedCaption().size(), narrow.size() + 1);
    button.SetArrowWidth(TqenArrowButton::DefaultArrowWidth);
    ASSERT_TRUE(TPropertyFacade::SetValue(&button, "Caption", QStringLiteral("OK")));
    EXPECT_EQ(button.FittedCaption(), "OK");
    // The facade sees the whole caption, never the shortened one.
    button.setText(QStringLiteral("A much longer caption than fits"));
    EXPECT_EQ(TPropertyFacade::GetValue(&button, "Caption").toString(), "A much longer caption than fits");
}

TEST(ArrowButtonArrow, Triangle)
{
    struct TCase {
        int Width, Height, Arrow;
        bool Styled;
        QList<QLine> Want;
    };
    const TCase cases[] = {
        // Arrow part 13 wide: a = 6, c = 3; height 25: b = 12, first line at y = 11.
        { 75, 25, 13, false, { QLine(64, 11, 69, 11), QLine(65, 12, 68, 12), QLine(66, 13, 67, 13) } },
        // Styled: one pixel wider (14): a = 7, c = 3.
        { 75, 25, 13, true,
            { QLine(63, 11, 69, 11), QLine(64, 12, 68, 12), QLine(65, 13, 67, 13), QLine(66, 14, 66, 14) } },
        // Height 20: b = 10, first line at y = 8.
        { 100, 20, 13, false, { QLine(89, 8, 94, 8), QLine(90, 9, 93, 9), QLine(91, 10, 92, 10) } },
        // A 2-pixel part still gets its one-pixel tip; narrower ones get none.
        { 50, 25, 2, false, { QLine(47, 14, 47, 14) } },
        { 50, 25, 1, false, {} },
        { 50, 25, 0, false, {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " arrow " + std::to_string(c.Arrow));
        EXPECT_EQ(TqenArrowButton::ArrowLines(c.Width, c.Height, c.Arrow, c.Styled), c.Want);
    }
}

TEST(ArrowButtonArrow, PaintedBlackWhenEnabledAndGreyWhenDisabled)
{
    TqenArrowButton button;
    button.resize(90, 26);
    const QList<QLine> lines = TqenArrowButton::ArrowLines(90, 26, button.ArrowWidth(), button.Styled());
    ASSERT_FALSE(lines.isEmpty());
    const QPoint tip = lines.first().p1();

    QImage enabled = button.grab().toImage();
    EXPECT_EQ(enabled.pixelColor(tip), QColor(Qt::black));
    EXPECT_EQ(enabled.pixelColor(lines.first().p2()), QColor(Qt::black));

    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    EXPECT_EQ(disabled.pixelColor(tip), button.palette().color(QPalette::Disabled, QPalette::Dark));

    // A wider arrow part moves the triangle at once.
    button.setEnabled(true);
    button.SetArrowWidth(30);
    const QList<QLine> wide = TqenArrowButton::ArrowLines(90, 26, 30, button.Styled());
    ASSERT_FALSE(wide.isEmpty());
    ASSERT_NE(wide.first().p1(), tip);
    EXPECT_EQ(button.grab().toImage().pixelColor(wide.first().p1()), QColor(Qt::black));
}

TEST(MenuItem, IsAnOrdinaryMenuEntryToTheFacade)
{
    QMenu menu;
    auto* item = new TqenMenuItem(QStringLiteral("deCONZ"), &menu);
    item->setObjectName(QStringLiteral("mDeconz"));
    menu.addAction(item);
    ASSERT_TRUE(TPropertyFacade::SetValue(item, "Caption", QStringLiteral("deCONZ DDF")));
    ASSERT_TRUE(TPropertyFacade::SetValue(item, "HelpContext", 3));
    EXPECT_EQ(item->text(), "deCONZ DDF");
    EXPECT_EQ(TPropertyFacade::HelpContext(item), 3);
    EXPECT_EQ(TPropertyFacade::FindComponent(&menu, "mdeconz"), item);
}

} // namespace
