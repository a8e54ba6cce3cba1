/*
 * Builds the Python source of a ZHA quirk for one device. Each Add* call records, per endpoint in
 * ZhaData, the input and output cluster ids with the replacement class names, the custom attribute
 * lines, the import lines and button triggers, and marks in KindUsed which sub-device templates
 * are needed. EndDevice runs after all Add* calls. It adds the device-wide imports and
 * concatenates the used templates and snippet files. It then writes the custom cluster classes and
 * the signature and replacement endpoint dictionaries, and fills every placeholder of the device
 * template, IdentityPlaceholders included, in one pass.
 */
#include "scripts/ZhaExposePrepare.h"

#include "scripts/CrcUtils.h"
#include "scripts/ScriptText.h"
#include "support/StrUtils.h"

#include <filesystem>
#include <map>
#include <set>

namespace
{

// AddGeneralImport appends a class name to this prefix, so "OnOff" becomes "from
// zigpy.zcl.clusters.general import OnOff".
const std::string General = "from zigpy.zcl.clusters.general import ";
const std::string Measurement = "from zigpy.zcl.clusters.measurement import ";
// Whole import lines that AddImport adds directly, for clusters whose classes sit outside the
// general module.
const std::string LightLinkLine = "from zigpy.zcl.clusters.lightlink import LightLink";
const std::string ColorLine = "from zigpy.zcl.clusters.lighting import Color";
const std::string ElectricalLine = "from zigpy.zcl.clusters.homeautomation import ElectricalMeasurement";
const std::string MeteringLine = "from zigpy.zcl.clusters.smartenergy import Metering";
const std::string IasZoneLine = "from zigpy.zcl.clusters.security import IasZone";

// A custom cluster family: the cluster id of endpoint n is BaseId + n, its class is named Prefix +
// "Ep" + n and derives from BaseClass, and Handler and Prefix are put into the per-attribute
// template.
struct TCustomCluster {
    int BaseId;
    const char* Handler;
    const char* DisplayName;
    const char* Prefix;
    const char* BaseClass;
};

// The index is the attribute row of TZhaExposeEndpointClusters::Attrs: 0 for analog input values,
// 1 for electrical measurement values.
const TCustomCluster ZhaCustomClusters[2] = {
    { 0xFC00, "CLUSTER_NAME_ZORV_ANALOG_INPUT_VALUE2", "Generic Analog Value", "ZorvAnalogInput",
        "ZorvAnalogInputReplaceCluster" },
    { 0xFB00, "CLUSTER_NAME_ZORV_ELECTRICAL_MEASUREMENT_VALUE2", "Electrical Measurement", "ZorvElMeas",
        "ZorvElectricalMeasurementReplaceCluster" },
};

// Maps a cluster id to the zigpy constant written into the quirk and to the import that makes that
// constant resolvable.
struct TClusterInfo {
    const char* Name;
    const char* Import; // the line that brings the name into the quirk; nullptr when the template defines it
};

// Scenes and IasZone are here so that bound output clusters appear in OUTPUT_CLUSTERS too.
const std::map<int, TClusterInfo>& ClusterTable()
{
    // Built once on first call. Ids absent here get no name in the signature lists and no
    // automatic import. Entries whose Import is nullptr name classes that the template text itself
    // defines.
    static const std::map<int, TClusterInfo> table {
        { 0, { "Basic.cluster_id", "from zigpy.zcl.clusters.general import Basic" } },
        { 5, { "Scenes.cluster_id", "from zigpy.zcl.clusters.general import Scenes" } },
        { 6, { "OnOff.cluster_id", "from zigpy.zcl.clusters.general import OnOff" } },
        { 7, { "OnOffConfiguration.cluster_id", "from zigpy.zcl.clusters.general import OnOffConfiguration" } },
        { 8, { "LevelControl.cluster_id", "from zigpy.zcl.clusters.general import LevelControl" } },
        { 10, { "Time.cluster_id", "from zigpy.zcl.clusters.general import Time" } },
        { 12, { "AnalogInput.cluster_id", "from zigpy.zcl.clusters.general import AnalogInput" } },
        { 14, { "AnalogValue.cluster_id", "from zigpy.zcl.clusters.general import AnalogValue" } },
        { 17, { "BinaryValue.cluster_id", "from zigpy.zcl.clusters.general import BinaryValue" } },
        { 18, { "ZorvMultistateInput.cluster_id", nullptr } },
        { 20, { "MultistateValue.cluster_id", "from zigpy.zcl.clusters.general import MultistateValue" } },
        { 768, { "Color.cluster_id", "from zigpy.zcl.clusters.lighting import Color" } },
        { 1024,
            { "IlluminanceMeasurement.cluster_id",
                "from zigpy.zcl.clusters.measurement import IlluminanceMeasurement" } },
        { 1026,
            { "TemperatureMeasurement.cluster_id",
                "from zigpy.zcl.clusters.measurement import TemperatureMeasurement" } },
        { 1027,
            { "PressureMeasurement.cluster_id", "from zigpy.zcl.clusters.measurement import PressureMeasurement" } },
        { 1029, { "RelativeHumidity.cluster_id", "from zigpy.zcl.clusters.measurement import RelativeHumidity" } },
        { 1036,
            { "CarbonMonoxideConcentration.cluster_id",
                "from zigpy.zcl.clusters.measurement import CarbonMonoxideConcentration" } },
        { 1037,
            { "CarbonDioxideConcentration.cluster_id",
                "from zigpy.zcl.clusters.measurement import CarbonDioxideConcentration" } },
        { 1066, { "PM25.cluster_id", "from zigpy.zcl.clusters.measurement import PM25" } },
        { 1280, { "IasZone.cluster_id", "from zigpy.zcl.clusters.security import IasZone" } },
        { 1794, { "Metering.cluster_id", "from zigpy.zcl.clusters.smartenergy import Metering" } },
        { 2820,
            { "ElectricalMeasurement.cluster_id",
                "from zigpy.zcl.clusters.homeautomation import ElectricalMeasurement" } },
        { 65296, { "ZorvAnalogInput.cluster_id", nullptr } },
    };
    return table;
}

// How a sensor value is shown. In ValueId or Unit, "*" acts as a wildcard in FillAttrTemplate's
// second search pass. A unit pattern such as "*rf" matches the "*"-prefixed units that
// AddEngUnitValue produces for symbols not meant to be displayed.
struct TPresentation {
    const char* ValueId;
    const char* Unit;
    const char* DeviceClass;
    const char* StateClass;
    const char* Icon;
};

const char* const Measure = "SensorStateClass.MEASUREMENT";

// Rows are searched in order and the first match wins, so a more specific row must come before a
// broader one with the same key.
const TPresentation ZhaSensorPresentation[41] = {
    { "voltage", "*", "SensorDeviceClass.VOLTAGE", Measure, "mdi:flash" },
    { "dc_voltage", "*", "SensorDeviceClass.VOLTAGE", Measure, "mdi:flash" },
    { "rms_voltage", "*", "SensorDeviceClass.VOLTAGE", Measure, "mdi:flash" },
    { "current", "*", "SensorDeviceClass.CURRENT", Measure, "mdi:current-ac" },
    { "rms_current", "*", "SensorDeviceClass.CURRENT", Measure, "mdi:current-ac" },
    { "dc_current", "*", "SensorDeviceClass.CURRENT", Measure, "mdi:current-ac" },
    { "power", "*", "SensorDeviceClass.POWER", Measure, "mdi:flash" },
    { "active_power", "*", "SensorDeviceClass.POWER", Measure, "mdi:flash" },
    { "dc_power", "*", "SensorDeviceClass.POWER", Measure, "mdi:flash" },
    { "frequency", "*", "SensorDeviceClass.FREQUENCY", Measure, "mdi:current-ac" },
    { "ac_frequency", "*", "SensorDeviceClass.FREQUENCY", Measure, "mdi:current-ac" },
    { "power_factor", "*", "SensorDeviceClass.POWER_FACTOR", Measure, "mdi:flash" },
    { "energy", "*", "SensorDeviceClass.ENERGY", Measure, "mdi:flash" },
    { "humidity", "%", "SensorDeviceClass.HUMIDITY", Measure, "mdi:percent" },
    { "pressure", "Pa", "SensorDeviceClass.PRESSURE", Measure, "mdi:gauge" },
    { "temperature", "C", "SensorDeviceClass.TEMPERATURE", Measure, "mdi:temperature-celsius" },
    { "illuminance", "lx", "SensorDeviceClass.ILLUMINANCE", Measure, "mdi:gauge" },
    { "*", "*rf", "None", "None", "mdi:signal-cellular-2" },
    { "*", "*cnt", "None", "None", "mdi:counter" },
    { "*", "*ERR", "None", "None", "mdi:alert-circle-outline" },
    { "*", "*uptime", "None", "None", "mdi:timer" },
    { "*", "s", "None", "None", "mdi:timer" },
    { "*", "kg", "SensorDeviceClass.WEIGHT", Measure, "mdi:weight-gram" },
    { "*", "m", "SensorDeviceClass.DISTANCE", Measure, "mdi:gauge" },
    { "ncpm0", "*", "None", "None", "mdi:air-filter" },
    { "ncpm1", "*", "SensorDeviceClass.PM1", "None", "mdi:air-filter" },
    { "ncpm2", "*", "SensorDeviceClass.PM25", "None", "mdi:air-filter" },
    { "ncpm4", "*", "None", "None", "mdi:air-filter" },
    { "ncpmA", "*", "SensorDeviceClass.PM10", "None", "mdi:air-filter" },
    { "mcpm0", "*", "None", "None", "mdi:air-filter" },
    { "mcpm1", "*", "SensorDeviceClass.PM1", "None", "mdi:air-filter" },
    { "mcpm2", "*", "SensorDeviceClass.PM25", "None", "mdi:air-filter" },
    { "mcpm4", "*", "None", "None", "mdi:air-filter" },
    { "mcpmA", "*", "SensorDeviceClass.PM10", "None", "mdi:air-filter" },
    { "particle_size", "*", "None", "None", "mdi:air-filter" },
    { "ppm", "*", "SensorDeviceClass.CO2", Measure, "mdi:air-filter" },
    { "val1", "*", "None", "None", "mdi:gauge" },
    { "val2", "*", "None", "None", "mdi:gauge" },
    { "val3", "*", "None", "None", "mdi:gauge" },
    { "val4", "*", "None", "None", "mdi:gauge" },
    { "val5", "*", "None", "None", "mdi:gauge" },
};

// Indexed by binaryKind - 1; AddBinaryInput accepts only kinds 1 to 10.
const char* const ZhaBinaryClasses[10] = { "ZorvIasContact", "ZorvIasGas", "ZorvIasNoiseDetected", "ZorvIasOccupancy",
    "ZorvIasPresence", "ZorvIasSmoke", "ZorvIasSos", "ZorvIasTamper", "ZorvIasVibration", "ZorvIasWaterLeak" };

// Compares whole lines, so a longer line that merely contains `line` does not count as a match.
bool HasLine(const std::string& text, const std::string& line)
{
    for (const auto& l : SplitLines(text))
        if (l == line)
            return true;
    return false;
}

// Joins with ", " to form the items of a Python list literal.
std::string Join(const std::vector<std::string>& items)
{
    return JoinStrings(items, ", ", false);
}

// Indentation of the endpoint dictionaries: 12 spaces for the endpoint key, 16 for its fields.
const std::string Pad12(12, ' ');
const std::string Pad16(16, ' ');

} // namespace

// Quirk snippets are Python files. Template slots 1 and 3 are given their own names: slot 1 is the
// per-attribute text that EndDevice fills for each custom attribute.
TZhaExposePrepare::TZhaExposePrepare(const TExposeContext& context)
    : TCustomExposePrepare(context)
{
    TemplateExt = ".py";
    TemplateNames[1] = "zorv_subdevice";
    TemplateNames[3] = "zorv_subdevice_contact";
}

// Returns "" for ids not in ClusterTable, including -1. Callers use that empty result to leave the
// id out of the name lists.
std::string TZhaExposePrepare::ClusterName(int id)
{
    const auto& table = ClusterTable();
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second.Name;
}

// Valid endpoints are 1 to 32, stored at index ep - 1. For any other value this returns nullptr,
// and every Add* method then returns without recording anything.
TZhaExposeEndpointClusters* TZhaExposePrepare::Endpoint(int ep)
{
    if (ep < 1 || ep > 32)
        return nullptr;
    return &ZhaData.Endpoints[size_t(ep - 1)];
}

void TZhaExposePrepare::AddImport(const std::string& line)
{
    // Whole lines: "...import OnOff" is not present just because "...import OnOffConfiguration" is.
    if (!HasLine(ZhaData.Imports, line))
        ZhaData.Imports += line + CrLf;
}

// Keeps the import order in which lines were first added.
void TZhaExposePrepare::AddGeneralImport(const std::string& className)
{
    AddImport(General + className);
}

// Names given as "" default to the cluster's standard constant, so AddCluster(list, 6) keeps
// "OnOff.cluster_id" in the replacement. "-" lists the id in the signature but puts no class into
// the replacement. A repeated id merges its new name lines into the existing entry and returns
// false. A new id past ZhaMaxClusters is dropped and also returns false, so true means a new entry
// was stored.
bool TZhaExposePrepare::AddCluster(std::vector<TZhaCluster>& list, int id, const std::string& names)
{
    const std::string newNames = names.empty() ? ClusterName(id) : names;
    // Every cluster the quirk names must be importable when the script loads.
    auto info = ClusterTable().find(id);
    if (info != ClusterTable().end() && info->second.Import)
        AddImport(info->second.Import);
    for (auto& c : list)
        if (c.Id == id) {
            // Example: AddOnOff and then AddBinaryInput on one endpoint leave input 6 with Names
            // "OnOff.cluster_id" CR LF "ZorvIasContact"; a line already present is not added
            // twice.
            for (const auto& line : SplitLines(newNames))
                if (!HasLine(c.Names, line))
                    c.Names += CrLf + line;
            return false;
        }
    if (list.size() >= ZhaMaxClusters)
        return false;
    list.push_back({ id, newNames });
    return true;
}

// A negative id takes NextId and advances it, so analog attributes are numbered 0, 1, 2 in call
// order. Explicit ids, as used for electrical values, leave NextId unchanged.
void TZhaExposePrepare::AddAttrLine(TZhaExposeClusterAttrs& attrs, const std::string& valueId,
    const std::string& description, int id, const std::string& unit)
{
    if (id < 0)
        id = attrs.NextId++;
    attrs.Lines.push_back({ id, valueId, description, unit });
}

// The input OnOff cluster keeps its standard class. The output OnOff cluster, marked "-", appears
// only in the signature.
void TZhaExposePrepare::AddOnOff(int ep, const std::string&, const std::string&, bool)
{
    auto* e = Endpoint(ep);
    if (!e)
        return;
    // Tells EndDevice to include the template text of kind slot 2.
    KindUsed[2] = true;
    e->OnOff = true;
    AddCluster(e->Inputs, 6);
    AddCluster(e->Outputs, 6, "-");
}

// Kinds outside 1 to 10 are ignored before any state changes. The three imports are added whatever
// the kind is.
void TZhaExposePrepare::AddBinaryInput(int ep, int binaryKind, const std::string&)
{
    auto* e = Endpoint(ep);
    if (!e || binaryKind < 1 || binaryKind > 10)
        return;
    KindUsed[3] = true;
    e->OnOff = true;
    AddGeneralImport("OnOff");
    AddImport("from zigpy.zcl.clusters.measurement import OccupancySensing");
    AddImport(IasZoneLine);
    // The input's reports reach the quirk through an OnOff client cluster: ZHA makes a switch of
    // every OnOff server cluster that no other entity claims, and the input is no switch.
    AddCluster(e->Inputs, 6, ZhaBinaryClasses[binaryKind - 1]);
    AddCluster(e->Outputs, 6, "ZorvOnOffContact");
}

// Light roles 1 to 5 mark the endpoint as a dimmable light, any other role as a level output. The
// analog input cluster 12 is signature-only ("-") and is skipped entirely when withoutAnalog is
// set.
void TZhaExposePrepare::AddLevelControl(int ep, int lightRole, bool withoutAnalog, const std::string&)
{
    auto* e = Endpoint(ep);
    if (!e)
        return;
    const bool light = lightRole >= 1 && lightRole <= 5;
    KindUsed[6] = true;
    (light ? e->DimmableLight : e->LevelOutput) = true;
    AddGeneralImport("OnOff");
    AddGeneralImport("LevelControl");
    AddImport(LightLinkLine);
    if (!withoutAnalog)
        AddGeneralImport("AnalogInput");
    AddCluster(e->Inputs, 6);
    AddCluster(e->Outputs, 6, "-");
    // For a light, or for any role in Edition 2, the LevelControl entry carries two class lines:
    // "LevelControl" and "LightLink".
    AddCluster(
        e->Inputs, 8, (light || Edition == 2) ? std::string("LevelControl") + CrLf + "LightLink" : "LevelControl");
    if (!withoutAnalog)
        AddCluster(e->Inputs, 12, "-");
}

// `kind` is both the KindUsed slot (7 or 8 from the two callers) and the template that EndDevice
// will include.
void TZhaExposePrepare::AddColorClusters(int ep, int kind, const std::string& colorNames)
{
    auto* e = Endpoint(ep);
    if (!e)
        return;
    KindUsed[size_t(kind)] = true;
    e->ColorLight = true;
    AddGeneralImport("OnOff");
    AddGeneralImport("LevelControl");
    AddImport(ColorLine);
    AddImport(LightLinkLine);
    AddGeneralImport("AnalogInput");
    AddCluster(e->Inputs, 6);
    AddCluster(e->Outputs, 6, "-");
    AddCluster(e->Inputs, 12, "-");
    AddCluster(e->Inputs, 8, std::string("LevelControl") + CrLf + "LightLink");
    // An empty colorNames gives the standard "Color.cluster_id" as the replacement class.
    AddCluster(e->Inputs, 768, colorNames);
}

void TZhaExposePrepare::AddColorLight(int ep)
{
    AddColorClusters(ep, 7, "");
}

void TZhaExposePrepare::AddColorTempLight(int ep)
{
    AddColorClusters(ep, 8, "ZorvColorTemp");
}

// Only the first call with a valid endpoint takes effect for the whole device. A call with an
// invalid endpoint does not set UartAdded, so a later valid call still adds the cluster.
void TZhaExposePrepare::AddUart(int ep)
{
    auto* e = Endpoint(ep);
    if (!e || ZhaData.UartAdded)
        return;
    ZhaData.UartAdded = true;
    // No class of ours replaces the UART's cluster: the standard one stays in the
    // replacement, else the quirk would hide the UART data from ZHA.
    AddCluster(e->Inputs, 20);
}

// Mode 0 adds a button with its triggers and bound output cluster. withConfig, independently of
// mode, marks the endpoint a remote control and adds input cluster 7.
void TZhaExposePrepare::AddMultistateInput(int ep, int mode, bool withConfig, int bindType)
{
    auto* e = Endpoint(ep);
    if (!e)
        return;
    if (withConfig)
        e->RemoteControl = true;
    if (mode == 0) {
        KindUsed[5] = true;
        AddGeneralImport("MultistateInput");
        AddCluster(e->Outputs, 18, "-");
        // Id -1 contributes only the class name to the replacement and nothing to the signature
        // lists. Repeated calls on one endpoint merge into the same -1 entry.
        AddCluster(e->Inputs, -1, "ZorvMultistateInput");
        const std::string button = "button_" + std::to_string(ep);
        const std::string tail = ", ENDPOINT_ID: " + std::to_string(ep) + "},";
        static const char* const presses[5][2] = { { "SHORT_PRESS", "COMMAND_SINGLE" },
            { "DOUBLE_PRESS", "COMMAND_DOUBLE" }, { "TRIPLE_PRESS", "COMMAND_TRIPLE" },
            { "LONG_PRESS", "COMMAND_HOLD" }, { "LONG_RELEASE", "COMMAND_RELEASE" } };
        // Five trigger lines per button. For endpoint 2 the first is (SHORT_PRESS, "button_2"):
        // {COMMAND: COMMAND_SINGLE, ENDPOINT_ID: 2},
        for (const auto& p : presses)
            ZhaData.Triggers += std::string("(") + p[0] + ", \"" + button + "\"): {COMMAND: " + p[1] + tail + CrLf;
        // bindType selects the output cluster the button drives: OnOff, LevelControl, Scenes, both
        // OnOff and LevelControl, Color or IasZone. Values outside these ranges add no output
        // cluster.
        if (bindType == 0 || bindType == 1)
            AddCluster(e->Outputs, 6);
        else if (bindType >= 2 && bindType <= 5)
            AddCluster(e->Outputs, 8);
        else if (bindType >= 6 && bindType <= 11)
            AddCluster(e->Outputs, 5);
        else if (bindType == 12) {
            AddCluster(e->Outputs, 6);
            AddCluster(e->Outputs, 8);
        } else if (bindType >= 13 && bindType <= 15)
            AddCluster(e->Outputs, 768);
        else if (bindType == 32)
            AddCluster(e->Outputs, 1280);
    }
    if (withConfig)
        AddCluster(e->Inputs, 7);
}

// Standard names map to a pair of kind slot and cluster id. They use the custom cluster 65296 with
// the standard class as the replacement and add no attribute line. Any other name becomes an
// attribute of row 0, served by the per-endpoint class that EndDevice writes.
void TZhaExposePrepare::AddAnalogValue(
    int ep, const std::string&, const std::string& name, const std::string& description, const std::string& unit)
{
    auto* e = Endpoint(ep);
    if (!e)
        return;
    KindUsed[4] = true;
    e->Analog = true;
    AddGeneralImport("AnalogInput");
    // Example: "humidity" marks kind slot 10, imports RelativeHumidity and names cluster 65296
    // "RelativeHumidity.cluster_id".
    static const std::map<std::string, std::pair<int, int>> standard { { "temperature", { 9, 1026 } },
        { "humidity", { 10, 1029 } }, { "pressure", { 11, 1027 } }, { "illuminance", { 12, 1024 } } };
    auto it = standard.find(name);
    if (it != standard.end()) {
        KindUsed[size_t(it->second.first)] = true;
        AddImport(ClusterTable().at(it->second.second).Import);
        AddCluster(e->Inputs, 65296, ClusterName(it->second.second));
        return;
    }
    // An empty name becomes the value id "value". The ZorvAnalogInputEp<n> name matches the class
    // EndDevice generates for row 0.
    AddAttrLine(e->Attrs[0], name.empty() ? "value" : name, description, -1, unit);
    AddCluster(e->Inputs, 65296, std::string("ZorvAnalogInput") + CrLf + "ZorvAnalogInputEp" + std::to_string(ep));
}

// An unknown unit row adds nothing. ExtraPropertyName wins over PropertyName when set. A NoSymbol
// unit gets a "*" prefix, for example "rf" becomes "*rf", which FillAttrTemplate matches against
// the presentation rows and then leaves out of the displayed unit. The unit's caption stands in
// for an empty description.
void TZhaExposePrepare::AddEngUnitValue(int ep, const std::string& access, int unitRow, const std::string& description)
{
    const TEngUnit* unit = EngUnitRow(unitRow);
    if (!unit)
        return;
    const std::string valueId(unit->ExtraPropertyName.empty() ? unit->PropertyName : unit->ExtraPropertyName);
    std::string symbol(unit->Symbol);
    if (unit->NoSymbol && !symbol.empty())
        symbol = "*" + symbol;
    AddAnalogValue(ep, access, valueId, description.empty() ? std::string(unit->Caption) : description, symbol);
}

// Kinds not in the table are ignored. standardOnly forces "-", so the cluster id enters the
// signature without a replacement class, though an electrical value still gets its attribute line.
void TZhaExposePrepare::AddSensor(int ep, int kind, const std::string&, bool standardOnly, double, double)
{
    auto* e = Endpoint(ep);
    if (!e)
        return;
    // ValueId, Attr and UnitRow are read only for cluster 2820.
    struct TRow {
        int Cluster;
        const char* ValueId;
        int Attr;
        int UnitRow;
    };
    static const std::map<int, TRow> rows {
        { 9, { 1026, nullptr, 0, 0 } },
        { 10, { 1029, nullptr, 0, 0 } },
        { 11, { 1027, nullptr, 0, 0 } },
        { 12, { 1024, nullptr, 0, 0 } },
        { 13, { 1037, nullptr, 0, 0 } },
        { 14, { 1036, nullptr, 0, 0 } },
        { 15, { 1066, nullptr, 0, 0 } },
        { 16, { 2820, "dc_current", 0x0103, 4 } },
        { 17, { 2820, "dc_voltage", 0x0100, 5 } },
        { 18, { 2820, "dc_power", 0x0106, 6 } },
        { 19, { 1794, nullptr, 0, 0 } },
        { 20, { 2820, "ac_current", 0x0508, 4 } },
        { 21, { 2820, "ac_voltage", 0x0505, 5 } },
        { 22, { 2820, "ac_power", 0x050B, 6 } },
        { 23, { 2820, "ac_frequency", 0x0300, 8 } },
        { 24, { 2820, "power_factor", 0x0510, 9 } },
    };
    auto it = rows.find(kind);
    if (it == rows.end())
        return;
    const TRow& row = it->second;
    std::string names = standardOnly ? "-" : "";
    // An energy meter needs both classes; AddCluster imports the cluster's own.
    if (row.Cluster == 2820 || row.Cluster == 1794) {
        AddImport(ElectricalLine);
        AddImport(MeteringLine);
    }
    // Electrical values share one custom class per endpoint, each with its fixed attribute id plus
    // the caption and symbol of its unit row.
    if (row.Cluster == 2820) {
        const TEngUnit* unit = EngUnitRow(row.UnitRow);
        AddAttrLine(e->Attrs[1], row.ValueId, std::string(unit->Caption), row.Attr, std::string(unit->Symbol));
        if (names.empty())
            names = std::string("ZorvElectricalMeasurementCluster") + CrLf + "ZorvElMeasEp" + std::to_string(ep);
    }
    // ZHA shows the summation in the unit and scale the cluster states; the device states neither.
    if (row.Cluster == 1794 && names.empty())
        names = "ZorvMetering";
    // The sensor kind doubles as its KindUsed slot.
    KindUsed[size_t(kind)] = true;
    AddCluster(e->Inputs, row.Cluster, names);
}

// Type codes not handled below add nothing.
void TZhaExposePrepare::AddPeripheral(int ep, int typeCode)
{
    auto* e = Endpoint(ep);
    if (!e)
        return;
    // Clusters the device presents for these peripherals beside the values the mapping adds;
    // the signature must list every one of them, or zigpy does not apply the quirk at all.
    switch (typeCode) {
    case 18: // the LED count of an LED-edition strip (elsewhere the display's number adds it)
        if (Edition == 2)
            AddCluster(e->Inputs, 12, "-");
        break;
    case 22: // the SenseAir S8's calibration command
        AddCluster(e->Inputs, 20);
        break;
    case 46: // real-time clock
        AddCluster(e->Inputs, 10);
        break;
    case 47: // schedule: its text and state, and the output it switches
        AddCluster(e->Inputs, 17);
        AddOnOff(ep, "", "", true);
        break;
    case 51: // SCD40/41: its commands and the ambient values it compensates with
        AddCluster(e->Inputs, 20);
        AddCluster(e->Inputs, 14);
        break;
    case 55: // HX711: its scale factor and the tare switch
        AddCluster(e->Inputs, 14);
        AddOnOff(ep, "", "", false);
        break;
    default:
        break;
    }
}

// The extension is swapped for ".py", so "meter.txt" becomes "meter.py", with any folder part
// kept. A name already found anywhere in the list, even as part of a longer entry, is not added
// again.
void TZhaExposePrepare::AddInclude(const std::string& fileName)
{
    std::string name = std::filesystem::path(fileName).replace_extension(TemplateExt).string();
    if (ZhaData.Includes.find(name) == std::string::npos)
        ZhaData.Includes += name + CrLf;
}

// The first pass needs both value id and unit to match exactly. The second accepts the value id
// with a "*" unit, or a "*" value id with the unit. Example: "voltage" with unit "V" misses in
// pass one and matches the first row in pass two; no match at all gives "None" classes and
// "mdi:gauge".
std::string TZhaExposePrepare::FillAttrTemplate(int row, const std::string& text, int ep, const std::string& unit,
    const std::string& description, const std::string& valueId, int attrId) const
{
    const TPresentation* found = nullptr;
    for (const auto& p : ZhaSensorPresentation)
        if (valueId == p.ValueId && unit == p.Unit) {
            found = &p;
            break;
        }
    if (!found)
        for (const auto& p : ZhaSensorPresentation)
            if ((valueId == p.ValueId && std::string(p.Unit) == "*")
                || (std::string(p.ValueId) == "*" && unit == p.Unit)) {
                found = &p;
                break;
            }
    // row & 1 keeps the index at 0 or 1. For row 1 on endpoint 3 the cluster is 0xFB00 + 3 =
    // 64259.
    const TCustomCluster& cc = ZhaCustomClusters[row & 1];
    const int cluster = cc.BaseId + ep;
    return FillPlaceholders(text,
        {
            { "_endpoint_hex_", HexPrefixed(uint32_t(ep), 2) },
            { "_endpoint_", std::to_string(ep) },
            { "_attr_device_class_", found ? found->DeviceClass : "None" },
            { "_attr_state_class_", found ? found->StateClass : "None" },
            { "_attr_description_", EscapePython(description) },
            { "_attr_unit_", unit.rfind('*', 0) == 0 ? std::string() : EscapePython(unit) },
            { "_attr_value_id_", EscapePython(valueId) },
            { "_attr_icon_", found ? found->Icon : "mdi:gauge" },
            { "_custer_prefix_", cc.Prefix },
            { "_custer_handler_name_", cc.Handler },
            { "_cluster_hex_", HexPrefixed(uint32_t(cluster), 4) },
            { "_cluster_", std::to_string(cluster) },
            { "_attr_hex_", HexPrefixed(uint32_t(attrId), 4) },
            { "_attr_dec_", std::to_string(attrId) },
        });
}

// Must follow every Add* call, since it only reads what they recorded. Its imports are added first
// so that _requirements_ carries them.
void TZhaExposePrepare::EndDevice(std::string& deviceTemplate)
{
    // 1. Imports of what every quirk of this device refers to.
    if (IsBattery)
        AddGeneralImport("PowerConfiguration");
    if (HasOta)
        AddGeneralImport("Ota");
    if (HasGreenPower) {
        AddImport("from zigpy.profiles import zgp");
        AddGeneralImport("GreenPowerProxy");
    }
    AddGeneralImport("Basic");

    // 2. Used sub-device templates, each text once, then the snippet files.
    std::string includes;
    std::set<std::string> keys;
    for (int k = 0; k < ExposeKindCount; ++k) {
        if (!KindUsed[size_t(k)])
            continue;
        const std::string& text = Templates[size_t(k)];
        // Keyed by the CRC of the template text, so kinds that share identical text include it
        // only once.
        if (keys.insert(HexUpper(CrcOfString(text), 8)).second)
            includes += text + CrLf + CrLf;
    }
    for (const auto& raw : SplitLines(ZhaData.Includes)) {
        const std::string line = TrimBlanks(raw);
        if (line.empty())
            continue;
        std::error_code ec;
        // Include names are resolved against TemplateFolder. Names that are not existing regular
        // files are skipped, and the error_code overload keeps a failed check from throwing.
        if (std::filesystem::is_regular_file(TemplateFolder + line, ec))
            includes += LoadTemplateText(TemplateFolder + line).value_or("") + CrLf + CrLf;
    }

    // 3. Custom cluster classes, signature and replacement endpoints.
    std::string converters, signature, replacement;
    for (int ep = 1; ep <= 32; ++ep) {
        const auto& e = ZhaData.Endpoints[size_t(ep - 1)];
        // Endpoint 1 is always written because it carries Basic; any other endpoint without
        // clusters is left out.
        if (ep != 1 && e.Inputs.empty() && e.Outputs.empty())
            continue;
        const std::string ept = std::to_string(ep);
        // Each row holding attribute lines yields one class, such as
        // ZorvAnalogInputEp2(ZorvAnalogInputReplaceCluster), with the filled per-attribute
        // templates followed by an attributes dictionary of id: (name, t.Single, True).
        for (int row = 0; row < 2; ++row) {
            const auto& attrs = e.Attrs[size_t(row)];
            if (attrs.Lines.empty())
                continue;
            std::string head, attrLines;
            for (const auto& a : attrs.Lines) {
                const std::string valueId = TrimBlanks(a.ValueId);
                attrLines += "        " + HexPrefixed(uint32_t(a.Id), 4) + ": (\"" + EscapePython(valueId)
                    + "\", t.Single, True)," + CrLf;
                head += FillAttrTemplate(
                            row, Templates[1], ep, TrimBlanks(a.Unit), TrimBlanks(a.Description), valueId, a.Id)
                    + CrLf;
            }
            const TCustomCluster& cc = ZhaCustomClusters[row];
            converters += "class " + std::string(cc.Prefix) + "Ep" + ept + "(" + cc.BaseClass + "):" + CrLf + head
                + "    attributes = {" + CrLf + attrLines + "    }" + CrLf + CrLf + CrLf;
        }

        std::vector<std::string> inIds, inNames, inRepl, outIds, outNames, outRepl;
        // Endpoint 1 starts with Basic, adds PowerConfiguration (id 1) on battery devices, and
        // adds output Ota (id 25) when OTA is present.
        if (ep == 1) {
            inIds = outIds = { "0" };
            inNames = outNames = inRepl = outRepl = { "Basic.cluster_id" };
            if (IsBattery)
                for (auto* v : { &inIds, &outIds })
                    v->push_back("1");
            if (IsBattery)
                for (auto* v : { &inNames, &outNames, &inRepl, &outRepl })
                    v->push_back("PowerConfiguration.cluster_id");
            if (HasOta) {
                outIds.push_back("25");
                outNames.push_back("Ota.cluster_id");
                outRepl.push_back("Ota.cluster_id");
            }
        }
        // Marks where the endpoint's own replacement entries begin, so the device-type tests below
        // ignore the fixed endpoint 1 prefix.
        const size_t ownInStart = inRepl.size(), ownOutStart = outRepl.size();
        // Ids of 0 or more go into the id list; only ids known to ClusterTable go into the name
        // list. Every name line except "" and "-" goes into the replacement. Example: output 6
        // with "-" yields "6" and "OnOff.cluster_id" but no replacement entry.
        auto collect = [](const std::vector<TZhaCluster>& list, std::vector<std::string>& ids,
                           std::vector<std::string>& names, std::vector<std::string>& repl) {
            for (const auto& c : list) {
                if (c.Id >= 0)
                    ids.push_back(std::to_string(c.Id));
                const std::string name = ClusterName(c.Id);
                if (c.Id >= 0 && !name.empty())
                    names.push_back(name);
                for (const auto& line : SplitLines(c.Names))
                    if (!line.empty() && line != "-")
                        repl.push_back(line);
            }
        };
        collect(e.Inputs, inIds, inNames, inRepl);
        collect(e.Outputs, outIds, outNames, outRepl);
        const std::string ownIn = Join({ inRepl.begin() + long(ownInStart), inRepl.end() });
        const std::string ownOut = Join({ outRepl.begin() + long(ownOutStart), outRepl.end() });
        const std::string stdIn = Join(inNames), stdOut = Join(outNames);

        // The first set flag decides the signature's device type, so an endpoint with any analog
        // value is generic even if it also switches.
        std::string type = e.Analog ? "ZORV_DEVICE_TYPE_GENERIC"
            : e.ColorLight          ? "ZORV_DEVICE_TYPE_COLORED_DIMMABLE_LIGHT"
            : e.DimmableLight       ? "ZORV_DEVICE_TYPE_DIMMABLE_LIGHT"
            : e.LevelOutput         ? "ZORV_DEVICE_TYPE_LEVEL_CONTROLLABLE_OUTPUT"
            : e.OnOff               ? "ZORV_DEVICE_TYPE_ON_OFF_OUTPUT"
            : e.RemoteControl       ? "ZORV_DEVICE_TYPE_REMOTE_CONTROL"
                                    : "ZORV_DEVICE_TYPE_GENERIC";
        // The comment line repeats the descriptor the signature is meant to match, with profile
        // 260 and device type 65535.
        signature += Pad12 + "# <SimpleDescriptor endpoint=" + ept + " profile=260 device_type=65535" + CrLf + Pad12
            + "# input_clusters=[" + Join(inIds) + "]" + CrLf + Pad12 + "# output_clusters=[" + Join(outIds) + "]>"
            + CrLf + Pad12 + ept + ": {" + CrLf + Pad16 + "PROFILE_ID: zha.PROFILE_ID," + CrLf + Pad16
            + "DEVICE_TYPE: " + type + "," + CrLf + Pad16 + "INPUT_CLUSTERS: [" + stdIn + "]," + CrLf + Pad16
            + "OUTPUT_CLUSTERS: [" + stdOut + "]," + CrLf + Pad12 + "}," + CrLf;

        // The replacement's type is recomputed from its class names; when no test matches, the
        // signature's type is kept.
        const std::string wholeIn = Join(inRepl);
        // A binary input reports through its OnOff client cluster; a type that is not a remote's
        // would have ZHA make a second binary sensor of that cluster.
        if (ownOut.find("ZorvOnOffContact") != std::string::npos && ownIn.find("ZorvIas") != std::string::npos)
            type = "ZORV_DEVICE_TYPE_BINARY_INPUT";
        else if (ownIn == "OnOff.cluster_id" && ownOut.empty())
            type = "ZORV_DEVICE_TYPE_ON_OFF_OUTPUT";
        else if (wholeIn.find("ZorvColorTemp") != std::string::npos)
            type = "zha.DeviceType.COLOR_TEMPERATURE_LIGHT";
        else if (stdIn.find("Color.cluster_id") != std::string::npos)
            type = "zha.DeviceType.COLOR_DIMMABLE_LIGHT";
        else if (stdIn.find("LevelControl.cluster_id") != std::string::npos)
            type = Edition == 2 ? "ZORV_DEVICE_TYPE_DIMMABLE_LIGHT" : "ZORV_DEVICE_TYPE_LEVEL_CONTROLLABLE_OUTPUT";
        replacement += Pad12 + ept + ": {" + CrLf + Pad16 + "PROFILE_ID: zha.PROFILE_ID," + CrLf + Pad16
            + "DEVICE_TYPE: " + type + "," + CrLf + Pad16 + "INPUT_CLUSTERS: [" + wholeIn + "]," + CrLf + Pad16
            + "OUTPUT_CLUSTERS: [" + Join(outRepl) + "]," + CrLf + Pad12 + "}," + CrLf;
    }

    // 4. Trigger lines at the indentation of the template's dictionary.
    std::string triggers;
    // Each recorded trigger line is indented to the dictionary level.
    for (const auto& line : SplitLines(ZhaData.Triggers))
        triggers += Pad12 + line + CrLf;

    // 5. The Green Power proxy endpoint.
    if (HasGreenPower)
        signature += Pad12 + "242: {" + CrLf + Pad16 + "PROFILE_ID: zgp.PROFILE_ID," + CrLf + Pad16
            + "DEVICE_TYPE: zgp.DeviceType.PROXY_BASIC," + CrLf + Pad16 + "INPUT_CLUSTERS: []," + CrLf + Pad16
            + "OUTPUT_CLUSTERS: [GreenPowerProxy.cluster_id]," + CrLf + Pad12 + "}," + CrLf;

    // 6. Fill the device template in one pass.
    const std::string trail = "\t\n\r ,";
    // Includes and converters are inserted unstripped, keeping their blank separator lines.
    std::vector<TPlaceholder> placeholders {
        { "_requirements_", ZhaData.Imports },
        { "_device_automation_triggers_", StripTrailing(triggers, trail) },
        { "_includes_", includes },
        { "_converters_", converters },
        { "_signature_endpoints_", StripTrailing(signature, trail) },
        { "_replacement_endpoints_", StripTrailing(replacement, trail) },
    };
    // The identity placeholders join the same FillPlaceholders call, so text inserted by one
    // placeholder is not scanned for another.
    placeholders.insert(placeholders.end(), IdentityPlaceholders.begin(), IdentityPlaceholders.end());
    deviceTemplate = FillPlaceholders(deviceTemplate, placeholders);
}
