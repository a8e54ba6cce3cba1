#ifndef BRENN_SCRIPTS_CUSTOMEXPOSEPREPARE_H
#define BRENN_SCRIPTS_CUSTOMEXPOSEPREPARE_H

#include "config/Tables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Number of Expose kinds: the index of a host-script template (0 device,
// 1 sub-device, 2/3 on/off, 4 analog, 5 multistate, 6 level, 7 colour light,
// 8 colour-temperature light, 9..15 sensors, 16..24 electricity values).
inline constexpr int ExposeKindCount = 25;

// The board state a generator needs, taken from the window by its adapter.
struct TExposeContext {
    int ChipIndex { 0 }; // 0..11
    std::array<int, 4> FlashPinIndex { -1, -1, -1, -1 }; // item index of MOSI, MISO, CLK, CS combos
    int DeviceType { 0 }; // 0 router, 1 end device, 2 16 channels, 3 PSM
    bool DisableReportCfg { false }; // the "disable reporting configuration" box
    uint8_t Edition { 1 }; // 1 regular, 2 LED, 3 Flower, 4 Keypad
};

// Why an export cannot go on: the window shows the text of Key, ": ", the reason (the
// text of ReasonKey, else Reason, the system's words) and the file named by Path in
// parentheses.
struct TScriptError {
    std::string Key;
    std::string ReasonKey;
    std::string Path;
    std::string Reason; // when no key says why

    bool operator==(const TScriptError&) const = default;
};

// The three hosts a generator can write for.
enum class TExposeHost : uint8_t { Zigbee2Mqtt, Deconz, Zha };

/**
 * Collects a device description through its add-operations for one host. The
 * export driver creates one per export, loads the templates, calls BeginDevice,
 * then per active pin row SetEndpoint and the add-operations, and EndDevice.
 * The base class does nothing in its add-operations; each host overrides what it
 * needs.
 */
class TCustomExposePrepare
{
public:
    explicit TCustomExposePrepare(const TExposeContext& context);
    virtual ~TCustomExposePrepare() = default;
    TCustomExposePrepare(const TCustomExposePrepare&) = delete;
    TCustomExposePrepare& operator=(const TCustomExposePrepare&) = delete;

    /**
     * The virtual constructor: a generator of the host class `host`.
     * @return never null.
     */
    static std::unique_ptr<TCustomExposePrepare> Create(TExposeHost host, const TExposeContext& context);

    virtual void BeginDevice() { }
    /** Completes the device; `deviceTemplate` is filled in place by hosts that assemble it. */
    virtual void EndDevice(std::string& deviceTemplate) { (void)deviceTemplate; }
    virtual void SetEndpoint(int ep);
    virtual void AddOnOff(int ep, const std::string& description, const std::string& name, bool toggle);
    virtual void AddBinaryInput(int ep, int binaryKind, const std::string& description);
    virtual void AddAnalogValue(int ep, const std::string& access, const std::string& name,
        const std::string& description, const std::string& unit);
    /** `unitRow` is an engineering-unit row 1..19; any other row adds nothing. */
    virtual void AddEngUnitValue(int ep, const std::string& access, int unitRow, const std::string& description);
    virtual void AddMultistateInput(int ep, int mode, bool withConfig, int bindType);
    virtual void AddLevelControl(int ep, int lightRole, bool withoutAnalog, const std::string& description);
    virtual void AddColorLight(int ep);
    virtual void AddColorTempLight(int ep);
    /** `standardOnly`: the device presents the sensor's standard cluster but no value of its own
        there; only a host that matches the device by its clusters lists it. */
    virtual void AddSensor(
        int ep, int kind, const std::string& name, bool standardOnly, double minValue, double maxValue);
    /** @return true when the row is fully handled; the base never handles one. */
    virtual bool HandlePinCustom(int ep, int mode, int access, int unitCode);
    virtual void AddUart(int ep);
    virtual void AddEnum(int ep, const std::string& name, const std::string& description, const std::string& items);
    virtual void AddInclude(const std::string& fileName);
    virtual void AddPeripheral(int ep, int typeCode);

    /**
     * Sets TemplateFolder (with its trailing "/") and loads the template of every
     * kind whose file exists. A missing file leaves the text empty.
     * @return false when a file exists but cannot be read; `failedPath` then names
     *         it and the texts loaded before it stay.
     */
    bool LoadTemplates(const std::string& folder, std::string* failedPath = nullptr);
    /**
     * A host that fills the device template (deCONZ, ZHA) cannot write a script
     * without it.
     * @return nullopt when the device template (kind 0) has text; otherwise
     *         {"MsgJsErr", "MsgTplMissing", path of the device template file}.
     */
    std::optional<TScriptError> DeviceTemplateError() const;
    /** @return the path of the template file of `kind` ("" for a kind outside 0..24). */
    std::string TemplatePath(int kind) const;

    /** @return engineering-unit row 1..19, or nullptr for any other row. */
    static const TEngUnit* EngUnitRow(int unitRow);

    // Minimum and maximum of AddSensor use this value for "not set".
    static constexpr double NotSet = -999.0;

    std::string TemplateFolder;
    std::string TemplateExt { ".json" };
    std::array<std::string, ExposeKindCount> TemplateNames;
    std::array<std::string, ExposeKindCount> Templates;
    std::string EndpointText;
    bool IsBattery { false };
    bool HasOta { false };
    bool HasGreenPower { false };
    uint8_t Edition { 1 };
    bool IsCC26xx { false };
    uint8_t ExposeFlags { 0 }; // bit 0: reporting configuration is disabled
};

// The default template base names per Expose kind.
extern const std::array<const char*, ExposeKindCount> DefaultTemplateNames;

#endif
