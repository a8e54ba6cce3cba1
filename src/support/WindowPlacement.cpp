#include "support/WindowPlacement.h"

#include <algorithm>
#include <cmath>

TScreenRect DesktopBounds(const std::vector<TScreenRect>& monitors)
{
    if (monitors.empty())
        return {};
    int left = monitors[0].Left;
    int top = monitors[0].Top;
    int right = monitors[0].Right();
    int bottom = monitors[0].Bottom();
    for (const TScreenRect& m : monitors) {
        left = std::min(left, m.Left);
        top = std::min(top, m.Top);
        right = std::max(right, m.Right());
        bottom = std::max(bottom, m.Bottom());
    }
    return { left, top, right - left, bottom - top };
}

bool FormIsOnScreen(const TScreenRect& form, const TScreenRect& desktop)
{
    // In doubles: a tenth of the size need not be a whole pixel.
    return form.Left < desktop.Right() && form.Top < desktop.Bottom() && form.Top + form.Height > 0.1 * form.Height
        && form.Left + form.Width > 0.1 * form.Width;
}

std::optional<size_t> MonitorUnderCursor(const std::vector<TScreenRect>& monitors, std::optional<TScreenPoint> cursor)
{
    if (monitors.empty())
        return std::nullopt;
    if (cursor)
        for (size_t i = 0; i < monitors.size(); ++i)
            if (monitors[i].Contains(*cursor))
                return i;
    return 0;
}

TScreenRect CenterOnMonitor(const TScreenRect& form, const TScreenRect& monitor)
{
    TScreenRect placed = form;
    placed.Left = monitor.Left + static_cast<int>(std::nearbyint(monitor.Width / 2.0 - form.Width / 2.0));
    placed.Top = monitor.Top + static_cast<int>(std::nearbyint(monitor.Height / 2.0 - form.Height / 2.0));
    return placed;
}

TScreenRect GrowToMinimum(const TScreenRect& form, int minWidth, int minHeight)
{
    TScreenRect grown = form;
    if (minWidth >= 1 && minWidth > grown.Width)
        grown.Width = minWidth;
    if (minHeight >= 1 && minHeight > grown.Height)
        grown.Height = minHeight;
    return grown;
}
