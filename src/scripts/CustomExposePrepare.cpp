/*
 * Supplies the shared base of the host script generators: the default template names per Expose
 * kind, board flags taken from the export context, empty add-operations a host overrides, and
 * template loading. Create picks the host subclass. LoadTemplates sets TemplateFolder, which
 * TemplatePath joins with each kind's name and TemplateExt, so Templates holds text only after it
 * has run. DeviceTemplateError then reports a missing kind-0 template, the one file a
 * template-filling host cannot do without.
 */
#include "scripts/CustomExposePrepare.h"

#include "scripts/DeconzExposePrepare.h"
#include "scripts/ScriptText.h"
#include "scripts/Z2MExposePrepare.h"
#include "scripts/ZhaExposePrepare.h"
#include "support/StrUtils.h"

#include <filesystem>

// Several kinds share one file: 2 and 3 the on/off template, 13..15 the concentration one and
// 16..24 the electricity one.
const std::array<const char*, ExposeKindCount> DefaultTemplateNames {
    "zorv_device",
    "zorv_subdevice",
    "zorv_subdevice_onoff",
    "zorv_subdevice_onoff",
    "zorv_subdevice_analoginput",
    "zorv_subdevice_multistateinput",
    "zorv_subdevice_levelcontrol",
    "zorv_subdevice_lightcolor",
    "zorv_subdevice_lightcolortemp",
    "zorv_subdevice_temperature",
    "zorv_subdevice_humidity",
    "zorv_subdevice_pressure",
    "zorv_subdevice_illuminance",
    "zorv_subdevice_concentration",
    "zorv_subdevice_concentration",
    "zorv_subdevice_concentration",
    "zorv_subdevice_electricity",
    "zorv_subdevice_electricity",
    "zorv_subdevice_electricity",
    "zorv_subdevice_electricity",
    "zorv_subdevice_electricity",
    "zorv_subdevice_electricity",
    "zorv_subdevice_electricity",
    "zorv_subdevice_electricity",
    "zorv_subdevice_electricity",
};

TCustomExposePrepare::TCustomExposePrepare(const TExposeContext& context)
{
    // Each generator starts with its own copy of the defaults; TemplateNames is public, so
    // changing a name affects only this instance.
    for (int k = 0; k < ExposeKindCount; ++k)
        TemplateNames[size_t(k)] = DefaultTemplateNames[size_t(k)];
    Edition = context.Edition;
    IsCC26xx = IsChipCC26xx(context.ChipIndex);
    // OTA needs a CC26xx chip and an item chosen in all four flash pin combos; any index below 0
    // clears it, e.g. {2, 3, 4, -1} leaves HasOta false.
    if (IsCC26xx) {
        HasOta = true;
        for (int index : context.FlashPinIndex)
            if (index < 0)
                HasOta = false;
    }
    // Type 3 is PSM in the context's own list; Green Power needs a CC26xx router (type 0).
    IsBattery = context.DeviceType == 3;
    HasGreenPower = IsCC26xx && context.DeviceType == 0;
    if (context.DisableReportCfg)
        ExposeFlags |= 1;
}

std::unique_ptr<TCustomExposePrepare> TCustomExposePrepare::Create(TExposeHost host, const TExposeContext& context)
{
    // Zigbee2Mqtt and any value outside the enum fall through to the Z2M generator, which is why
    // Create never returns null.
    switch (host) {
    case TExposeHost::Deconz:
        return std::make_unique<TDeconzExposePrepare>(context);
    case TExposeHost::Zha:
        return std::make_unique<TZhaExposePrepare>(context);
    case TExposeHost::Zigbee2Mqtt:
    default:
        return std::make_unique<TZ2MExposePrepare>(context);
    }
}

void TCustomExposePrepare::SetEndpoint(int ep)
{
    EndpointText = std::to_string(ep);
}
void TCustomExposePrepare::AddOnOff(int, const std::string&, const std::string&, bool) { }
void TCustomExposePrepare::AddBinaryInput(int, int, const std::string&) { }
void TCustomExposePrepare::AddAnalogValue(
    int, const std::string&, const std::string&, const std::string&, const std::string&)
{
}
void TCustomExposePrepare::AddEngUnitValue(int, const std::string&, int, const std::string&) { }

const TEngUnit* TCustomExposePrepare::EngUnitRow(int unitRow)
{
    // Rows are 1-based: row 1 is EngUnits[0]; row 0, negatives and rows past the table's end give
    // nullptr.
    if (unitRow < 1 || unitRow > int(EngUnits.size()))
        return nullptr;
    return &EngUnits[size_t(unitRow - 1)];
}
void TCustomExposePrepare::AddMultistateInput(int, int, bool, int) { }
void TCustomExposePrepare::AddLevelControl(int, int, bool, const std::string&) { }
void TCustomExposePrepare::AddColorLight(int) { }
void TCustomExposePrepare::AddColorTempLight(int) { }
void TCustomExposePrepare::AddSensor(int, int, const std::string&, bool, double, double) { }
bool TCustomExposePrepare::HandlePinCustom(int, int, int, int)
{
    return false;
}
void TCustomExposePrepare::AddUart(int) { }
void TCustomExposePrepare::AddEnum(int, const std::string&, const std::string&, const std::string&) { }
void TCustomExposePrepare::AddInclude(const std::string&) { }
void TCustomExposePrepare::AddPeripheral(int, int) { }

std::string TCustomExposePrepare::TemplatePath(int kind) const
{
    // An empty name turns a kind off: the path is "" and LoadTemplates skips it. With folder
    // "tpl/", kind 0 gives "tpl/zorv_device.json".
    if (kind < 0 || kind >= ExposeKindCount || TemplateNames[size_t(kind)].empty())
        return "";
    return TemplateFolder + TemplateNames[size_t(kind)] + TemplateExt;
}

std::optional<TScriptError> TCustomExposePrepare::DeviceTemplateError() const
{
    if (!Templates[0].empty())
        return std::nullopt;
    return TScriptError { "MsgJsErr", "MsgTplMissing", TemplatePath(0), {} };
}

bool TCustomExposePrepare::LoadTemplates(const std::string& folder, std::string* failedPath)
{
    TemplateFolder = folder;
    // The slash lets TemplatePath concatenate; an empty folder stays empty, giving paths relative
    // to the working directory.
    if (!TemplateFolder.empty() && TemplateFolder.back() != '/')
        TemplateFolder += '/';
    for (int k = 0; k < ExposeKindCount; ++k) {
        const std::string path = TemplatePath(k);
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be checked is treated like a
        // missing file and its text stays empty.
        if (path.empty() || !std::filesystem::is_regular_file(path, ec))
            continue;
        std::optional<std::string> text = LoadTemplateText(path);
        // Stops at the first unreadable file: earlier kinds keep their text and later kinds are
        // not tried.
        if (!text) {
            if (failedPath)
                *failedPath = path;
            return false;
        }
        Templates[size_t(k)] = *text;
    }
    return true;
}
