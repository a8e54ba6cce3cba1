#ifndef BRENN_SUPPORT_WINDOWPLACEMENT_H
#define BRENN_SUPPORT_WINDOWPLACEMENT_H

#include <cstddef>
#include <optional>
#include <vector>

// Screen geometry for keeping windows visible; the Qt side feeds it the window's
// frame, the monitors and the cursor and applies the result.

struct TScreenPoint {
    int X { 0 };
    int Y { 0 };
};

struct TScreenRect {
    int Left { 0 };
    int Top { 0 };
    int Width { 0 };
    int Height { 0 };

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool Contains(TScreenPoint p) const { return p.X >= Left && p.X < Right() && p.Y >= Top && p.Y < Bottom(); }
    bool operator==(const TScreenRect&) const = default;
};

// The bounding rectangle of all monitors; an empty rectangle at 0,0 when there are none.
TScreenRect DesktopBounds(const std::vector<TScreenRect>& monitors);

// True when the form may stay where it is: its left edge lies left of the desktop's
// right edge, its top above the desktop's bottom edge, and at least a tenth of it
// lies right of and below the coordinate origin.
bool FormIsOnScreen(const TScreenRect& form, const TScreenRect& desktop);

// The monitor containing the cursor; without a cursor position, or when it lies on no
// monitor, the first monitor; nullopt when there are no monitors.
std::optional<size_t> MonitorUnderCursor(const std::vector<TScreenRect>& monitors, std::optional<TScreenPoint> cursor);

// The form moved to the centre of the monitor's full bounds (halves rounded to nearest,
// ties to even), its size unchanged.
TScreenRect CenterOnMonitor(const TScreenRect& form, const TScreenRect& monitor);

// The form grown to at least minWidth x minHeight; a minimum below 1 is ignored.
TScreenRect GrowToMinimum(const TScreenRect& form, int minWidth, int minHeight);

#endif
