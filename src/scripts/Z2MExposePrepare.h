#ifndef BRENN_SCRIPTS_Z2MEXPOSEPREPARE_H
#define BRENN_SCRIPTS_Z2MEXPOSEPREPARE_H

#include "scripts/CustomExposePrepare.h"

#include <string>
#include <utility>
#include <vector>

/**
 * Collects the pieces of a Zigbee2MQTT external converter: converter names,
 * expose expressions, the endpoint map and a few free texts. It fills no
 * template; the export driver places the pieces. User text inside quotes is
 * escaped for JavaScript.
 */
class TZ2MExposePrepare : public TCustomExposePrepare
{
public:
    explicit TZ2MExposePrepare(const TExposeContext& context);

    // See base class for documentation.
    void BeginDevice() override;
    void EndDevice(std::string& deviceTemplate) override;
    void SetEndpoint(int ep) override;
    void AddOnOff(int ep, const std::string& description, const std::string& name, bool toggle) override;
    void AddBinaryInput(int ep, int binaryKind, const std::string& description) override;
    void AddAnalogValue(int ep, const std::string& access, const std::string& name, const std::string& description,
        const std::string& unit) override;
    void AddEngUnitValue(int ep, const std::string& access, int unitRow, const std::string& description) override;
    void AddMultistateInput(int ep, int mode, bool withConfig, int bindType) override;
    void AddLevelControl(int ep, int lightRole, bool withoutAnalog, const std::string& description) override;
    void AddColorLight(int ep) override;
    void AddColorTempLight(int ep) override;
    void AddSensor(
        int ep, int kind, const std::string& name, bool standardOnly, double minValue, double maxValue) override;
    void AddUart(int ep) override;
    void AddEnum(int ep, const std::string& name, const std::string& description, const std::string& items) override;
    void AddInclude(const std::string& fileName) override;
    void AddPeripheral(int ep, int typeCode) override;

    // A list entry: the text and its object (an endpoint number, else 0).
    using TEntry = std::pair<std::string, int>;

    std::string EndpointName;
    std::string EndpointSuffix;
    std::string Requirements;
    std::string Extra;
    std::string BinaryEndpoints;
    std::string ConfigureBody;
    std::string Includes;
    std::vector<std::string> FromZigbee;
    std::vector<std::string> ToZigbee;
    std::vector<std::string> Exposes;
    std::vector<TEntry> EndpointMap;

private:
    static void AddUnique(std::vector<std::string>& list, const std::string& text);
    void AddUniqueMap(const std::string& text, int object);
    void AddBrightnessConverters();
    void AddColorConverters();
    // A colour light on `ep` exposed as `lightExpose` ("e.light_brightness_colortemp()", ...).
    void AddColorLightExpose(int ep, const std::string& lightExpose);
    bool HasExpose(const std::string& text) const;
};

#endif
