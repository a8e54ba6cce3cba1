#include "app/WindowTestSupport.h"

#include "app/QtFileDialog.h"
#include "config/Pins.h"
#include "platform/QenTimerEx.h"
#include "support/FileUtils.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <stdexcept>

// The window as a user drives it: each test works through the controls' own signals.
namespace
{

using TWindowBehaviour = TWindowTest;

// Chooses the board with chip index `chip` as a user does: the item, then the combo's signal.
void ChooseBoard(TfrmMain& window, int chip)
{
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("comboBoard"));
    const int index = TWindowTest::SelectCode(combo, chip);
    ASSERT_GE(index, 0);
    emit combo->activated(index);
}

// A CC2530 board hides the SBL and OTA pages; when one of them was showing, the first page
// shows, not whichever page Qt moved to while hiding it.
TEST_F(TWindowBehaviour, ChoosingACC2530BoardLeavesTheSblAndOtaPagesForTheFirst)
{
    const struct {
        const char* Page;
        const char* Want;
    } cases[] = {
        { "tsSBL", "tsMain" },
        { "tsOTA", "tsMain" },
        { "tsExpert", "tsExpert" },
    };
    auto window = NewWindow();
    auto* tabs = Find<QTabWidget>(*window, "pcSettings");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page);
        ChooseBoard(*window, 9);
        tabs->setCurrentWidget(Find<QWidget>(*window, c.Page));
        ASSERT_EQ(tabs->currentWidget()->objectName().toStdString(), c.Page);
        ChooseBoard(*window, 0);
        EXPECT_EQ(tabs->currentWidget()->objectName().toStdString(), c.Want);
    }
}

// Reading a firmware shows the first page with what was read, from the button and the menu.
TEST_F(TWindowBehaviour, ReadingAFirmwareShowsTheFirstPage)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    auto window = NewWindow();
    auto* tabs = Find<QTabWidget>(*window, "pcSettings");
    const std::function<void()> commands[] = {
        [&] { Find<QPushButton>(*window, "btnRead")->click(); },
        [&] { Find<QAction>(*window, "mRead")->trigger(); },
    };
    for (const auto& command : commands) {
        tabs->setCurrentWidget(Find<QWidget>(*window, "tsExpert"));
        TMessageBox::ClearShown();
        TQtFileDialog::SetNextFile(AppDir + "hex/cc2530.hex");
        command();
        ASSERT_FALSE(TMessageBox::Shown().empty());
        EXPECT_EQ(TMessageBox::Shown().back().Key, "MsgSuccess");
        EXPECT_EQ(tabs->currentWidget()->objectName().toStdString(), "tsMain");
    }
    // A file without a configuration changes nothing, the page included.
    const std::string bad = Path("bad.hex");
    ASSERT_TRUE(WriteFileAtomically(bad, ":00000001FF\r\n"));
    tabs->setCurrentWidget(Find<QWidget>(*window, "tsExpert"));
    TQtFileDialog::SetNextFile(bad);
    Find<QPushButton>(*window, "btnRead")->click();
    EXPECT_EQ(tabs->currentWidget()->objectName().toStdString(), "tsExpert");
}

} // namespace

namespace
{

using TWindowTimerErrors = TWindowTest;

// An error in a timer's handler reaches the user in an error box while the window is up; the
// timer keeps running. Without the window the error is only logged.
TEST_F(TWindowTimerErrors, AreShownInAnErrorBox)
{
    auto window = NewWindow();
    TMessageBox::ClearShown();
    TqenTimerEx* timer = new TqenTimerEx;
    int ticks = 0;
    timer->SetInterval(1);
    timer->SetOnTimer([&](TqenTimerEx*) {
        ++ticks;
        throw std::runtime_error("cache cleanup failed");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    ASSERT_FALSE(TMessageBox::Shown().empty());
    EXPECT_EQ(TMessageBox::Shown()[0].Kind, TMsgKind::Error);
    EXPECT_EQ(TMessageBox::Shown()[0].Text, "cache cleanup failed");
    EXPECT_EQ(TMessageBox::Shown()[0].Title, window->MessageBox().TitleFor(TMsgKind::Error));
    EXPECT_TRUE(timer->IsArmed());

    window.reset();
    TMessageBox::ClearShown();
    const int before = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= before + 2; }, 5000));
    EXPECT_TRUE(TMessageBox::Shown().empty());
    FreeTimerEx(timer);
}

} // namespace

namespace
{

using TWindowCloseSave = TWindowTest;

// Closing the window saves the settings file; when that fails the box names that file and why,
// instead of a "selected file" the user never selected.
TEST_F(TWindowCloseSave, FailureNamesTheSettingsFileAndTheReason)
{
    const struct {
        const char* Name;
        std::function<void(const std::string& ini)> Break;
        const char* Reason;
    } cases[] = {
        { "folder in its place",
            [](const std::string& ini) {
                std::filesystem::remove(ini);
                std::filesystem::create_directory(ini);
            },
            "Is a directory" },
        { "folder gone", [](const std::string& ini) { std::filesystem::remove_all(std::filesystem::path(ini).parent_path()); },
            "No such file or directory" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        IniFileName = Path(std::string(c.Name) + "/Brenn.ini");
        std::filesystem::create_directories(Path(c.Name));
        auto window = NewWindow();
        c.Break(IniFileName);
        TMessageBox::ClearShown();
        window->close();
        ASSERT_EQ(TMessageBox::Shown().size(), 1u);
        const TMessageBox::TShown& box = TMessageBox::Shown()[0];
        EXPECT_EQ(box.Kind, TMsgKind::Error);
        EXPECT_NE(box.Text.find(IniFileName), std::string::npos) << box.Text;
        EXPECT_NE(box.Text.find(c.Reason), std::string::npos) << box.Text;
        EXPECT_EQ(box.Text.find(window->Msg("MsgWriteErr")), std::string::npos) << box.Text;
    }
}

} // namespace

namespace
{

using TWindowPlacement = TWindowTest;

// A stored size from a wider screen is fitted to this one, so that the buttons at the right
// (Save firmware, Save converter) can be reached; a size that fits is kept.
TEST_F(TWindowPlacement, StoredWidthIsFittedToTheScreen)
{
    auto probe = NewWindow();
    const QScreen* screen = probe->screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    probe.reset();
    const struct {
        const char* Name;
        int Left;
        int Width;
        bool Fits;
    } cases[] = {
        { "twice the screen", area.x(), 2 * area.width(), false },
        { "a little wider, further right", area.x() + area.width() / 4, area.width() + 10, false },
        { "narrow", area.x() + 10, area.width() / 2, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteFileAtomically(IniFileName,
            "[Common]\r\nLeft=" + std::to_string(c.Left) + "\r\nTop=" + std::to_string(area.y()) + "\r\nWidth="
                + std::to_string(c.Width) + "\r\nHeight=300\r\n"));
        auto window = NewWindow();
        const QRect frame = window->frameGeometry();
        EXPECT_LE(frame.width(), area.width());
        EXPECT_GE(frame.left(), area.left());
        EXPECT_LE(frame.right(), area.right());
        if (c.Fits) {
            EXPECT_EQ(window->width(), c.Width);
            EXPECT_EQ(window->x(), c.Left);
        }
    }
}

} // namespace
