#ifndef BRENN_SCRIPTS_ZHAEXPOSEPREPARE_H
#define BRENN_SCRIPTS_ZHAEXPOSEPREPARE_H

#include "scripts/CustomExposePrepare.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// One cluster of an endpoint: its id (-1 when it has replacement class names
// only) and the replacement class names, one per line ("-" means none).
struct TZhaCluster {
    int Id { -1 };
    std::string Names;
};

// One attribute of a custom cluster.
struct TZhaAttr {
    int Id { 0 };
    std::string ValueId;
    std::string Description;
    std::string Unit;
};

// The attributes of one custom cluster of an endpoint.
struct TZhaExposeClusterAttrs {
    int NextId { 0 };
    std::vector<TZhaAttr> Lines;
};

// What one endpoint offers.
struct TZhaExposeEndpointClusters {
    std::vector<TZhaCluster> Inputs; // at most ZhaMaxClusters
    std::vector<TZhaCluster> Outputs; // at most ZhaMaxClusters
    bool OnOff { false };
    bool RemoteControl { false };
    bool LevelOutput { false };
    bool DimmableLight { false };
    bool ColorLight { false };
    bool Analog { false };
    std::array<TZhaExposeClusterAttrs, 2> Attrs; // 0 analog input, 1 electrical measurement
};

struct TZhaExposePrepareData {
    std::string Imports; // import lines, CR LF ended, each once
    std::string Triggers; // device-automation trigger lines, CR LF ended
    std::string Includes; // snippet file names (".py"), CR LF ended
    std::array<TZhaExposeEndpointClusters, 32> Endpoints; // element n-1 is endpoint n
    bool UartAdded { false };
};

// Clusters per direction and endpoint; further ones are dropped.
inline constexpr size_t ZhaMaxClusters = 20;

/**
 * Writes a ZHA quirk in Python: the add-operations record clusters, replacement
 * classes, custom attributes, imports and triggers per endpoint; EndDevice fills
 * the device template with them. User text is escaped for Python strings.
 */
class TZhaExposePrepare : public TCustomExposePrepare
{
public:
    explicit TZhaExposePrepare(const TExposeContext& context);

    // See base class for documentation.
    void EndDevice(std::string& deviceTemplate) override;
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
    void AddInclude(const std::string& fileName) override;
    void AddPeripheral(int ep, int typeCode) override;

    /** @return the zigpy constant of a cluster id ("OnOff.cluster_id"); "" for an unknown id. */
    static std::string ClusterName(int id);

    /**
     * Fills the per-attribute template of custom cluster `row` (0 or 1).
     * @return the template unchanged apart from its placeholders; "" for an empty template.
     */
    std::string FillAttrTemplate(int row, const std::string& text, int ep, const std::string& unit,
        const std::string& description, const std::string& valueId, int attrId) const;

    // Further placeholders (the device identity) filled in the same pass as
    // EndDevice's own, so that no inserted text is scanned twice.
    std::vector<std::pair<std::string, std::string>> IdentityPlaceholders;

    std::array<bool, ExposeKindCount> KindUsed {};
    TZhaExposePrepareData ZhaData;

private:
    TZhaExposeEndpointClusters* Endpoint(int ep);
    void AddImport(const std::string& line);
    void AddGeneralImport(const std::string& className);
    bool AddCluster(std::vector<TZhaCluster>& list, int id, const std::string& names = "");
    void AddAttrLine(TZhaExposeClusterAttrs& attrs, const std::string& valueId, const std::string& description, int id,
        const std::string& unit);
    // A colour light of sub-device kind `kind` whose Color cluster carries `colorNames`.
    void AddColorClusters(int ep, int kind, const std::string& colorNames);
};

#endif
