// Placement of child controls inside a container: design-time rectangles at 96 pixels per inch, anchors and
// alignment, scaled to the container's pixels per inch. Pure arithmetic; no window system here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ui {

struct LRect {
    int left = 0, top = 0, width = 0, height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const LRect&) const = default;
};

struct LSize {
    int width = 0, height = 0;
    bool operator==(const LSize&) const = default;
};

enum Anchor : std::uint8_t {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
    AnchorTopLeft = AnchorLeft | AnchorTop,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};
using Anchors = std::uint8_t;

enum class Align : std::uint8_t { None, Top, Bottom, Left, Right, Client };

struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One child as laid out at design time. `design` is in 96-dpi units relative to the container's client area.
struct LayoutItem {
    LRect design;
    Anchors anchors = AnchorTopLeft;
    Align align = Align::None;
    Margins margins;  // used only by aligned items
    bool visible = true;
};

// Scales a 96-dpi length to `dpi`, rounding half away from zero like the system's MulDiv.
int ScaleForDpi(int value, unsigned dpi);
LRect ScaleForDpi(const LRect& r, unsigned dpi);

// Places every item for a container whose client area is `client` pixels at `dpi`. `designClient` is the client
// size the design rectangles were made for (96-dpi units). Invisible aligned items take no room. Aligned items are
// placed in list order, as the system's form designer does: top, bottom, left and right bands take their room from
// the edges; client items fill what remains. Anchored items keep their distances to the anchored edges.
std::vector<LRect> Arrange(LSize designClient, LSize client, unsigned dpi, std::span<const LayoutItem> items);

// Where a window moved to `window` lands when it snaps to the edges of `work` (its monitor's work area): an edge
// within `distance` pixels of the matching work-area edge moves onto it, the left and top edges before the right
// and bottom ones. The size never changes.
LRect SnapToEdges(const LRect& window, const LRect& work, int distance);

}  // namespace ui
