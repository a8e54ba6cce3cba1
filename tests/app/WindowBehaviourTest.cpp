#include "app/WindowTestSupport.h"

#include "app/QtFileDialog.h"
#include "config/EditorValue.h"
#include "config/Pins.h"
#include "platform/QenTimerEx.h"
#include "settings/QenArrowButton.h"
#include "settings/QenMenuItem.h"
#include "settings/RecordingOpener.h"
#include "settings/ShellLink.h"
#include "support/FileUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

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

// A float editor takes what a number may be while it is typed (either decimal separator);
// anything else is refused at the key, and a text left unfinished neither reads nor stays as 0.
TEST_F(TWindowBehaviour, FloatEditorsTakeOnlyNumbers)
{
    const struct {
        const char* Typed; // over the whole text, which shows 1.5 before
        const char* Shown; // while the editor has the focus
        const char* Read; // what the row's parameter reads
        const char* Left; // shown once the focus has left
    } cases[] = {
        { "abc", "1.5", "1.5", "1.5" },
        { "7x", "7", "7", "7" },
        { "2,5", "2,5", "2.5", "2,5" },
        { "-0.25", "-0.25", "-0.25", "-0.25" },
        { "1e3", "1e3", "1000", "1e3" },
        { "1.2.3", "1.23", "1.23", "1.23" },
        { "-", "-", "1.5", "1.5" },
        { "", "", "1.5", "1.5" },
    };
    auto window = NewWindow();
    window->SetChecked("chkOut3", true);
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType3"), 1), 0); // ADC: scale factor, shift
    window->comboOutType1Change(3);
    auto* edit = Find<QLineEdit>(*window, "ParamEditor3_1");
    ASSERT_NE(edit, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetRowParam(*window, 3, 1, "1.5");
        edit->selectAll();
        if (*c.Typed == '\0')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, c.Typed);
        EXPECT_EQ(edit->text().toStdString(), c.Shown);
        EXPECT_EQ(GetRowParam(*window, 3, 1), c.Read);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &leave);
        EXPECT_EQ(edit->text().toStdString(), c.Left);
        EXPECT_EQ(GetRowParam(*window, 3, 1), c.Read);
    }
    // A value that comes from a settings file or a firmware is shown as before, in any size.
    for (const char* stored : { "20.1499996185303", "-3", "1e+20", "1.5e-07" }) {
        SetRowParam(*window, 3, 1, stored);
        EXPECT_EQ(edit->text().toStdString(), stored);
        EXPECT_TRUE(edit->hasAcceptableInput()) << stored;
    }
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
        { "folder gone",
            [](const std::string& ini) { std::filesystem::remove_all(std::filesystem::path(ini).parent_path()); },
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
            "[Common]\r\nLeft=" + std::to_string(c.Left) + "\r\nTop=" + std::to_string(area.y())
                + "\r\nWidth=" + std::to_string(c.Width) + "\r\nHeight=300\r\n"));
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

namespace
{

using TWindowControls = TWindowTest;

// "Save converter" is an arrow button: a press drops the menu of the three host scripts, and
// the chosen entry runs its export.
TEST_F(TWindowControls, SaveConverterDropsTheThreeHostScripts)
{
    auto window = NewWindow();
    window->show();
    auto* button = qobject_cast<TqenArrowButton*>(Find<QWidget>(*window, "btnSaveConv"));
    ASSERT_NE(button, nullptr);
    QMenu* menu = button->DropDown();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName().toStdString(), "popupConvType");
    // The caption keeps its room beside the arrow.
    EXPECT_EQ(button->FittedCaption(), button->text());
    std::vector<std::string> names;
    for (QAction* action : menu->actions()) {
        EXPECT_NE(qobject_cast<TqenMenuItem*>(action), nullptr) << action->objectName().toStdString();
        names.push_back(action->objectName().toStdString());
    }
    EXPECT_EQ(names, (std::vector<std::string> { "pmZigbee2MQTT", "mZHAquirk", "pmDeCONZDDF" }));

    window->SetChecked("chkModelId", true);
    window->SetText("edtModelId", "my.lamp");
    const struct {
        const char* Item;
        const char* Proposed;
    } cases[] = {
        { "pmZigbee2MQTT", "my.lamp.js" },
        { "mZHAquirk", "my_lamp.py" },
        { "pmDeCONZDDF", "my.lamp.json" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        window->DialogSave2().SetFileName("");
        bool dropped = false;
        QTimer::singleShot(0, menu, [&] {
            dropped = menu->isVisible();
            menu->findChild<QAction*>(QString::fromLatin1(c.Item))->trigger();
            menu->close();
        });
        TQtFileDialog::SetNextFile(std::nullopt);
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_TRUE(dropped);
        EXPECT_EQ(window->DialogSave2().FileName(), c.Proposed);
    }
}

// The OTA saves are buttons of the OTA page, usable on CC26xx boards only; a click runs the
// save command (here it stops at the SBL question, answered No, and shows the SBL page).
TEST_F(TWindowControls, OtaSavesAreButtonsOfTheOtaPage)
{
    auto window = NewWindow();
    auto* tabs = Find<QTabWidget>(*window, "pcSettings");
    QWidget* page = Find<QWidget>(*window, "tsOTA");
    for (const char* name : { "btnOtaUpdateSave", "btnOtaUpdateCfgSave" }) {
        SCOPED_TRACE(name);
        auto* button = Find<QPushButton>(*window, name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(page->isAncestorOf(button));
        ChooseBoard(*window, 0);
        EXPECT_FALSE(button->isEnabled());
        ChooseBoard(*window, 9);
        EXPECT_TRUE(button->isEnabled());
        window->SetChecked("chkSBL", false);
        tabs->setCurrentWidget(page);
        TMessageBox::SetAutoAnswer(TAnswer::No);
        button->click();
        EXPECT_EQ(tabs->currentWidget()->objectName().toStdString(), "tsSBL");
    }
}

// The PA and flash presets are link labels: a click applies the preset and opens nothing.
TEST_F(TWindowControls, PresetLinksApplyTheirPinsInsteadOfOpeningALink)
{
    const struct {
        const char* Link;
        int Chip;
        std::vector<std::pair<const char*, const char*>> Want;
    } cases[] = {
        { "lblPA_P12_P14", 4, { { "comboPA_TX_EN", "P12" }, { "comboPA_RX_EN", "P14" } } },
        { "lblPA_P11_P10", 4, { { "comboPA_TX_EN", "P11" }, { "comboPA_RX_EN", "P10" } } },
        { "lblPA_P28_P29", 9, { { "comboPA_TX_EN", "P28" }, { "comboPA_RX_EN", "P29" } } },
        { "lblPA_P06_P05", 9, { { "comboPA_TX_EN", "P06" }, { "comboPA_RX_EN", "P05" } } },
        { "lblExtFlashCfg1", 9, { { "comboFlashMOSI", "P09" }, { "comboFlashCS", "P20" } } },
        { "lblExtFlashCfg2", 9, { { "comboFlashMOSI", "P10" }, { "comboFlashCS", "P11" } } },
    };
    auto window = NewWindow();
    window->show();
    TRecordingOpener opener;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Link);
        ChooseBoard(*window, c.Chip);
        auto* link = qobject_cast<TShellLink*>(Find<QWidget>(*window, c.Link));
        ASSERT_NE(link, nullptr);
        auto* tabs = Find<QTabWidget>(*window, "pcSettings");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(link))
                tabs->setCurrentIndex(i);
        EXPECT_TRUE(link->isVisible());
        QTest::mouseClick(link, Qt::LeftButton);
        for (const auto& [combo, pin] : c.Want) {
            EXPECT_EQ(window->Text(combo), pin) << combo;
            EXPECT_EQ(window->Hint(combo), pin) << combo;
        }
    }
    EXPECT_TRUE(opener.Calls.isEmpty());
    // "Disable OTA" is a button that empties the flash pins.
    Find<QPushButton>(*window, "btnOtaDisable")->click();
    EXPECT_EQ(window->ItemIndex("comboFlashMOSI"), -1);
    EXPECT_EQ(window->Hint("comboFlashCS"), "");
}

} // namespace

namespace
{

using TWindowTranslated = TWindowTest;

// The output and input rows share their column widths. Measured from the translated texts,
// the columns line up and no check box or list is cut, however long a language's words are.
TEST_F(TWindowTranslated, RowColumnsFitTheTranslatedTexts)
{
    const std::string lng = Path("Brenn.XX.lng");
    ASSERT_TRUE(WriteFileAtomically(lng,
        "Encoding=utf-8\n[Languages]\n$EN = English\n$XX = Long\nDefault = XX\n\n"
        "EN:>Inversed\nXX:>Inverted signal level of this pin\n\n"
        "EN:>External pull-up\nXX:>External pull-up resistor towards the supply voltage\n\n"
        "EN:>Pull-down\nXX:>Internal pull-down resistor towards the ground\n\n"
        "EN:>Link\nXX:>Linked to the output of the same endpoint number\n\n"
        "EN:>Remember state\nXX:>Remember\n\n"));
    TranslationFile = lng;
    LanguageCode = "XX";
    auto window = NewWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(window->Caption("chkInv19"), "Inverted signal level of this pin");
    const char* const columns[] = { "chkOut", "comboOut", "comboOutType", "comboPullType", "chkInv", "chkLink" };
    for (const char* column : columns) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Find<QWidget>(*window, column + std::string("3"))->x(),
            Find<QWidget>(*window, column + std::string("19"))->x());
    }
    // No control runs under the next one of its row.
    for (const char* row : { "3", "19" }) {
        for (size_t c = 0; c + 1 < std::size(columns); ++c) {
            const QWidget* left = Find<QWidget>(*window, columns[c] + std::string(row));
            const QWidget* right = Find<QWidget>(*window, columns[c + 1] + std::string(row));
            EXPECT_LT(left->geometry().right(), right->x()) << left->objectName().toStdString();
        }
    }
}

} // namespace

namespace
{

using TWindowQtTexts = TWindowTest;

// Qt's own texts (file dialogs, standard buttons) follow the interface language where Qt
// ships a translation for it; a language without one keeps them in English and fails nothing.
TEST_F(TWindowQtTexts, FollowTheInterfaceLanguage)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const struct {
        const char* Code;
        const char* QtFile; // nullptr: Qt has no file for the language
    } cases[] = {
        { "DE", "qtbase_de.qm" },
        { "SP", "qtbase_es.qm" },
        { "FR", "qtbase_fr.qm" },
        { "BR", "qtbase_pt_BR.qm" },
        { "RU", "qtbase_ru.qm" },
        { "CN", "qtbase_zh_CN.qm" },
        { "de", "qtbase_de.qm" }, // a stored code is used as it stands
        { "sp", "qtbase_es.qm" },
        { "XX", nullptr },
    };
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:").toStdString(); };
    ASSERT_EQ(lookIn(), "Look in:");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        const std::string lng = Path(std::string("Brenn.") + c.Code + ".lng");
        ASSERT_TRUE(WriteFileAtomically(lng,
            std::string("Encoding=utf-8\n[Languages]\n$EN = English\n$") + c.Code + " = Other\n\nEN:>Board\n" + c.Code
                + ":>Board\n\n"));
        TranslationFile = lng;
        LanguageCode = c.Code;
        auto window = NewWindow();
        if (c.QtFile) {
            const QString file = folder + QLatin1Char('/') + QLatin1String(c.QtFile);
            ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString() << ": install qt6-translations-l10n";
            QTranslator expected;
            ASSERT_TRUE(expected.load(file));
            EXPECT_EQ(lookIn(), expected.translate("QFileDialog", "Look in:").toStdString());
            EXPECT_NE(lookIn(), "Look in:");
        } else {
            EXPECT_EQ(lookIn(), "Look in:");
        }
        // Qt's texts go with the window that chose them.
        window.reset();
        EXPECT_EQ(lookIn(), "Look in:");
    }
}

} // namespace
