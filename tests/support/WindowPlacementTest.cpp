#include "support/WindowPlacement.h"

#include <gtest/gtest.h>

namespace
{

const TScreenRect kLeftMonitor { 0, 0, 1920, 1080 };
const TScreenRect kRightMonitor { 1920, 0, 1280, 1024 };
const std::vector<TScreenRect> kTwoMonitors { kLeftMonitor, kRightMonitor };

struct TOnScreenCase {
    const char* name;
    TScreenRect form;
    bool onScreen;
};

const TOnScreenCase kOnScreenCases[] = {
    { "inside", { 100, 100, 800, 600 }, true },
    { "on the second monitor", { 2500, 100, 600, 400 }, true },
    { "left edge at the desktop's right edge", { 3200, 100, 600, 400 }, false },
    { "top at the desktop's bottom edge", { 100, 1080, 600, 400 }, false },
    { "mostly left of the origin, a tenth still right of it", { -539, 0, 600, 400 }, true },
    { "completely left of the origin", { -600, 0, 600, 400 }, false },
    { "exactly nine tenths left of the origin", { -540, 0, 600, 400 }, false },
    { "above the origin", { 100, -400, 600, 400 }, false },
};

TEST(WindowPlacement, FormIsOnScreen)
{
    TScreenRect desktop = DesktopBounds(kTwoMonitors);
    EXPECT_EQ(desktop, (TScreenRect { 0, 0, 3200, 1080 }));
    for (const auto& c : kOnScreenCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormIsOnScreen(c.form, desktop), c.onScreen);
    }
}

TEST(WindowPlacement, MonitorUnderCursor)
{
    EXPECT_EQ(MonitorUnderCursor(kTwoMonitors, TScreenPoint { 2000, 500 }), std::optional<size_t>(1));
    EXPECT_EQ(MonitorUnderCursor(kTwoMonitors, TScreenPoint { 10, 10 }), std::optional<size_t>(0));
    EXPECT_EQ(MonitorUnderCursor(kTwoMonitors, TScreenPoint { 2000, 1050 }), std::optional<size_t>(0)); // on none
    EXPECT_EQ(MonitorUnderCursor(kTwoMonitors, std::nullopt), std::optional<size_t>(0));
    EXPECT_EQ(MonitorUnderCursor({}, TScreenPoint { 1, 1 }), std::nullopt);
    EXPECT_EQ(DesktopBounds({}), TScreenRect {});
}

TEST(WindowPlacement, CenterAndGrow)
{
    // Centred on the monitor under the cursor, not on the first one.
    EXPECT_EQ(CenterOnMonitor({ 0, 0, 600, 400 }, kRightMonitor), (TScreenRect { 2260, 312, 600, 400 }));
    // 960 - 400.5 = 559.5 and 540 - 300.5 = 239.5: ties go to the even neighbour.
    EXPECT_EQ(CenterOnMonitor({ 5, 5, 801, 601 }, kLeftMonitor), (TScreenRect { 560, 240, 801, 601 }));
    EXPECT_EQ(GrowToMinimum({ 1, 2, 300, 200 }, 400, 100), (TScreenRect { 1, 2, 400, 200 }));
    EXPECT_EQ(GrowToMinimum({ 1, 2, 300, 200 }, 0, -1), (TScreenRect { 1, 2, 300, 200 }));
}

} // namespace
