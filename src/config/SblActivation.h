#ifndef BRENN_CONFIG_SBLACTIVATION_H
#define BRENN_CONFIG_SBLACTIVATION_H

#include "config/CaptionText.h"
#include "config/ConfigForm.h"
#include "config/FileDialog.h"
#include "config/FileOps.h"
#include "support/Prompts.h"

#include <string>

// What SBL activation of an existing HEX file works with. References must outlive the call.
struct TSblActivationHost {
    TConfigForm& Form;
    TPrompts& Prompts;
    TFileDialog& OpenDialog;
    TFileOps& Files;
    TMsgLookup Msg;
};

// The name of the activated copy: the file's extension replaced by "_bsl.hex"
// ("fw.hex" -> "fw_bsl.hex"). Never fails.
std::string SblCopyName(const std::string& fileName);

/**
 * Activates the serial bootloader in an existing firmware HEX file with the window's
 * SBL pin and writes the result beside it as SblCopyName; the chosen file is never
 * changed. Every outcome is shown through the prompts.
 * @return the written copy; "" when the pin is not set ("MsgInvValue"), the dialog was
 *         cancelled, the file is a ".bin" ("MsgFwErr2"), cannot be read ("MsgFwErr3" with the
 *         reason and the file), holds no SBL signature line ("MsgSblErr") or the copy cannot be
 *         written ("MsgHexErr2" with the reason and the copy's name).
 */
std::string ActivateSblHex(TSblActivationHost& host);

#endif
