/*
 * Lookups in the configuration tables: an external sensor entry by its model byte, and an
 * engineering unit's caption or symbol by unit code, each with a fallback when nothing matches.
 */
#include "scripts/UnitLookup.h"

bool FindExtSensorInfo(std::span<const TExtSensorInfo> table, int lastIndex, int model, TExtSensorInfo& info)
{
    // info is reset before the search, so a miss returns a default entry with Code 0xFF, never an
    // earlier value.
    info = TExtSensorInfo {};
    info.Code = 0xFF;
    for (int i = 0; i <= lastIndex && i < int(table.size()); ++i) {
        const TExtSensorInfo& entry = table[size_t(i)];
        if (entry.Name.empty())
            break;
        if (int(entry.Code & 0xFF) == model) {
            info = entry;
            return true;
        }
    }
    return false;
}

std::string EngUnitCaption(int code, const std::string& fallback)
{
    for (const auto& unit : EngUnits)
        if (unit.UnitCode == code)
            return std::string(unit.Caption);
    return fallback;
}

std::string EngUnitSymbol(int code, const std::string& fallback)
{
    for (const auto& unit : EngUnits)
        if (unit.UnitCode == code)
            return unit.NoSymbol ? fallback : std::string(unit.Symbol);
    return fallback;
}
