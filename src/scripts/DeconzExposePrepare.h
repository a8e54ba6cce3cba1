#ifndef BRENN_SCRIPTS_DECONZEXPOSEPREPARE_H
#define BRENN_SCRIPTS_DECONZEXPOSEPREPARE_H

#include "scripts/CustomExposePrepare.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

/**
 * Builds the sub-device part of a deCONZ device description file: each
 * add-operation fills one item template and appends it to DeconzItems, except
 * that the analog values of one endpoint are items of one sub-device (deCONZ
 * tells sub-devices apart by endpoint and cluster only), which keeps the first
 * value of a name and leaves a later one of that name out. User text is escaped
 * for JSON strings.
 */
class TDeconzExposePrepare : public TCustomExposePrepare
{
public:
    explicit TDeconzExposePrepare(const TExposeContext& context);

    // See base class for documentation.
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

    // The comma-separated sub-device texts, CR LF between items.
    std::string DeconzItems;

    // The item an analog value of `name` gets is "state/" + this: the name, or "value" for
    // an unnamed value. Never fails.
    static std::string AnalogItemName(const std::string& name);

private:
    // The analog sub-device of one endpoint: its place in FItems, its state items
    // so far and their names.
    struct TAnalogGroup {
        size_t Index { 0 };
        std::string Items;
        std::set<std::string> Names;
    };

    void AppendItem(const std::string& item);
    // DeconzItems from FItems, joined as AppendItem joins them.
    void JoinItems();
    // `extra` placeholders are filled in the same pass as the numbers.
    std::string FillItemTemplate(const std::string& text, int ep, int cluster, int attr,
        const std::vector<std::pair<std::string, std::string>>& extra = {}) const;

    std::vector<std::string> FItems; // every appended item, stripped
    std::map<int, TAnalogGroup> FAnalogGroups; // by endpoint
};

#endif
