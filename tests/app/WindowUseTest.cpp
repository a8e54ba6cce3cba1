#include "app/WindowTestSupport.h"

#include "app/QtFileDialog.h"
#include "config/DeviceConfig.h"
#include "config/EditorValue.h"
#include "config/HexPatcher.h"
#include "config/ParamCodecs.h"
#include "config/SaveCommand.h"
#include "fixtures/TemplateGenerator.h"
#include "support/FileUtils.h"
#include "support/SafeFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>

// Faults found by using the program as a device maker would, each kept from coming back.
namespace
{

using TWindowUse = TWindowTest;

struct TVersionCase {
    const char* Name;
    std::vector<uint8_t> DateCode; // the record's ten characters
    std::string Expected;
};

// The base firmware version in the caption comes from cc2530.hex; an erased field or
// single-byte characters must not turn into broken text.
TEST_F(TWindowUse, BaseFirmwareVersionIsReadableText)
{
    const TVersionCase cases[] = {
        { "erased", std::vector<uint8_t>(10, 0xFF), "???" },
        { "zero padded", { '2', '0', '2', '4', '.', '1', 0, 0, 0, 0 }, "2024.1" },
        { "latin-1", { 'v', '1', 0xE9, 0, 0, 0, 0, 0, 0, 0 }, "v1\xC3\xA9" },
    };
    for (const TVersionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AppDir = Path(std::string("prog-") + c.Name) + "/";
        std::filesystem::create_directories(AppDir + "hex");
        std::vector<uint8_t> record(439, 0xFF);
        record[TDeviceConfig::DateCode] = 10;
        std::copy(c.DateCode.begin(), c.DateCode.end(), record.begin() + TDeviceConfig::DateCode + 1);
        TTemplateImage image;
        image.Fill(0x107).Raw("DEDURUVO1").Raw(record).Raw("ZORVSIGN2").Fill(40);
        image.Area("ZORVSIGN7", 1 + 128, "ZORVSIGN8").Fill(64);
        THexLayout layout;
        layout.ExtraLines.emplace_back(FixtureSblLine);
        std::string hex;
        for (const std::string& line : ToIntelHex(image, layout))
            hex += line + "\r\n";
        ASSERT_TRUE(WriteFileAtomically(AppDir + "hex/cc2530.hex", hex));

        auto window = NewWindow();
        EXPECT_EQ(window->VersionText(), c.Expected);
        EXPECT_NE(window->windowTitle().toStdString().find("(Firmware: " + c.Expected + ")"), std::string::npos)
            << window->windowTitle().toStdString();
    }
}

// Switching to 16 channels grows the window; it must stay on the screen so that the
// buttons at its bottom (Save firmware, Exit) can still be reached.
TEST_F(TWindowUse, GrownWindowKeepsItsBottomOnTheScreen)
{
    auto window = NewWindow();
    const QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    window->move(area.x(), area.y() + area.height() / 2);
    SelectCode(Find<QComboBox>(*window, "comboDevType"), DeviceType16Channels);
    window->comboBoardChange(true);
    EXPECT_LE(window->frameGeometry().bottom(), area.bottom());
    EXPECT_GE(window->frameGeometry().top(), area.top());
}

struct TOutputTypeCase {
    const char* File;
    int TypeChosen; // the dialog's file type the user left selected; 0 keeps the current one
    bool Binary;
};

// The firmware format follows the name the user typed, also when the dialog's file type
// was left on the other format: a ".bin" file holding HEX text cannot be flashed.
TEST_F(TWindowUse, SavedFirmwareFormatFollowsTheTypedExtension)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    const TOutputTypeCase cases[] = {
        { "typed.bin", 1, true },
        { "upper.BIN", 1, true },
        { "typed.hex", 2, false },
        { "chosen.hex", 1, false },
    };
    for (const TOutputTypeCase& c : cases) {
        SCOPED_TRACE(c.File);
        auto window = NewWindow();
        window->SetChecked("chkOut3", true);
        window->SetText("comboOut3", "P13");
        window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut3")));
        const std::string output = Path(c.File);
        TMessageBox::SetAutoAnswer(TAnswer::Yes);
        TQtFileDialog::SetNextFile(output, c.TypeChosen);
        window->btnSaveClick(TSaveButton::Save);
        std::ifstream in(output, std::ios::binary);
        ASSERT_TRUE(in) << "not written";
        const char first = char(in.get());
        EXPECT_EQ(first != ':', c.Binary) << "first byte " << int(uint8_t(first));
        EXPECT_EQ(window->DialogSave().FilterIndex(), c.Binary ? 2 : 1);
    }
}

// A sensor model of the CC26xx firmware (SHT40) picked on a CC2652P board stays selected
// when the board becomes a CC2530; building then must refuse it as picking it would.
TEST_F(TWindowUse, CC26xxOnlyModelIsRefusedWhenBuildingForCC2530)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());

    auto window = NewWindow();
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 9), 0);
    window->comboBoardChange(true);
    window->SetChecked("chkSBL", false);
    window->SetChecked("chkOut4", true);
    window->SetText("comboOut4", "P11");
    window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut4")));
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType4"), 23), 0);
    window->comboOutType1Change(4);
    std::optional<TEditorState> model = window->Editor(4, 2);
    ASSERT_TRUE(model);
    int sht40 = -1;
    for (size_t i = 0; i < model->Items.size(); ++i)
        if (model->Items[i].Caption == "SHT40")
            sht40 = int(i);
    ASSERT_GE(sht40, 0);
    model->ItemIndex = sht40;
    window->SetEditor(4, 2, *model);
    ASSERT_EQ(window->Editor(4, 2)->ItemIndex, sht40);

    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 0), 0);
    window->comboBoardChange(true);
    TMessageBox::SetAutoAnswer(TAnswer::Yes);
    TMessageBox::ClearShown();
    TQtFileDialog::SetNextFile(Path("out.hex"), 1);
    window->btnSaveClick(TSaveButton::Save);
    EXPECT_EQ(window->Editor(4, 2)->ItemIndex, -1);
    bool reported = false;
    for (const TMessageBox::TShown& box : TMessageBox::Shown())
        reported = reported || box.Text.find(window->Msg("MsgNoCC2530")) != std::string::npos;
    EXPECT_TRUE(reported);
}

// Reading a settings file whose rows raise notes: while the notes box is up the rows
// already show the file's parameters, not the editors' defaults.
TEST_F(TWindowUse, NotesBoxOfASettingsReadShowsTheReadParameters)
{
    const std::string saved = Path("device.ini");
    {
        auto window = NewWindow();
        window->SetChecked("chkOut1", true);
        window->SetText("comboOut1", "P23"); // the 32 kHz oscillator pin of a CC2530: a note
        window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut1")));
        ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType1"), 25), 0);
        window->comboOutType1Change(1);
        SetRowParam(*window, 1, 2, "500");
        ASSERT_EQ(GetRowParam(*window, 1, 2), "500");
        TQtFileDialog::SetNextFile(saved);
        window->btnSaveIniClick();
    }
    auto window = NewWindow();
    TfrmMain* shown = window.get();
    std::string whileNotesShown = "<no box>";
    TMessageBox::SetAutoAnswer(std::nullopt);
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (qobject_cast<QMessageBox*>(box)) {
            whileNotesShown = GetRowParam(*shown, 1, 2);
            qobject_cast<QMessageBox*>(box)->accept();
        }
    });
    TQtFileDialog::SetNextFile(saved);
    window->btnReadIniClick();
    EXPECT_EQ(whileNotesShown, "500");
    EXPECT_EQ(GetRowParam(*window, 1, 2), "500");
}

} // namespace

namespace
{

// Puts the CC2652P template and its bootloader image into the program folder; false when
// one could not be written.
bool AddCc2652pTemplates()
{
    std::filesystem::create_directories(AppDir + "hex/bootloader");
    return WriteFileAtomically(AppDir + "hex/cc2652p.hex", HexJoinLines(MakeCc26xxTemplate().Lines))
        && WriteFileAtomically(
            AppDir + "hex/bootloader/cc2652p_bim_offchip.hex", HexJoinLines(MakeBootloaderTemplate().Lines));
}

// Saves the firmware as `output` and answers No to the save's question: nothing is written and
// exactly one box asks whether to go on. Its text; "" when no such box came.
std::string QuestionOfASaveAnsweredNo(TfrmMain& window, const std::string& output)
{
    TMessageBox::ClearShown();
    TMessageBox::SetAutoAnswer(TAnswer::No);
    TQtFileDialog::SetNextFile(output, 1);
    window.btnSaveClick(TSaveButton::Save);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(TMessageBox::Shown().size(), 1u);
    if (TMessageBox::Shown().size() != 1u)
        return {};
    const std::string question = TMessageBox::Shown()[0].Text;
    EXPECT_NE(question.find(window.Msg("MsgContinueQ")), std::string::npos) << question;
    return question;
}

// A CC2530 firmware whose rows use P12 and P14, read and moved to a CC2652P board: the
// amplifier's TXEN and high-PA pins come up as P12 and P14, so each of these pins would have two
// jobs. The save's question names both rows with the pin and its other use, and No writes nothing.
TEST_F(TWindowUse, RowsOnTheAmplifierPinsAreNamedWhenSaving)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    ASSERT_TRUE(AddCc2652pTemplates());
    const std::string first = Path("cc2530.hex");
    {
        auto window = NewWindow();
        for (const auto& [box, combo, pin] :
            { std::tuple { "chkOut3", "comboOut3", "P12" }, std::tuple { "chkOut20", "comboOut20", "P14" } }) {
            window->SetChecked(box, true);
            window->SetText(combo, pin);
            window->comboOut1Change(qobject_cast<QComboBox*>(window->Control(combo)));
        }
        TMessageBox::SetAutoAnswer(TAnswer::No);
        TQtFileDialog::SetNextFile(first, 1);
        window->btnSaveClick(TSaveButton::Save);
        ASSERT_TRUE(std::filesystem::exists(first)); // no amplifier on this board: nothing to ask
    }

    auto window = NewWindow();
    TQtFileDialog::SetNextFile(first);
    window->btnReadClick();
    ASSERT_EQ(window->Text("comboOut3"), "P12");
    ASSERT_EQ(window->Text("comboOut20"), "P14");
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 9), 0);
    window->comboBoardChange(true);
    ASSERT_EQ(window->Text("comboPA_TX_EN"), "P12");
    ASSERT_EQ(window->Text("comboPA_RX_EN"), "P14");
    window->SetChecked("chkSBL", true);
    window->SetText("comboSBL", "P15");
    ASSERT_EQ(window->Text("comboSBL"), "P15");

    const std::string question = QuestionOfASaveAnsweredNo(*window, Path("cc2652p.hex"));
    EXPECT_NE(question.find("Output 3: The pin P12 is also used for Transmit enable (TXEN)"), std::string::npos)
        << question;
    EXPECT_NE(question.find("Input 4: The pin P14 is also used for Enable high PA"), std::string::npos) << question;
}

// Display rows whose picture stays out of the firmware: a GIF saved as ".png", and a
// second picture row (the firmware takes one picture). The save's question names each row
// and its file once; No writes nothing, and the question comes back on the next try.
TEST_F(TWindowUse, DisplayPictureThatStaysOutIsNamedWhenSaving)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    ASSERT_TRUE(AddCc2652pTemplates());
    const std::string gif = Path("logo.png");
    ASSERT_TRUE(WriteFileAtomically(gif, std::string("GIF89a\x10\x00\x08\x00\x80\x00\x00", 13)));
    const std::string other = Path("other.png");
    struct TShown {
        int Row;
        const char* Pin;
        std::string File;
    };
    struct TCase {
        const char* Name;
        std::vector<TShown> Rows;
    };
    const TCase cases[] = {
        { "GIF renamed .png", { { 2, "P07", gif } } },
        { "a second picture row", { { 2, "P07", gif }, { 3, "P08", other } } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = NewWindow();
        ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 9), 0);
        window->comboBoardChange(true);
        window->SetChecked("chkSBL", true);
        window->SetText("comboSBL", "P15");
        for (const TShown& shown : c.Rows) {
            const std::string combo = RowName("comboOut", shown.Row);
            window->SetChecked(RowName("chkOut", shown.Row), true);
            window->SetText(combo, shown.Pin);
            window->comboOut1Change(qobject_cast<QComboBox*>(window->Control(combo)));
            ASSERT_GE(SelectCode(Find<QComboBox>(*window, RowName("comboOutType", shown.Row)), 17), 0);
            window->comboOutType1Change(shown.Row);
            SetRowParam(*window, shown.Row, 1, "2");
            SetRowParam(*window, shown.Row, 4, shown.File);
            ASSERT_EQ(GetRowParam(*window, shown.Row, 4), shown.File);
        }

        const std::string leftOut = " " + window->Msg("MsgImgLeftOut") + " (";
        std::vector<std::string> lines { window->Caption("chkOut2") + ": " + window->Msg("MsgImgNotPng") + leftOut + gif
            + ")" };
        if (c.Rows.size() > 1)
            lines.push_back(window->Caption("chkOut3") + ": "
                + SafeFormat(window->Msg("MsgImgOneOnly"), { window->Caption("chkOut2") }) + leftOut + other + ")");
        const std::string output = Path("display.hex");
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            const std::string question = QuestionOfASaveAnsweredNo(*window, output);
            for (const std::string& line : lines) {
                EXPECT_NE(question.find(line), std::string::npos) << question;
                EXPECT_EQ(question.find(line), question.rfind(line)) << question;
            }
        }
    }
}

} // namespace

namespace
{

// A sensor row whose pin the new board lacks (P18 of a CC2652P on a CC2530), a PCA9685 address
// beyond its byte and a location in Cyrillic: the save's question names all three, each with
// its row or field, and No writes nothing.
TEST_F(TWindowUse, SaveNamesWhatTheFirmwareWouldNotGetAsSet)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    auto window = NewWindow();
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 9), 0);
    window->comboBoardChange(true);
    window->SetChecked("chkOut4", true);
    window->SetText("comboOut4", "P18");
    window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut4")));
    ASSERT_EQ(window->Text("comboOut4"), "P18");
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 0), 0);
    window->comboBoardChange(true);
    ASSERT_EQ(window->Text("comboOut4"), "");

    window->SetChecked("chkOut2", true);
    window->SetText("comboOut2", "P02");
    window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut2")));
    ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType2"), 40), 0);
    window->comboOutType1Change(2);
    SetRowParam(*window, 2, 1, "300");
    ASSERT_EQ(GetRowParam(*window, 2, 1), "300");
    window->SetChecked("chkLocationDescription", true);
    window->SetText("edtLocationDescription", "кухня €5");

    const std::string question = QuestionOfASaveAnsweredNo(*window, Path("fw.hex"));
    for (const std::string& line : { "Output 4: " + window->Msg("MsgRowNoPin"),
             std::string("Output 2: Address (dec): 300 does not fit in the firmware, which holds 0 to 255."),
             window->Caption("chkLocationDescription")
                 + ": Only Latin-1 characters can be saved in the firmware; it gets: ????? ?5" })
        EXPECT_NE(question.find(line), std::string::npos) << line << "\n" << question;
}

// Latin-1 letters beyond ASCII in an identity text that also holds a character Latin-1 lacks:
// the save's question shows what the firmware gets as readable text in every language.
TEST_F(TWindowUse, IdentityTextTheFirmwareCannotHoldIsNamedReadablyInEveryLanguage)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    for (const char* language : { "", "DE", "SP", "FR", "BR", "RU", "CN" }) {
        SCOPED_TRACE(*language ? language : "EN");
        TranslationFile = *language ? std::string(BRENN_APP_DIR) + "/Brenn." + language + ".lng" : std::string();
        LanguageCode = language;
        ASSERT_TRUE(TranslationFile.empty() || std::filesystem::exists(TranslationFile)) << TranslationFile;
        auto window = NewWindow();
        window->SetChecked("chkManufacturerName", true);
        window->SetText("edtManufacturerName", "Z\xC3\xBCrich \xE2\x82\xAC");
        const std::string question = QuestionOfASaveAnsweredNo(*window, Path("fw.hex"));
        const std::string line = window->Caption("chkManufacturerName") + ": "
            + SafeFormat(window->Msg("MsgTextChars"), { std::string("Z\xC3\xBCrich ?") });
        EXPECT_NE(question.find(line), std::string::npos) << line << "\n" << question;
        EXPECT_EQ(question.find("\xEF\xBF\xBD"), std::string::npos) << question;
        EXPECT_EQ(line.find("Only Latin-1") == std::string::npos, *language != 0) << line;
    }
}

} // namespace

namespace
{

// A MODBUS address and value count beyond their bytes and a UART packet-end byte of 256: the
// save's question names each, Yes writes the nearest values the fields hold, the summary says
// so, and reading the firmware back shows them.
TEST_F(TWindowUse, SavedFirmwareAndItsSummaryHoldTheNearestValues)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    auto window = NewWindow();
    struct TRow {
        int Row;
        const char* Pin;
        int Type;
        std::vector<std::pair<int, std::string>> Params;
    };
    const TRow rows[] = {
        { 2, "P02", 34, { { 2, "300" }, { 6, "300" } } },
        { 3, "P03", 5, { { 2, "5" }, { 3, "256" } } },
    };
    for (const TRow& r : rows) {
        window->SetChecked("chkOut" + std::to_string(r.Row), true);
        window->SetText("comboOut" + std::to_string(r.Row), r.Pin);
        window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut" + std::to_string(r.Row))));
        ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType" + std::to_string(r.Row)), r.Type), 0);
        window->comboOutType1Change(r.Row);
        for (const auto& [n, text] : r.Params) {
            SetRowParam(*window, r.Row, n, text);
            ASSERT_EQ(GetRowParam(*window, r.Row, n), text);
        }
    }

    TMessageBox::ClearShown();
    TMessageBox::SetAutoAnswer(TAnswer::Yes);
    const std::string output = Path("fw.hex");
    TQtFileDialog::SetNextFile(output, 1);
    window->btnSaveClick(TSaveButton::Save);
    ASSERT_TRUE(std::filesystem::exists(output));
    ASSERT_FALSE(TMessageBox::Shown().empty());
    const std::string& question = TMessageBox::Shown()[0].Text;
    for (const char* line : { "Output 2: Device address: 300 does not fit in the firmware, which holds 0 to 255.",
             "Output 2: Number of _values_: 300 does not fit in the firmware, which holds 0 to 255.",
             "Output 3: Byte: 256 does not fit in the firmware, which holds 0 to 255." })
        EXPECT_NE(question.find(line), std::string::npos) << line << "\n" << question;
    std::ifstream in(Path("fw.txt"), std::ios::binary);
    const std::string summary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* entry : { "Device address: 255,", "Number of _values_: 255)", "Byte: 255)" })
        EXPECT_NE(summary.find(entry), std::string::npos) << entry << "\n" << summary;

    auto read = NewWindow();
    TMessageBox::SetAutoAnswer(TAnswer::Yes);
    TQtFileDialog::SetNextFile(output, 1);
    read->btnReadClick();
    EXPECT_EQ(GetRowParam(*read, 2, 2), "255");
    EXPECT_EQ(GetRowParam(*read, 2, 6), "255");
    EXPECT_EQ(GetRowParam(*read, 3, 3), "255");
}

} // namespace

namespace
{

// A display's static text beyond ASCII: its UTF-8 bytes are spread over five fields, and reading
// them back into the window's text editor, field by field, gives the text as typed.
TEST_F(TWindowUse, DisplayTextBeyondAsciiReadsBackAsTyped)
{
    const auto displayRow = [this] {
        auto window = NewWindow();
        EXPECT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 9), 0);
        window->comboBoardChange(true);
        window->SetChecked("chkOut2", true);
        window->SetText("comboOut2", "P07");
        window->comboOut1Change(qobject_cast<QComboBox*>(window->Control("comboOut2")));
        EXPECT_GE(SelectCode(Find<QComboBox>(*window, "comboOutType2"), 17), 0);
        window->comboOutType1Change(2);
        SetRowParam(*window, 2, 1, "1");
        return window;
    };
    for (const char* text : { "ABC", "\xC3\xA9", "a\xC3\xA9", "\xC3\xB1" "a\xC3\xB1", "\xE2\x82\xAC" "1" }) {
        SCOPED_TRACE(text);
        auto window = displayRow();
        SetRowParam(*window, 2, 4, text);
        ASSERT_EQ(GetRowParam(*window, 2, 4), text);
        uint8_t slotA[5] {};
        uint8_t slotB[5] {};
        uint8_t link = 0;
        std::vector<TParamFieldOverflow> named;
        FillOutputParamSlots(*window, 2, slotA, slotB, &link, &named);
        EXPECT_TRUE(named.empty());

        auto read = displayRow();
        DecodeOutputParamSlots(*read, 2, 17, slotA, slotB, link);
        EXPECT_EQ(GetRowParam(*read, 2, 4), text);
    }
}

} // namespace

#include <QColor>
#include <QImage>

namespace
{

// The bytes between "ZORVSIGN9" and "ZORVSIGNA" of a firmware in Intel HEX; empty when a
// marker is missing.
std::vector<int> BitmapArea(const std::vector<std::string>& lines)
{
    const auto memory = FixtureMemory(lines);
    std::string flat;
    std::vector<uint32_t> addresses;
    for (const auto& [address, byte] : memory) {
        flat.push_back(char(byte));
        addresses.push_back(address);
    }
    const size_t start = flat.find("ZORVSIGN9");
    const size_t end = flat.find("ZORVSIGNA");
    if (start == std::string::npos || end == std::string::npos || end < start + 9)
        return {};
    return FixtureBytes(memory, addresses[start + 9], end - start - 9);
}

// A 16x8 picture: a transparent background stored as black and one opaque black column.
QImage ColumnPicture(bool palette)
{
    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 0));
    for (int y = 0; y < 8; ++y)
        image.setPixelColor(3, y, QColor(0, 0, 0, 255));
    if (!palette)
        return image;
    QImage indexed(16, 8, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255) });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            indexed.setPixel(x, y, x == 3 ? 1 : 0);
    return indexed;
}

// Display picture rows of every kind on a CC2652P: the save's question names each picture that
// stays out once, with its row and file; Yes writes a firmware whose bitmap area holds exactly
// the picture that goes in, and the template's area where none does.
TEST_F(TWindowUse, SavedFirmwareHoldsExactlyTheDisplayPicture)
{
    ASSERT_TRUE(UseProgramFolderWithCc2530Template());
    ASSERT_TRUE(AddCc2652pTemplates());
    ASSERT_TRUE(WriteFileAtomically(AppDir + "hex/psm-cc2652p.hex", HexJoinLines(MakeCc26xxTemplate().Lines)));
    std::filesystem::create_directory_symlink(std::string(BRENN_APP_DIR) + "/tools", AppDir + "tools");
    const std::vector<int> templateArea = BitmapArea(MakeCc26xxTemplate().Lines);
    ASSERT_FALSE(templateArea.empty());

    const std::string rgba = Path("rgba.png");
    ASSERT_TRUE(ColumnPicture(false).save(QString::fromStdString(rgba), "PNG"));
    const std::string palette = Path("palette.png");
    ASSERT_TRUE(ColumnPicture(true).save(QString::fromStdString(palette), "PNG"));
    std::ifstream paletteIn(palette, std::ios::binary);
    const std::string paletteBytes((std::istreambuf_iterator<char>(paletteIn)), std::istreambuf_iterator<char>());
    ASSERT_GT(paletteBytes.size(), 26u);
    ASSERT_EQ(paletteBytes[25], 3); // colour type: palette
    ASSERT_NE(paletteBytes.find("tRNS"), std::string::npos);
    std::ifstream rgbaIn(rgba, std::ios::binary);
    const std::string rgbaBytes((std::istreambuf_iterator<char>(rgbaIn)), std::istreambuf_iterator<char>());
    const std::string damaged = Path("damaged.png");
    std::string broken = rgbaBytes;
    for (size_t i = 41; i < broken.size() - 12; ++i)
        broken[i] = char(broken[i] ^ 0x5A);
    ASSERT_TRUE(WriteFileAtomically(damaged, broken));
    const std::string cut = Path("cut.png");
    ASSERT_TRUE(WriteFileAtomically(cut, rgbaBytes.substr(0, rgbaBytes.size() / 2)));
    const std::string gif = Path("gif.png");
    ASSERT_TRUE(WriteFileAtomically(gif, std::string("GIF89a\x10\x00\x08\x00\x80\x00\x00", 13)));
    const std::string large = Path("large.png");
    QImage big(128, 65, QImage::Format_RGB32);
    big.fill(Qt::white);
    ASSERT_TRUE(big.save(QString::fromStdString(large), "PNG"));
    const std::string missing = Path("missing.png");

    std::vector<int> column { 0, 16, 0, 8 };
    for (int y = 0; y < 8; ++y) {
        column.push_back(0x08);
        column.push_back(0);
    }
    std::vector<int> withColumn = column;
    withColumn.insert(withColumn.end(), templateArea.begin() + int(column.size()), templateArea.end());

    struct TCase {
        const char* Name;
        std::vector<std::string> Files; // rows 2, 3, ...
        int DeviceType;
        std::vector<std::pair<int, std::string>> Named; // row and message key; file of that row
        bool Picture; // the column picture goes in
    };
    const TCase cases[] = {
        { "missing", { missing }, 0, { { 2, "MsgImgNotFound" } }, false },
        { "damaged", { damaged }, 0, { { 2, "MsgImgNotPng" } }, false },
        { "cut", { cut }, 0, { { 2, "MsgImgNotPng" } }, false },
        { "GIF renamed", { gif }, 0, { { 2, "MsgImgNotPng" } }, false },
        { "128x65", { large }, 0, { { 2, "MsgImgTooLarge" } }, false },
        { "RGBA", { rgba }, 0, {}, true },
        { "palette", { palette }, 0, {}, true },
        { "PSM", { rgba }, 3, { { 2, "MsgImgPsm" } }, false },
        { "second row", { palette, large }, 0, { { 3, "" } }, true },
        { "no file", { "" }, 0, { { 2, "MsgImgNoFile" } }, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = NewWindow();
        ASSERT_GE(SelectCode(Find<QComboBox>(*window, "comboBoard"), 9), 0);
        SelectCode(Find<QComboBox>(*window, "comboDevType"), c.DeviceType);
        window->comboBoardChange(true);
        window->SetChecked("chkSBL", true);
        window->SetText("comboSBL", "P15");
        for (size_t i = 0; i < c.Files.size(); ++i) {
            const int row = 2 + int(i);
            const std::string combo = RowName("comboOut", row);
            window->SetChecked(RowName("chkOut", row), true);
            window->SetText(combo, i == 0 ? "P07" : "P08");
            window->comboOut1Change(qobject_cast<QComboBox*>(window->Control(combo)));
            ASSERT_GE(SelectCode(Find<QComboBox>(*window, RowName("comboOutType", row)), 17), 0);
            window->comboOutType1Change(row);
            SetRowParam(*window, row, 1, "2");
            SetRowParam(*window, row, 4, c.Files[i]);
        }
        const std::string output = Path(std::string("fw-") + std::to_string(&c - cases) + ".hex");
        TMessageBox::ClearShown();
        TMessageBox::SetAutoAnswer(TAnswer::Yes);
        TQtFileDialog::SetNextFile(output, 1);
        window->btnSaveClick(TSaveButton::Save);
        std::string all;
        for (const auto& box : TMessageBox::Shown())
            all += box.Text + "\n----\n";
        ASSERT_TRUE(std::filesystem::exists(output)) << all;
        const std::string leftOut = window->Msg("MsgImgLeftOut");
        for (const auto& [row, key] : c.Named) {
            const std::string file = c.Files[size_t(row - 2)];
            std::string line = window->Caption(RowName("chkOut", row)) + ": "
                + (key.empty() ? SafeFormat(window->Msg("MsgImgOneOnly"), { window->Caption("chkOut2") })
                               : window->Msg(key))
                + " " + leftOut + (file.empty() ? "" : " (" + file + ")");
            EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
            EXPECT_EQ(all.find(line), all.rfind(line)) << all;
        }
        if (c.Named.empty()) {
            EXPECT_EQ(all.find(leftOut), std::string::npos) << all;
        }
        EXPECT_EQ(all.find(window->Msg("MsgImgTooLarge")), all.rfind(window->Msg("MsgImgTooLarge"))) << all;
        std::ifstream in(output, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(BitmapArea(HexSplitLines(saved)), c.Picture ? withColumn : templateArea) << all;
    }
}

} // namespace
