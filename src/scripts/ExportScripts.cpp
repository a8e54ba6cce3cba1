/*
 * Builds each host's script text from the window and writes it to disk. Z2M fills one JavaScript
 * template from the lists its generator collects during the device walk. ZHA and deCONZ load the
 * generator's per-kind templates, walk the pins in two passes (false, then true) and fill the
 * device template with an identity taken from the window or the default record. A builder returns
 * a TScriptError instead of text when a template is missing or unreadable, and SaveScriptFile
 * turns a failed write into an error whose reason is a message key or the system's text.
 */
#include "scripts/ExportScripts.h"

#include "config/DeviceConfig.h"
#include "config/FileOps.h"
#include "scripts/DeconzExposePrepare.h"
#include "scripts/ExportWalk.h"
#include "scripts/ScriptText.h"
#include "scripts/Z2MExposePrepare.h"
#include "scripts/ZhaExposePrepare.h"
#include "support/FileUtils.h"
#include "support/Integer.h"
#include "support/StrUtils.h"
#include "support/Utils.h"

namespace
{

// Removes trailing blanks and control characters.
std::string TrimRight(const std::string& text)
{
    size_t end = text.size();
    // Bytes below 33 are spaces and control characters; the unsigned cast keeps bytes of 128 and
    // up, which are negative as a signed char, from being trimmed too.
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) < 33)
        --end;
    return text.substr(0, end);
}

std::string TrimLeft(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && static_cast<unsigned char>(text[begin]) < 33)
        ++begin;
    return text.substr(begin);
}

std::string Folder(const std::string& folder)
{
    // An empty folder stays empty; "tpl" becomes "tpl/".
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The generator's templates from the folder; an error when one cannot be read or the
// device template is missing.
std::optional<TScriptError> LoadHostTemplates(TCustomExposePrepare& g, const std::string& templateFolder)
{
    std::string failed;
    // An unreadable file is reported by its path; otherwise the result is whether the device
    // template has text.
    if (!g.LoadTemplates(templateFolder, &failed))
        return TScriptError { "MsgJsErr", "MsgTplMissing", failed, {} };
    return g.DeviceTemplateError();
}

struct TIdentity {
    std::string ModelId;
    uint16_t ManufacturerId { 0 };
    std::string Manufacturer;
    std::string Description;
};

// Identity of ZHA and deCONZ: the window's fields, else the default record's values.
TIdentity RecordIdentity(const TConfigForm& form)
{
    // The default record gives the manufacturer ID when the box is unchecked and also when the
    // field does not parse.
    const TDeviceConfig defaults = TDeviceConfig::WithDefaults();
    TIdentity id;
    // The model ID comes from the field whether or not its box is checked.
    id.ModelId = TrimRight(form.Text("edtModelId"));
    id.ManufacturerId = defaults.U16(TDeviceConfig::ManufacturerId);
    if (form.Checked("chkManufacturerId"))
        id.ManufacturerId = uint16_t(ParseIntegerOr(form.Text("edtManufacturerId"), id.ManufacturerId));
    if (form.Checked("chkManufacturerName")) {
        id.Manufacturer = TrimRight(form.Text("edtManufacturerName"));
    } else {
        std::string name;
        // Offsets ManufacturerName+1..+16 hold the default name; it is cut at the first NUL and
        // then trimmed.
        for (int i = 1; i <= 16; ++i)
            name += char(defaults.U8(TDeviceConfig::ManufacturerName + i));
        id.Manufacturer = TrimRight(TrimAtNul(name));
    }
    id.Description
        = form.Checked("chkLocationDescription") ? form.Text("edtLocationDescription") : DefaultScriptDescription;
    return id;
}

// Added to configure for each endpoint that has an electrical-measurement or metering input
// cluster, storing fixed divisor and multiplier attributes there.
const char* const DivisorBlock
    = "    for (const endpoint of device.endpoints) {\r\n"
      "        if (endpoint.supportsInputCluster('haElectricalMeasurement')) {\r\n"
      "            endpoint.saveClusterAttributeKeyValue('haElectricalMeasurement', {dcCurrentDivisor: 1000, "
      "dcCurrentMultiplier: 1,\r\n"
      "                dcPowerDivisor: 10, dcPowerMultiplier: 1, dcVoltageDivisor: 100, dcVoltageMultiplier: 1,\r\n"
      "                acVoltageDivisor: 100, acVoltageMultiplier: 1, acCurrentDivisor: 1000, acCurrentMultiplier: "
      "1,\r\n"
      "                acPowerDivisor: 1, acPowerMultiplier: 1});\r\n"
      "        }\r\n"
      "        if (endpoint.supportsInputCluster('seMetering')) {\r\n"
      "            endpoint.saveClusterAttributeKeyValue('seMetering', {divisor: 1000, multiplier: 1});\r\n"
      "        }\r\n"
      "    }\r\n";

} // namespace

TExposeContext ExposeContextFromForm(const TConfigForm& form, uint8_t edition)
{
    TExposeContext ctx;
    ctx.ChipIndex = form.ChipIndex();
    ctx.DeviceType = form.DeviceType();
    ctx.FlashPinIndex = { form.ItemIndex("comboFlashMOSI"), form.ItemIndex("comboFlashMISO"),
        form.ItemIndex("comboFlashCLK"), form.ItemIndex("comboFlashCS") };
    ctx.DisableReportCfg = form.Checked("chkDisableReportCfg");
    ctx.Edition = edition;
    return ctx;
}

bool IsModelIdRefused(const TConfigForm& form)
{
    // The comparison is exact with no trimming, so a model ID with spaces around "zorv.switch"
    // passes.
    return !form.Checked("chkModelId") || form.Text("edtModelId") == "zorv.switch";
}

std::string ConverterFileName(const std::string& modelId, const std::string& extension, bool strict)
{
    std::string name = MakeValidFileName(modelId, !strict, '\0');
    // Strict names also have the listed punctuation, the dot included, replaced by '_' before the
    // extension goes on.
    if (strict)
        name = ReplaceChars(name, "~`!\"#=@$%^&.,'", '_');
    return name + "." + extension;
}

std::optional<TScriptError> BuildZ2MScript(const TConfigForm& form, const TExposeContext& context,
    const std::string& templateFolder, const TMsgLookup& msg, std::string& text)
{
    const std::string folder = Folder(templateFolder);
    // Z2M reads this single file rather than the per-kind templates; when it is missing nothing is
    // walked.
    const auto templ = LoadTemplateText(folder + "zorv_exposes.js");
    if (!templ)
        return TScriptError { "MsgJsErr", "MsgTplMissing", folder + "zorv_exposes.js", {} };

    TZ2MExposePrepare g(context);
    TExposeData data;
    WalkZ2MDevice(g, data, form, msg);
    std::string unused;
    // The Z2M generator's output is read from its fields afterwards; the string passed in is not
    // used.
    g.EndDevice(unused);

    std::vector<std::string> endpoints;
    for (const auto& entry : g.EndpointMap)
        endpoints.push_back(entry.first);
    const std::string fromZigbee = JoinList(g.FromZigbee, "", false);

    if (form.Checked("chkIcon")) {
        const std::string icon = StripEnclosingChar(form.Text("edtIcon"), '"');
        if (!icon.empty())
            g.Extra += "    icon: '" + EscapeJs(icon) + "'," + CrLf;
    }
    // Only when the walk chose an electrical-measurement or metering converter. The final body
    // order is the endpoint line, the genBasic read, the walk's own lines, then this block.
    if (fromZigbee.find("fz.electrical_measurement") != std::string::npos
        || fromZigbee.find("fz.metering") != std::string::npos)
        g.ConfigureBody += DivisorBlock;
    g.ConfigureBody = std::string("      const endpoint = device.getEndpoint(1);") + CrLf
        + "      await endpoint.read('genBasic', ['modelId', 'swBuildId', 'powerSource']);" + CrLf + g.ConfigureBody;
    g.Extra += std::string("    configure: async (device, coordinatorEndpoint, logger) => {") + CrLf + g.ConfigureBody
        + "    }," + CrLf;

    std::string snippets;
    // Each non-blank line names a snippet file in the template folder; one that cannot be read is
    // skipped without an error.
    for (const auto& raw : SplitLines(g.Includes)) {
        const std::string name = TrimBlanks(raw);
        if (name.empty())
            continue;
        if (auto snippet = LoadTemplateText(folder + name))
            snippets += *snippet + CrLf;
    }
    std::string meta;
    if (!g.BinaryEndpoints.empty())
        meta = "binaryEndpoints: {" + g.BinaryEndpoints + "}, ";
    if (fromZigbee.find("color_colortemp") != std::string::npos)
        meta += "enhancedHue: false, ";

    // 65534 is used both when the box is unchecked and when the field does not parse; the cast
    // keeps the low 16 bits.
    std::string manufacturerId = "65534";
    if (form.Checked("chkManufacturerId"))
        manufacturerId = std::to_string(uint16_t(ParseIntegerOr(form.Text("edtManufacturerId"), 65534)));
    text = FillPlaceholders(*templ,
        {
            // The definition matches the model ID the device reports.
            { "_model_", EscapeJs(IdentityAsHostsReadIt(form.Text("edtModelId"))) },
            { "_manufacturer_id_", manufacturerId },
            { "_manufacturer_",
                EscapeJs(
                    form.Checked("chkManufacturerName") ? form.Text("edtManufacturerName") : "Custom devices (DiY)") },
            { "_description_",
                EscapeJs(form.Checked("chkLocationDescription") ? form.Text("edtLocationDescription")
                                                                : DefaultScriptDescription) },
            { "_fromZigbee_", fromZigbee },
            { "_toZigbee_", JoinList(g.ToZigbee, "", false) },
            { "_exposes_", JoinList(g.Exposes, "      ", true) },
            { "_endpoint_", JoinList(endpoints, "", false) },
            { "_requirements_", g.Requirements },
            { "_extra_", TrimLeft(g.Extra) },
            { "_meta_", meta },
            { "_converters_", snippets },
        });
    return std::nullopt;
}

std::optional<TScriptError> BuildZhaScript(const TConfigForm& form, const TExposeContext& context,
    const std::string& templateFolder, const TMsgLookup& msg, std::string& text)
{
    TZhaExposePrepare g(context);
    if (auto error = LoadHostTemplates(g, templateFolder))
        return error;
    // The device template is copied before the walks, and EndDevice fills the copy in place.
    std::string result = g.Templates[0];
    g.BeginDevice();
    const TIdentity id = RecordIdentity(form);
    // The identity placeholders are set on the generator before the pin walks and EndDevice.
    g.IdentityPlaceholders = {
        // The quirk's signature matches the identity the device reports.
        { "_model_", EscapePython(IdentityAsHostsReadIt(id.ModelId)) },
        { "_manufacturer_id_hex_", HexPrefixed(id.ManufacturerId, 4) },
        { "_manufacturer_id_", std::to_string(id.ManufacturerId) },
        { "_manufacturer_", EscapePython(IdentityAsHostsReadIt(id.Manufacturer)) },
        { "_description_", EscapePython(id.Description) },
    };
    TExposeData data;
    data.Generator = &g;
    BuildZhaPins(data, form, false, msg);
    BuildZhaPins(data, form, true, msg);
    g.EndDevice(result);
    text = result;
    return std::nullopt;
}

std::optional<TScriptError> BuildDeconzScript(const TConfigForm& form, const TExposeContext& context,
    const std::string& templateFolder, const TMsgLookup& msg, std::string& text)
{
    TDeconzExposePrepare g(context);
    if (auto error = LoadHostTemplates(g, templateFolder))
        return error;
    g.BeginDevice();
    TExposeData data;
    data.Generator = &g;
    BuildDeconzPins(data, form, false, msg);
    BuildDeconzPins(data, form, true, msg);
    const TIdentity id = RecordIdentity(form);
    // Filled after both walks because _exposes_ takes DeconzItems, which the walks build; _sleep_
    // is "true" only for device type 3.
    std::string result = FillPlaceholders(g.Templates[0],
        {
            { "_sleep_", context.DeviceType == 3 ? "true" : "false" },
            { "_model_", EscapeJson(id.ModelId) },
            { "_manufacturer_", EscapeJson(id.Manufacturer) },
            { "_description_", EscapeJson(id.Description) },
            { "_exposes_", g.DeconzItems },
        });
    g.EndDevice(result);
    text = result;
    return std::nullopt;
}

std::optional<TScriptError> SaveScriptFile(const std::string& path, const std::string& text)
{
    std::error_code error;
    if (WriteFileAtomically(path, text, &error))
        return std::nullopt;
    // A target the writer refused has words of ours; other failures the system's.
    if (std::string key = ReplaceRefusalKey(path); !key.empty())
        return TScriptError { "MsgJsErr", std::move(key), path, {} };
    // When the writer gives no error code, io_error's message is used, so Reason has text.
    return TScriptError { "MsgJsErr", "", path, (error ? error : std::make_error_code(std::errc::io_error)).message() };
}
