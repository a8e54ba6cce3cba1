/*
 * Turns each add-operation into a deCONZ sub-device JSON text by filling one loaded template with
 * endpoint, cluster and attribute values. Every text is kept stripped in FItems, and DeconzItems
 * is rebuilt from FItems after each change. A binary input builds its own state item and wraps it
 * in the sub-device template. Analog values of one endpoint share one sub-device: FAnalogGroups
 * records its FItems position and item texts, and each new value re-fills that entry in place so
 * the order of items stays as first added.
 */
#include "scripts/DeconzExposePrepare.h"

#include "scripts/ScriptText.h"

namespace
{

// Stripping these from each item's end lets JoinItems put exactly one comma and CR LF between
// items, even when a template ends with its own comma.
const char* const ItemTrail = "\t\n\r ,";

// Both tables are indexed by binaryKind - 1; e.g. kind 8 gives "$TYPE_PRESENCE_SENSOR" with the
// state item "state/tampered".
const char* const DeconzSensorTypes[10] = { "$TYPE_OPEN_CLOSE_SENSOR", "$TYPE_ALARM_SENSOR", "$TYPE_PRESENCE_SENSOR",
    "$TYPE_PRESENCE_SENSOR", "$TYPE_PRESENCE_SENSOR", "$TYPE_ALARM_SENSOR", "$TYPE_ALARM_SENSOR",
    "$TYPE_PRESENCE_SENSOR", "$TYPE_VIBRATION_SENSOR", "$TYPE_WATER_LEAK_SENSOR" };
const char* const DeconzStateNames[10]
    = { "open", "alarm", "presence", "presence", "presence", "alarm", "alarm", "tampered", "vibration", "water" };

const std::string Pad8(8, ' ');
const std::string Pad10(10, ' ');

} // namespace

TDeconzExposePrepare::TDeconzExposePrepare(const TExposeContext& context)
    : TCustomExposePrepare(context)
{
    TemplateExt = ".json";
}

void TDeconzExposePrepare::AppendItem(const std::string& item)
{
    FItems.push_back(StripTrailing(item, ItemTrail));
    JoinItems();
}

void TDeconzExposePrepare::JoinItems()
{
    // Rebuilt from scratch so an item replaced in FItems lands in its old place; items "a" and "b"
    // give "a," CR LF "b".
    DeconzItems.clear();
    for (const auto& item : FItems) {
        DeconzItems = StripTrailing(DeconzItems, ItemTrail);
        if (!DeconzItems.empty())
            DeconzItems += std::string(",") + CrLf;
        DeconzItems += item;
    }
}

std::string TDeconzExposePrepare::FillItemTemplate(const std::string& text, int ep, int cluster, int attr,
    const std::vector<std::pair<std::string, std::string>>& extra) const
{
    // Each _hex_ name begins with its plain name, so the hex entries come first; a pass that
    // replaced "_endpoint_" first would split "_endpoint_hex_".
    std::vector<TPlaceholder> p {
        { "_endpoint_hex_", HexPrefixed(uint32_t(ep), 2) },
        { "_endpoint_", std::to_string(ep) },
        { "_cluster_hex_", HexPrefixed(uint32_t(cluster), 4) },
        { "_cluster_", std::to_string(cluster) },
        { "_attr_hex_", HexPrefixed(uint32_t(attr), 4) },
        { "_attr_", std::to_string(attr) },
    };
    p.insert(p.end(), extra.begin(), extra.end());
    return FillPlaceholders(text, p);
}

void TDeconzExposePrepare::AddOnOff(int ep, const std::string& description, const std::string&, bool)
{
    // Cluster 6 attribute 0; only the description reaches the text, the name and toggle arguments
    // are not used.
    AppendItem(FillItemTemplate(Templates[2], ep, 6, 0, { { "_desc_", EscapeJson(description) } }));
}

void TDeconzExposePrepare::AddBinaryInput(int ep, int binaryKind, const std::string& description)
{
    // A kind outside 1..10 would index past both tables, so it adds nothing.
    if (binaryKind < 1 || binaryKind > 10)
        return;
    const std::string stateName = std::string("state/") + DeconzStateNames[binaryKind - 1];
    // The state name is written directly rather than patched in afterwards, so a
    // description that happens to contain "state/on" stays as the user wrote it.
    std::string state = Pad8 + "{" + CrLf + Pad10 + "\"name\": \"" + stateName + "\"," + CrLf + Pad10
        + "\"description\": \"_desc_\"," + CrLf + Pad10 + "\"refresh.interval\": 6," + CrLf + Pad10
        + "\"read\": {\"at\": \"0x0000\", \"cl\": \"0x0006\", \"ep\": _endpoint_, \"fn\": \"zcl\"}," + CrLf + Pad10
        + "\"parse\": {\"at\": \"0x0000\", \"cl\": \"0x0006\", \"ep\": _endpoint_, \"eval\": \"Item.val = Attr.val\", "
          "\"fn\": \"zcl\"}"
        + CrLf + Pad8 + "}";
    // The state item is filled and stripped before it goes into _items_, so its own placeholders
    // are resolved and the sub-device gets no trailing comma inside.
    state = StripTrailing(FillItemTemplate(state, ep, 6, 0, { { "_desc_", EscapeJson(description) } }), ItemTrail);
    AppendItem(FillItemTemplate(Templates[1], ep, 6, 0,
        { { "$TYPE_CONSUMPTION_SENSOR", DeconzSensorTypes[binaryKind - 1] }, { "_items_", state } }));
}

std::string TDeconzExposePrepare::AnalogItemName(const std::string& name)
{
    // An unnamed value would give the bare item name "state/"; deCONZ needs a word there.
    return name.empty() ? "value" : name;
}

void TDeconzExposePrepare::AddAnalogValue(
    int ep, const std::string& access, const std::string& name, const std::string& description, const std::string& unit)
{
    const std::string ept = std::to_string(ep);
    const std::string itemName = AnalogItemName(name);
    // The one lookup serves both the duplicate check and the choice between starting a group and
    // adding to it.
    auto group = FAnalogGroups.find(ep);
    // One sub-device cannot hold two items of one name.
    if (group != FAnalogGroups.end() && group->second.Names.count(itemName))
        return;
    std::string item = Pad8 + "{" + CrLf + Pad10 + "\"name\": \"state/" + EscapeJson(itemName) + "\"," + CrLf;
    if (!description.empty()) {
        std::string text = description;
        if (!unit.empty())
            text += " (" + unit + ")";
        item += Pad10 + "\"description\": \"" + EscapeJson(text) + "\"," + CrLf;
    }
    item += Pad10 + "\"parse\": {\"fn\": \"none\"}," + CrLf;
    // "r" marks every access "none"; any other value reads attribute 0x0055 of cluster 0x000C, and
    // only a value other than "R" also writes it.
    if (access == "r") {
        item += Pad10 + "\"read\": {\"fn\": \"none\"}," + CrLf;
        item += Pad10 + "\"write\": {\"fn\": \"none\"}," + CrLf;
    } else {
        item += Pad10 + "\"refresh.interval\": 0," + CrLf;
        item += Pad10 + "\"read\": {\"at\": \"0x0055\", \"cl\": \"0x000C\", \"ep\": " + ept + ", \"fn\": \"zcl:attr\"},"
            + CrLf;
        if (access != "R")
            item += Pad10 + "\"write\": {\"at\": \"0x0055\", \"cl\": \"0x000C\", \"ep\": " + ept
                + ", \"fn\": \"zcl:attr\"}," + CrLf;
    }
    item += Pad10 + "\"static\": 0, \"default\": 0" + CrLf + Pad8 + "}";
    // deCONZ tells sub-devices apart by endpoint and cluster only: every analog value
    // of an endpoint becomes an item of the endpoint's first analog sub-device.
    if (group == FAnalogGroups.end()) {
        // Index is FItems.size() before AppendItem, which is the position the appended item will
        // take.
        FAnalogGroups[ep] = { FItems.size(), item, { itemName } };
        AppendItem(FillItemTemplate(Templates[4], ep, 12, 85, { { "_items_", item } }));
        return;
    }
    TAnalogGroup& g = group->second;
    g.Names.insert(itemName);
    // The whole sub-device is re-filled with all its items and replaces its old text; a second
    // value "b" on endpoint 2 ends up beside the first inside one sub-device.
    g.Items += std::string(",") + CrLf + item;
    FItems[g.Index] = StripTrailing(FillItemTemplate(Templates[4], ep, 12, 85, { { "_items_", g.Items } }), ItemTrail);
    JoinItems();
}

void TDeconzExposePrepare::AddEngUnitValue(
    int ep, const std::string& access, int unitRow, const std::string& description)
{
    const TEngUnit* unit = EngUnitRow(unitRow);
    if (!unit)
        return;
    // AltPropertyName wins when set; an empty description falls back to the caption, and NoSymbol
    // drops the unit.
    AddAnalogValue(ep, access, std::string(unit->AltPropertyName.empty() ? unit->PropertyName : unit->AltPropertyName),
        description.empty() ? std::string(unit->Caption) : description,
        unit->NoSymbol ? std::string() : std::string(unit->Symbol));
}

void TDeconzExposePrepare::AddMultistateInput(int ep, int mode, bool, int)
{
    // Only mode 0 gets a sub-device (cluster 18, attribute 10); other modes add nothing.
    if (mode == 0)
        AppendItem(FillItemTemplate(Templates[5], ep, 18, 10));
}

void TDeconzExposePrepare::AddLevelControl(int ep, int, bool, const std::string&)
{
    AppendItem(FillItemTemplate(Templates[6], ep, 8, 0));
}

void TDeconzExposePrepare::AddColorLight(int ep)
{
    AppendItem(FillItemTemplate(Templates[7], ep, 8, 0));
}

void TDeconzExposePrepare::AddColorTempLight(int ep)
{
    AppendItem(FillItemTemplate(Templates[8], ep, 8, 0));
}

void TDeconzExposePrepare::AddSensor(int ep, int kind, const std::string&, bool standardOnly, double, double)
{
    if (standardOnly)
        return;
    int cluster = 0;
    // Only kinds 9..12 have a cluster here; the kind itself is the template index, and any other
    // kind adds nothing.
    switch (kind) {
    case 9:
        cluster = 1026;
        break;
    case 10:
        cluster = 1029;
        break;
    case 11:
        cluster = 1027;
        break;
    case 12:
        cluster = 1024;
        break;
    default:
        return;
    }
    AppendItem(FillItemTemplate(Templates[size_t(kind)], ep, cluster, 0));
}
