#include "app/WindowTestSupport.h"

#include "app/QtFileDialog.h"
#include "app/SettingsStore.h"
#include "config/EditorValue.h"
#include "platform/IniFileLock.h"
#include "settings/Wreg.h"
#include "support/BigIniFile.h"
#include "support/FileUtils.h"
#include "support/RerunAsNobody.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using TMainWindowSettings = TWindowTest;

// A configuration touching every kind of persisted item.
void Configure(TfrmMain& window)
{
    window.SetItemIndex("comboBoard", 9);
    window.SetItemIndex("comboDevType", 2);
    window.comboBoardChange(true);
    window.SetChecked("chkOut0", true);
    window.SetText("comboOut0", "P07");
    window.comboOut1Change(qobject_cast<QComboBox*>(window.Control("comboOut0")));
    window.SetChecked("chkOut3", true);
    window.SetText("comboOut3", "P13");
    window.comboOut1Change(qobject_cast<QComboBox*>(window.Control("comboOut3")));
    TWindowTest::SelectCode(qobject_cast<QComboBox*>(window.Control("comboOutType3")), 8);
    window.comboOutType1Change(3);
    SetRowParam(window, 3, 1, "4321");
    TWindowTest::SelectCode(qobject_cast<QComboBox*>(window.Control("comboPullType3")), 2);
    window.comboPullType1Change(3);
    window.SetChecked("chkOut12", true);
    window.SetText("comboOut12", "P42");
    window.comboOut1Change(qobject_cast<QComboBox*>(window.Control("comboOut12")));
    SetRowParam(window, 12, 7, "3"); // a row in use only with 16 channels: Light: Green
    window.SetChecked("chkOut20", true);
    window.SetText("comboOut20", "P05");
    window.comboOut1Change(qobject_cast<QComboBox*>(window.Control("comboOut20")));
    TWindowTest::SelectCode(qobject_cast<QComboBox*>(window.Control("comboBindType20")), 13);
    window.BindTypeChange(20);
    window.SetChecked("chkSwitch20", true);
    window.SetChecked("chkModelId", true);
    window.SetText("edtModelId", "my.device");
    window.SetText("edtReportInt", "321");
    window.SetChecked("chkSBL", true);
    window.SetText("comboSBL", "P15");
    window.SetHint("comboSBL", "P15");
}

struct TItem {
    const char* Name;
    enum { Checked, Text, Index, Help } Kind;
};

const TItem Items[] = {
    { "comboBoard", TItem::Index },
    { "comboDevType", TItem::Index },
    { "chkOut0", TItem::Checked },
    { "comboOut0", TItem::Text },
    { "chkOut3", TItem::Checked },
    { "comboOut3", TItem::Text },
    { "comboOutType3", TItem::Help },
    { "comboPullType3", TItem::Help },
    { "chkOut12", TItem::Checked },
    { "comboOut12", TItem::Text },
    { "chkOut20", TItem::Checked },
    { "comboOut20", TItem::Text },
    { "comboBindType20", TItem::Help },
    { "chkSwitch20", TItem::Checked },
    { "chkModelId", TItem::Checked },
    { "edtModelId", TItem::Text },
    { "edtReportInt", TItem::Text },
    { "chkSBL", TItem::Checked },
    { "comboSBL", TItem::Text },
};

std::string ValueOf(TfrmMain& window, const TItem& item)
{
    switch (item.Kind) {
    case TItem::Checked:
        return window.Checked(item.Name) ? "1" : "0";
    case TItem::Text:
        return window.Text(item.Name);
    case TItem::Index:
        return std::to_string(window.ItemIndex(item.Name));
    case TItem::Help:
        return std::to_string(window.HelpContext(item.Name));
    }
    return {};
}

TEST_F(TMainWindowSettings, CloseSavesAndTheNextStartRestores)
{
    std::vector<std::string> before;
    {
        auto window = NewWindow();
        Configure(*window);
        for (const TItem& item : Items)
            before.push_back(ValueOf(*window, item));
        EXPECT_EQ(GetRowParam(*window, 3, 1), "4321");
        window->close();
    }
    auto window = NewWindow();
    for (size_t i = 0; i < std::size(Items); ++i)
        EXPECT_EQ(ValueOf(*window, Items[i]), before[i]) << Items[i].Name;
    EXPECT_EQ(window->OutputCount(), 16);
    EXPECT_EQ(GetRowParam(*window, 3, 1), "4321");
    EXPECT_TRUE(window->Editor(3, 1));
    EXPECT_EQ(GetRowParam(*window, 12, 7), "3");
    // The parameter items were written before the control items.
    const std::string text = ReadFileBytes(IniFileName).value_or("");
    EXPECT_NE(text.find("Param1_3=4321"), std::string::npos);
    EXPECT_LT(text.find("Param1_3"), text.find("Pin active 3"));
}

// Settings files stay exchangeable: every item lands in the section and under the key
// that earlier settings files use.
TEST_F(TMainWindowSettings, ItemsKeepTheirSectionsAndKeys)
{
    {
        auto window = NewWindow();
        Configure(*window);
        window->SetChecked("chkIcon", true);
        window->SetText("edtIcon", "icon.png");
        window->btnPA_P12_P14Click(10);
        window->lblExtFlashCfg2Click("P09,P08,P10,P20");
        window->close();
    }
    const TBigIniFile ini(IniFileName);
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } cases[] = {
        { "Common", "Board", "9" },
        { "Common", "Device type", "2" },
        { "Common", "LED active", "True" },
        { "Common", "Pin LED", "P07" },
        { "Common", "LED mode", "0" },
        { "Common", "Pin active 3", "True" },
        { "Common", "Pin No 3", "P13" },
        { "Common", "Pin Type 3", "8" },
        { "Common", "Pull Type 3", "2" },
        { "Common", "Pin inversed 3", "False" },
        { "Common", "State_3", "True" },
        { "Common", "Pin active 20", "True" },
        { "Common", "Link_20", "True" },
        { "Common", "Switch_20", "True" },
        { "Common", "Hold_20", "False" },
        { "Common", "Double_20", "False" },
        { "Common", "Tripple_20", "False" },
        { "Common", "Bind type 20", "13" },
        { "Common", "Param1_3", "4321" },
        { "Expert", "ModelIdEn", "True" },
        { "Expert", "ModelId", "my.device" },
        { "Expert", "Icon enabled", "True" },
        { "Expert", "Icon", "icon.png" },
        { "Expert", "ReportInt", "321" },
        { "Expert.SBL", "Enabled", "True" },
        { "Expert.SBL", "Pin", "P15" },
        { "PA", "TX EN", "P28" },
        { "PA", "RX EN", "P29" },
        { "Expert.OTA", "MOSI", "P09" },
        { "Expert.OTA", "MISO", "P08" },
        { "Expert.OTA", "CLK", "P10" },
        { "Expert.OTA", "CS", "P20" },
        { "Common", "LED inverted", "False" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<missing>"), c.Value);
    }
    for (const char* key : { "Left", "Top", "Width", "Height" })
        EXPECT_TRUE(ini.ValueExists("Common", key)) << key;
    for (const char* key : { "ManufacturerIdEn", "ManufacturerId", "ManufacturerNameEn", "ManufacturerName",
             "LocationDescriptionEn", "LinkKeyEn", "LinkKey", "ReportIntEn", "Disable report interval config",
             "DateCode", "WatchDog", "PSM mode wait commands", "PSM mode net poll enabled",
             "PSM mode net poll interval", "Disable reset", "Disable periodic on-off report" })
        EXPECT_TRUE(ini.ValueExists("Expert", key)) << key;
}

TEST_F(TMainWindowSettings, SavedFileLoadsIntoAResetWindow)
{
    auto window = NewWindow();
    Configure(*window);
    const std::string saved = Path("my presets.ini");
    TQtFileDialog::SetNextFile(saved);
    window->btnSaveIniClick();
    const std::string text = ReadFileBytes(saved).value_or("");
    ASSERT_FALSE(text.empty());
    // A preset file keeps no window geometry and no empty items.
    EXPECT_EQ(text.find("Left="), std::string::npos);
    EXPECT_EQ(text.find("=\r\n"), std::string::npos);

    window->btnResetClick(true);
    EXPECT_FALSE(window->Checked("chkOut3"));
    EXPECT_EQ(window->HelpContext("comboOutType3"), 0);
    TQtFileDialog::SetNextFile(saved);
    window->btnReadIniClick();
    EXPECT_TRUE(window->Checked("chkOut3"));
    EXPECT_EQ(window->Text("comboOut3"), "P13");
    EXPECT_EQ(window->HelpContext("comboOutType3"), 8);
    EXPECT_EQ(GetRowParam(*window, 3, 1), "4321");
    EXPECT_EQ(window->HelpContext("comboBindType20"), 13);
    // The components point back at the settings file.
    EXPECT_EQ(window->Wreg1().INIFile, IniFileName);
}

// The amplifier pins after a reset and after a settings file is read back are what a fresh
// start shows (none, so that a CC26xx firmware gets the chip's own), unless the file names pins.
TEST_F(TMainWindowSettings, ResetAndReadSettingsKeepTheAmplifierPinsOfAFreshStart)
{
    auto amplifierPins = [](TfrmMain& window) {
        std::string pins;
        for (const char* combo : { "comboPA_TX_EN", "comboPA_RX_EN" })
            pins += std::to_string(window.ItemIndex(combo)) + ":" + window.Hint(combo) + " ";
        return pins;
    };
    auto chooseCc2652p = [](TfrmMain& window) {
        ASSERT_GE(SelectCode(qobject_cast<QComboBox*>(window.Control("comboBoard")), 9), 0);
        window.comboBoardChange(true);
    };
    auto window = NewWindow();
    chooseCc2652p(*window);
    const std::string fresh = amplifierPins(*window);
    EXPECT_EQ(fresh, "-1: -1: ");
    const int board = window->ItemIndex("comboBoard");

    window->btnResetClick(true);
    chooseCc2652p(*window);
    EXPECT_EQ(amplifierPins(*window), fresh);

    const std::string none = Path("none.ini");
    TQtFileDialog::SetNextFile(none);
    window->btnSaveIniClick();
    TQtFileDialog::SetNextFile(none);
    window->btnReadIniClick();
    EXPECT_EQ(window->ItemIndex("comboBoard"), board);
    EXPECT_EQ(amplifierPins(*window), fresh);

    // A file that names the pins brings them.
    window->btnPA_P12_P14Click(10);
    const std::string named = Path("named.ini");
    TQtFileDialog::SetNextFile(named);
    window->btnSaveIniClick();
    window->btnResetClick(true);
    TQtFileDialog::SetNextFile(named);
    window->btnReadIniClick();
    EXPECT_EQ(window->Text("comboPA_TX_EN"), "P28");
    EXPECT_EQ(window->Text("comboPA_RX_EN"), "P29");
}

// Where each shown control of the pin rows sits in the scrolled panel.
std::map<QWidget*, QRect> RowGeometry(TfrmMain& window)
{
    QWidget* content = window.findChild<QWidget*>(QStringLiteral("panRows"));
    std::map<QWidget*, QRect> places;
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        if (widget->isVisible())
            places[widget] = QRect(widget->mapTo(content, QPoint(0, 0)), widget->size());
    }
    return places;
}

// Runs what the commands left to the event loop.
void RunPendingEvents()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Lays the pin rows out from nothing and lets every pending layout run.
void LayOutRowsAfresh(TfrmMain& window)
{
    QWidget* content = window.findChild<QWidget*>(QStringLiteral("panRows"));
    for (QWidget* widget : content->findChildren<QWidget*>())
        widget->updateGeometry();
    for (QLayout* layout : content->findChildren<QLayout*>())
        layout->invalidate();
    content->layout()->invalidate();
    content->layout()->activate();
    RunPendingEvents();
}

std::string Differences(const std::map<QWidget*, QRect>& seen, const std::map<QWidget*, QRect>& fresh)
{
    std::string text;
    for (const auto& [widget, place] : fresh) {
        const auto found = seen.find(widget);
        if (found == seen.end() || found->second != place)
            text += widget->objectName().toStdString() + "(" + widget->metaObject()->className() + ") ";
    }
    return text;
}

// The commands that rebuild the rows' editors in a shown window leave every row laid out
// for what it shows, as laying the rows out from nothing does.
TEST_F(TMainWindowSettings, RowsAreLaidOutAfterReadAndReset)
{
    auto window = NewWindow();
    Configure(*window);
    for (int row : { 5, 6, 7 }) {
        window->SetChecked(RowName("chkOut", row), true);
        SelectCode(qobject_cast<QComboBox*>(window->Control(RowName("comboOutType", row))), row == 6 ? 33 : 26);
        window->comboOutType1Change(row);
    }
    const std::string saved = Path("rows.ini");
    TQtFileDialog::SetNextFile(saved);
    window->btnSaveIniClick();
    window->show();
    LayOutRowsAfresh(*window);

    const std::vector<std::pair<const char*, std::function<void(TfrmMain&)>>> commands {
        { "reset", [](TfrmMain& w) { w.btnResetClick(true); } },
        { "read settings", [&saved](TfrmMain& w) {
             TQtFileDialog::SetNextFile(saved);
             w.btnReadIniClick();
         } },
    };
    for (const auto& [name, command] : commands) {
        command(*window);
        RunPendingEvents();
        for (QLayout* layout : window->findChild<QWidget*>(QStringLiteral("panRows"))->findChildren<QLayout*>())
            EXPECT_TRUE(layout->isEnabled()) << name;
        const std::map<QWidget*, QRect> seen = RowGeometry(*window);
        LayOutRowsAfresh(*window);
        const std::map<QWidget*, QRect> fresh = RowGeometry(*window);
        EXPECT_EQ(seen.size(), fresh.size()) << name;
        EXPECT_EQ(Differences(seen, fresh), "") << name;
    }
    EXPECT_EQ(window->HelpContext("comboOutType6"), 33);
}

// Values whose text ends in "=" (a Base64 icon, a model ID typed so) are saved and read back;
// only items saved without a value are left out of the file.
TEST_F(TMainWindowSettings, ValuesEndingInEqualsSurviveSaveAndRead)
{
    const std::string uri
        = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGBgAAAAB"
          "QABpfZFQAAAAABJRU5ErkJggg==";
    auto window = NewWindow();
    Find<QCheckBox>(*window, "chkModelId")->click();
    ASSERT_TRUE(window->Checked("chkModelId"));
    window->SetText("edtModelId", "lamp=");
    Find<QCheckBox>(*window, "chkIcon")->click();
    ASSERT_TRUE(window->Checked("chkIcon"));
    window->SetText("edtIcon", uri);
    const std::string saved = Path("device.ini");
    TQtFileDialog::SetNextFile(saved);
    Find<QPushButton>(*window, "btnSaveIni")->click();
    const std::string text = ReadFileBytes(saved).value_or("");
    EXPECT_NE(text.find("Icon=" + uri + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("ModelId=lamp=\r\n"), std::string::npos);

    window->btnResetClick(true);
    ASSERT_EQ(window->Text("edtIcon"), "");
    TQtFileDialog::SetNextFile(saved);
    Find<QPushButton>(*window, "btnReadIni")->click();
    EXPECT_TRUE(window->Checked("chkIcon"));
    EXPECT_EQ(window->Text("edtIcon"), uri);
    EXPECT_TRUE(window->Checked("chkModelId"));
    EXPECT_EQ(window->Text("edtModelId"), "lamp=");
}

// Reading a settings file that cannot be read says so and leaves the window as it was, so
// that closing it does not save a reset window over the settings file. (A folder where the
// file is expected cannot be read by anyone, root included.)
TEST_F(TMainWindowSettings, UnreadableSettingsFileLeavesTheWindowAlone)
{
    const std::string folder = Path("not a file.ini");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    auto window = NewWindow();
    Configure(*window);
    std::vector<std::string> before;
    for (const TItem& item : Items)
        before.push_back(ValueOf(*window, item));
    for (const std::string& unreadable : { folder, Path("gone.ini") }) {
        SCOPED_TRACE(unreadable);
        TMessageBox::ClearShown();
        TQtFileDialog::SetNextFile(unreadable);
        Find<QPushButton>(*window, "btnReadIni")->click();
        ASSERT_EQ(TMessageBox::Shown().size(), 1u);
        EXPECT_EQ(TMessageBox::Shown()[0].Kind, TMsgKind::Error);
        EXPECT_EQ(TMessageBox::Shown()[0].Text.rfind(window->Msg("MsgReadErr"), 0), 0u);
        EXPECT_NE(TMessageBox::Shown()[0].Text.find(unreadable), std::string::npos);
        for (size_t i = 0; i < std::size(Items); ++i)
            EXPECT_EQ(ValueOf(*window, Items[i]), before[i]) << Items[i].Name;
        EXPECT_EQ(GetRowParam(*window, 3, 1), "4321");
        EXPECT_EQ(window->Wreg1().INIFile, IniFileName);
    }

    // A readable file with one of our items resets the window and loads what it holds.
    const std::string one = Path("one item.ini");
    ASSERT_TRUE(WriteFileAtomically(one, "[Other]\r\nKey=1\r\n[Common]\r\nBoard=3\r\n"));
    TMessageBox::ClearShown();
    TQtFileDialog::SetNextFile(one);
    Find<QPushButton>(*window, "btnReadIni")->click();
    EXPECT_TRUE(TMessageBox::Shown().empty());
    EXPECT_FALSE(window->Checked("chkOut3"));
    EXPECT_EQ(window->HelpContext("comboOutType3"), 0);
    EXPECT_EQ(window->ItemIndex("comboBoard"), 3);
}

// Puts a folder in place of the lock file of the settings file `file`, for one scope: its lock is
// refused, and the box says why.
class TRefusedLock
{
public:
    explicit TRefusedLock(const std::string& file)
        : FPath(TIniFileLock(file).LockPath())
    {
        std::filesystem::create_directory(FPath);
    }
    ~TRefusedLock() { std::filesystem::remove(FPath); }
    TRefusedLock(const TRefusedLock&) = delete;
    TRefusedLock& operator=(const TRefusedLock&) = delete;

    static std::string Reason() { return std::make_error_code(std::errc::is_a_directory).message(); }

private:
    std::string FPath;
};

// A settings file that cannot be loaded at start is named in a box with the reason, instead of
// the window showing its defaults without a word.
TEST_F(TMainWindowSettings, AFailedLoadAtStartIsReportedWithTheFileAndTheReason)
{
    const struct {
        const char* Name;
        bool Folder; // a folder in place of the settings file; else the lock is refused
        std::string Reason;
    } cases[] = {
        { "lock refused", false, TRefusedLock::Reason() },
        { "a folder in its place", true, std::make_error_code(std::errc::is_a_directory).message() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        IniFileName = Path(std::string(c.Name) + ".ini");
        std::optional<TRefusedLock> refused;
        if (c.Folder) {
            ASSERT_TRUE(std::filesystem::create_directory(IniFileName));
        } else {
            ASSERT_TRUE(WriteFileAtomically(IniFileName, "[Common]\r\nBoard=3\r\n"));
            refused.emplace(IniFileName);
        }
        TMessageBox::ClearShown();
        auto window = NewWindow();
        ASSERT_EQ(TMessageBox::Shown().size(), 1u);
        const TMessageBox::TShown& box = TMessageBox::Shown()[0];
        EXPECT_EQ(box.Kind, TMsgKind::Error);
        EXPECT_EQ(box.Key, "MsgIniLoadErr");
        EXPECT_NE(box.Text.find(IniFileName), std::string::npos) << box.Text;
        EXPECT_NE(box.Text.find(c.Reason), std::string::npos) << box.Text;
    }
}

// A settings file the start could not load (its lock was not to be had then) is not replaced
// by the window's defaults when the window closes: the box says it was kept. Settings read from
// a file afterwards are the user's choice and are saved as usual.
TEST_F(TMainWindowSettings, ASettingsFileNotLoadedAtStartIsKeptAtClose)
{
    const std::string stored = "[Common]\r\nBoard=3\r\nDevice type=1\r\n";
    const std::string chosen = Path("chosen.ini");
    ASSERT_TRUE(WriteFileAtomically(chosen, "[Common]\r\nBoard=5\r\n"));
    const std::string kept = TWindowTest::NewWindow()->Msg("MsgIniKeptUnread");
    for (const bool readAfterwards : { false, true }) {
        SCOPED_TRACE(readAfterwards ? "read from a file afterwards" : "closed at once");
        IniFileName = Path(readAfterwards ? "read.ini" : "kept.ini");
        ASSERT_TRUE(WriteFileAtomically(IniFileName, stored));
        TMessageBox::ClearShown();
        {
            std::unique_ptr<TfrmMain> window;
            {
                const TRefusedLock refused(IniFileName);
                window = NewWindow();
            }
            ASSERT_EQ(TMessageBox::Shown().size(), 1u);
            EXPECT_EQ(TMessageBox::Shown()[0].Key, "MsgIniLoadErr");
            if (readAfterwards) {
                TQtFileDialog::SetNextFile(chosen);
                Find<QPushButton>(*window, "btnReadIni")->click();
                EXPECT_EQ(window->ItemIndex("comboBoard"), 5);
            }
            TMessageBox::ClearShown();
            window->close();
        }
        const std::string text = ReadFileBytes(IniFileName).value_or("<gone>");
        if (readAfterwards) {
            EXPECT_TRUE(TMessageBox::Shown().empty());
            EXPECT_NE(text.find("Board=5"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, stored);
            ASSERT_EQ(TMessageBox::Shown().size(), 1u);
            const TMessageBox::TShown& box = TMessageBox::Shown()[0];
            EXPECT_EQ(box.Key, "MsgIniSaveErr");
            EXPECT_NE(box.Text.find(IniFileName), std::string::npos) << box.Text;
            EXPECT_NE(box.Text.find(kept), std::string::npos) << box.Text;
        }
    }
}

// The box says `key` and names the settings file with the reason the user may not use it.
void ExpectPermissionDeniedBox(const TMessageBox::TShown& box, const char* key)
{
    EXPECT_EQ(box.Key, key);
    EXPECT_NE(box.Text.find(IniFileName + ": " + std::make_error_code(std::errc::permission_denied).message()),
        std::string::npos)
        << box.Text;
}

// The user's part of the check below: "theirs.ini" in `folder` cannot be read; the start
// names it and the system's reason.
void ExpectUnreadableAtStart(const std::string& folder)
{
    IniFileName = folder + "/theirs.ini";
    TMessageBox::ClearShown();
    {
        auto window = std::make_unique<TfrmMain>();
        ASSERT_EQ(TMessageBox::Shown().size(), 1u);
        ExpectPermissionDeniedBox(TMessageBox::Shown()[0], "MsgIniLoadErr");
    }
}

// A settings file the user may not read, in a folder where no lock file can be made, is named at
// start with the system's reason. As root the check runs again as the user nobody, whose home does not exist.
TEST_F(TMainWindowSettings, AnUnreadableSettingsFileWithoutALockFolderIsNamedAtStart)
{
    if (const char* folder = NobodyRerunFolder()) {
        ExpectUnreadableAtStart(folder);
        return;
    }
    const std::string folder = MakeFolderEverybodyMayRead();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(WriteFileAtomically(folder + "/theirs.ini", "[Common]\r\nBoard=3\r\n"));
    std::filesystem::permissions(folder + "/theirs.ini", std::filesystem::perms(0600));
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder + "/theirs.ini", std::filesystem::perms::none);
        std::filesystem::permissions(folder, std::filesystem::perms(0555));
        ExpectUnreadableAtStart(folder);
    } else {
        RerunAsNobody(folder, "TMainWindowSettings.AnUnreadableSettingsFileWithoutALockFolderIsNamedAtStart",
            "QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 HOME=/nonexistent");
    }
    RemoveFolderEverybodyMayRead(folder);
}

// The user's part of the check below: "Brenn.ini" in each of `folder`'s "writable" (the user may
// make files there) and "closed" (the user may not) cannot be read. The language command says
// that it cannot be read, as the start does, not that it is read-only, and changes nothing.
void ExpectLanguageNamesTheUnreadableFile(const std::string& folder)
{
    for (const char* sub : { "writable", "closed" }) {
        SCOPED_TRACE(sub);
        IniFileName = folder + "/" + sub + "/Brenn.ini";
        auto window = std::make_unique<TfrmMain>();
        TMessageBox::ClearShown();
        window->mLangENClick("DE");
        ASSERT_EQ(TMessageBox::Shown().size(), 1u);
        const TMessageBox::TShown& box = TMessageBox::Shown()[0];
        ExpectPermissionDeniedBox(box, "MsgIniLoadErr");
        EXPECT_EQ(box.Text.find(window->Msg("MsgFileReadOnly")), std::string::npos) << box.Text;
        struct stat info {};
        ASSERT_EQ(::stat(IniFileName.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0u);
        EXPECT_EQ(info.st_size, 19);
    }
}

// A settings file of mode 000 is named by the language command as one that cannot be read. Root
// may read anything, so as root the check runs again as the user nobody.
TEST_F(TMainWindowSettings, LanguageChoiceNamesAnUnreadableSettingsFile)
{
    if (const char* folder = NobodyRerunFolder()) {
        ExpectLanguageNamesTheUnreadableFile(folder);
        return;
    }
    const std::string folder = MakeFolderEverybodyMayRead();
    ASSERT_FALSE(folder.empty());
    const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    if (::geteuid() == 0 && !nobody)
        GTEST_SKIP() << "no user nobody to run the check as";
    for (const char* sub : { "writable", "closed" }) {
        const std::string path = folder + "/" + sub;
        const bool writable = std::string(sub) == "writable";
        ASSERT_TRUE(std::filesystem::create_directory(path));
        ASSERT_TRUE(WriteFileAtomically(path + "/Brenn.ini", "[Common]\r\nBoard=3\r\n"));
        std::filesystem::permissions(path + "/Brenn.ini", std::filesystem::perms::none);
        if (nobody && writable) {
            ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        std::filesystem::permissions(path, std::filesystem::perms(writable ? 0700 : 0555));
    }
    if (!nobody) {
        ExpectLanguageNamesTheUnreadableFile(folder);
    } else {
        RerunAsNobody(folder, "TMainWindowSettings.LanguageChoiceNamesAnUnreadableSettingsFile",
            "QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 HOME=/nonexistent");
    }
    for (const char* sub : { "writable", "closed" })
        std::filesystem::permissions(folder + "/" + sub, std::filesystem::perms(0700));
    RemoveFolderEverybodyMayRead(folder);
}

// Loads "shared.ini" in `folder`, which the user may write, and saves a change there: in place,
// keeping its owner and mode, with nothing else left in the folder.
void ExpectSharedFileSaved(const std::string& folder)
{
    SCOPED_TRACE(folder);
    IniFileName = folder + "/shared.ini";
    struct stat before {};
    ASSERT_EQ(::stat(IniFileName.c_str(), &before), 0);
    TMessageBox::ClearShown();
    {
        auto window = std::make_unique<TfrmMain>();
        EXPECT_EQ(window->ItemIndex("comboBoard"), 3);
        window->SetItemIndex("comboBoard", 5);
        window->comboBoardChange(true);
        window->close();
    }
    for (const TMessageBox::TShown& box : TMessageBox::Shown())
        ADD_FAILURE() << box.Text;
    const std::string text = ReadFileBytes(IniFileName).value_or("");
    EXPECT_NE(text.find("Board=5\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Pin active 3="), std::string::npos) << text;
    struct stat after {};
    ASSERT_EQ(::stat(IniFileName.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_directory())
            names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string> { "shared.ini" });
}

// The user's part of the check below: "shared.ini" in `folder` may be written, the folder may
// not, so no lock file can be made beside it; the window loads it and its close saves it there.
// "missing.ini" is not there and cannot be made. As root the folder also holds "sticky", open
// to all but keeping each file to its owner, with a "shared.ini" of root's everybody may write.
void ExpectSavedInPlace(const std::string& folder)
{
    ExpectSharedFileSaved(folder);
    if (std::filesystem::exists(folder + "/sticky"))
        ExpectSharedFileSaved(folder + "/sticky");

    // A settings file that is not there cannot be made there: the close names it and the
    // system's reason, not a lock file the user never asked for.
    IniFileName = folder + "/missing.ini";
    TMessageBox::ClearShown();
    {
        auto window = std::make_unique<TfrmMain>();
        EXPECT_TRUE(TMessageBox::Shown().empty());
        window->close();
    }
    ASSERT_EQ(TMessageBox::Shown().size(), 1u);
    const TMessageBox::TShown& box = TMessageBox::Shown()[0];
    ExpectPermissionDeniedBox(box, "MsgIniSaveErr");
    EXPECT_EQ(box.Text.find(".lock"), std::string::npos) << box.Text;
    EXPECT_FALSE(std::filesystem::exists(IniFileName));
}

// A settings file the user may write, in a folder where they may make nothing (a program folder
// with a settings file opened to its users) or may not replace another's file (a shared folder
// such as /tmp), loads and saves; one that is not there is named
// with the reason it cannot be made. As root the check runs again as the user nobody, whose
// home does not exist.
TEST_F(TMainWindowSettings, SettingsInAFolderTheUserCannotWriteAreSavedOrNamed)
{
    if (const char* folder = NobodyRerunFolder()) {
        ExpectSavedInPlace(folder);
        return;
    }
    const std::string folder = MakeFolderEverybodyMayRead();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(WriteFileAtomically(folder + "/shared.ini", "[Common]\r\nBoard=3\r\n"));
    std::filesystem::permissions(folder + "/shared.ini", std::filesystem::perms(0666));
    if (::geteuid() == 0) {
        ASSERT_TRUE(std::filesystem::create_directory(folder + "/sticky"));
        std::filesystem::permissions(folder + "/sticky", std::filesystem::perms(01777));
        ASSERT_TRUE(WriteFileAtomically(folder + "/sticky/shared.ini", "[Common]\r\nBoard=3\r\n"));
        std::filesystem::permissions(folder + "/sticky/shared.ini", std::filesystem::perms(0666));
    }
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder, std::filesystem::perms(0555));
        ExpectSavedInPlace(folder);
    } else {
        RerunAsNobody(folder, "TMainWindowSettings.SettingsInAFolderTheUserCannotWriteAreSavedOrNamed",
            "QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 HOME=/nonexistent");
    }
    RemoveFolderEverybodyMayRead(folder);
}

// "Read settings from a file" refuses a file it cannot load, or one that holds none of the
// program's items, with a box naming it; the window stays as it was, so the next close saves the
// user's state and not a reset window.
TEST_F(TMainWindowSettings, ReadSettingsRefusesWhatItCannotLoadAndKeepsTheWindow)
{
    const std::string valid = Path("valid.ini");
    {
        auto window = NewWindow();
        window->btnResetClick(true);
        TQtFileDialog::SetNextFile(valid);
        window->btnSaveIniClick();
        ASSERT_NE(ReadFileBytes(valid).value_or("").find("Board="), std::string::npos);
    }
    const std::string noSettings = TWindowTest::NewWindow()->Msg("MsgIniNoSettings");
    const struct {
        const char* Name;
        std::string Content; // "" with Refuse: the valid file above
        bool RefuseLocks;
        std::string Reason;
    } cases[] = {
        { "lock refused", "", true, TRefusedLock::Reason() },
        { "empty file", "", false, noSettings },
        { "random bytes", std::string("\x00\x9f\xff=\r\n[\x01\n\xfe\xfe==\n", 18), false, noSettings },
        { "another program's settings", "[Window]\r\nLeft=10\r\nBoard=3\r\n[Other]\r\nPin active 3=True\r\n", false,
            noSettings },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        IniFileName = Path(std::string(c.Name) + " Brenn.ini");
        std::string chosen = valid;
        if (!c.RefuseLocks) {
            chosen = Path(std::string(c.Name) + ".ini");
            ASSERT_TRUE(WriteFileAtomically(chosen, c.Content));
        }
        {
            auto window = NewWindow();
            Configure(*window);
            std::vector<std::string> before;
            for (const TItem& item : Items)
                before.push_back(ValueOf(*window, item));
            TMessageBox::ClearShown();
            {
                std::optional<TRefusedLock> refused;
                if (c.RefuseLocks)
                    refused.emplace(chosen);
                TQtFileDialog::SetNextFile(chosen);
                Find<QPushButton>(*window, "btnReadIni")->click();
            }
            ASSERT_EQ(TMessageBox::Shown().size(), 1u);
            const TMessageBox::TShown& box = TMessageBox::Shown()[0];
            EXPECT_EQ(box.Kind, TMsgKind::Error);
            EXPECT_EQ(box.Text.rfind(window->Msg("MsgReadErr"), 0), 0u) << box.Text;
            EXPECT_NE(box.Text.find(chosen), std::string::npos) << box.Text;
            EXPECT_NE(box.Text.find(c.Reason), std::string::npos) << box.Text;
            for (size_t i = 0; i < std::size(Items); ++i)
                EXPECT_EQ(ValueOf(*window, Items[i]), before[i]) << Items[i].Name;
            EXPECT_EQ(GetRowParam(*window, 3, 1), "4321");
            EXPECT_EQ(window->Wreg1().INIFile, IniFileName);
            window->close();
        }
        EXPECT_NE(ReadFileBytes(IniFileName).value_or("").find("Param1_3=4321"), std::string::npos);
        if (!c.RefuseLocks) {
            EXPECT_EQ(ReadFileBytes(chosen).value_or("<gone>"), c.Content);
        }
    }
}

// A stored board or device type beyond its list selects the first item, at start and when
// settings are read from a file, so that no command runs without a board.
TEST_F(TMainWindowSettings, AStoredBoardOrDeviceTypeOutsideItsListSelectsTheFirst)
{
    const struct {
        const char* Stored;
        int Board;
        int DeviceType;
    } cases[] = {
        { "Board=99\r\nDevice type=-5\r\n", 0, 0 },
        { "Board=3\r\nDevice type=1000\r\n", 3, 0 },
        { "Board=-2\r\nDevice type=2\r\n", 0, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        const std::string stored = "[Common]\r\nPin active 3=True\r\n" + std::string(c.Stored);
        ASSERT_TRUE(WriteFileAtomically(IniFileName, stored));
        auto window = NewWindow();
        EXPECT_EQ(window->ItemIndex("comboBoard"), c.Board);
        EXPECT_EQ(window->ItemIndex("comboDevType"), c.DeviceType);
        EXPECT_GT(window->OutputCount(), 0);

        window->SetItemIndex("comboBoard", 9);
        window->SetItemIndex("comboDevType", 1);
        window->comboBoardChange(true);
        const std::string chosen = Path("stored.ini");
        ASSERT_TRUE(WriteFileAtomically(chosen, stored));
        TQtFileDialog::SetNextFile(chosen);
        window->btnReadIniClick();
        EXPECT_EQ(window->ItemIndex("comboBoard"), c.Board);
        EXPECT_EQ(window->ItemIndex("comboDevType"), c.DeviceType);
    }
}

TEST_F(TMainWindowSettings, UnknownStoredCodesFallBack)
{
    {
        std::string ini = "[Common]\r\nPin active 3=True\r\nPin Type 3=99\r\nPull Type 3=77\r\nPin No 3=P99\r\n"
                          "Bind type 20=250\r\n";
        ASSERT_TRUE(WriteFileAtomically(IniFileName, ini));
    }
    auto window = NewWindow();
    EXPECT_EQ(window->ItemIndex("comboOutType3"), 0);
    EXPECT_EQ(window->HelpContext("comboOutType3"), 0);
    EXPECT_EQ(window->HelpContext("comboPullType3"), 0);
    EXPECT_EQ(window->ItemIndex("comboOut3"), -1);
    EXPECT_EQ(window->HelpContext("comboBindType20"), 0);
}

struct TFileCase {
    const char* Name;
    std::string Input;
    bool Presets;
    std::string Want;
};

TEST(TSettingsFiles, MigrateAndCleanRewriteOnlyWhatTheyMust)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("s.ini").toStdString();
    const TFileCase migrate[] = {
        { "prefix", "[Common]\r\nStatechk_3=True\r\nstatechk_4=True\r\n", false,
            "[Common]\r\n_3=True\r\nstatechk_4=True\r\n" },
        { "one prefix a line", "Tripplechk_19=1\r\nLinkchkLinkchk=1\r\n", false, "_19=1\r\nLinkchk=1\r\n" },
    };
    for (const TFileCase& c : migrate) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteFileAtomically(path, c.Input));
        EXPECT_TRUE(MigrateIniKeys(path));
        EXPECT_EQ(ReadFileBytes(path).value_or(""), c.Want);
    }
    const TFileCase clean[] = {
        { "empty values", "[Common]\r\nA=1\r\nB=\r\nLeft=5\r\n", false, "[Common]\r\nA=1\r\nLeft=5\r\n" },
        { "presets", "[Common]\r\nLeft=5\r\nTop=1\r\nWidth=9\r\nHeight=3\r\nLanguage=DE\r\nA=1\r\n", true,
            "[Common]\r\nA=1\r\n" },
        { "values ending in =", "[Expert]\r\nIcon=data:image/png;base64,QUI=\r\nModelId=lamp==\r\nB=\r\nC==\r\n", false,
            "[Expert]\r\nIcon=data:image/png;base64,QUI=\r\nModelId=lamp==\r\nC==\r\n" },
    };
    for (const TFileCase& c : clean) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteFileAtomically(path, c.Input));
        EXPECT_TRUE(CleanSavedIni(path, c.Presets));
        EXPECT_EQ(ReadFileBytes(path).value_or(""), c.Want);
    }
    EXPECT_FALSE(MigrateIniKeys(dir.filePath("missing.ini").toStdString()));
    std::array<uint8_t, 16> key {};
    key[0] = 0xAB;
    key[15] = 0x01;
    EXPECT_EQ(LinkKeyToHex(key),
        "AB0000000000000000000000000000"
        "01");
}

} // namespace

namespace
{

TEST_F(TMainWindowSettings, NotesOfTheLoadAppearInOneBox)
{
    // Two output rows on one pin: the load collects the conflict instead of showing a box per row.
    ASSERT_TRUE(WriteFileAtomically(IniFileName,
        "[Common]\r\nPin active 3=True\r\nPin No 3=P13\r\nPin active 4=True\r\nPin No 4=P13\r\n"
        "Pin active 5=True\r\nPin No 5=P23\r\n"));
    auto window = NewWindow();
    ASSERT_EQ(TMessageBox::Shown().size(), 1u);
    const TMessageBox::TShown& box = TMessageBox::Shown()[0];
    EXPECT_EQ(box.Kind, TMsgKind::Warning);
    EXPECT_EQ(box.Text.rfind(window->Msg("MsgCfgNotes"), 0), 0u);
    EXPECT_NE(box.Text.find(window->Msg("MsgOscPin")), std::string::npos);
    // Loading refuses no pin.
    EXPECT_EQ(window->Text("comboOut3"), "P13");
    EXPECT_EQ(window->Text("comboOut4"), "P13");
}

TEST_F(TMainWindowSettings, OldKeysLoseTheirPrefixUnlessTheFileIsNew)
{
    const std::string ini = "[Common]\r\nStatechkState_3=False\r\nPin active 3=True\r\n";
    ASSERT_TRUE(WriteFileAtomically(IniFileName, ini));
    {
        auto window = NewWindow();
        EXPECT_FALSE(window->Checked("chkLink3")); // "State_3" after the migration
        EXPECT_TRUE(window->Checked("chkOut3"));
    }
    EXPECT_EQ(ReadFileBytes(IniFileName).value_or("").find("Statechk"), std::string::npos);
    // A file under 10 bytes counts as new: it is neither migrated nor read.
    ASSERT_TRUE(WriteFileAtomically(IniFileName, "Statechk="));
    auto window = NewWindow();
    EXPECT_NE(ReadFileBytes(IniFileName).value_or("").find("Statechk"), std::string::npos);
}

} // namespace

namespace
{

class TSettingsFileKinds : public TWindowTest
{
protected:
    // How settings are written over a file.
    enum class TWrite { Close, SaveToFile, Language };

    // Writes settings over `file`, which must stay as it is (`kept`): by closing a window whose
    // settings file it is, by "Save settings to a file" with `chosen` picked in the dialog, or by
    // choosing a language with `file` as the settings file. One error box names `file` and says
    // that it is read-only.
    void ExpectRefusedAsReadOnly(
        TWrite how, const std::string& chosen, const std::string& file, const std::string& kept)
    {
        IniFileName = how == TWrite::SaveToFile ? Path("Brenn.ini") : file;
        auto window = NewWindow();
        Configure(*window);
        TMessageBox::ClearShown();
        if (how == TWrite::Close) {
            window->close();
        } else if (how == TWrite::Language) {
            window->mLangENClick("DE");
        } else {
            TQtFileDialog::SetNextFile(chosen);
            window->btnSaveIniClick();
        }
        ASSERT_EQ(TMessageBox::Shown().size(), 1u);
        const TMessageBox::TShown& box = TMessageBox::Shown()[0];
        EXPECT_EQ(box.Kind, TMsgKind::Error);
        EXPECT_NE(box.Text.find(file), std::string::npos) << box.Text;
        EXPECT_NE(box.Text.find(window->Msg("MsgFileReadOnly")), std::string::npos) << box.Text;
        EXPECT_EQ(ReadFileBytes(file).value_or(""), kept);
    }
};

// Releases a command that waits in open() on `pipe` for a writer that would never come: after a
// few seconds the pipe is opened for writing once, which ends the wait, and Released() says it
// was needed. A hang so becomes a failed check instead of a test run that never ends.
class TPipeRelease
{
public:
    explicit TPipeRelease(std::string pipe)
        : FPipe(std::move(pipe))
        , FThread([this] { Run(); })
    {
    }
    ~TPipeRelease()
    {
        FStop = true;
        FThread.join();
    }
    bool Released() const { return FReleased; }

private:
    void Run()
    {
        for (int tick = 0; !FStop; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (tick < 50)
                continue;
            const int fd = ::open(FPipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                FReleased = true;
                ::close(fd);
            }
        }
    }

    std::string FPipe;
    std::atomic<bool> FStop { false };
    std::atomic<bool> FReleased { false };
    std::thread FThread;
};

bool IsPipe(const std::string& path)
{
    struct stat info {
    };
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// A pipe chosen in a settings dialog, or put in place of the settings file after start-up, is
// refused with a box that names it and says why; the command neither waits for a writer nor
// replaces the pipe, and the window stays as it was.
TEST_F(TSettingsFileKinds, APipeIsRefusedByEverySettingsCommand)
{
    const std::string chosenPipe = Path("pipe.ini");
    ASSERT_EQ(::mkfifo(chosenPipe.c_str(), 0600), 0);
    const struct {
        const char* Name;
        bool SettingsFile; // the pipe replaces the settings file; else it is chosen in the dialog
        std::function<void(TfrmMain& window)> Run;
        const char* StartsWith;
    } cases[] = {
        { "save to a file", false, [](TfrmMain& w) { w.btnSaveIniClick(); }, "" },
        { "read from a file", false, [](TfrmMain& w) { w.btnReadIniClick(); }, "MsgReadErr" },
        { "language", true, [](TfrmMain& w) { w.mLangENClick("DE"); }, "" },
        { "close", true, [](TfrmMain& w) { w.close(); }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        IniFileName = Path(std::string(c.Name) + ".ini");
        auto window = NewWindow();
        Configure(*window);
        std::vector<std::string> before;
        for (const TItem& item : Items)
            before.push_back(ValueOf(*window, item));
        const std::string pipe = c.SettingsFile ? IniFileName : chosenPipe;
        if (c.SettingsFile) {
            std::filesystem::remove(pipe);
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        }
        TQtFileDialog::SetNextFile(pipe);
        TMessageBox::ClearShown();
        {
            TPipeRelease release(pipe);
            c.Run(*window);
            EXPECT_FALSE(release.Released()) << "the command waited on the pipe";
        }
        EXPECT_TRUE(IsPipe(pipe)) << "the pipe was replaced";
        EXPECT_EQ(TMessageBox::Shown().size(), 1u);
        if (TMessageBox::Shown().size() != 1)
            continue;
        const TMessageBox::TShown& box = TMessageBox::Shown()[0];
        EXPECT_EQ(box.Kind, TMsgKind::Error);
        if (*c.StartsWith) {
            EXPECT_EQ(box.Text.rfind(window->Msg(c.StartsWith), 0), 0u) << box.Text;
        }
        EXPECT_NE(box.Text.find(pipe), std::string::npos) << box.Text;
        EXPECT_NE(box.Text.find(window->Msg("MsgNotRegularFile")), std::string::npos) << box.Text;
        for (size_t i = 0; i < std::size(Items); ++i)
            EXPECT_EQ(ValueOf(*window, Items[i]), before[i]) << Items[i].Name;
        EXPECT_EQ(GetRowParam(*window, 3, 1), "4321");
        EXPECT_EQ(window->Wreg1().INIFile, IniFileName);
    }
}

// "Save settings to a file" at a symbolic link writes the file the link names (the link is
// followed once, when the name is chosen); the link stays and reads back what was saved.
// "Read settings from a file" through such a link rewrites old keys in that file, not the link.
TEST_F(TSettingsFileKinds, ALinkChosenForSettingsKeepsNamingItsTarget)
{
    std::filesystem::create_directory(Path("real"));
    ASSERT_TRUE(WriteFileAtomically(Path("real/old.ini"), "[Common]\r\nOld=1\r\n"));
    std::filesystem::create_symlink("real/old.ini", Path("existing.ini"));
    std::filesystem::create_symlink("real/new.ini", Path("not made yet.ini"));
    for (const char* name : { "existing.ini", "not made yet.ini" }) {
        SCOPED_TRACE(name);
        const std::string link = Path(name);
        auto window = NewWindow();
        Configure(*window);
        TMessageBox::ClearShown();
        TQtFileDialog::SetNextFile(link);
        window->btnSaveIniClick();
        EXPECT_TRUE(TMessageBox::Shown().empty());
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced";
        const std::string text = ReadFileBytes(link).value_or("");
        EXPECT_NE(text.find("Param1_3=4321"), std::string::npos);
        EXPECT_EQ(window->Wreg1().INIFile, IniFileName);
    }
    EXPECT_NE(ReadFileBytes(Path("real/old.ini")).value_or("").find("Old=1"), std::string::npos);

    std::string text = ReadFileBytes(Path("real/new.ini")).value_or("");
    const size_t common = text.find("[Common]\r\n");
    ASSERT_NE(common, std::string::npos);
    text.insert(common + 10, "StatechkState_3=True\r\n");
    ASSERT_TRUE(WriteFileAtomically(Path("real/new.ini"), text));
    auto window = NewWindow();
    window->btnResetClick(true);
    TQtFileDialog::SetNextFile(Path("not made yet.ini"));
    window->btnReadIniClick();
    EXPECT_TRUE(window->Checked("chkOut3"));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("not made yet.ini"))) << "the link was replaced";
    EXPECT_EQ(ReadFileBytes(Path("real/new.ini")).value_or("").find("Statechk"), std::string::npos);
}

// A read-only settings file is not replaced, by the save on close or by "Save settings to a
// file" (also behind a link), and the box names the file and why. (A file without any write
// bit is refused for root too.)
TEST_F(TSettingsFileKinds, AReadOnlySettingsFileIsRefusedWithTheReason)
{
    std::filesystem::create_directory(Path("real"));
    const std::string locked = Path("real/locked.ini");
    std::filesystem::create_symlink("real/locked.ini", Path("link.ini"));
    const struct {
        const char* Name;
        TWrite How;
        std::string Chosen;
    } cases[] = {
        { "save on close", TWrite::Close, "" },
        { "save to a file", TWrite::SaveToFile, locked },
        { "save to a link", TWrite::SaveToFile, Path("link.ini") },
        { "language choice", TWrite::Language, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string kept = "[Common]\r\nKept=1\r\n";
        std::error_code ignored;
        std::filesystem::permissions(locked, std::filesystem::perms(0644), ignored);
        ASSERT_TRUE(WriteFileAtomically(locked, kept));
        std::filesystem::permissions(locked, std::filesystem::perms(0444));
        ASSERT_NO_FATAL_FAILURE(ExpectRefusedAsReadOnly(c.How, c.Chosen, locked, kept));
        EXPECT_TRUE(std::filesystem::is_symlink(Path("link.ini")));
        IniFileName = Path("Brenn.ini");
    }
    std::filesystem::permissions(locked, std::filesystem::perms(0644));
}

} // namespace

namespace
{

// The user's part of the check below: `folder` holds "theirs.ini", a file with write bits that
// belongs to someone else, in a folder the user may not write.
class TSettingsFileOfSomeoneElse : public TSettingsFileKinds
{
protected:
    void Refuse(const std::string& folder)
    {
        const std::string theirs = folder + "/theirs.ini";
        const std::string kept = ReadFileBytes(theirs).value_or("<unreadable>");
        for (const TWrite how : { TWrite::Close, TWrite::SaveToFile, TWrite::Language }) {
            SCOPED_TRACE(how == TWrite::Close ? "save on close" : how == TWrite::SaveToFile ? "save to a file" : "language");
            ASSERT_NO_FATAL_FAILURE(ExpectRefusedAsReadOnly(how, theirs, theirs, kept));
        }
    }
};

// A settings file that this user may not write, though its mode has write bits, is refused as
// read-only, naming the file. Root may write anything, so as root the check runs again as the
// unprivileged user "nobody" against a folder and a file of root's.
TEST_F(TSettingsFileOfSomeoneElse, IsRefusedAsReadOnly)
{
    if (const char* folder = NobodyRerunFolder()) {
        Refuse(folder);
        return;
    }
    const std::string folder = MakeFolderEverybodyMayRead();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(WriteFileAtomically(folder + "/theirs.ini", "[Common]\r\nKept=1\r\n"));
    std::filesystem::permissions(folder + "/theirs.ini", std::filesystem::perms(0644));
    if (::geteuid() != 0) {
        // Not root: the file is ours, so take our own write permission away.
        std::filesystem::permissions(folder, std::filesystem::perms(0555));
        std::filesystem::permissions(folder + "/theirs.ini", std::filesystem::perms(0444));
        Refuse(folder);
    } else {
        RerunAsNobody(folder, "TSettingsFileOfSomeoneElse.*", "QT_QPA_PLATFORM=offscreen LANG=C.UTF-8");
    }
    RemoveFolderEverybodyMayRead(folder);
}

} // namespace
