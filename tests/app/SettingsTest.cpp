#include "app/WindowTestSupport.h"

#include "app/QtFileDialog.h"
#include "app/SettingsStore.h"
#include "config/EditorValue.h"
#include "settings/Wreg.h"
#include "support/BigIniFile.h"
#include "support/FileUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>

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

    // A readable file without any of our items still resets the window, as before.
    const std::string empty = Path("empty.ini");
    ASSERT_TRUE(WriteFileAtomically(empty, "[Other]\r\nKey=1\r\n"));
    TMessageBox::ClearShown();
    TQtFileDialog::SetNextFile(empty);
    Find<QPushButton>(*window, "btnReadIni")->click();
    EXPECT_TRUE(TMessageBox::Shown().empty());
    EXPECT_FALSE(window->Checked("chkOut3"));
    EXPECT_EQ(window->HelpContext("comboOutType3"), 0);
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
