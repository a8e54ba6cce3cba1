#include "app/WindowTestSupport.h"

#include "app/QtFileDialog.h"
#include "platform/IniFileLock.h"
#include "platform/QtProgramRunner.h"
#include "settings/RecordingOpener.h"
#include "config/EditorValue.h"
#include "config/SaveCommand.h"
#include "fixtures/TemplateGenerator.h"
#include "scripts/Base64.h"
#include "support/BigIniFile.h"
#include "support/FileUtils.h"
#include "support/StoredText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <sys/stat.h>

namespace
{

using TMainWindowCommands = TWindowTest;

bool Shown(const std::string& key)
{
    for (const TMessageBox::TShown& box : TMessageBox::Shown())
        if (box.Key == key)
            return true;
    return false;
}

// Firmware saved from the window's state and read back into a reset window gives the
// same rows: the window, the build, the patcher and the reader agree.
TEST_F(TMainWindowCommands, SavedFirmwareReadsBackIntoTheWindow)
{
    // A program folder of our own with the CC2530 router template.
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());

    auto window = NewWindow();
    window->SetChecked("chkOut3", true);
    window->SetText("comboOut3", "P13");
    window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut3")));
    SelectCode(qobject_cast<QComboBox*>(window->Control("comboOutType3")), 8);
    window->comboOutType1Change(3);
    SetRowParam(*window, 3, 1, "1234");
    window->SetChecked("chkOut17", true);
    window->SetText("comboOut17", "P02");
    window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut17")));
    SelectCode(qobject_cast<QComboBox*>(window->Control("comboBindType17")), 13);
    window->BindTypeChange(17);
    window->SetChecked("chkModelId", true);
    window->SetText("edtModelId", "round.trip");

    const std::string output = Path("out.hex");
    TMessageBox::SetAutoAnswer(TAnswer::Yes); // go on past the build's questions
    TQtFileDialog::SetNextFile(output, 1);
    window->btnSaveClick(TSaveButton::Save);
    ASSERT_TRUE(std::filesystem::exists(output));
    EXPECT_TRUE(std::filesystem::exists(Path("out.txt")));

    window->btnResetClick(true);
    EXPECT_FALSE(window->Checked("chkOut3"));
    EXPECT_EQ(window->Text("edtModelId"), "zorv.switch");
    TMessageBox::ClearShown();
    TQtFileDialog::SetNextFile(output);
    window->btnReadClick();
    EXPECT_TRUE(Shown("MsgSuccess"));
    EXPECT_TRUE(window->Checked("chkOut3"));
    EXPECT_EQ(window->Text("comboOut3"), "P13");
    EXPECT_EQ(window->HelpContext("comboOutType3"), 8);
    EXPECT_EQ(GetRowParam(*window, 3, 1), "1234");
    EXPECT_TRUE(window->Checked("chkOut17"));
    EXPECT_EQ(window->HelpContext("comboBindType17"), 13);
    EXPECT_EQ(window->Text("edtModelId"), "round.trip");
}

// The RF signal level -1 (stored FF FF) reads back as -1, so reading a firmware and saving
// it again writes the same file.
TEST_F(TMainWindowCommands, NegativeSignalLevelSurvivesReadAndSave)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    auto window = NewWindow();
    Find<QCheckBox>(*window, "chkOut3")->click();
    auto* pins = Find<QComboBox>(*window, "comboOut3");
    pins->setCurrentIndex(pins->findText("P13"));
    emit pins->activated(pins->currentIndex());
    auto* types = Find<QComboBox>(*window, "comboOutType3");
    const int level = SelectCode(types, 48);
    ASSERT_GE(level, 0);
    emit types->activated(level);
    SetRowParam(*window, 3, 1, "-1");
    ASSERT_EQ(GetRowParam(*window, 3, 1), "-1");

    const std::string first = Path("first.hex");
    TMessageBox::SetAutoAnswer(TAnswer::Yes);
    TQtFileDialog::SetNextFile(first, 1);
    Find<QPushButton>(*window, "btnSave")->click();
    ASSERT_TRUE(std::filesystem::exists(first));

    window->btnResetClick(true);
    TQtFileDialog::SetNextFile(first);
    Find<QPushButton>(*window, "btnRead")->click();
    EXPECT_EQ(window->HelpContext("comboOutType3"), 48);
    EXPECT_EQ(GetRowParam(*window, 3, 1), "-1");
    const std::string second = Path("second.hex");
    TQtFileDialog::SetNextFile(second, 1);
    Find<QPushButton>(*window, "btnSave")->click();
    ASSERT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
}

TEST_F(TMainWindowCommands, ReadingAFileWithoutConfigurationChangesNothing)
{
    auto window = NewWindow();
    window->SetChecked("chkOut3", true);
    const std::string bad = Path("bad.hex");
    ASSERT_TRUE(WriteFileAtomically(bad, ":00000001FF\r\n"));
    TQtFileDialog::SetNextFile(bad);
    window->btnReadClick();
    EXPECT_TRUE(Shown("MsgFwErr2"));
    EXPECT_TRUE(window->Checked("chkOut3"));
    // A cancelled dialog does nothing at all.
    TMessageBox::ClearShown();
    TQtFileDialog::SetNextFile(std::nullopt);
    window->btnReadClick();
    EXPECT_TRUE(TMessageBox::Shown().empty());
}

TEST_F(TMainWindowCommands, ExportNeedsAModelIdOfItsOwn)
{
    auto window = NewWindow();
    window->SetChecked("chkModelId", false);
    window->btnSaveConvClick();
    EXPECT_TRUE(Shown("MsgUniqId"));
    EXPECT_TRUE(window->Checked("chkModelId"));

    window->SetText("edtModelId", "my.device");
    window->SetChecked("chkOut3", true);
    window->SetText("comboOut3", "P13");
    window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut3")));
    struct TCase {
        void (TfrmMain::*Command)();
        const char* File;
        const char* Needle;
    };
    const TCase cases[] = {
        { &TfrmMain::btnSaveConvClick, "conv.js", "my.device" },
        { &TfrmMain::pmSaveConvZHA, "quirk.py", "my.device" },
        { &TfrmMain::pmSaveConvDECONZClick, "ddf.json", "my.device" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        TMessageBox::ClearShown();
        TQtFileDialog::SetNextFile(Path(c.File));
        (window.get()->*c.Command)();
        EXPECT_TRUE(Shown("MsgSuccess")) << (TMessageBox::Shown().empty() ? "" : TMessageBox::Shown()[0].Text);
        EXPECT_NE(ReadFileBytes(Path(c.File)).value_or("").find(c.Needle), std::string::npos);
    }
}

// Each export writes through a link at the chosen name to the file it names, and a failed
// or refused export says why and names the file.
TEST_F(TMainWindowCommands, ExportFollowsALinkAndSaysWhyItFailed)
{
    auto window = NewWindow();
    window->SetChecked("chkModelId", true);
    window->SetText("edtModelId", "my.device");
    struct TCommand {
        void (TfrmMain::*Command)();
        const char* File;
    };
    const TCommand commands[] = {
        { &TfrmMain::btnSaveConvClick, "conv.js" },
        { &TfrmMain::pmSaveConvZHA, "quirk.py" },
        { &TfrmMain::pmSaveConvDECONZClick, "ddf.json" },
    };
    const std::string failure = window->Msg("MsgJsErr");
    for (const TCommand& c : commands) {
        SCOPED_TRACE(c.File);
        // A link at the chosen name stays a link; the file it names gets the script.
        const std::string target = Path(std::string("target-") + c.File);
        const std::string link = Path(std::string("link-") + c.File);
        ASSERT_TRUE(WriteFileAtomically(target, "old text"));
        std::filesystem::create_symlink(target, link);
        TMessageBox::ClearShown();
        TQtFileDialog::SetNextFile(link);
        (window.get()->*c.Command)();
        EXPECT_TRUE(Shown("MsgSuccess"));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_NE(ReadFileBytes(target).value_or(""), "old text");
        EXPECT_NE(ReadFileBytes(target).value_or("").find("my.device"), std::string::npos);

        const std::string readOnly = Path(std::string("ro-") + c.File);
        ASSERT_TRUE(WriteFileAtomically(readOnly, "kept"));
        std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
        const std::string folder = Path(std::string("folder-") + c.File);
        std::filesystem::create_directory(folder);
        const std::string missing = Path(std::string("no-such-folder/") + c.File);
        const std::string loop = Path(std::string("loop-") + c.File);
        std::filesystem::create_symlink(std::string("round-") + c.File, loop);
        std::filesystem::create_symlink(std::string("loop-") + c.File, Path(std::string("round-") + c.File));
        const struct {
            std::string File;
            std::string Reason;
        } failures[] = {
            { readOnly, window->Msg("MsgFileReadOnly") },
            { folder, std::make_error_code(std::errc::is_a_directory).message() },
            { missing, std::make_error_code(std::errc::no_such_file_or_directory).message() },
            { loop, std::make_error_code(std::errc::too_many_symbolic_link_levels).message() },
        };
        for (const auto& f : failures) {
            SCOPED_TRACE(f.File);
            TMessageBox::ClearShown();
            TQtFileDialog::SetNextFile(f.File);
            (window.get()->*c.Command)();
            ASSERT_EQ(TMessageBox::Shown().size(), 1u);
            EXPECT_EQ(TMessageBox::Shown()[0].Kind, TMsgKind::Error);
            EXPECT_EQ(TMessageBox::Shown()[0].Text, failure + ": " + f.Reason + " (" + f.File + ")");
        }
        EXPECT_EQ(ReadFileBytes(readOnly), "kept");
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        EXPECT_TRUE(std::filesystem::is_symlink(loop));
    }
}

// A picked icon picture goes into the field as a data URI, so the converter can carry it;
// a file that cannot become one stays as the file name.
TEST_F(TMainWindowCommands, IconBrowseStoresADataUri)
{
    auto window = NewWindow();
    const struct {
        const char* File;
        const char* Bytes;
        std::string Want; // empty: the file name itself
    } cases[] = {
        { "icon.PNG", "abc", "data:image/png;base64,YWJj" },
        { "photo.jpg", "ab", "data:image/jpeg;base64,YWI=" },
        { "logo.svg", "a", "data:image/svg+xml;base64,YQ==" },
        { "photo.jpeg", "abc", "" },
        { "anim.gif", "abc", "" },
        { "empty.png", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string file = Path(c.File);
        ASSERT_TRUE(WriteFileAtomically(file, c.Bytes));
        window->SetText("edtIcon", "");
        TQtFileDialog::SetNextFile(file);
        window->btnIconClick();
        EXPECT_EQ(window->Text("edtIcon"), c.Want.empty() ? file : c.Want);
    }
    // A cancelled dialog leaves the field as it was.
    window->SetText("edtIcon", "kept");
    TQtFileDialog::SetNextFile(std::nullopt);
    window->btnIconClick();
    EXPECT_EQ(window->Text("edtIcon"), "kept");
}

// A large icon stays whole from the file to the field, the converter and the settings:
// nothing cuts it at a line edit's default length.
TEST_F(TMainWindowCommands, LargeIconStaysWhole)
{
    auto window = NewWindow();
    window->SetChecked("chkModelId", true);
    window->SetText("edtModelId", "my.device");
    window->SetChecked("chkIcon", true);
    std::string picture;
    for (int i = 0; i < 45000; ++i)
        picture += char(i * 7 % 251);
    const std::string file = Path("big.png");
    ASSERT_TRUE(WriteFileAtomically(file, picture));
    const std::string uri = IconDataUri(file);
    ASSERT_GT(uri.size(), 60000u);
    TQtFileDialog::SetNextFile(file);
    window->btnIconClick();
    EXPECT_EQ(window->Text("edtIcon"), uri);

    TQtFileDialog::SetNextFile(Path("conv.js"));
    window->btnSaveConvClick();
    EXPECT_TRUE(Shown("MsgSuccess"));
    EXPECT_NE(ReadFileBytes(Path("conv.js")).value_or("").find("icon: '" + uri + "',"), std::string::npos);

    const std::string saved = Path("device.ini");
    TQtFileDialog::SetNextFile(saved);
    Find<QPushButton>(*window, "btnSaveIni")->click();
    // Stored with "+" escaped, as every settings text.
    const std::string stored = "Icon=" + EncodeStoredText(uri) + "\r\n";
    EXPECT_NE(ReadFileBytes(saved).value_or("").find(stored), std::string::npos);
    window->btnResetClick(true);
    ASSERT_EQ(window->Text("edtIcon"), "");
    TQtFileDialog::SetNextFile(saved);
    Find<QPushButton>(*window, "btnReadIni")->click();
    EXPECT_EQ(window->Text("edtIcon"), uri);

    window->close();
    window.reset();
    EXPECT_NE(ReadFileBytes(IniFileName).value_or("").find(stored), std::string::npos);
    EXPECT_EQ(NewWindow()->Text("edtIcon"), uri);
}

TEST_F(TMainWindowCommands, ResetRestoresTheDefaults)
{
    auto window = NewWindow();
    window->SetChecked("chkOut5", true);
    window->SetHint("comboOut5", "P05");
    SelectCode(qobject_cast<QComboBox*>(window->Control("comboOutType5")), 8);
    window->comboOutType1Change(5);
    window->SetChecked("chkSwitch20", true);
    SelectCode(qobject_cast<QComboBox*>(window->Control("comboBindType20")), 32);
    window->BindTypeChange(20);
    window->SetChecked("chkSBL", true);
    window->SetText("edtIcon", "icon.png");
    TMessageBox::ClearShown();
    window->btnResetClick(false);
    EXPECT_FALSE(window->Checked("chkOut5"));
    EXPECT_EQ(window->Hint("comboOut5"), "");
    EXPECT_EQ(window->HelpContext("comboOutType5"), 0);
    EXPECT_FALSE(window->Editor(5, 1));
    EXPECT_FALSE(window->Checked("chkSwitch20"));
    EXPECT_EQ(window->HelpContext("comboBindType20"), 0);
    EXPECT_FALSE(window->Checked("chkSBL"));
    EXPECT_EQ(window->Text("edtIcon"), "");
    EXPECT_EQ(window->Text("edtReportInt"), "60");
    EXPECT_TRUE(Shown("MsgSuccess"));
}

TEST_F(TMainWindowCommands, LanguageChoiceIsStoredForTheNextStart)
{
    auto window = NewWindow();
    TMessageBox::ClearShown();
    window->mLangENClick("DE");
    ASSERT_EQ(TMessageBox::Shown().size(), 1u);
    EXPECT_EQ(TMessageBox::Shown()[0].Text, "Please, restart the program.");
    TBigIniFile ini(IniFileName);
    EXPECT_EQ(ini.ReadString("Common", "Language", ""), "DE");
}

// Another instance saving the settings file meanwhile keeps its update and the language choice
// is added to it: the choice is written under the settings file's lock.
TEST_F(TMainWindowCommands, LanguageChoiceWaitsForAnotherSaveOfTheSettingsFile)
{
    auto window = NewWindow();
    TMessageBox::ClearShown();
    std::atomic<bool> holding { false };
    std::thread other([&] {
        TIniFileLock lock(IniFileName);
        ASSERT_TRUE(lock.Enter());
        TBigIniFile ini(IniFileName);
        holding = true;
        // Read, then written a while later, as a save of another instance does it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ini.WriteString("Common", "Board", "7");
        EXPECT_TRUE(ini.UpdateFile());
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    window->mLangENClick("DE");
    other.join();
    ASSERT_EQ(TMessageBox::Shown().size(), 1u);
    EXPECT_EQ(TMessageBox::Shown()[0].Text, "Please, restart the program.");
    const TBigIniFile ini(IniFileName);
    EXPECT_EQ(ini.ReadString("Common", "Language", ""), "DE");
    EXPECT_EQ(ini.ReadString("Common", "Board", ""), "7");
}

// The language choice leaves the settings file's lock before its box, the success box and the
// error box alike: another instance's save or start must not wait for the user.
TEST_F(TMainWindowCommands, LanguageChoiceLeavesTheLockBeforeItsBox)
{
    const struct {
        const char* Name;
        bool Pipe; // a pipe in the settings file's place: the choice cannot be stored
        TMsgKind Kind;
    } cases[] = { { "stored", false, TMsgKind::Information }, { "not stored", true, TMsgKind::Error } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        IniFileName = Path(std::string(c.Name) + ".ini");
        if (c.Pipe) {
            ASSERT_EQ(::mkfifo(IniFileName.c_str(), 0600), 0);
        }
        auto window = NewWindow();
        TMessageBox::ClearShown();
        TMessageBox::SetAutoAnswer(std::nullopt);
        // The box is really shown; while it waits, another instance tries the lock and then the
        // user closes the box.
        std::optional<bool> lockFree;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            TIniFileLock other(IniFileName);
            lockFree = other.Enter(0);
            box->close();
        });
        poll.start(20);
        window->mLangENClick("DE");
        poll.stop();
        TMessageBox::SetAutoAnswer(TAnswer::Ok);
        ASSERT_EQ(TMessageBox::Shown().size(), 1u);
        EXPECT_EQ(TMessageBox::Shown()[0].Kind, c.Kind);
        ASSERT_TRUE(lockFree.has_value()) << "no box was shown";
        EXPECT_TRUE(*lockFree) << "the lock was held while the box waited";
    }
}

TEST_F(TMainWindowCommands, DisablePeriodicReports)
{
    auto window = NewWindow();
    window->SetChecked("chkReportInt", false);
    window->btnReportDisClick();
    EXPECT_TRUE(window->Checked("chkReportInt"));
    EXPECT_EQ(window->Text("edtReportInt"), "0");
    EXPECT_TRUE(window->Enabled("edtReportInt"));
}

} // namespace

namespace
{

using TMainWindowBusy = TWindowTest;

// While a tool runs, Save and Read say so and start nothing: two commands would share
// the output fields and delete each other's files.
TEST_F(TMainWindowBusy, SaveAndReadRefuseWhileAToolRuns)
{
    auto window = NewWindow();
    bool saveRefused = false;
    bool readRefused = false;
    QTimer::singleShot(50, [&] {
        ASSERT_TRUE(TQtProgramRunner::IsBusy());
        TMessageBox::ClearShown();
        window->btnSaveClick(TSaveButton::Save);
        saveRefused = Shown("MsgToolBusy") && TMessageBox::Shown().size() == 1;
        TMessageBox::ClearShown();
        window->btnReadClick();
        readRefused = Shown("MsgToolBusy") && TMessageBox::Shown().size() == 1;
    });
    TQtProgramRunner runner;
    EXPECT_EQ(runner.Run("/bin/sh", { "-c", "sleep 0.3" }, FDir.path().toStdString(), false), 0);
    EXPECT_TRUE(saveRefused);
    EXPECT_TRUE(readRefused);
}

} // namespace

namespace
{

using TMainWindowHelp = TWindowTest;

// Help opens the page that ships beside the program, not a web address that may not exist.
TEST_F(TMainWindowHelp, OpensTheHelpPageBesideTheProgram)
{
    auto window = NewWindow();
    TRecordingOpener opener;
    window->mHelpClick();
    ASSERT_EQ(opener.Calls.size(), 1);
    EXPECT_EQ(opener.Calls[0].What, "url");
    EXPECT_TRUE(opener.Calls[0].Target.startsWith("file://")) << opener.Calls[0].Target.toStdString();
    EXPECT_TRUE(opener.Calls[0].Target.endsWith("/Brenn-help.html")) << opener.Calls[0].Target.toStdString();
    EXPECT_TRUE(std::filesystem::exists(std::string(BRENN_APP_DIR) + "/Brenn-help.html"));
}

} // namespace
