/*
 * Turns the 32 pin rows of the configuration form into generator calls and description lines for
 * one of three hosts. Each Build*Pins entry sets data.HostKind and runs WalkPins, which passes a
 * row to BuildPinExposes unless it holds the row back as a light channel or handles it itself.
 * Held light channels and keypad groups live in TExposeData across rows, and the keypad mask built
 * by the output walk is read by the input walk.
 */
#include "scripts/ExportWalk.h"

#include "config/EditorValue.h"
#include "config/Pins.h"
#include "config/Predicates.h"
#include "scripts/PinExposes.h"
#include "scripts/ScriptText.h"
#include "scripts/Z2MExposePrepare.h"
#include "support/Integer.h"

namespace
{

// With no lookup every text is empty, so the walk needs no message table.
std::string Text(const TMsgLookup& msg, const std::string& key)
{
    return msg ? msg(key) : std::string();
}

// The low byte of editor 1's help context; a row without editor 1 binds 0.
uint8_t Editor1Bind(const TConfigForm& form, int row)
{
    const auto editor = form.Editor(row, 1);
    return editor ? uint8_t(editor->HelpContext & 0xFF) : 0;
}

void HoldChannel(TExposeData& data, int role, int endpoint, uint8_t type)
{
    // A second channel of the same role replaces the first but still counts.
    data.Channels[size_t(role)] = { endpoint, type };
    data.ChannelCount += 1;
}

// Endpoint e is 1..16 on both walks; input rows sit 16 rows lower in the form.
void WalkPins(TExposeData& data, const TConfigForm& form, bool inputs, const TMsgLookup& msg)
{
    TCustomExposePrepare* g = data.Generator;
    if (!g)
        return;
    const uint8_t edition = g->Edition;
    const bool led = edition == 2;
    const std::string onOffText = Text(msg, "TxtOn") + "/" + Text(msg, "TxtOff");
    // Only the count is reset; the slots are emptied by FlushLightChannels, which also ends every
    // walk that held a channel.
    data.ChannelCount = 0;
    for (int e = 1; e <= 16; ++e) {
        const int row = inputs ? e + 16 : e;
        uint8_t pin = 0;
        if (!GetRowPinCode(form, row, pin))
            continue;
        const uint8_t type = GetRowType(form, row);
        if (IsHelperPinType(type, edition))
            continue;
        const std::string typeText = GetRowTypeText(form, row);
        uint8_t value = 0, bind = 0, linked = 0;
        std::string text;
        // Only output rows read the role editor; its value text, cut to a byte (0 when it does not
        // parse), is the binary kind or the light role.
        if (!inputs) {
            std::string v;
            GetRoleEditorValue(form, row, text, v);
            value = uint8_t(ParseIntegerOr(v, 0) & 0xFF);
        }
        // A non-light row in the LED edition closes the pending group first, so the group's
        // exposes come before this row's.
        if (led && !IsLightChannelType(type) && data.ChannelCount > 0)
            FlushLightChannels(data, form, msg);
        CollectKeypadKeys(data, form, inputs, type, e);

        // Zigbee2MQTT: roles 1..5 are held; any other light channel flushes the held ones and then
        // gets its own exposes.
        if (data.HostKind == 0) {
            if (IsLightChannelType(type)) {
                if (led && value >= 1 && value <= 5) {
                    HoldChannel(data, value, e, type);
                    continue;
                }
                if (data.ChannelCount > 0)
                    FlushLightChannels(data, form, msg);
            }
            if (type == 0 && inputs)
                bind = Editor1Bind(form, row);
        } else {
            if (data.HostKind == 1 && type == 5)
                continue;
            if (type == 0 && inputs) {
                bind = Editor1Bind(form, row);
                uint8_t outPin = 0;
                // Linked needs output row e with a pin and an output type, plus this input row's
                // chkLink box.
                linked = GetRowPinCode(form, e, outPin) && IsOutputType(GetRowType(form, e), edition)
                        && form.Checked(RowName("chkLink", row))
                    ? 1
                    : 0;
            } else if (IsLightChannelType(type)) {
                if (led && value >= 1 && value <= 5) {
                    HoldChannel(data, value, e, type);
                    continue;
                }
                // Here a light channel outside roles 1..5 becomes a plain level control while the
                // held channels stay pending.
                if (data.ChannelCount > 0) {
                    g->AddLevelControl(e, 0, false, "");
                    continue;
                }
            } else if (led && type == 16) {
                g->AddColorLight(e);
                continue;
            } else if (led && (type == 17 || type == 20 || type == 34)) {
                g->AddOnOff(e, onOffText + ", " + typeText, "", true);
                g->AddAnalogValue(e, "*", "value", typeText, "");
                continue;
            }
        }
        BuildPinExposes(data, form, type, uint8_t(e), value, text, inputs, linked, bind);
    }
    AddKeypadInputs(data, inputs);
    if (data.ChannelCount > 0)
        FlushLightChannels(data, form, msg);
}

} // namespace

bool IsLightChannelType(uint8_t type)
{
    return type == 25 || type == 26 || type == 40;
}

void GetRoleEditorValue(const TConfigForm& form, int row, std::string& text, std::string& value)
{
    text.clear();
    value.clear();
    for (int n = 1; n <= 7; ++n) {
        const auto editor = form.Editor(row, n);
        if (editor && editor->HelpContext == 99) {
            text = GetEditorValue(*editor, true);
            value = GetEditorValue(*editor, false);
            return;
        }
    }
}

// A role is held when its endpoint is above 0. Red, green and blue (roles 2, 3, 4) win over the
// white pair (1, 5), so with all five held the whites add nothing. Example: roles 2, 3, 4 on
// endpoints 3, 4, 5 give AddColorLight(3).
void FlushLightChannels(TExposeData& data, const TConfigForm& form, const TMsgLookup& msg)
{
    if (data.ChannelCount < 1 || !data.Generator)
        return;
    auto held = [&](int role) { return data.Channels[size_t(role)].Endpoint > 0; };
    if (held(2) && held(3) && held(4)) {
        data.Generator->AddColorLight(data.Channels[2].Endpoint);
    } else if (held(1) && held(5)) {
        data.Generator->AddColorTempLight(data.Channels[1].Endpoint);
    } else {
        for (int role = 0; role < 6; ++role)
            if (held(role))
                BuildPinExposes(data, form, uint8_t(data.Channels[size_t(role)].TypeCode),
                    uint8_t(data.Channels[size_t(role)].Endpoint), 0, Text(msg, "SensPWM"), false, 0, 0);
    }
    for (auto& c : data.Channels)
        c = { -1, 0 };
    data.ChannelCount = 0;
}

// A keypad row whose parameter 1 is 0 or does not parse opens a group with n pins: 1 plus each of
// parameters 2..6 naming a pin. The next keypad row with a nonzero parameter 1 marks KeypadCount
// times its own n keys from the group's endpoint on: a group at endpoint 3 with n = 3, closed with
// n = 2, sets bits 2..7. Any other type cancels the group.
void CollectKeypadKeys(TExposeData& data, const TConfigForm& form, bool inputs, uint8_t type, int endpoint)
{
    if (inputs || !data.Generator || data.Generator->Edition != 4)
        return;
    if (type != 60) {
        data.KeypadCount = 0;
        data.KeypadStart = 0;
        return;
    }
    int n = 1;
    for (int p = 2; p <= 6; ++p) {
        uint8_t code = 0;
        if (PinNameToCode(form, GetRowParam(form, endpoint, p), code))
            ++n;
    }
    if (ParseIntegerOr(GetRowParam(form, endpoint, 1), 0) == 0) {
        data.KeypadCount = n;
        data.KeypadStart = endpoint;
        return;
    }
    if (n > 0 && data.KeypadCount > 0) {
        const int keys = data.KeypadCount * n;
        for (int k = 0; k < keys; ++k) {
            const int bit = data.KeypadStart + k - 1;
            // Bits past 31 do not fit the mask and stop the marking.
            if (bit > 31)
                break;
            if (bit >= 0)
                data.KeypadMask |= 1u << bit;
        }
        data.KeypadCount = 0;
    }
}

// Needs the mask built by the output walk. Only bits 15..31 are read, so keys on endpoints below
// 16 add no input; the mask is not cleared here.
void AddKeypadInputs(TExposeData& data, bool inputs)
{
    if (!inputs || !data.Generator || data.Generator->Edition != 4)
        return;
    for (int ep = 16; ep <= 32; ++ep)
        if (data.KeypadMask & (1u << (ep - 1)))
            data.Generator->AddMultistateInput(ep, 0, false, 255);
}

void BuildZ2MPins(TExposeData& data, const TConfigForm& form, bool inputs, const TMsgLookup& msg)
{
    data.HostKind = 0;
    WalkPins(data, form, inputs, msg);
}

void BuildZhaPins(TExposeData& data, const TConfigForm& form, bool inputs, const TMsgLookup& msg)
{
    data.HostKind = 2;
    WalkPins(data, form, inputs, msg);
}

void BuildDeconzPins(TExposeData& data, const TConfigForm& form, bool inputs, const TMsgLookup& msg)
{
    data.HostKind = 1;
    WalkPins(data, form, inputs, msg);
}

// Example: {"a", "", "b"} gives "a, b," on one line; multiline with indent "  " gives "a," CrLf "
// b," CrLf.
std::string JoinList(const std::vector<std::string>& list, const std::string& indent, bool multiline)
{
    std::string result;
    for (const auto& s : list) {
        if (s.empty())
            continue;
        if (!result.empty())
            result += multiline ? indent : " ";
        result += s + ",";
        if (multiline)
            result += CrLf;
    }
    return result;
}

// Outputs go first so the input walk sees their keypad mask; data keeps a pointer to `g` after the
// call.
void WalkZ2MDevice(TZ2MExposePrepare& g, TExposeData& data, const TConfigForm& form, const TMsgLookup& msg)
{
    data.Generator = &g;
    g.BeginDevice();
    BuildZ2MPins(data, form, false, msg);
    BuildZ2MPins(data, form, true, msg);
}

// A fresh generator and record on each call, so no earlier run's description reaches the lines.
std::vector<std::string> Z2MDescriptionLines(
    const TConfigForm& form, const TExposeContext& context, const TMsgLookup& msg)
{
    TZ2MExposePrepare g(context);
    TExposeData data;
    WalkZ2MDevice(g, data, form, msg);
    if (data.Description.empty())
        return {};
    return SplitText(data.Description, "\r");
}
