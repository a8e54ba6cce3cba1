#ifndef BRENN_CONFIG_FIRMWAREBUILD_H
#define BRENN_CONFIG_FIRMWAREBUILD_H

#include "config/BuildValidation.h"
#include "config/CaptionText.h"
#include "config/ConfigForm.h"
#include "config/FileDialog.h"
#include "config/FileOps.h"
#include "config/FirmwareOutput.h"
#include "config/HexPatcher.h"
#include "config/ParamCodecs.h"
#include "config/RecordBuilder.h"
#include "config/TemplateProblem.h"
#include "support/Prompts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The description lines of the firmware's description block for the window's state
// (the Zigbee2MQTT export in collect mode). Empty when no row is active.
using TDescriptionLinesSource = std::function<std::vector<std::string>(const TConfigForm& form)>;

// What a firmware build works with. References must outlive the build.
struct TFirmwareBuildHost {
    TConfigForm& Form;
    TPrompts& Prompts;
    TFileDialog& SaveDialog; // the output-file dialog, its file types already set
    TFileOps& Files;
    TMsgLookup Msg; // text of a message key in the interface language
    std::string FirmwareDir; // the template folder, with a trailing "/"
    TBuildValidation* Validation { nullptr }; // nullptr: no rules run
    TDescriptionLinesSource DescriptionLines {}; // empty: no description text
    TRecordBuilder::TClock Clock {}; // empty: the system clock
};

// File name of the firmware template: edition prefix ("led-", "flower-"), device-type
// prefix ("enddev-", "16ch-", "psm-"), chip name, ".hex". "" for an unknown chip index;
// unknown device types and editions add no prefix.
std::string FirmwareTemplateName(uint8_t edition, int deviceType, int chipIndex);

// True when `fileName` (enclosing double quotes removed) lies in `firmwareDir` or one of
// its subfolders: its folder or one of that folder's parents is the template folder,
// whatever the spelling and links of either. False for an empty name.
bool IsInFirmwareFolder(const std::string& fileName, const std::string& firmwareDir);

/**
 * Turns the window's state into a patched copy of the firmware template. The save
 * command runs a check pass (derive, validate, ask; nothing written) and, when that
 * returned true, a write pass (ask for the output file, derive again, write the HEX,
 * then its ".txt" summary, and keep the blocks for the tool steps).
 */
class TFirmwareBuild
{
public:
    explicit TFirmwareBuild(TFirmwareBuildHost host);

    /**
     * One pass. Errors are shown through the host's prompts.
     * @param check   true for the check pass
     * @param output  OutputFile cleared at the start; after a successful write pass it names
     *                the saved file and MainBlock / ExtendedBlock hold the written blocks;
     *                SblPin is set by every pass that gets past the template check
     * @return false when the dialog was cancelled, the file lies in the template folder, the
     *         template is missing or not sound throughout (every line is checked first; on
     *         CC26xx also what the chip's flash can hold), a question was answered No, a block
     *         could not be written or the HEX could not be saved; true otherwise
     * @throws EParamEncodingError on a fault of the parameter tables (never for user input)
     */
    bool BuildFirmware(bool check, TFirmwareOutput& output);

    /**
     * Saves output.HexText under output.OutputFile (made durable, one rename); on failure
     * shows "MsgHexErr2" with the reason and the file, and clears output.OutputFile.
     * @return true when saved
     */
    bool SaveHex(TFirmwareOutput& output) const;

    /**
     * Writes the summary of the last pass beside output.OutputFile and sets
     * output.SummaryFile; a failure is shown as a warning.
     */
    void WriteSummary(TFirmwareOutput& output) const;

    /** @return the summary lines of the last pass (empty before the first). */
    const std::vector<std::string>& Summary() const { return FSummary; }

private:
    struct TPassLists;
    struct TDisplayPicture;

    std::string Msg(const std::string& key) const;
    std::string Caption(const std::string& name) const;
    void AddHeadLines(TPassLists& lists, const TBuiltConfig& built, uint8_t& sblPin) const;
    void AddIdentityLines(TPassLists& lists, const TBuiltConfig& built) const;
    // `written`: the values each row's fields could not hold, shown as the firmware gets them.
    void AddOutputRows(TPassLists& lists, const TBuiltConfig& built, const TRowOverflows& written,
        const TDisplayPicture& picture) const;
    void AddInputRows(TPassLists& lists) const;
    bool RefuseChosenFile(const std::string& chosen, const std::string& target) const;
    TDisplayPicture LoadDisplayPicture() const;
    bool AskAboutList(const std::vector<std::string>& list, const std::string& headingKey, bool check) const;
    THexText* LoadTemplate(const std::string& path, std::string& problem);
    bool PatchTemplate(THexText& hex, const std::vector<uint8_t>& mainBlock,
        const std::vector<uint8_t>& descriptionBlock, const std::vector<uint8_t>& bitmapBlock,
        const std::vector<uint8_t>& extendedBlock, TTemplateFault& fault) const;

    TFirmwareBuildHost FHost;
    std::vector<std::string> FSummary;
    // The template as loaded by the check pass, for the write pass to patch and let go.
    std::optional<THexText> FTemplate;
    std::string FTemplatePath;
};

#endif
