/*
 * Drives the whole firmware build against fake prompts, a fake form, a fake save dialog and a real
 * temporary folder that holds a template folder and an output folder. Each case writes an Intel
 * HEX template built by the fixtures, then calls BuildFirmware with true for the check pass and
 * false for the write pass. It then inspects the recorded prompts, the saved records, the summary
 * and TFirmwareOutput. The same TFirmwareBuild object carries the template read in a check pass
 * over to the following write pass, and several cases depend on that order. Further cases cover
 * template naming, refusal of the template folder, save failures, display bitmaps, the SBL and PA
 * pins, and permission faults that are rerun as the user nobody.
 */
#include "config/FirmwareBuild.h"

#include "config/BuildTestSupport.h"
#include "config/EditionScope.h"
#include "config/EditorValue.h"
#include "config/FirmwareBlocks.h"
#include "config/FirmwareSteps.h"
#include "config/HexPatcher.h"
#include "config/ParamCodecs.h"
#include "config/ParamEditorTable.h"
#include "config/Pins.h"
#include "config/ScriptedRunner.h"
#include "config/Tables.h"
#include "fixtures/TemplateGenerator.h"
#include "support/FakePrompts.h"
#include "support/FileUtils.h"
#include "support/RerunAsNobody.h"
#include "support/SafeFormat.h"
#include "support/StrUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A fixed clock is given both to the build and to Expected(), so time fields in the record match
// byte for byte.
const TLocalTime kNow { 2024, 3, 5, 10, 20, 30 };
constexpr uint32_t OadUnset = 0xFFFFFFFF; // an OAD header field the linker left blank

// Hex spelling of marker text, used to look markers up among the hex digits of saved records.
std::string Hex(std::string_view text)
{
    return BytesToHex(text);
}

// Directory iteration order is unspecified, hence the sort. A case can then assert the exact set
// of entries left in a folder.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A CC26xx image from 0: an OAD header whose end address field holds `endAddress`, filler, the
// main area (its end marker's last byte at 0x3C8) and the extended area (ending at 0x3F7),
// then `moreSize` filler bytes from `more` on.
std::vector<std::string> Cc26xxImageFrom0(uint32_t endAddress, uint32_t more = 0, size_t moreSize = 0)
{
    // Forty-four 0xFF bytes stand for an unset header. The end address goes into offsets 36..39
    // low byte first, so 0x3F7 becomes F7 03 00 00.
    std::vector<uint8_t> header(44, 0xFF);
    for (int i = 0; i < 4; ++i)
        header[36 + size_t(i)] = uint8_t(endAddress >> (8 * i));
    TTemplateImage image(0);
    // The main area starts at 0x200 and spans 457 bytes, so its last byte is 0x200 + 456 = 0x3C8.
    // The 47-byte extended area follows from 0x3C9 to 0x3F7.
    image.Raw(header).Fill(0x200 - 44).Area("DEDURUVO1", 439, "ZORVSIGN2").Area("ZORVSIGN3", 29, "ZORVSIGN4");
    std::vector<std::string> lines = ToIntelHex(image);
    if (moreSize > 0) {
        TTemplateImage tail(more);
        tail.Fill(moreSize);
        std::vector<std::string> t = ToIntelHex(tail);
        // The tail's records go in before the first listing's last line, and the tail's own last
        // line is left out. The joined text therefore keeps a single closing record at the end.
        lines.insert(lines.end() - 1, t.begin(), t.end() - 1);
    }
    return lines;
}

std::string ReadText(const std::string& path)
{
    // An unreadable file reads as "<missing>", so comparisons fail with a visible value.
    return ReadFileBytes(path).value_or("<missing>");
}

// Sets up the fake form as a CC2530 router with an LED, a relay output that remembers its state,
// and a button input with double click and a bound command. These choices, together with
// TBuildRig's captions, make up the golden summary file, so any change here changes that file too.
void SetupCc2530Router(TFakeConfigForm& f)
{
    f.FChipIndex = 0;
    f.FDeviceType = 0;
    f.SelectItem("comboBoard", "CC2530");
    f.SelectItem("comboDevType", "Router");
    f.SetChecked("chkOut0", true);
    f.SelectItem("comboOut0", "P11");
    f.SetChecked("chkLedInv", true);
    f.SetItems("comboLedMode",
        { { "Periodic (every 5 seconds)", {} }, { "Periodic (every 30 seconds)", {} }, { "Joining or errors", {} },
            { "Sending reports", {} } });
    f.SetItemIndex("comboLedMode", 2);
    f.SetChecked("chkReportInt", true);
    f.SetText("edtReportInt", "30");
    f.SetChecked("chkModelId", true);
    f.SetText("edtModelId", "my.switch");
    f.SetChecked("chkWatchDog", true);

    f.SetChecked("chkOut1", true);
    f.SelectItem("comboOut1", "P10");
    f.SelectItem("comboOutType1", "Relay", 0);
    f.SelectItem("comboPullType1", "No pull", 0);
    f.SetChecked("chkLink1", true);

    f.SetChecked("chkOut17", true);
    f.SelectItem("comboOut17", "P01");
    f.SelectItem("comboOutType17", "Button", 0);
    f.SelectItem("comboPullType17", "Pull-up", 1);
    f.SetChecked("chkDouble17", true);
    // The bind editor is put in directly as a combo state for row 17, parameter 1, with its single
    // Toggle item selected.
    TEditorState bind;
    bind.Kind = TEditorKind::Combo;
    bind.DataType = 1;
    bind.Row = 17;
    bind.ParamNo = 1;
    bind.HelpContext = 5;
    bind.Caption = "Bind command";
    bind.Items = { { "Toggle", 5 } };
    bind.ItemIndex = 0;
    f.PutEditor(bind);
}

// Sets up the form as a CC2652P router with one relay output, the SBL pin on P15 and all four
// external flash pins. The SBL and summary cases read these values back.
void SetupCc26xx(TFakeConfigForm& f)
{
    f.FChipIndex = 9; // cc2652p: PA control, high-gain PA
    f.FDeviceType = 0;
    f.SelectItem("comboBoard", "CC2652P");
    f.SelectItem("comboDevType", "Router");
    f.SetChecked("chkOut1", true);
    f.SelectItem("comboOut1", "P07");
    f.SelectItem("comboOutType1", "Relay", 0);
    f.SetChecked("chkSBL", true);
    f.SelectItem("comboSBL", "P15");
    const char* flashPins[4] = { "P09", "P10", "P11", "P20" };
    for (int i = 0; i < 4; ++i)
        f.SelectItem(FlashPinCombos[i], flashPins[i]);
}

// Everything a build needs, over a private folder with the template folder in it.
struct TBuildRig {
    // The template folder and the output folder are separate subfolders of one temporary folder. A
    // refused or failed save can therefore be checked by OutDir staying empty.
    TBuildRig()
    {
        FirmwareDir = Temp.FilePath("hex/");
        OutDir = Temp.FilePath("out/");
        fs::create_directories(FirmwareDir);
        fs::create_directories(OutDir);
        // These captions are the words that summary lines and warning lines use for each control.
        SetCaptions(Form,
            { { "lblBoardType", "Board" }, { "lblDevType", "Device type" }, { "chkModelId", "Model ID" },
                { "chkWatchDog", "Watchdog. Restarts a hung chip" }, { "chkOut0", "LED" }, { "chkLedInv", "inverted" },
                { "chkReportInt", "Report interval" }, { "chkOut1", "Output 1" }, { "chkLink1", "Remember state" },
                { "chkOut17", "Input 1" }, { "chkDouble17", "Double click" }, { "gbSBL", "SBL" }, { "tsOTA", "OTA" },
                { "lblPA_TX_EN", "PA TX" }, { "lblPA_RX_EN", "PA RX" } });
        // Every question is answered Yes unless a case queues a different next answer, so warnings
        // do not stop a build by default.
        Prompts.SetDefaultAnswer(TAnswer::Yes);
    }

    void WriteTemplate(const std::string& name, const std::vector<std::string>& lines)
    {
        // Templates are stored with CR LF line ends through HexJoinLines.
        TScriptedRunner::WriteFile(FirmwareDir + name, HexJoinLines(lines));
    }

    TFirmwareBuildHost Host()
    {
        // Messages come from the built-in table and the clock always returns kNow, matching what
        // Expected() uses.
        return { Form, Prompts, Dialog, Files, [](const std::string& key) { return MsgText(key); }, FirmwareDir,
            &Validation, Description, [] { return kNow; } };
    }

    // What the rest of the program would build from the same form and clock.
    TBuiltConfig Expected()
    {
        // Builds the record the way the build itself should, with the same clock and the form's
        // slot encoder. Block checks compare against this result instead of fixed bytes.
        TRecordBuilder builder([] { return kNow; });
        builder.SetEndpointEncoder(MakeParamSlotEncoder(Form));
        return builder.Build(Form);
    }

    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        // Prompts without a key are listed as "text", so composed messages still appear in the key
        // list.
        for (const auto& call : Prompts.Calls())
            keys.push_back(call.Key.empty() ? "text" : call.Key);
        return keys;
    }

    // Declared first, the temporary folder is destroyed last, after every member that may refer to
    // files inside it.
    TTempFolder Temp { "brenn-build-" };
    std::string FirmwareDir;
    std::string OutDir;
    TFakeConfigForm Form;
    TFakePrompts Prompts { &BuiltInMessageTable() };
    TFakeFileDialog Dialog;
    // Writes fail only for names added to FFailWriteNames; otherwise real files are written, which
    // the write-pass cases read back.
    TFailingFileOps Files;
    TFakeValidation Validation;
    TDescriptionLinesSource Description;
};

struct TNameCase {
    uint8_t Edition;
    int DeviceType;
    int Chip;
    const char* Want;
};

// Edition 2 adds "led-" and editions 3 and 4 add "flower-". Device types 1, 2 and 3 add "enddev-",
// "16ch-" and "psm-"; device type 7 adds nothing. The chip index picks the base name, and indices
// 12 and -1 give an empty name.
TEST(FirmwareTemplateName, EditionTimesDeviceTypeTimesChip)
{
    const TNameCase cases[] = {
        { 1, 0, 0, "cc2530.hex" },
        { 1, 1, 0, "enddev-cc2530.hex" },
        { 1, 2, 7, "16ch-cc2652r1.hex" },
        { 1, 3, 11, "psm-cc2651r3.hex" },
        { 2, 1, 0, "led-enddev-cc2530.hex" },
        { 2, 0, 4, "led-cc2530_rfx2401_p12_p14.hex" },
        { 3, 3, 9, "flower-psm-cc2652p.hex" },
        { 4, 2, 10, "flower-16ch-cc2652p7.hex" },
        { 0, 0, 8, "cc2652rb.hex" },
        { 1, 7, 5, "cc2530_no_osc32khz.hex" },
        { 1, 0, 12, "" },
        { 1, 0, -1, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Want);
        EXPECT_EQ(FirmwareTemplateName(c.Edition, c.DeviceType, c.Chip), c.Want);
    }
}

// The template folder, its subfolders and every other spelling of them (links, "..")
// are refused; another folder whose name differs only in letter case is not.
TEST(FirmwareBuildFolder, FilesInTheTemplateFolderAreRefused)
{
    // A symlink into the template folder, or into its bootloader subfolder, has to be resolved
    // before comparison, so any path through it is still refused.
    TTempFolder temp("brenn-folder-");
    ASSERT_TRUE(temp.Ok());
    const std::string app = temp.FilePath("app/");
    for (const char* folder : { "hex/bootloader", "HEX", "hexes", "tools" })
        fs::create_directories(app + folder);
    fs::create_directory_symlink(app + "hex", temp.FilePath("link-to-hex"));
    fs::create_directory_symlink(app + "hex/bootloader", temp.FilePath("link-to-bootloader"));
    // Refused: a quoted path, a path through "..", a file in a subfolder that does not exist yet,
    // and a template folder that is itself named through a link. Accepted: a folder spelled in
    // another case, a longer name beside the template folder, a file directly above it, and an
    // empty path.
    const struct {
        std::string File;
        std::string Templates;
        bool Refused;
    } cases[] = {
        { app + "hex/fw.hex", app + "hex/", true },
        { "\"" + app + "hex/fw.hex\"", app + "hex/", true },
        { app + "tools/../hex/fw.hex", app + "hex", true },
        { app + "hex/bootloader/cc2652p_bim_offchip.hex", app + "hex/", true },
        { app + "hex/new-folder/fw.hex", app + "hex/", true },
        { temp.FilePath("link-to-hex/fw.hex"), app + "hex/", true },
        { temp.FilePath("link-to-bootloader/fw.hex"), app + "hex/", true },
        { app + "hex/fw.hex", temp.FilePath("link-to-hex/"), true },
        { app + "HEX/fw.hex", app + "hex/", false },
        { app + "hexes/fw.hex", app + "hex/", false },
        { app + "fw.hex", app + "hex/", false },
        { "", app + "hex/", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File + " in " + c.Templates);
        EXPECT_EQ(IsInFirmwareFolder(c.File, c.Templates), c.Refused);
    }
}

// With no template present, the check pass shows one error naming the full expected path and
// clears OutputFile.
TEST(FirmwareBuild, MissingTemplateNamesThePath)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    TFirmwareOutput out;
    // A stale name shows that a failed build resets OutputFile to empty.
    out.OutputFile = "stale";
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(true, out));
    ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
    EXPECT_EQ(rig.Prompts.Calls()[0].Kind, TMsgKind::Error);
    EXPECT_EQ(rig.Prompts.Calls()[0].Text, "The firmware file does not exist (" + rig.FirmwareDir + "cc2530.hex)");
    EXPECT_EQ(out.OutputFile, "");
    // No validation pass is left open after the failure.
    EXPECT_FALSE(rig.Validation.FInPass);
}

TEST(FirmwareBuild, TemplateWithoutMainMarkerFailsWithHexErr1)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    // A template holding only a bitmap area has no main markers. rfind at position 0 checks that
    // the error starts with MsgHexErr1 and a space.
    rig.WriteTemplate("cc2530.hex", MakeSmallBitmapAreaTemplate().Lines);
    rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(false, out));
    ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
    EXPECT_EQ(rig.Prompts.Calls()[0].Text.rfind(MsgText("MsgHexErr1") + " ", 0), 0u);
    EXPECT_TRUE(fs::is_empty(rig.OutDir));
}

// A template that cannot be used is named, with what is wrong with it, in both passes.
TEST(FirmwareBuild, UnusableTemplateSaysWhatIsWrongWithIt)
{
    // Has the main area but no ZORVSIGN3-ZORVSIGN4 area; only the CC26xx case requires that area.
    TTemplateImage noExtended(0x1000);
    noExtended.Fill(0x40).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(32);
    const std::string lines = HexJoinLines(MakeCc2530RouterTemplate().Lines);
    // The CC2530 router template: line 1 an address record, line 2 + n the 16 bytes from
    // 16 * n; the main area runs from 0x107 to 0x2CF, the description area from 0x2F8.
    const std::vector<std::string> router = MakeCc2530RouterTemplate().Lines;
    // Each edit works on a fresh copy of the router lines, so cases do not affect one another.
    auto edited = [&router](const std::function<void(std::vector<std::string>&)>& edit) {
        std::vector<std::string> copy = router;
        edit(copy);
        return HexJoinLines(copy);
    };
    // Reverses every record between the first line and the last two, so the address record stays
    // first and the closing lines stay last.
    auto reversedRecords = [](std::vector<std::string>& l) { std::reverse(l.begin() + 1, l.end() - 2); };
    TTemplateImage smallDescription(0);
    // 100 bytes between the description markers are fewer than the 1 + 128 the CC2530 limit needs.
    smallDescription.Fill(0x107).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(40).Area("ZORVSIGN7", 100, "ZORVSIGN8");
    TTemplateImage openDescription(0);
    // The description start marker is followed by 200 filler bytes and never by its end marker.
    openDescription.Fill(0x107).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(40).Raw("ZORVSIGN7").Fill(200);
    // Filler of 0x20 bytes from 0x55FF0 reaches 0x56000, the first byte of the bootloader page.
    // 0x10 bytes from 0x60000 lie past the last flash byte, 0x57FFF. Header ends of 0x300, 0x3C8
    // and 0x3F6 fall short of the main area's end at 0x3C8 or the extended area's end at 0x3F7.
    auto cc26xx = [](uint32_t endAddress, uint32_t more, size_t moreSize) {
        return HexJoinLines(Cc26xxImageFrom0(endAddress, more, moreSize));
    };
    // The segment template with the segment record inside its main area (line 28, segment
    // 0x1F54) moved to segment 0x1F55: the rest of the area lands 16 bytes up.
    std::vector<std::string> segmentJumped = MakeSegmentTemplate(true).Lines;
    // Confirms the fixture still has the segment record at index 27 before the edit replaces it.
    ASSERT_EQ(segmentJumped[27], ":020000021F5489");
    // Segment 0x1F54 gives base 0x1F540 and 0x1F55 gives 0x1F550, so every record after it lands
    // 0x10 higher.
    segmentJumped[27] = ":020000021F5588";
    // In the router template, the record at index i covers 16 * (i - 1). Swapping indices 20 and
    // 21 puts 0x140 where 0x130 is expected. Erasing index 25 leaves 0x190 where 0x180 is
    // expected. The duplicate-address case adds a record at address 0 whose byte differs from the
    // template's.
    const struct {
        const char* Name;
        int Chip;
        std::string Text;
        std::string Reason;
    } cases[] = {
        { "empty", 0, "", "The firmware template is empty" },
        { "only line breaks", 0, "\r\n\r\n", "The firmware template is empty" },
        { "text", 0, "Hello\r\n", "Line 1 of the firmware template is not an Intel HEX record" },
        { "binary", 0, std::string("\x02\x00\xFF\x7F", 4),
            "Line 1 of the firmware template is not an Intel HEX record" },
        { "junk after records", 0, ":00000001FF\r\n:0000\r\n",
            "Line 2 of the firmware template is not an Intel HEX record" },
        { "no main area", 0, HexJoinLines(MakeSmallBitmapAreaTemplate().Lines),
            "The firmware template has no marked area DEDURUVO1-ZORVSIGN2" },
        { "main area too small", 0, HexJoinLines(MakeEndMarkerTooCloseTemplate().Lines),
            "The marked area DEDURUVO1-ZORVSIGN2 of the firmware template is too small" },
        { "CC26xx without extended area", 9, HexJoinLines(ToIntelHex(noExtended)),
            "The firmware template has no marked area ZORVSIGN3-ZORVSIGN4" },
        // Faults anywhere in the template, found before any work.
        { "wrong checksum outside the areas", 0, edited([](auto& l) { l[1].back() ^= 1; }),
            "Line 2 of the firmware template has a wrong checksum" },
        { "unknown record type", 0, edited([](auto& l) { l.insert(l.begin() + 1, ":0000000AF6"); }),
            "Line 2 of the firmware template is a record of an unknown type" },
        { "short address record", 0, edited([](auto& l) { l[0] = ":0100000400FB"; }),
            "Line 1 of the firmware template is a record whose length does not fit its type" },
        { "no end-of-file record", 0, edited([](auto& l) { l.pop_back(); }),
            "The firmware template has no end-of-file record" },
        { "data after the end-of-file record", 0, edited([](auto& l) { l.push_back(":0100000000FF"); }),
            "Line " + std::to_string(router.size() + 1) + " of the firmware template comes after its end-of-file record" },
        { "two values for one address", 0, edited([](auto& l) { l.insert(l.end() - 1, ":0100000000FF"); }),
            "Line " + std::to_string(router.size())
                + " of the firmware template sets the address 0x00000000, which line 2 sets to another value" },
        // Records of an area that do not follow on in address.
        { "two records swapped in the main area", 0, edited([](auto& l) { std::swap(l[20], l[21]); }),
            "The records of the marked area DEDURUVO1-ZORVSIGN2 of the firmware template do not follow on in address:"
            " line 21 starts at 0x00000140 instead of 0x00000130" },
        { "a hole in the main area", 0, edited([](auto& l) { l.erase(l.begin() + 25); }),
            "The records of the marked area DEDURUVO1-ZORVSIGN2 of the firmware template do not follow on in address:"
            " line 26 starts at 0x00000190 instead of 0x00000180" },
        { "all records reversed", 0, edited(reversedRecords),
            "The records of the marked area DEDURUVO1-ZORVSIGN2 of the firmware template do not follow on in address:"
            " line " + std::to_string(router.size() - 16 - 1) + " starts at 0x000000F0 instead of 0x00000110" },
        // A description area that is there is written or refused.
        { "description area too small", 0, HexJoinLines(ToIntelHex(smallDescription)),
            "The marked area ZORVSIGN7-ZORVSIGN8 of the firmware template is too small" },
        { "description area without its end marker", 0, HexJoinLines(ToIntelHex(openDescription)),
            "The firmware template has no marked area ZORVSIGN7-ZORVSIGN8" },
        // What a CC2652P (352 KiB flash, bootloader page from 0x56000) cannot hold.
        { "data in the bootloader's page", 9, cc26xx(OadUnset, 0x55FF0, 0x20),
            "The firmware template holds data at 0x00056000, in the bootloader's flash page, which starts at "
            "0x00056000" },
        { "data beyond the flash", 9, cc26xx(OadUnset, 0x60000, 0x10),
            "The firmware template holds data at 0x00060000, beyond the end of the chip's flash at 0x00057FFF" },
        { "image header ending before the main area", 9, cc26xx(0x300, 0, 0),
            "The image header of the firmware template ends the image at 0x00000300, before the end of the marked "
            "area DEDURUVO1-ZORVSIGN2 at 0x000003C8" },
        { "image header ending before the extended area", 9, cc26xx(0x3C8, 0, 0),
            "The image header of the firmware template ends the image at 0x000003C8, before the end of the marked "
            "area ZORVSIGN3-ZORVSIGN4 at 0x000003F7" },
        { "image header ending one byte before the extended area's end", 9, cc26xx(0x3F6, 0, 0),
            "The image header of the firmware template ends the image at 0x000003F6, before the end of the marked "
            "area ZORVSIGN3-ZORVSIGN4 at 0x000003F7" },
        // Segment records: the addresses named are the segment's start plus the offset.
        { "a segment record that moves the rest of the main area", 9, HexJoinLines(segmentJumped),
            "The records of the marked area DEDURUVO1-ZORVSIGN2 of the firmware template do not follow on in address:"
            " line 29 starts at 0x0001F550 instead of 0x0001F540" },
    };
    for (const auto& c : cases) {
        // Both passes must refuse the template with the same single error and leave nothing in
        // OutDir, so a fault is reported before any save.
        for (bool check : { true, false }) {
            SCOPED_TRACE(std::string(c.Name) + (check ? ", check pass" : ", write pass"));
            TBuildRig rig;
            if (c.Chip == 0)
                SetupCc2530Router(rig.Form);
            else
                SetupCc26xx(rig.Form);
            // The name is computed the same way the build computes it, so the file lands where the
            // build looks.
            const std::string file = FirmwareTemplateName(CurrentEdition, rig.Form.DeviceType(), rig.Form.ChipIndex());
            TScriptedRunner::WriteFile(rig.FirmwareDir + file, c.Text);
            rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
            TFirmwareOutput out;
            TFirmwareBuild build(rig.Host());
            EXPECT_FALSE(build.BuildFirmware(check, out));
            ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
            EXPECT_EQ(rig.Prompts.Calls()[0].Kind, TMsgKind::Error);
            EXPECT_EQ(rig.Prompts.Calls()[0].Text,
                MsgText("MsgHexErr1") + " " + c.Reason + " (" + rig.FirmwareDir + file + ")");
            EXPECT_TRUE(fs::is_empty(rig.OutDir));
        }
    }
    // A template that cannot be read says why.
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    // A FIFO at the template's name is refused with MsgNotRegularFile.
    ASSERT_EQ(::mkfifo((rig.FirmwareDir + "cc2530.hex").c_str(), 0600), 0);
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(true, out));
    ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
    EXPECT_EQ(rig.Prompts.Calls()[0].Text,
        MsgText("MsgHexErr1") + " " + MsgText("MsgNotRegularFile") + " (" + rig.FirmwareDir + "cc2530.hex)");
}

// Valid Intel HEX in any of these shapes is written with every block byte at its address
// (read back by the fixture's own reader): lower-case digits, which the rewritten records
// keep, areas crossing a 64 KiB boundary with an address record inside, areas reached through
// segment records, and an image header that ends the image on the last area's last byte.
TEST(FirmwareBuild, ValidTemplateShapesAreWrittenAtTheirAddresses)
{
    // 0xFE00 + 0x1C0 puts the main area at 0xFFC0, so it runs across 0x10000 and needs an address
    // record inside it. The description area then starts at 2 * 0xFE00 - 0x10 = 0x1FBF0, and its
    // 211 bytes are 1 + the CC26xx limit of 210.
    TTemplateImage across(0xFE00);
    across.Fill(0x1C0).Area("DEDURUVO1", 439, "ZORVSIGN2").Fill(0x70).Area("ZORVSIGN3", 29, "ZORVSIGN4");
    across.Fill(0xFE00 - 0x10 - 0x1C0 - 457 - 0x70 - 47).Area("ZORVSIGN7", 211, "ZORVSIGN8").Fill(0x40);
    // A record of the main area (0x150..0x15F) set a second time, with the same bytes,
    // by a copy of its line elsewhere in the file.
    auto repeated = [](bool before) {
        // Copies the record at 0x150, which lies inside the router's main area starting at 0x107.
        std::vector<std::string> lines = MakeCc2530RouterTemplate().Lines;
        const auto at
            = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with(":10015000"); });
        const std::string copy = *at;
        // The copy goes right after the first line or just before the last line. Its bytes match,
        // so the build must accept it, unlike the duplicate with a different value refused
        // earlier.
        lines.insert(before ? lines.begin() + 1 : lines.end() - 1, copy);
        return lines;
    };
    const struct {
        const char* Name;
        int Chip;
        std::vector<std::string> Lines;
        bool Lower;
    } cases[] = {
        { "lower-case digits", 0, MakeLowerCaseTemplate().Lines, true },
        { "an address record inside the main area", 0, MakeAddressRecordInAreaTemplate().Lines, false },
        { "main and description areas across 64 KiB", 9, ToIntelHex(across), false },
        { "a record of the main area repeated after it", 0, repeated(false), false },
        { "a record of the main area repeated before it", 0, repeated(true), false },
        { "areas above 64 KiB through a segment record", 9, MakeSegmentTemplate(false).Lines, false },
        { "a new segment inside the main and description areas", 9, MakeSegmentTemplate(true).Lines, false },
        { "an image header ending the image exactly at the extended area's end", 9, Cc26xxImageFrom0(0x3F7),
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBuildRig rig;
        if (c.Chip == 0)
            SetupCc2530Router(rig.Form);
        else
            SetupCc26xx(rig.Form);
        rig.Description = [](const TConfigForm&) { return std::vector<std::string> { "line one", "line two" }; };
        const std::string file = FirmwareTemplateName(CurrentEdition, rig.Form.DeviceType(), rig.Form.ChipIndex());
        rig.WriteTemplate(file, c.Lines);
        rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        // The check pass must succeed before the write pass. On failure, the text of the last
        // prompt is printed.
        ASSERT_TRUE(build.BuildFirmware(true, out)) << rig.Prompts.Calls().back().Text;
        ASSERT_TRUE(build.BuildFirmware(false, out)) << rig.Prompts.Calls().back().Text;
        const std::vector<std::string> saved = HexSplitLines(ReadText(out.OutputFile));
        // Rewriting keeps one saved line per template line, repeated records included.
        ASSERT_EQ(saved.size(), c.Lines.size());
        // Every record that sets an address agrees with the others on its value.
        EXPECT_EQ(HexCheckText(HexJoinLines(saved)).Error, THexTextError::None);
        const auto memory = FixtureMemory(saved);
        const auto before = FixtureMemory(c.Lines);
        // Finds a marker by matching its first byte and then the following bytes in the template's
        // memory; 0 means not found.
        auto addressOf = [&before](std::string_view marker) {
            for (const auto& [address, byte] : before)
                if (byte == uint8_t(marker[0])
                    && FixtureBytes(before, address, marker.size()) == std::vector<int>(marker.begin(), marker.end()))
                    return address;
            return uint32_t(0);
        };
        const uint32_t main = addressOf("DEDURUVO1");
        EXPECT_EQ(FixtureBytes(memory, main, out.MainBlock.size()),
            std::vector<int>(out.MainBlock.begin(), out.MainBlock.end()));
        const std::string text = "line one\rline two";
        const uint32_t description = addressOf("ZORVSIGN7");
        std::vector<int> want { 'Z', 'O', 'R', 'V', 'S', 'I', 'G', 'N', '7', int(text.size()) };
        want.insert(want.end(), text.begin(), text.end());
        // Templates without a description area skip this comparison.
        if (description != 0) {
            EXPECT_EQ(FixtureBytes(memory, description, want.size()), want);
        }
        // Nothing else moved.
        const uint32_t extended = c.Chip != 0 ? addressOf("ZORVSIGN3") : 0;
        for (const auto& [address, byte] : before) {
            // A byte is in a block if it lies within the main block's size, within the description
            // block's 10 + limit + 9 bytes (limit 128 on CC2530, 210 on CC26xx), or within the
            // 47-byte extended block. Every other byte must keep the template's value.
            const bool inBlock = (address >= main && address < main + out.MainBlock.size())
                || (description != 0 && address >= description
                    && address < description + 10 + (c.Chip == 0 ? 128 : 210) + 9)
                || (extended != 0 && address >= extended && address < extended + 47);
            if (!inBlock) {
                ASSERT_EQ(memory.at(address), byte) << address;
            }
        }
        // The last line is left out of the letter-case check.
        for (size_t i = 0; i + 1 < saved.size(); ++i)
            EXPECT_EQ(saved[i].find_first_of(c.Lower ? "ABCDEF" : "abcdef"), std::string::npos) << saved[i];
    }
}

TEST(FirmwareBuild, CheckPassAnsweredNoWritesNothing)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
    rig.Validation.FNotes = { "Input 1: a note" };
    // Only the next question gets No. The warning box is the only prompt, so the build stops
    // there.
    rig.Prompts.SetNextAnswer(TAnswer::No);
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(true, out));
    ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
    const auto& box = rig.Prompts.Calls()[0];
    EXPECT_EQ(box.Kind, TMsgKind::Warning);
    EXPECT_EQ(box.Buttons, TMsgButtons::YesNo);
    // The question joins the heading, MsgContinueQ, a blank line and one line per validation note.
    EXPECT_EQ(box.Text, MsgText("MsgHasWarn") + " " + MsgText("MsgContinueQ") + "\r\n\r\nInput 1: a note");
    // The save dialog never opened, because the check pass stopped first.
    EXPECT_EQ(rig.Dialog.FExecuted, 0);
    EXPECT_TRUE(fs::is_empty(rig.OutDir));
    EXPECT_TRUE(out.MainBlock.empty());
    // The rules ran for the output rows with a pin, inside the pass marking.
    EXPECT_EQ(rig.Validation.FLog, (std::vector<std::string> { "begin check", "row 1", "all rows", "end" }));
}

TEST(FirmwareBuild, WritePassSavesHexThenGoldenSummary)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    const auto templ = MakeCc2530RouterTemplate().Lines;
    rig.WriteTemplate("cc2530.hex", templ);
    rig.Description = [](const TConfigForm&) { return std::vector<std::string> { "line one", "line two" }; };
    const std::string file = rig.OutDir + "fw.hex";
    rig.Dialog.FAnswers.push_back(file);
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    ASSERT_TRUE(build.BuildFirmware(false, out));
    // A clean form and template give no prompt at all.
    EXPECT_TRUE(rig.Prompts.Calls().empty());
    EXPECT_EQ(out.OutputFile, file);

    const TBuiltConfig want = rig.Expected();
    const std::vector<uint8_t> mainBlock = MakeMainBlock(want.Record);
    EXPECT_EQ(out.MainBlock, mainBlock);
    EXPECT_EQ(out.ExtendedBlock, MakeExtendedBlock(want.Extended));

    std::vector<std::string> lines = HexSplitLines(ReadText(file));
    ASSERT_EQ(lines.size(), templ.size());
    // The main area holds exactly the expected record's bytes between its markers.
    EXPECT_EQ(HexReadBetweenMarkers(lines, Hex("DEDURUVO1"), Hex("ZORVSIGN2")), BytesToHex(want.Record.Bytes()));
    std::string description = HexReadBetweenMarkers(lines, Hex("ZORVSIGN7"), Hex("ZORVSIGN8"));
    // The length byte 0x11 is 17, the two lines joined by one CR. The area holds 1 + 128 bytes, so
    // it spans 258 hex digits.
    EXPECT_EQ(description.substr(0, 2 + 2 * 17), "11" + Hex("line one\rline two"));
    EXPECT_EQ(description.size(), 2u * 129);
    // Records outside the blocks are the template's own.
    const size_t mainAt = 0x107;
    const size_t descriptionAt = mainAt + 457 + 40;
    size_t changed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == templ[i])
            continue;
        ++changed;
        // Characters 3..6 of a record are its 16-bit offset. A 16-byte record overlaps a block if
        // it ends after the block starts and starts before the block ends. The description block
        // spans 9 + 1 + 128 + 9 = 147 bytes.
        const size_t address = std::stoul(lines[i].substr(3, 4), nullptr, 16);
        const bool inMain = address + 16 > mainAt && address < mainAt + 457;
        const bool inDescription = address + 16 > descriptionAt && address < descriptionAt + 147;
        EXPECT_TRUE(inMain || inDescription) << lines[i];
    }
    // Without this lower bound, a build that changed no record at all would still pass the loop
    // above.
    EXPECT_GT(changed, 30u);

    // The summary goes beside the hex file under the same name with .txt, and must match the
    // golden file byte for byte.
    std::string golden = ReadText(std::string(BRENN_FIXTURES) + "/config/summary_cc2530_router.txt");
    EXPECT_EQ(ReadText(rig.OutDir + "fw.txt"), golden);
}

TEST(FirmwareBuild, SummaryIsWrittenOnlyAfterTheHexWasSaved)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
    // The fake fails the write of fw.hex, by default with ENOSPC, as the expected message shows.
    rig.Files.FFailWriteNames.insert("fw.hex");
    rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
    TFirmwareOutput out;
    // Pre-filled so the case can see that a failed save leaves MainBlock as it was.
    out.MainBlock = { 1, 2, 3 };
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(false, out));
    ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
    EXPECT_EQ(rig.Prompts.Calls()[0].Text,
        MsgText("MsgHexErr2") + ": " + std::make_error_code(std::errc::no_space_on_device).message() + " (" + rig.OutDir
            + "fw.hex)");
    // Neither the hex file nor the summary is left behind.
    EXPECT_TRUE(fs::is_empty(rig.OutDir));
    EXPECT_EQ(out.OutputFile, "");
    EXPECT_EQ(out.MainBlock, (std::vector<uint8_t> { 1, 2, 3 }));
}

// A save that fails says why, in the system's words, and names the file.
TEST(FirmwareBuild, SaveFailureSaysWhy)
{
    // Each errno must come back as the system's own text for that code.
    for (int code : { EACCES, ENOSPC, EROFS, EISDIR }) {
        SCOPED_TRACE(code);
        TBuildRig rig;
        SetupCc2530Router(rig.Form);
        rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
        rig.Files.FFailWriteNames.insert("fw.hex");
        rig.Files.FFailErrno = code;
        rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        EXPECT_FALSE(build.BuildFirmware(false, out));
        ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
        EXPECT_EQ(rig.Prompts.Calls()[0].Text,
            MsgText("MsgHexErr2") + ": " + std::error_code(code, std::generic_category()).message() + " (" + rig.OutDir
                + "fw.hex)");
    }
}

// What the chosen name holds decides before anything is built: a read-only file, a
// folder or something that is not a regular file is refused with the reason and the
// name, and stays as it was.
TEST(FirmwareBuild, ChosenNameThatMustNotBeReplacedIsRefused)
{
    // Each kind of existing entry has its own reason: MsgFileReadOnly for a read-only file, the
    // system's is-a-directory text for a folder, and MsgNotRegularFile for a FIFO.
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Make;
        std::string Reason;
    } cases[] = {
        { "read-only file",
            [](const std::string& p) {
                TScriptedRunner::WriteFile(p, "kept");
                fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            },
            MsgText("MsgFileReadOnly") },
        { "folder", [](const std::string& p) { fs::create_directory(p); },
            std::make_error_code(std::errc::is_a_directory).message() },
        { "fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, MsgText("MsgNotRegularFile") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBuildRig rig;
        SetupCc2530Router(rig.Form);
        rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
        const std::string file = rig.OutDir + "fw.hex";
        c.Make(file);
        rig.Dialog.FAnswers.push_back(file);
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        EXPECT_FALSE(build.BuildFirmware(false, out));
        ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
        EXPECT_EQ(rig.Prompts.Calls()[0].Text, MsgText("MsgHexErr2") + ": " + c.Reason + " (" + file + ")");
        // The existing entry is still the only one in the folder: nothing replaced it and nothing
        // was written beside it.
        EXPECT_EQ(FolderNames(rig.OutDir), std::vector<std::string> { "fw.hex" });
        EXPECT_EQ(out.OutputFile, "");
    }
}

// A link at the chosen name is followed once, when the name is confirmed: the firmware
// is written at its target and the link stays a link; a link into the template folder
// is refused like the folder itself.
TEST(FirmwareBuild, LinkAtTheChosenNameWritesItsTarget)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
    fs::create_directories(rig.OutDir + "real");
    TScriptedRunner::WriteFile(rig.OutDir + "real/fw.hex", "old");
    // The relative target resolves against the link's own folder, to OutDir/real/fw.hex.
    fs::create_symlink("real/fw.hex", rig.OutDir + "fw.hex");
    fs::create_symlink(rig.FirmwareDir + "cc2530.hex", rig.OutDir + "into-templates.hex");
    // Two answers are queued: the first build takes the link into the templates and is refused
    // with MsgWriteErr, and the second build takes the next answer.
    rig.Dialog.FAnswers.push_back(rig.OutDir + "into-templates.hex");
    rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(false, out));
    EXPECT_EQ(rig.Keys(), std::vector<std::string> { "MsgWriteErr" });
    // The template the refused link points to is left unchanged.
    EXPECT_EQ(ReadText(rig.FirmwareDir + "cc2530.hex"), HexJoinLines(MakeCc2530RouterTemplate().Lines));

    ASSERT_TRUE(build.BuildFirmware(false, out));
    EXPECT_TRUE(fs::is_symlink(rig.OutDir + "fw.hex"));
    // OutputFile is the canonical target, the link is still a link, and the summary is written
    // beside the target.
    EXPECT_EQ(out.OutputFile, fs::canonical(rig.OutDir + "real/fw.hex").string());
    EXPECT_EQ(ReadText(rig.OutDir + "real/fw.hex").substr(0, 1), ":");
    EXPECT_TRUE(fs::exists(rig.OutDir + "real/fw.txt"));
}

// The summary name appends .txt to the full chosen name, so fw.txt keeps the firmware and the
// summary goes to fw.txt.txt.
TEST(FirmwareBuild, FirmwareSavedAsTxtKeepsItsContent)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
    rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.txt");
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    ASSERT_TRUE(build.BuildFirmware(false, out));
    EXPECT_EQ(ReadText(rig.OutDir + "fw.txt").substr(0, 1), ":");
    EXPECT_TRUE(fs::exists(rig.OutDir + "fw.txt.txt"));
}

TEST(FirmwareBuild, TemplateFolderRefusedOnlyForTheFileChosenNow)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
    rig.Dialog.FAnswers.push_back(rig.FirmwareDir + "mine.hex");
    rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(false, out));
    // The refusal shows MsgWriteErr once, and no file is created in the template folder.
    EXPECT_EQ(rig.Keys(), std::vector<std::string> { "MsgWriteErr" });
    EXPECT_FALSE(fs::exists(rig.FirmwareDir + "mine.hex"));
    // The next save is not blocked by the refused choice.
    EXPECT_TRUE(build.BuildFirmware(true, out));
    EXPECT_TRUE(build.BuildFirmware(false, out));
    EXPECT_EQ(out.OutputFile, rig.OutDir + "fw.hex");
}

// With no answer queued the fake dialog cancels. The empty validation log shows that the write
// pass asks for the name before it runs any rule.
TEST(FirmwareBuild, CancelledDialogWritesNothing)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(false, out));
    EXPECT_TRUE(rig.Prompts.Calls().empty());
    EXPECT_TRUE(fs::is_empty(rig.OutDir));
    EXPECT_TRUE(rig.Validation.FLog.empty());
}

struct TDescriptionCase {
    const char* Name;
    std::vector<std::string> Lines;
    bool Warn;
    size_t Length;
};

TEST(FirmwareBuild, DescriptionOverflowDropsTheLineAndWarns)
{
    // The first case fits exactly. The others drop the overflowing line and every line after it,
    // so the length byte ends up as 100 or 60.
    const TDescriptionCase cases[] = {
        { "exactly 128", { std::string(100, 'a'), std::string(27, 'b') }, false, 128 },
        { "one more", { std::string(100, 'a'), std::string(28, 'b') }, true, 100 },
        { "later lines dropped too", { std::string(60, 'a'), std::string(70, 'b'), "c" }, true, 60 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBuildRig rig;
        SetupCc2530Router(rig.Form);
        rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
        rig.Description = [&c](const TConfigForm&) { return c.Lines; };
        rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        ASSERT_TRUE(build.BuildFirmware(true, out));
        ASSERT_TRUE(build.BuildFirmware(false, out));
        std::vector<std::string> warnings;
        for (const auto& call : rig.Prompts.Calls())
            warnings.push_back(call.Text);
        // The warning appears twice: first as a Yes/No question with MsgContinueQ in the check
        // pass, then as an OK notice without it in the write pass.
        if (c.Warn) {
            const std::string line = MsgText("MsgCfgDescSize") + " " + MsgText("MsgMayIgnore");
            ASSERT_EQ(warnings.size(), 2u);
            EXPECT_EQ(warnings[0], MsgText("MsgHasWarn") + " " + MsgText("MsgContinueQ") + "\r\n\r\n" + line);
            EXPECT_EQ(warnings[1], MsgText("MsgHasWarn") + "\r\n\r\n" + line);
            EXPECT_EQ(rig.Prompts.Calls()[1].Buttons, TMsgButtons::Ok);
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        auto lines = HexSplitLines(ReadText(rig.OutDir + "fw.hex"));
        std::string text = HexReadBetweenMarkers(lines, Hex("ZORVSIGN7"), Hex("ZORVSIGN8"));
        // The first two hex digits of the area are the length byte.
        EXPECT_EQ(text.substr(0, 2), BytesToHex(std::vector<uint8_t> { uint8_t(c.Length) }));
    }
}

TEST(FirmwareBuild, PowerSavingProblemsAreAskedAbout)
{
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    // Chip 2 with device type 3 selects the template psm-cc2530_cc2591.hex written below.
    rig.Form.FChipIndex = 2; // with an amplifier
    rig.Form.FDeviceType = 3;
    rig.Form.SetChecked("chkSwitch17", true);
    rig.Form.SetChecked("chkOut18", true);
    rig.Form.SelectItem("comboOut18", "P02");
    // Row 18 has no caption from TBuildRig, so one is added for the question's "Input 2" line.
    rig.Form.AddControl("chkOut18").Caption = "Input 2";
    rig.Form.SelectItem("comboOutType18", "Button", 0);
    rig.Form.SetChecked("chkSwitch18", true);
    rig.WriteTemplate("psm-cc2530_cc2591.hex", MakeCc2530RouterTemplate().Lines);
    rig.Prompts.SetNextAnswer(TAnswer::No);
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    EXPECT_FALSE(build.BuildFirmware(true, out));
    ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
    // The board line comes first, then the watchdog caption alone, then one line per affected row
    // in row order.
    EXPECT_EQ(rig.Prompts.Calls()[0].Text,
        MsgText("MsgPsmErr3") + " " + MsgText("MsgContinueQ") + "\r\n\r\n" + "Board: CC2530. " + MsgText("MsgPsmErr1")
            + "\r\n" + "Watchdog. Restarts a hung chip\r\n" + "Output 1: " + MsgText("MsgPsmErr5") + "\r\n"
            + "Input 1: " + MsgText("MsgPsmErr4") + "\r\n" + "Input 2: " + MsgText("MsgPsmErr2"));
}

// --- CC26xx: extended block, SBL pin and the display bitmap ---

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    // libpng write callback: appends each chunk to the string given as the io pointer.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Output goes to memory, so there is nothing to flush.
void NoFlush(png_structp) { }

// A black 8-bit grey picture.
std::string BlackPng(uint32_t width, uint32_t height)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, and the picture is then returned empty.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One zero byte per pixel in 8-bit grey gives black rows.
    std::vector<uint8_t> row(width, 0);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Output row `row` (2 unless said) becomes a display in image mode showing `image`.
void AddDisplayRow(TFakeConfigForm& f, const std::string& image, int row = 2, const std::string& pin = "P08")
{
    // Makes the row a Display (type 17) by setting parameter 1 to "2", the value these cases use
    // for picture mode, and parameter 4 to the picture path. All other editor states for the row
    // keep their built defaults.
    f.SetChecked(RowName("chkOut", row), true);
    f.SelectItem(RowName("comboOut", row), pin);
    f.SelectItem(RowName("comboOutType", row), "Display", 17);
    TParamEditorContext context;
    context.Msg = [](const std::string& key) { return MsgText(key); };
    for (TEditorState state : BuildRowEditorStates(17, row, context)) {
        if (state.ParamNo == 1)
            SetEditorValue(state, "2");
        if (state.ParamNo == 4)
            state.Text = image;
        f.PutEditor(state);
    }
}

// A CC26xx template whose bitmap area holds `bitmapArea` bytes.
std::vector<std::string> Cc26xxTemplate(size_t bitmapArea)
{
    // Based at 0x1000, the areas run main, description, bitmap and extended, with filler between
    // them. The bitmap area's size is chosen by the caller.
    TTemplateImage image(0x1000);
    image.Fill(0x40)
        .Area("DEDURUVO1", 439, "ZORVSIGN2")
        .Fill(16)
        .Area("ZORVSIGN7", 211, "ZORVSIGN8")
        .Fill(16)
        .Area("ZORVSIGN9", bitmapArea, "ZORVSIGNA")
        .Fill(32)
        .Area("ZORVSIGN3", 29, "ZORVSIGN4")
        .Fill(32);
    return ToIntelHex(image);
}

// Real file operations that count the reads of each file.
class TCountingFileOps : public TFailingFileOps
{
public:
    // Read count per path, keyed by the exact path string passed in.
    std::map<std::string, int> FReads;

    std::optional<std::string> Read(const std::string& path, std::error_code* error = nullptr) override
    {
        ++FReads[path];
        return TFailingFileOps::Read(path, error);
    }
};

// The check pass reads the template once and puts back what it wrote; the write pass
// patches that copy. A bitmap written only by the check pass must not reach the file:
// it equals the file of a write pass alone.
TEST(FirmwareBuild, BothPassesShareOneReadOfTheTemplate)
{
    TBuildRig rig;
    SetupCc26xx(rig.Form);
    const std::string png = rig.Temp.FilePath("picture.png");
    TScriptedRunner::WriteFile(png, BlackPng(128, 64));
    AddDisplayRow(rig.Form, png);
    rig.WriteTemplate("cc2652p.hex", Cc26xxTemplate(1028));
    TCountingFileOps files;
    TFirmwareBuildHost host = rig.Host();
    // Identical to the rig's host except for the file operations, so template reads go through the
    // counter.
    TFirmwareBuildHost countingHost { host.Form, host.Prompts, host.SaveDialog, files, host.Msg, host.FirmwareDir,
        host.Validation, host.DescriptionLines, host.Clock };

    TFirmwareBuild build(countingHost);
    TFirmwareOutput out;
    ASSERT_TRUE(build.BuildFirmware(true, out));
    fs::remove(png); // the write pass finds no picture: no bitmap
    rig.Dialog.FAnswers.push_back(rig.OutDir + "both.hex");
    ASSERT_TRUE(build.BuildFirmware(false, out));
    // The write pass used the check pass's copy instead of reading the template again.
    EXPECT_EQ(files.FReads[rig.FirmwareDir + "cc2652p.hex"], 1);

    rig.Dialog.FAnswers.push_back(rig.OutDir + "alone.hex");
    TFirmwareBuild alone(rig.Host());
    TFirmwareOutput aloneOut;
    ASSERT_TRUE(alone.BuildFirmware(false, aloneOut));
    const std::string both = ReadText(rig.OutDir + "both.hex");
    EXPECT_EQ(both, ReadText(rig.OutDir + "alone.hex"));
    // 2056 'F' digits are the 1028-byte area left at 0xFF, so no bitmap was written.
    EXPECT_EQ(HexReadBetweenMarkers(HexSplitLines(both), Hex("ZORVSIGN9"), Hex("ZORVSIGNA")), std::string(2056, 'F'));
    // The next save reads the template again.
    rig.Dialog.FAnswers.push_back(rig.OutDir + "again.hex");
    ASSERT_TRUE(build.BuildFirmware(false, out));
    // A new check-less save reads the template once more, making two reads in all.
    EXPECT_EQ(files.FReads[rig.FirmwareDir + "cc2652p.hex"], 2);
    EXPECT_EQ(ReadText(rig.OutDir + "again.hex"), both);
}

// A save that stopped keeps no copy of the template: a template replaced before the next save
// is the one that save patches. It stops in the write pass (the dialog cancelled) or already in
// the check pass (a template it cannot patch, which the user then replaces).
TEST(FirmwareBuild, NextSaveReadsATemplateReplacedAfterAStoppedSave)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> First;
        bool CheckPasses;
    };
    const TCase cases[] = {
        { "dialog cancelled", MakeCc2530RouterTemplate().Lines, true },
        { "template unusable", MakeEndMarkerTooCloseTemplate().Lines, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBuildRig rig;
        SetupCc2530Router(rig.Form);
        rig.WriteTemplate("cc2530.hex", c.First);
        TFirmwareBuild build(rig.Host());
        TFirmwareOutput out;
        // The unusable template already fails in the check pass, so the write pass is only tried
        // in the dialog case.
        ASSERT_EQ(build.BuildFirmware(true, out), c.CheckPasses);
        if (c.CheckPasses) {
            ASSERT_FALSE(build.BuildFirmware(false, out)); // no answer queued: the dialog is cancelled
        }

        // The replacement differs from the first template by one extra record at 0xF000 placed
        // first. A patched copy of the old template would be exposed by its first line.
        std::vector<std::string> updated = MakeCc2530RouterTemplate().Lines;
        updated.insert(updated.begin(), ":01F00000000F"); // one byte more, where the template sets none
        rig.WriteTemplate("cc2530.hex", updated);
        ASSERT_TRUE(build.BuildFirmware(true, out));
        rig.Dialog.FAnswers.push_back(rig.OutDir + "next.hex");
        ASSERT_TRUE(build.BuildFirmware(false, out));

        // A fresh build object with no earlier pass gives the reference output to compare with.
        TFirmwareBuild fresh(rig.Host());
        TFirmwareOutput freshOut;
        rig.Dialog.FAnswers.push_back(rig.OutDir + "fresh.hex");
        ASSERT_TRUE(fresh.BuildFirmware(false, freshOut));
        EXPECT_EQ(HexSplitLines(ReadText(rig.OutDir + "next.hex")).front(), ":01F00000000F");
        EXPECT_EQ(ReadText(rig.OutDir + "next.hex"), ReadText(rig.OutDir + "fresh.hex"));
    }
}

// Whatever its line ends, a template gives the same file, each line ending in CR LF.
TEST(FirmwareBuild, TemplateLineEndsGiveTheSameFile)
{
    const std::vector<std::string> lines = Cc26xxTemplate(1028);
    const std::string crlf = HexJoinLines(lines);
    std::string lf;
    std::string cr;
    std::string mixed;
    // The mixed case cycles CR LF, LF and CR over the lines.
    const char* ends[] { "\r\n", "\n", "\r" };
    for (size_t i = 0; i < lines.size(); ++i) {
        lf += lines[i] + "\n";
        cr += lines[i] + "\r";
        mixed += lines[i] + ends[i % 3];
    }
    struct TCase {
        const char* Name;
        std::string Text;
    };
    const TCase cases[] { { "CR LF", crlf }, { "LF", lf }, { "CR", cr },
        { "LF, none at the end", lf.substr(0, lf.size() - 1) }, { "mixed", mixed } };
    std::string want;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBuildRig rig;
        SetupCc26xx(rig.Form);
        TScriptedRunner::WriteFile(rig.FirmwareDir + "cc2652p.hex", c.Text);
        rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
        TFirmwareBuild build(rig.Host());
        TFirmwareOutput out;
        ASSERT_TRUE(build.BuildFirmware(true, out));
        ASSERT_TRUE(build.BuildFirmware(false, out));
        const std::string text = ReadText(rig.OutDir + "fw.hex");
        // The first case's output becomes the reference for the rest.
        if (want.empty())
            want = text;
        EXPECT_EQ(text, want);
        EXPECT_EQ(HexSplitLines(text).size(), lines.size());
        // The saved file ends with CR LF even when the template's last line had no end.
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
}

struct TBitmapCase {
    const char* Name;
    uint32_t Width;
    uint32_t Height;
    size_t Area;
    bool Ok;
    std::vector<std::string> Keys;
    bool BitmapWritten;
};

TEST(FirmwareBuild, DisplayBitmapWrittenSkippedOrRefused)
{
    // A 128x64 picture needs 4 + 128 * 64 / 8 = 1028 bytes; its header holds width and height as
    // 00800040, and the black pixels come out as 'F' digits. A 128x65 picture is named and left
    // out, but the save goes on. The 100-byte area is refused as too small.
    const TBitmapCase cases[] = {
        { "128x64 fills the area", 128, 64, 1028, true, {}, true },
        { "128x65 too large: named, skipped, extended still written", 128, 65, 1028, true, { "text" }, false },
        { "area too small: fails cleanly", 64, 16, 100, false, { "text" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBuildRig rig;
        SetupCc26xx(rig.Form);
        const std::string png = rig.Temp.FilePath("picture.png");
        TScriptedRunner::WriteFile(png, BlackPng(c.Width, c.Height));
        AddDisplayRow(rig.Form, png);
        const auto templ = Cc26xxTemplate(c.Area);
        rig.WriteTemplate("cc2652p.hex", templ);
        rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        // && skips the write pass when the check pass fails.
        EXPECT_EQ(build.BuildFirmware(true, out) && build.BuildFirmware(false, out), c.Ok);
        EXPECT_EQ(rig.Form.DisplayImageFile(), png);
        EXPECT_EQ(rig.Keys(), c.Keys);
        if (!c.Ok) {
            EXPECT_EQ(rig.Prompts.Calls().back().Text,
                MsgText("MsgHexErr1") + " The marked area ZORVSIGN9-ZORVSIGNA of the firmware template is too small ("
                    + rig.FirmwareDir + "cc2652p.hex)");
            EXPECT_TRUE(fs::is_empty(rig.OutDir));
            continue;
        }
        auto lines = HexSplitLines(ReadText(rig.OutDir + "fw.hex"));
        EXPECT_EQ(HexReadBetweenMarkers(lines, Hex("ZORVSIGN3"), Hex("ZORVSIGN4")),
            BytesToHex(rig.Expected().Extended.Bytes()));
        std::string bitmap = HexReadBetweenMarkers(lines, Hex("ZORVSIGN9"), Hex("ZORVSIGNA"));
        if (c.BitmapWritten)
            EXPECT_EQ(bitmap, "00800040" + std::string(2048, 'F'));
        else
            EXPECT_EQ(bitmap, std::string(2 * c.Area, 'F'));
        EXPECT_EQ(out.SblPin, 0x8F);
    }
}

// A display picture that stays out of the firmware is named once, in the check pass's
// question, with its row and file (when one is chosen), one line per row; going on saves
// the firmware without it, and the summary says so on that row's line. The firmware takes
// one picture only, from the first row in picture mode that names a file, and only on a
// CC26xx board that is not a battery device.
TEST(FirmwareBuild, PictureLeftOutIsNamedOnceInTheCheckPass)
{
    const std::string good = BlackPng(16, 8);
    std::string damaged = good;
    damaged[good.size() / 2] ^= 0x55;
    struct TShown {
        int Row;
        std::string File; // "": none chosen
    };
    struct TNamed {
        int Row;
        std::string Reason; // key of the reason
        std::string File; // "": none chosen
        int TakenRow = 0; // the row whose picture the firmware takes instead
    };
    struct TCase {
        const char* Name;
        std::optional<std::string> Picture; // picture.png; nullopt: no such file
        std::vector<TShown> Rows; // display rows in picture mode
        std::vector<TNamed> Named;
        std::string Bitmap; // the size the written bitmap starts with; "": none written
        int DeviceType = 0;
        int Chip = 9;
        uint8_t Edition = EditionRegular;
    };
    const std::vector<TShown> picture { { 2, "picture.png" } };
    // Header digits give width then height: 00100008 for the 16x8 good picture and 00080008 for
    // the 8x8 other.png.
    const TCase cases[] = {
        { "readable", good, picture, {}, "00100008" },
        { "missing", std::nullopt, picture, { { 2, "MsgImgNotFound", "picture.png" } }, "" },
        { "not a picture", std::string("just some text"), picture, { { 2, "MsgImgNotPng", "picture.png" } }, "" },
        { "damaged", damaged, picture, { { 2, "MsgImgNotPng", "picture.png" } }, "" },
        { "cut", good.substr(0, good.size() / 2), picture, { { 2, "MsgImgNotPng", "picture.png" } }, "" },
        { "GIF renamed .png", std::string("GIF89a\x10\x00\x08\x00\x80\x00\x00", 13), picture,
            { { 2, "MsgImgNotPng", "picture.png" } }, "" },
        { "larger than 128x64", BlackPng(128, 65), picture, { { 2, "MsgImgTooLarge", "picture.png" } }, "" },
        { "battery device", good, picture, { { 2, "MsgImgPsm", "picture.png" } }, "", DeviceTypePsm },
        { "no file chosen", good, { { 2, "" } }, { { 2, "MsgImgNoFile", "" } }, "" },
        { "a second picture row", good, { { 2, "picture.png" }, { 3, "other.png" } },
            { { 3, "MsgImgOneOnly", "other.png", 2 } }, "00100008" },
        { "a second row showing the same file", good, { { 2, "picture.png" }, { 3, "picture.png" } }, {}, "00100008" },
        { "a second row showing the same missing file", std::nullopt, { { 2, "picture.png" }, { 3, "picture.png" } },
            { { 2, "MsgImgNotFound", "picture.png" }, { 3, "MsgImgNotFound", "picture.png" } }, "" },
        { "the first row names no file: the second's goes in", good, { { 2, "" }, { 3, "other.png" } },
            { { 2, "MsgImgNoFile", "" } }, "00080008" },
        { "the first row's file is missing: the second's stays out too", std::nullopt,
            { { 2, "picture.png" }, { 3, "other.png" } },
            { { 2, "MsgImgNotFound", "picture.png" }, { 3, "MsgImgOneOnly", "other.png", 2 } }, "" },
        { "CC2530 board", good, picture, { { 2, "MsgImgCc2530", "picture.png" } }, "", 0, 0 },
        { "CC2530 board, two rows", good, { { 2, "picture.png" }, { 3, "" } },
            { { 2, "MsgImgCc2530", "picture.png" }, { 3, "MsgImgCc2530", "" } }, "", 0, 0 },
        { "battery device, two rows", good, { { 2, "picture.png" }, { 3, "other.png" } },
            { { 2, "MsgImgPsm", "picture.png" }, { 3, "MsgImgPsm", "other.png" } }, "", DeviceTypePsm },
        { "16 channels: a row past 8", good, { { 2, "picture.png" }, { 10, "other.png" } },
            { { 10, "MsgImgOneOnly", "other.png", 2 } }, "00100008", DeviceType16Channels },
        { "8 channels: a row past 8 is not in the firmware", good, { { 2, "picture.png" }, { 10, "other.png" } }, {},
            "00100008" },
        { "Keypad edition: 16 channels", good, { { 2, "picture.png" }, { 10, "" } }, { { 10, "MsgImgNoFile", "" } },
            "00100008", 0, 9, EditionKeypad },
        { "Flower edition", good, { { 2, "" } }, { { 2, "MsgImgNoFile", "" } }, "", 0, 9, EditionFlower },
        // Type 17 is an LED strip pattern there: its interval of 2 s is no picture mode.
        { "LED edition: no display", good, { { 2, "" } }, {}, "", 0, 9, EditionLed },
    };
    // Each display row gets its own pin, and the summary lines start with that pin.
    const std::map<int, std::string> pins { { 2, "P08" }, { 3, "P12" }, { 10, "P13" } };
    const std::string leftOut = MsgText("MsgImgLeftOut");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Sets the edition for the duration of this case.
        TEditionScope edition(c.Edition);
        TBuildRig rig;
        SetupCc26xx(rig.Form);
        rig.Form.FChipIndex = c.Chip;
        rig.Form.FDeviceType = c.DeviceType;
        rig.Form.FOutputCount = Is16Channels(rig.Form) ? 16 : 8; // as the window's rows follow the mode
        SetCaptions(rig.Form, { { "chkOut2", "Output 2" }, { "chkOut3", "Output 3" }, { "chkOut10", "Output 10" } });
        // An empty name stays empty and means no file chosen; any other name goes into the
        // temporary folder.
        const auto path = [&](const std::string& file) { return file.empty() ? file : rig.Temp.FilePath(file); };
        if (c.Picture)
            TScriptedRunner::WriteFile(path("picture.png"), *c.Picture);
        // other.png always exists as an 8x8 picture, so only picture.png varies between cases.
        TScriptedRunner::WriteFile(path("other.png"), BlackPng(8, 8));
        for (const TShown& shown : c.Rows)
            AddDisplayRow(rig.Form, path(shown.File), shown.Row, pins.at(shown.Row));
        rig.WriteTemplate(FirmwareTemplateName(CurrentEdition, c.DeviceType, c.Chip), Cc26xxTemplate(1028));
        rig.Dialog.FAnswers.push_back(rig.OutDir + "fw.hex");
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        ASSERT_TRUE(build.BuildFirmware(true, out));
        ASSERT_TRUE(build.BuildFirmware(false, out));

        std::vector<std::string> want;
        std::vector<std::pair<std::string, std::string>> wantInSummary; // how the row's line starts and ends
        for (const TNamed& named : c.Named) {
            const std::string caption = "Output " + std::to_string(named.Row);
            // When another row's picture is taken instead, the reason is formatted with that row's
            // caption.
            const std::string reason = named.TakenRow
                ? SafeFormat(MsgText(named.Reason), { "Output " + std::to_string(named.TakenRow) })
                : MsgText(named.Reason);
            want.push_back(
                caption + ": " + reason + " " + leftOut + (named.File.empty() ? "" : " (" + path(named.File) + ")"));
            wantInSummary.emplace_back(pins.at(named.Row) + ": " + caption + ", ", reason + " " + leftOut);
        }
        // Every line that names a picture left out, in all the boxes of both passes.
        std::vector<std::string> named;
        const TFakePrompts::TCall* warnings = nullptr;
        for (const auto& call : rig.Prompts.Calls()) {
            EXPECT_NE(call.Key, "MsgImgTooLarge");
            // The warning box is the last call whose text starts with MsgHasWarn.
            if (call.Text.rfind(MsgText("MsgHasWarn"), 0) == 0)
                warnings = &call;
            for (const std::string& line : SplitLines(call.Text))
                if (line.find(leftOut) != std::string::npos)
                    named.push_back(line);
        }
        EXPECT_EQ(named, want);
        // A warning box appears exactly when some picture is left out.
        EXPECT_EQ(warnings != nullptr, !want.empty());
        if (warnings && !want.empty()) {
            EXPECT_EQ(warnings->Kind, TMsgKind::Warning);
            EXPECT_EQ(warnings->Buttons, TMsgButtons::YesNo);
            EXPECT_EQ(warnings->Text.rfind(MsgText("MsgHasWarn") + " " + MsgText("MsgContinueQ") + "\r\n\r\n", 0), 0u);
            for (const std::string& line : want)
                EXPECT_NE(warnings->Text.find(line), std::string::npos) << warnings->Text;
        }
        // The summary's line of each such row says the picture is not in the firmware.
        std::vector<std::string> summaryNotes;
        // Each left-out row's summary line starts with its pin and caption and ends with the
        // reason and MsgImgLeftOut.
        for (const std::string& line : build.Summary())
            if (line.find(leftOut) != std::string::npos)
                summaryNotes.push_back(line);
        EXPECT_EQ(summaryNotes.size(), wantInSummary.size());
        for (size_t i = 0; i < std::min(summaryNotes.size(), wantInSummary.size()); ++i) {
            EXPECT_TRUE(summaryNotes[i].starts_with(wantInSummary[i].first)) << summaryNotes[i];
            EXPECT_TRUE(summaryNotes[i].ends_with(wantInSummary[i].second)) << summaryNotes[i];
        }

        const auto lines = HexSplitLines(ReadText(rig.OutDir + "fw.hex"));
        const std::string bitmap = HexReadBetweenMarkers(lines, Hex("ZORVSIGN9"), Hex("ZORVSIGNA"));
        if (IsChipCC26xx(c.Chip)) {
            EXPECT_EQ(HexReadBetweenMarkers(lines, Hex("ZORVSIGN3"), Hex("ZORVSIGN4")),
                BytesToHex(rig.Expected().Extended.Bytes()));
        }
        // With no bitmap written, the whole 1028-byte area stays at 0xFF.
        if (c.Bitmap.empty())
            EXPECT_EQ(bitmap, std::string(2 * 1028, 'F'));
        else
            EXPECT_EQ(bitmap.substr(0, 8), c.Bitmap);
    }
}

TEST(FirmwareBuild, SblPinOnlyWhenTheGroupIsVisibleCheckedAndSet)
{
    struct TCase {
        const char* Name;
        bool Hidden;
        bool Checked;
        bool Pin;
        uint8_t Want;
    } cases[] = { { "all set", false, true, true, 0x8F }, { "group hidden", true, true, true, 0 },
        { "unchecked", false, false, true, 0 }, { "no pin", false, true, false, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBuildRig rig;
        SetupCc26xx(rig.Form);
        if (c.Hidden)
            rig.Form.AddControl("gbSBL").Visible = false;
        rig.Form.SetChecked("chkSBL", c.Checked);
        if (!c.Pin)
            rig.Form.SetItemIndex("comboSBL", -1);
        rig.WriteTemplate("cc2652p.hex", Cc26xxTemplate(1028));
        TFirmwareOutput out;
        // Preset to 0x55, so a build that left SblPin untouched would show.
        out.SblPin = 0x55;
        TFirmwareBuild build(rig.Host());
        ASSERT_TRUE(build.BuildFirmware(true, out));
        EXPECT_EQ(out.SblPin, c.Want);
        const auto& summary = build.Summary();
        // The SBL line appears in the summary only when the pin is written.
        EXPECT_EQ(std::count(summary.begin(), summary.end(), "SBL: P15"), c.Want ? 1 : 0);
        // The PA pins (the chip's defaults, no combo set) and the external flash pins.
        ASSERT_GE(summary.size(), 4u);
        // Index 2 is the PA line, with the chip's default pins because no PA combo was set.
        EXPECT_EQ(summary[2], "PA TX: P28, PA RX: P29");
        EXPECT_EQ(std::count(summary.begin(), summary.end(), "OTA: P09, P10, P11, P20 (MOSI/MISO/CLK/CS)"), 1);
        EXPECT_EQ(summary.back(), "P07: Output 1, Relay");
    }
}

// Faults that root would hide, since it may write anywhere, are checked as the
// unprivileged user "nobody": run as root, the test runs itself again under that user
// against a folder only root may write.
void SaveIntoFolderNobodyMayWrite(const std::string& folder)
{
    // The file is there but not ours to replace; a new name cannot be created.
    const struct {
        std::string File;
        std::string Reason;
    } cases[] = {
        { folder + "/fw.hex", MsgText("MsgFileReadOnly") },
        { folder + "/new.hex", std::make_error_code(std::errc::permission_denied).message() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TBuildRig rig;
        SetupCc2530Router(rig.Form);
        rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
        rig.Dialog.FAnswers.push_back(c.File);
        TFirmwareOutput out;
        TFirmwareBuild build(rig.Host());
        EXPECT_FALSE(build.BuildFirmware(false, out));
        ASSERT_EQ(rig.Prompts.Calls().size(), 1u);
        EXPECT_EQ(rig.Prompts.Calls()[0].Text, MsgText("MsgHexErr2") + ": " + c.Reason + " (" + c.File + ")");
    }
    // Neither attempt touched root's file.
    EXPECT_EQ(ReadText(folder + "/fw.hex"), "root's");
    // The steps' work folder cannot be made there either, and that says why.
    TFileOps files;
    // Staging needs a work folder beside the target, so where the user may not write, it reports
    // permission_denied.
    TStagedSave save(files, folder + "/fw.bin");
    std::error_code error;
    EXPECT_FALSE(save.Stage("x", &error));
    EXPECT_EQ(error, std::errc::permission_denied);
}

TEST(FirmwareBuildUnprivileged, SaveIntoAFolderTheUserMayNotWriteSaysWhy)
{
    // In the rerun, NobodyRerunFolder names the folder that root prepared, and only the checks
    // run.
    if (const char* folder = NobodyRerunFolder()) {
        SaveIntoFolderNobodyMayWrite(folder);
        return;
    }
    // A folder of root's that everybody may read, holding a file of root's.
    const std::string folder = MakeFolderEverybodyMayRead();
    ASSERT_FALSE(folder.empty());
    TScriptedRunner::WriteFile(folder + "/fw.hex", "root's");
    fs::permissions(folder + "/fw.hex", fs::perms(0644));
    // A non-root user owns the folder, so the checks run in-process once write permission is
    // removed. As root, the case reruns itself as nobody and then cleans up.
    if (::geteuid() != 0) {
        // Not root: the folder is ours, so take our own write permission away.
        fs::permissions(folder, fs::perms(0555));
        fs::permissions(folder + "/fw.hex", fs::perms(0444));
        SaveIntoFolderNobodyMayWrite(folder);
    } else {
        RerunAsNobody(folder, "FirmwareBuildUnprivileged.*");
    }
    RemoveFolderEverybodyMayRead(folder);
}


// A folder that keeps each file to its owner (sticky, as /tmp) holding another user's firmware
// that everybody may write: the user may save over it, the plain HEX as well as the result of
// the tool steps, which is put in place from the work folder.
void SaveOverAnotherUsersFileInAStickyFolder(const std::string& folder)
{
    const std::string hex = folder + "/fw.hex";
    const std::string bin = folder + "/fw.bin";
    TBuildRig rig;
    SetupCc2530Router(rig.Form);
    rig.WriteTemplate("cc2530.hex", MakeCc2530RouterTemplate().Lines);
    rig.Dialog.FAnswers.push_back(hex);
    TFirmwareOutput out;
    TFirmwareBuild build(rig.Host());
    // The plain HEX save replaces root's world-writable file.
    EXPECT_TRUE(build.BuildFirmware(false, out));
    EXPECT_EQ(ReadText(hex).substr(0, 1), ":");

    TScriptedRunner runner;
    TFileOps files;
    TFirmwareSteps steps(runner, files, MakeProgramFolders(folder));
    TStagedSave save(files, bin);
    ASSERT_TRUE(save.Stage("new firmware"));
    // The staged file is put in place from the work folder, over root's file.
    EXPECT_EQ(steps.Publish(save, TStepCode::BinaryNotRenamed), TStepCode::Ok);
    EXPECT_EQ(ReadText(bin), "new firmware");
    EXPECT_TRUE(save.Published());
}

TEST(FirmwareBuildStickyFolder, SaveOverAnotherUsersFileInAStickyFolder)
{
    if (const char* folder = NobodyRerunFolder()) {
        SaveOverAnotherUsersFileInAStickyFolder(folder);
        return;
    }
    // Only root can create a file that belongs to another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user";
    const std::string folder = MakeFolderEverybodyMayRead();
    ASSERT_FALSE(folder.empty());
    // 01777 gives everyone full access plus the sticky bit, as on /tmp.
    fs::permissions(folder, fs::perms(01777));
    for (const char* name : { "/fw.hex", "/fw.bin" }) {
        TScriptedRunner::WriteFile(folder + name, "root's");
        fs::permissions(folder + name, fs::perms(0666));
    }
    RerunAsNobody(folder, "FirmwareBuildStickyFolder.SaveOverAnotherUsersFileInAStickyFolder");
    // Back as root, the parent sees the content the child wrote.
    EXPECT_EQ(ReadText(folder + "/fw.bin"), "new firmware");
    RemoveFolderEverybodyMayRead(folder);
}

} // namespace
