#ifndef BRENN_TESTS_CONFIG_APPLYCONFIGFUZZCHECK_H
#define BRENN_TESTS_CONFIG_APPLYCONFIGFUZZCHECK_H

#include "config/ApplyConfig.h"
#include "config/ConfigReader.h"
#include "config/FakeConfigWindow.h"
#include "config/ParamCodecs.h"
#include "config/RecordBuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The record sizes a firmware file may hold, oldest first.
inline constexpr std::array<size_t, 5> FuzzRecordSizes { 17, 116, 234, 248, size_t(TDeviceConfig::Size) };

// The record an input stands for: byte 0 picks the layout, the rest fills it (zeros past the
// end), upgraded as the reader would.
inline TDeviceConfig FuzzRecordFromBytes(std::span<const uint8_t> input)
{
    const size_t size = FuzzRecordSizes[input.empty() ? 0 : input[0] % FuzzRecordSizes.size()];
    std::vector<uint8_t> source(size, 0);
    if (!input.empty())
        std::copy_n(input.begin() + 1, std::min(size, input.size() - 1), source.begin());
    TDeviceConfig record;
    switch (size) {
    case 17:
        UpgradeConfig17(record, source);
        break;
    case 116:
        UpgradeConfig116(record, source);
        break;
    case 234:
        UpgradeConfig234(record, source);
        break;
    case 248:
        UpgradeConfig248(record, source);
        break;
    default:
        std::copy(source.begin(), source.end(), record.Bytes().begin());
        break;
    }
    return record;
}

// A fresh window of the current edition, copied from one built once per edition: building a
// window is most of what an input would cost otherwise.
inline TFakeConfigWindow FreshFuzzWindow()
{
    static std::map<uint8_t, std::unique_ptr<const TFakeConfigWindow>> built;
    std::unique_ptr<const TFakeConfigWindow>& window = built[CurrentEdition];
    if (!window)
        window = std::make_unique<const TFakeConfigWindow>();
    return *window;
}

// Puts an arbitrary record (with SBL and extended bytes from the input's tail) into a fresh
// window as the read command does, then builds from the window; returns what went wrong, empty
// when all is well. Escaping exceptions are left to the caller. Shared by the unit test and the
// libFuzzer entry.
inline std::string CheckApplyRecordInput(std::span<const uint8_t> input)
{
    const TDeviceConfig record = FuzzRecordFromBytes(input);
    TSblInfo sbl {};
    TExtendedConfig extended;
    if (input.size() > 1 + size_t(TDeviceConfig::Size)) {
        std::span<const uint8_t> tail = input.subspan(1 + size_t(TDeviceConfig::Size));
        sbl[0] = tail[0] & 1;
        if (tail.size() > 1)
            sbl[1] = tail[1];
        if (tail.size() > 2)
            std::copy_n(
                tail.begin() + 2, std::min(tail.size() - 2, size_t(TExtendedConfig::Size)), extended.Bytes().begin());
    }
    TFakeConfigWindow window = FreshFuzzWindow();
    ApplyReadConfig(window, record, sbl, extended);
    if (window.FResets != 1)
        return "the window was not reset exactly once";
    if (window.FBoxesDuringBulk != 0)
        return "a box appeared while the record was applied";
    if (window.Issues().Loading())
        return "the window was left collecting notes";
    TRecordBuilder builder([] { return TLocalTime { 2026, 3, 14, 15, 9, 26 }; });
    builder.SetEndpointEncoder(MakeParamSlotEncoder(window));
    const TBuiltConfig built = builder.Build(window);
    // What the window builds is a record the program writes itself: it must read back and build
    // to the same bytes, or a read-then-save would change the firmware.
    TFakeConfigWindow again = FreshFuzzWindow();
    ApplyReadConfig(again, built.Record, sbl, built.Extended);
    TRecordBuilder againBuilder([] { return TLocalTime { 2026, 3, 14, 15, 9, 26 }; });
    againBuilder.SetEndpointEncoder(MakeParamSlotEncoder(again));
    const TBuiltConfig rebuilt = againBuilder.Build(again);
    for (int i = 0; i < TDeviceConfig::Size; ++i)
        if (rebuilt.Record.U8(i) != built.Record.U8(i))
            return "a built record changes through read and build at byte " + std::to_string(i);
    if (rebuilt.Extended != built.Extended)
        return "a built extended block changes through read and build";
    return {};
}

#endif
