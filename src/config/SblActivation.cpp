#include "config/SblActivation.h"

#include "config/HexPatcher.h"
#include "config/Pins.h"
#include "support/StrUtils.h"

#include <filesystem>

std::string SblCopyName(const std::string& fileName)
{
    std::filesystem::path path(fileName);
    path.replace_extension();
    return path.string() + "_bsl.hex";
}

std::string ActivateSblHex(TSblActivationHost& host)
{
    uint8_t pin = 0;
    if (!host.Form.Checked("chkSBL") || !PinNameToCode(host.Form, host.Form.Text("comboSBL"), pin)) {
        host.Prompts.ShowText(
            TMsgKind::Error, LookupText(host.Msg, "MsgInvValue") + ": " + host.Form.Caption("lblSBL"));
        return {};
    }
    std::optional<std::string> chosen = host.OpenDialog.Execute();
    if (!chosen)
        return {};
    const std::string& file = *chosen;
    if (LowerCaseAscii(std::filesystem::path(file).extension().string()) == ".bin") {
        host.Prompts.ShowMessage(TMsgKind::Error, "MsgFwErr2");
        return {};
    }
    std::error_code error;
    std::optional<std::string> text = host.Files.Read(file, &error);
    if (!text) {
        host.Prompts.ShowText(TMsgKind::Error,
            FileFailureText(LookupText(host.Msg, "MsgFwErr3"), ReadFailureReason(error, host.Msg), file));
        return {};
    }
    if (!HexPatchSblPin(*text, pin)) {
        host.Prompts.ShowMessage(TMsgKind::Error, "MsgSblErr");
        return {};
    }
    const std::string copy = SblCopyName(file);
    error.clear();
    if (!host.Files.Write(copy, THexText(std::move(*text)).TakeSaveText(), &error)) {
        host.Prompts.ShowText(
            TMsgKind::Error, FileFailureText(LookupText(host.Msg, "MsgHexErr2"), error ? error.message() : "", copy));
        return {};
    }
    host.Prompts.ShowMessage(TMsgKind::Information, "MsgSuccess");
    return copy;
}
