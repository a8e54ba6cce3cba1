#include "config/FirmwareBuild.h"

#include "config/DeviceConfig.h"
#include "config/EditorValue.h"
#include "config/ExtendedConfig.h"
#include "config/FirmwareBlocks.h"
#include "config/GeneratedText.h"
#include "config/HexPatcher.h"
#include "config/MonoBitmap.h"
#include "config/ParamCodecs.h"
#include "config/Pins.h"
#include "config/Predicates.h"
#include "config/Tables.h"
#include "config/TemplateProblem.h"
#include "support/FileUtils.h"
#include "support/SafeFormat.h"
#include "support/StrUtils.h"
#include "support/Utils.h"

#include <filesystem>
#include <map>

namespace
{

// The peripheral type of a display's static data, a text or a picture.
constexpr uint8_t StaticDataType = 17;

// A display row set to show a picture. On the LED edition the type is an LED strip
// pattern, whose first parameter is an interval.
bool ShowsPicture(const TConfigForm& form, int row)
{
    uint8_t pin = 0;
    return CurrentEdition != EditionLed && GetRowPinCode(form, row, pin) && GetRowType(form, row) == StaticDataType
        && GetRowParam(form, row, 1) == "2";
}

// Ends the validation's pass marking on every way out of a pass.
class TPassMark
{
public:
    TPassMark(TBuildValidation* validation, bool check)
        : FValidation(validation)
    {
        if (FValidation)
            FValidation->BeginPass(check);
    }
    ~TPassMark() { End(); }
    TPassMark(const TPassMark&) = delete;
    TPassMark& operator=(const TPassMark&) = delete;

    void End()
    {
        if (FValidation)
            FValidation->EndPass();
        FValidation = nullptr;
    }

private:
    TBuildValidation* FValidation;
};

// The template of one save: a check pass reads it afresh and leaves it, as loaded, to
// the write pass that follows; a write pass lets it go however it ends.
class TTemplateHold
{
public:
    TTemplateHold(std::optional<THexText>& hex, bool check)
        : FHex(hex)
        , FCheck(check)
    {
        if (FCheck)
            FHex.reset();
    }
    ~TTemplateHold() { Release(); }
    TTemplateHold(const TTemplateHold&) = delete;
    TTemplateHold& operator=(const TTemplateHold&) = delete;

    void Release()
    {
        if (FCheck && FHex)
            FHex->Revert();
        else
            FHex.reset();
    }

private:
    std::optional<THexText>& FHex;
    bool FCheck;
};

std::string RecordText(const TDeviceConfig& record, int offset)
{
    const size_t length = std::min<size_t>(record.U8(offset), TDeviceConfig::IdentityTextSize);
    return Latin1ToUtf8(record.Bytes().subspan(size_t(offset) + 1, length));
}

// The value an editor shows: a combo's selected caption, else its value text.
std::string EditorShownValue(const TEditorState& editor)
{
    if (IsComboKind(editor.Kind)) {
        if (editor.ItemIndex >= 0 && editor.ItemIndex < int(editor.Items.size()))
            return editor.Items[size_t(editor.ItemIndex)].Caption;
        return editor.Text;
    }
    return GetEditorValue(editor, false);
}

// The folder that holds `file`, absolute; "." for a bare name.
std::filesystem::path FolderOfFile(const std::string& file)
{
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    return ec ? folder : absolute.lexically_normal();
}

std::string SummaryFileName(const std::string& chosen)
{
    std::filesystem::path path(chosen);
    path.replace_extension(".txt");
    // A firmware saved as ".txt" keeps its content: the summary gets a name of its own.
    return path.string() == chosen ? chosen + ".txt" : path.string();
}

} // namespace

struct TFirmwareBuild::TPassLists {
    std::vector<std::string> Summary;
    std::vector<std::string> Psm;
    std::vector<std::string> Warnings;
};

// The picture display rows show, as this pass takes it into the firmware.
struct TFirmwareBuild::TDisplayPicture {
    struct TLeftOut {
        std::string File; // "": none chosen
        std::string Reason; // why the row's picture stays out
    };
    std::vector<uint8_t> Block; // empty: the firmware gets no picture
    std::map<int, TLeftOut> LeftOut; // by row: every row whose picture the firmware does not get
};

std::string FirmwareTemplateName(uint8_t edition, int deviceType, int chipIndex)
{
    if (chipIndex < 0 || chipIndex >= ChipCount)
        return {};
    std::string name(ChipNames[size_t(chipIndex)]);
    if (deviceType >= 0 && deviceType < int(DeviceTypePrefixes.size()))
        name.insert(0, DeviceTypePrefixes[size_t(deviceType)]);
    name.insert(0, EditionTemplatePrefix(edition));
    return name + ".hex";
}

bool IsInFirmwareFolder(const std::string& fileName, const std::string& firmwareDir)
{
    const std::string file = StripEnclosingChar(fileName, '"');
    if (file.empty() || firmwareDir.empty())
        return false;
    // Subfolders too: the bootloader images live in one and must not be overwritten.
    // The folder as spelled and with its links resolved: a link may lead into a subfolder.
    const std::filesystem::path spelled = FolderOfFile(file);
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(spelled, ec);
    for (std::filesystem::path folder : { spelled, ec ? spelled : resolved }) {
        while (true) {
            std::error_code equal;
            if (std::filesystem::equivalent(folder, firmwareDir, equal))
                return true;
            if (!folder.has_relative_path())
                break;
            folder = folder.parent_path();
        }
    }
    return false;
}

TFirmwareBuild::TFirmwareBuild(TFirmwareBuildHost host)
    : FHost(std::move(host))
{
}

std::string TFirmwareBuild::Msg(const std::string& key) const
{
    return LookupText(FHost.Msg, key);
}

std::string TFirmwareBuild::Caption(const std::string& name) const
{
    return FHost.Form.Caption(name);
}

void TFirmwareBuild::AddHeadLines(TPassLists& lists, const TBuiltConfig& built, uint8_t& sblPin) const
{
    const TConfigForm& form = FHost.Form;
    const int chip = form.ChipIndex();
    lists.Summary.push_back(Caption("lblBoardType") + ": " + form.Text("comboBoard"));
    lists.Summary.push_back(Caption("lblDevType") + ": " + form.Text("comboDevType"));
    if (ChipHasPaControl(chip)) {
        lists.Summary.push_back(Caption("lblPA_TX_EN") + ": " + PinName(form, built.Record.U8(TDeviceConfig::PaTxPin))
            + ", " + Caption("lblPA_RX_EN") + ": " + PinName(form, built.Record.U8(TDeviceConfig::PaRxPin)));
    }
    sblPin = 0;
    uint8_t code = 0;
    if (GetSblPinCode(form, code)) {
        sblPin = code;
        lists.Summary.push_back(Caption("gbSBL") + ": " + form.Text("comboSBL"));
    }
    if (form.DeviceType() == DeviceTypePsm && ChipHasPaControl(chip))
        lists.Psm.push_back(Caption("lblBoardType") + ": " + form.Text("comboBoard") + ". " + Msg("MsgPsmErr1"));
}

void TFirmwareBuild::AddIdentityLines(TPassLists& lists, const TBuiltConfig& built) const
{
    using R = TDeviceConfig;
    const TConfigForm& form = FHost.Form;
    const R& rec = built.Record;
    const bool psm = form.DeviceType() == DeviceTypePsm;
    auto& summary = lists.Summary;
    const std::string yes = Msg("TxtYes");

    if (form.Checked("chkManufacturerId") && rec.U16(R::ManufacturerId) != 0xFBBF)
        summary.push_back(Caption("chkManufacturerId") + ": 0x" + UpperHexText(rec.U16(R::ManufacturerId), 4));
    const std::pair<const char*, int> texts[] = { { "chkManufacturerName", R::ManufacturerName },
        { "chkModelId", R::ModelId }, { "chkLocationDescription", R::LocationDescription } };
    for (const auto& [check, offset] : texts) {
        const std::string edit = std::string("edt") + (check + 3);
        if (form.Checked(check) && !form.Text(edit).empty())
            summary.push_back(Caption(check) + ": " + RecordText(rec, offset));
    }
    if (rec.U8(R::NetworkKeyLength) == 16)
        summary.push_back(Caption("chkLinkKey") + ": " + BytesToHex(rec.Bytes().subspan(R::NetworkKey, 16)));
    if (form.Checked("chkDateCode"))
        summary.push_back(
            Caption("chkDateCode") + ": " + Latin1ToUtf8(rec.Bytes().subspan(R::DateCode + 1, R::DateCodeSize)));
    if (form.Checked("chkWatchDog")) {
        const std::string caption = Caption("chkWatchDog");
        summary.push_back(caption.substr(0, caption.find(". ")) + ": " + yes);
        if (psm)
            lists.Psm.push_back(caption);
    }
    if (psm && form.Checked("chkPsmWaitCmd"))
        summary.push_back(Caption("chkPsmWaitCmd") + ": " + yes);
    if (rec.U8(R::PsmPollInterval) != 0)
        summary.push_back(Caption("chkPsmNetPoll") + ": " + DecimalText(rec.U8(R::PsmPollInterval)));
    for (const char* check : { "chkDisablePowerReset", "chkDisablePeriodicOnOffReport", "chkDisableReportCfg" })
        if (form.Checked(check))
            summary.push_back(Caption(check) + ": " + yes);

    const uint8_t led = rec.U8(R::LedPin);
    if (led != 0) {
        std::string line = Caption(RowName("chkOut", 0)) + ": " + form.Text(RowName("comboOut", 0));
        if (led & 0x40)
            line += " (" + Caption("chkLedInv") + ")";
        line += ", " + form.Text("comboLedMode");
        summary.push_back(line);
    }
    if (form.Checked("chkReportInt"))
        summary.push_back(Caption("chkReportInt") + ": " + DecimalText(rec.U16(R::ReportInterval)));

    const auto ext = built.Extended.Bytes();
    if (ext[TExtendedConfig::FlashCs] != 0xFF) {
        std::vector<std::string> names;
        for (const char* combo : FlashPinCombos)
            names.push_back(form.Text(combo));
        summary.push_back(Caption("tsOTA") + ": " + JoinStrings(names, ", ", false) + " (MOSI/MISO/CLK/CS)");
    }
}

void TFirmwareBuild::AddOutputRows(
    TPassLists& lists, const TBuiltConfig& built, const TRowOverflows& written, const TDisplayPicture& picture) const
{
    const TConfigForm& form = FHost.Form;
    const int chip = form.ChipIndex();
    const bool psm = form.DeviceType() == DeviceTypePsm;
    const int endpoints = Is16Channels(form) ? 16 : 8;
    bool header = false;
    for (int row = 1; row <= endpoints; ++row) {
        uint8_t pin = 0;
        if (!GetRowPinCode(form, row, pin))
            continue;
        const uint8_t type = GetRowType(form, row);
        const std::string check = RowName("chkOut", row);
        if (psm && !IsVirtualPin(chip, pin) && (type == 0 || !IsPsmCompatibleType(type)))
            lists.Psm.push_back(Caption(check) + ": " + Msg("MsgPsmErr5"));
        if (!header) {
            lists.Summary.push_back("");
            lists.Summary.push_back(Msg("TxtOutPins") + ":");
            header = true;
        }
        std::string line
            = form.Text(RowName("comboOut", row)) + ": " + Caption(check) + ", " + GetRowTypeText(form, row);
        if (CanHavePullType(chip, pin, type) && !form.Text(RowName("comboPullType", row)).empty())
            line += ", " + form.Text(RowName("comboPullType", row));
        std::vector<std::string> params;
        const auto overflows = written.find(row);
        for (int n = 1; n <= 7; ++n) {
            if (auto editor = form.Editor(row, n)) {
                // A value its field cannot hold is shown as the firmware gets it.
                std::string value = EditorShownValue(*editor);
                if (overflows != written.end())
                    for (const TParamFieldOverflow& o : overflows->second)
                        if (o.Param == n)
                            value = o.Written;
                params.push_back(editor->Caption + ": " + value);
            }
        }
        if (!params.empty())
            line += " (" + JoinStrings(params, ", ", false) + ")";
        const int bit = row - 1;
        if (built.Record.U16(TDeviceConfig::OutputStateMask) >> bit & 1)
            line += ", " + Caption(RowName("chkLink", row));
        if (auto left = picture.LeftOut.find(row); left != picture.LeftOut.end())
            line += ". " + left->second.Reason + " " + Msg("MsgImgLeftOut");
        lists.Summary.push_back(line);
    }
}

void TFirmwareBuild::AddInputRows(TPassLists& lists) const
{
    const TConfigForm& form = FHost.Form;
    const int chip = form.ChipIndex();
    const bool psm = form.DeviceType() == DeviceTypePsm;
    const int endpoints = Is16Channels(form) ? 16 : 8;
    int portRows[4] = { 0, 0, 0, 0 };
    bool header = false;
    for (int row = 17; row < 17 + endpoints; ++row) {
        uint8_t pin = 0;
        if (!GetRowPinCode(form, row, pin))
            continue;
        const uint8_t type = GetRowType(form, row);
        const std::string check = RowName("chkOut", row);
        const std::string caption = Caption(check);
        const int port = (StripPinFlags(pin) >> 4) & 3;
        ++portRows[port];
        if (psm && type != 0 && !IsPsmCompatibleType(type))
            lists.Psm.push_back(caption + ": " + Msg("MsgPsmErr5"));
        if (psm && form.Checked(RowName("chkSwitch", row))) {
            if (IsChipCC2530(chip) && portRows[port] > 1)
                lists.Psm.push_back(caption + ": " + Msg("MsgPsmErr2"));
            const uint8_t pull = GetRowPullType(form, row, false);
            if (pull != 0 && pull != 3)
                lists.Psm.push_back(caption + ": " + Msg("MsgPsmErr4"));
        }
        if (!header) {
            lists.Summary.push_back("");
            lists.Summary.push_back(Msg("TxtInPins") + ":");
            header = true;
        }
        std::string line = form.Text(RowName("comboOut", row)) + ": " + caption + ", " + GetRowTypeText(form, row);
        if (CanHavePullType(chip, pin, type) && !form.Text(RowName("comboPullType", row)).empty())
            line += ", " + form.Text(RowName("comboPullType", row));
        if (type == 0)
            for (const char* option : { "chkLink", "chkSwitch", "chkHold", "chkDouble", "chkTriple" })
                if (form.Checked(RowName(option, row)))
                    line += ", " + Caption(RowName(option, row));
        if (auto editor = form.Editor(row, 1))
            line += " (" + editor->Caption + ": " + EditorShownValue(*editor) + ")";
        lists.Summary.push_back(line);
    }
}

TFirmwareBuild::TDisplayPicture TFirmwareBuild::LoadDisplayPicture() const
{
    const TConfigForm& form = FHost.Form;
    TDisplayPicture picture;
    // The encoder takes one picture: from the first picture row that names a file, on a
    // CC26xx board that is not a battery device.
    std::string boardReason;
    if (!IsChipCC26xx(form.ChipIndex()))
        boardReason = Msg("MsgImgCc2530");
    else if (form.DeviceType() == DeviceTypePsm)
        boardReason = Msg("MsgImgPsm");
    std::string rowFile;
    std::vector<int> rowsOfFile; // the rows that show the file the encoder takes
    const int endpoints = Is16Channels(form) ? 16 : 8;
    for (int row = 1; row <= endpoints; ++row) {
        if (!ShowsPicture(form, row))
            continue;
        const std::string file = GetRowParam(form, row, 4);
        if (!boardReason.empty())
            picture.LeftOut[row] = { file, boardReason };
        else if (file.empty())
            picture.LeftOut[row] = { file, Msg("MsgImgNoFile") };
        else if (rowsOfFile.empty() || file == rowFile) {
            rowFile = file;
            rowsOfFile.push_back(row);
        } else {
            const std::string taker = Caption(RowName("chkOut", rowsOfFile.front()));
            picture.LeftOut[row] = { file, SafeFormat(Msg("MsgImgOneOnly"), { taker }) };
        }
    }
    if (!boardReason.empty())
        return picture;
    // The encoder's choice decides what the firmware gets.
    const std::string file = form.DisplayImageFile().empty() ? rowFile : form.DisplayImageFile();
    if (file.empty())
        return picture;
    TMonoBitmapLoad bitmap = LoadMonoBitmap(file);
    picture.Block = std::move(bitmap.Block);
    if (!bitmap.ErrorKey.empty())
        for (int row : rowsOfFile)
            picture.LeftOut[row] = { file, Msg(bitmap.ErrorKey) };
    return picture;
}

bool TFirmwareBuild::AskAboutList(const std::vector<std::string>& list, const std::string& headingKey, bool check) const
{
    if (list.empty())
        return true;
    std::string text = Msg(headingKey);
    if (check)
        text += " " + Msg("MsgContinueQ");
    text += "\r\n\r\n" + JoinStrings(list, "\r\n", false);
    TAnswer answer = FHost.Prompts.ShowText(TMsgKind::Warning, text, check ? TMsgButtons::YesNo : TMsgButtons::Ok);
    return !check || answer == TAnswer::Yes;
}

// The template, checked as a whole before any block is written; nullptr with the reason
// in `problem` when it cannot be read, is not sound throughout, or holds what the chip
// cannot take.
THexText* TFirmwareBuild::LoadTemplate(const std::string& path, std::string& problem)
{
    if (FTemplate && FTemplatePath == path)
        return &*FTemplate;
    FTemplate.reset();
    std::error_code error;
    std::optional<std::string> text = FHost.Files.Read(path, &error);
    if (!text) {
        problem = ReadFailureReason(error, FHost.Msg);
        return nullptr;
    }
    problem = TemplateTextProblem(*text, FHost.Msg);
    if (!problem.empty())
        return nullptr;
    FTemplate.emplace(std::move(*text));
    problem = Cc26xxTemplateProblem(*FTemplate, FHost.Form.ChipIndex(), FHost.Msg);
    if (!problem.empty()) {
        FTemplate.reset();
        return nullptr;
    }
    FTemplatePath = path;
    // Every block a pass may write is located in one walk over the template.
    std::vector<std::pair<std::string, std::string>> hex;
    for (const auto& [start, end] : TemplateAreas)
        hex.emplace_back(BytesToHex(start), BytesToHex(end));
    const std::vector<THexText::TMarkerPair> pairs(hex.begin(), hex.end());
    FTemplate->FindBlocks(pairs);
    return &*FTemplate;
}

bool TFirmwareBuild::PatchTemplate(THexText& hex, const std::vector<uint8_t>& mainBlock,
    const std::vector<uint8_t>& descriptionBlock, const std::vector<uint8_t>& bitmapBlock,
    const std::vector<uint8_t>& extendedBlock, TTemplateFault& fault) const
{
    // A block that cannot be written names where the records of its area stop following on.
    auto patch = [&hex, &fault](std::string_view start, std::string_view end, std::span<const uint8_t> block) {
        fault = { start, end };
        return hex.PatchBlock(start, end, block, &fault.Error);
    };
    if (!patch(MarkerMainStart, MarkerMainEnd, mainBlock))
        return false;
    // Templates without a description area still build; an area that is there is written or refused.
    if (!patch(MarkerDescriptionStart, MarkerDescriptionEnd, descriptionBlock)
        && fault.Error != THexPatchError::StartMarkerMissing)
        return false;
    if (!IsChipCC26xx(FHost.Form.ChipIndex()))
        return true;
    if (!bitmapBlock.empty()) {
        // The template's bitmap area is too small: nothing after it is overwritten.
        if (!patch(MarkerBitmapStart, MarkerBitmapEnd, bitmapBlock))
            return false;
    }
    return patch(MarkerExtendedStart, MarkerExtendedEnd, extendedBlock);
}

bool TFirmwareBuild::BuildFirmware(bool check, TFirmwareOutput& output)
{
    TConfigForm& form = FHost.Form;
    output.OutputFile.clear();
    output.SummaryFile.clear();
    output.HexText.clear();
    FSummary.clear();
    TTemplateHold hold(FTemplate, check);

    std::string chosen;
    if (!check) {
        std::optional<std::string> file = FHost.SaveDialog.Execute();
        if (!file)
            return false;
        chosen = StripEnclosingChar(*file, '"');
        // A link at the chosen name is followed now, once: every later step writes its target.
        const std::string target = ResolveChosenFile(chosen);
        // Only the file chosen now is checked: the check pass has no file yet, so an
        // earlier refused choice cannot block later saves.
        if (RefuseChosenFile(chosen, target))
            return false;
        chosen = target;
    }

    TPassMark pass(FHost.Validation, check);
    form.SetDisplayImageFile("");

    const std::string templatePath
        = FHost.FirmwareDir + FirmwareTemplateName(CurrentEdition, form.DeviceType(), form.ChipIndex());
    if (!FHost.Files.Exists(templatePath)) {
        FHost.Prompts.ShowText(TMsgKind::Error, Msg("MsgFwErr1") + " (" + templatePath + ")");
        return false;
    }

    // The rules may undo a choice, so they run before anything is derived.
    const int endpoints = Is16Channels(form) ? 16 : 8;
    if (FHost.Validation) {
        for (int row = 1; row <= endpoints; ++row) {
            uint8_t pin = 0;
            if (GetRowPinCode(form, row, pin))
                FHost.Validation->ValidateRow(row);
        }
        FHost.Validation->ValidateAllRows();
    }

    TRecordBuilder builder(FHost.Clock ? FHost.Clock : TRecordBuilder::TClock(SystemLocalTime));
    TRowOverflows written;
    builder.SetEndpointEncoder(MakeParamSlotEncoder(form, &written));
    const TBuiltConfig built = builder.Build(form);

    TPassLists lists;
    AddHeadLines(lists, built, output.SblPin);
    AddIdentityLines(lists, built);

    std::vector<std::string> descriptionLines;
    if (FHost.DescriptionLines)
        descriptionLines = FHost.DescriptionLines(form);
    const TDescriptionBlock description
        = MakeDescriptionBlock(descriptionLines, DescriptionLimit(form.ChipIndex(), form.DeviceType()));
    if (description.Truncated)
        lists.Warnings.push_back(Msg("MsgCfgDescSize") + " " + Msg("MsgMayIgnore"));

    const TDisplayPicture picture = LoadDisplayPicture();
    AddOutputRows(lists, built, written, picture);
    AddInputRows(lists);
    FSummary = lists.Summary;

    if (FHost.Validation) {
        std::vector<std::string> notes = FHost.Validation->Notes();
        lists.Warnings.insert(lists.Warnings.end(), notes.begin(), notes.end());
    }
    // A picture that stays out is named in the check pass only: the write pass that
    // follows would name it a second time.
    if (check) {
        for (const auto& [row, left] : picture.LeftOut)
            lists.Warnings.push_back(Caption(RowName("chkOut", row)) + ": " + left.Reason + " " + Msg("MsgImgLeftOut")
                + (left.File.empty() ? "" : " (" + left.File + ")"));
    }
    pass.End();
    if (!AskAboutList(lists.Warnings, "MsgHasWarn", check))
        return false;
    if (!AskAboutList(lists.Psm, "MsgPsmErr3", check))
        return false;

    const std::vector<uint8_t> mainBlock = MakeMainBlock(built.Record);
    const std::vector<uint8_t> extendedBlock = MakeExtendedBlock(built.Extended);
    // The write pass patches the copy the check pass loaded.
    std::string problem;
    TTemplateFault fault;
    THexText* hex = LoadTemplate(templatePath, problem);
    if (hex && !PatchTemplate(*hex, mainBlock, description.Bytes, picture.Block, extendedBlock, fault))
        problem = TemplateProblemText(*hex, fault, FHost.Msg);
    if (!problem.empty()) {
        // Named with what is wrong with it: the user can mend or replace that file.
        FHost.Prompts.ShowText(TMsgKind::Error, Msg("MsgHexErr1") + " " + problem + " (" + templatePath + ")");
        return false;
    }
    if (check)
        return true;

    output.OutputFile = chosen;
    output.HexText = hex->TakeSaveText();
    hold.Release();
    if (output.KeepHex) {
        output.MainBlock = mainBlock;
        output.ExtendedBlock = extendedBlock;
        return true;
    }
    const bool saved = SaveHex(output);
    output.HexText.clear();
    if (!saved)
        return false;
    output.MainBlock = mainBlock;
    output.ExtendedBlock = extendedBlock;
    // The summary describes a saved firmware, so it is written only now.
    WriteSummary(output);
    return true;
}

bool TFirmwareBuild::RefuseChosenFile(const std::string& chosen, const std::string& target) const
{
    if (IsInFirmwareFolder(chosen, FHost.FirmwareDir) || IsInFirmwareFolder(target, FHost.FirmwareDir)) {
        FHost.Prompts.ShowMessage(TMsgKind::Error, "MsgWriteErr");
        return true;
    }
    const std::string refusal = ReplaceRefusalText(target, FHost.Msg);
    if (refusal.empty())
        return false;
    FHost.Prompts.ShowText(TMsgKind::Error, FileFailureText(Msg("MsgHexErr2"), refusal, target));
    return true;
}

bool TFirmwareBuild::SaveHex(TFirmwareOutput& output) const
{
    std::error_code error;
    if (FHost.Files.Write(output.OutputFile, output.HexText, &error))
        return true;
    FHost.Prompts.ShowText(
        TMsgKind::Error, FileFailureText(Msg("MsgHexErr2"), error ? error.message() : "", output.OutputFile));
    output.OutputFile.clear();
    return false;
}

void TFirmwareBuild::WriteSummary(TFirmwareOutput& output) const
{
    const std::string summaryFile = SummaryFileName(output.OutputFile);
    std::string summaryText;
    for (const std::string& line : FSummary)
        summaryText += line + "\r\n";
    std::error_code error;
    if (FHost.Files.Write(summaryFile, summaryText, &error))
        output.SummaryFile = summaryFile;
    else
        FHost.Prompts.ShowText(TMsgKind::Warning,
            Msg("MsgWriteErr") + " " + (error ? error.message() + " " : std::string()) + "(" + summaryFile + ")");
}
