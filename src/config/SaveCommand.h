#ifndef BRENN_CONFIG_SAVECOMMAND_H
#define BRENN_CONFIG_SAVECOMMAND_H

#include "config/CaptionText.h"
#include "config/ConfigForm.h"
#include "config/FileDialog.h"
#include "config/FileOps.h"
#include "config/FirmwareBuild.h"
#include "config/FirmwareOutput.h"
#include "config/FirmwareSteps.h"
#include "support/Prompts.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The three save buttons: firmware as HEX or binary, OTA file of the whole firmware,
// OTA file carrying only a new configuration.
enum class TSaveButton { Save, OtaUpdate, OtaUpdateCfg };

// What the save command works with. References must outlive the command.
struct TSaveCommandHost {
    TConfigForm& Form;
    TPrompts& Prompts;
    TFileDialog& SaveDialog; // the same dialog the build executes
    TFileOps& Files;
    TMsgLookup Msg;
    std::function<void()> ShowSblPage; // switches the settings pages to the SBL tab; may be empty
};

// The dialog's file-type pairs (description, extension) for a button: the OTA buttons
// "TxtOtaFile"/"zigbee", the firmware button "TxtHex"/"hex" and "TxtBinFile"/"bin".
std::vector<std::string> SaveDialogPairs(TSaveButton button, const TMsgLookup& msg);

/**
 * The save command: sets the dialog's file types, warns when the SBL is not activated,
 * runs the build's check and write passes and then the tool step for the chip, the
 * button and the chosen file type, and reports the result. It owns the state the
 * write pass leaves for the steps.
 */
class TSaveCommand
{
public:
    TSaveCommand(TSaveCommandHost host, TFirmwareBuild& build, TFirmwareSteps& steps);

    /**
     * Runs the command for a button.
     * @return the step's result code (Ok also when no step was needed); nullopt when the
     *         command ended before any step: the SBL question answered No, the CC26xx
     *         bootloader image missing, a pass returned false or cancelled. Errors and the
     *         result are shown through the prompts.
     */
    std::optional<TStepCode> Run(TSaveButton button);

    /** @return what the last write pass left (output file, blocks, SBL pin). */
    const TFirmwareOutput& Output() const { return FOutput; }

private:
    // True when a tool turns the HEX into the chosen file: every CC26xx save, any binary.
    bool NeedsToolStep() const;
    TStepCode RunStep(TSaveButton button, TStagedSave& save);
    void Report(TStepCode code);

    TSaveCommandHost FHost;
    TFirmwareBuild& FBuild;
    TFirmwareSteps& FSteps;
    TFirmwareOutput FOutput;
};

#endif
