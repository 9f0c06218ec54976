/*
 * Scales 96-dpi design rectangles to a container's pixels per inch and places its children.
 * Arrange makes two passes over the items in list order: the first moves or stretches anchored
 * items by how much the client differs from the scaled design size, and lets top, bottom, left and
 * right bands cut their room from the edges. The second gives client-aligned items whatever room
 * the bands left. SnapToEdges is separate arithmetic for a window being moved.
 */
#include "Layout.h"

#include <algorithm>

namespace ui {

int ScaleForDpi(int value, unsigned dpi)
{
    // At 96 the value comes back unchanged, so the arithmetic below runs only for other densities.
    if (dpi == 96)
        return value;
    // Widened to long long so value * dpi cannot overflow an int. Example: 1 at 144 dpi gives (144
    // + 48) / 96 = 2, and -1 gives (-144 - 48) / 96 = -2.
    const long long num = static_cast<long long>(value) * dpi;
    return static_cast<int>(num >= 0 ? (num + 48) / 96 : (num - 48) / 96);
}

LRect ScaleForDpi(const LRect& r, unsigned dpi)
{
    return {ScaleForDpi(r.left, dpi), ScaleForDpi(r.top, dpi), ScaleForDpi(r.width, dpi), ScaleForDpi(r.height, dpi)};
}

std::vector<LRect> Arrange(LSize designClient, LSize client, unsigned dpi, std::span<const LayoutItem> items)
{
    std::vector<LRect> out(items.size());
    // The design size is scaled first so dx and dy compare pixels with pixels.
    const LSize design{ScaleForDpi(designClient.width, dpi), ScaleForDpi(designClient.height, dpi)};

    // Room left for aligned items.
    int roomLeft = 0, roomTop = 0, roomRight = client.width, roomBottom = client.height;

    for (std::size_t i = 0; i < items.size(); ++i) {
        const LayoutItem& it = items[i];
        const LRect d = ScaleForDpi(it.design, dpi);
        const Margins m{ScaleForDpi(it.margins.left, dpi), ScaleForDpi(it.margins.top, dpi),
                        ScaleForDpi(it.margins.right, dpi), ScaleForDpi(it.margins.bottom, dpi)};
        LRect r = d;
        // Clamped at 0: once earlier bands have used up the space, later bands get zero size
        // instead of a negative one.
        const int roomW = std::max(0, roomRight - roomLeft);
        const int roomH = std::max(0, roomBottom - roomTop);
        switch (it.align) {
        case Align::None: {
            // Horizontal: both anchors stretch, right alone follows the right edge, neither keeps the centre.
            const bool l = it.anchors & AnchorLeft, rgt = it.anchors & AnchorRight;
            const bool t = it.anchors & AnchorTop, b = it.anchors & AnchorBottom;
            // Example at 96 dpi: design client 400 wide, client 500, so dx = 100. An item at left
            // 10, width 50, anchored right only moves to 110; with neither anchor it moves to 60.
            const int dx = client.width - design.width, dy = client.height - design.height;
            if (l && rgt)
                r.width = std::max(0, d.width + dx);
            else if (rgt)
                r.left = d.left + dx;
            else if (!l)
                r.left = d.left + dx / 2;
            if (t && b)
                r.height = std::max(0, d.height + dy);
            else if (b)
                r.top = d.top + dy;
            else if (!t)
                r.top = d.top + dy / 2;
            break;
        }
        case Align::Top:
            // Height comes from the design, width from the room left. Invisible items still get a
            // rectangle but leave the room unchanged.
            r = {roomLeft + m.left, roomTop + m.top, std::max(0, roomW - m.left - m.right), d.height};
            if (it.visible)
                roomTop += d.height + m.top + m.bottom;
            break;
        case Align::Bottom:
            // Placed against the current bottom of the room, which then moves up by the item's
            // height and both margins.
            r = {roomLeft + m.left, roomBottom - m.bottom - d.height, std::max(0, roomW - m.left - m.right),
                 d.height};
            if (it.visible)
                roomBottom -= d.height + m.top + m.bottom;
            break;
        case Align::Left:
            r = {roomLeft + m.left, roomTop + m.top, d.width, std::max(0, roomH - m.top - m.bottom)};
            if (it.visible)
                roomLeft += d.width + m.left + m.right;
            break;
        case Align::Right:
            r = {roomRight - m.right - d.width, roomTop + m.top, d.width, std::max(0, roomH - m.top - m.bottom)};
            if (it.visible)
                roomRight -= d.width + m.left + m.right;
            break;
        case Align::Client:
            break;  // after every band has taken its room
        }
        out[i] = r;
    }
    // A separate pass, so client items see the room left by every band, including bands listed
    // after them; several client items all share the same room, differing only by their margins.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].align != Align::Client)
            continue;
        const Margins& dm = items[i].margins;
        const Margins m{ScaleForDpi(dm.left, dpi), ScaleForDpi(dm.top, dpi), ScaleForDpi(dm.right, dpi),
                        ScaleForDpi(dm.bottom, dpi)};
        out[i] = {roomLeft + m.left, roomTop + m.top, std::max(0, roomRight - roomLeft - m.left - m.right),
                  std::max(0, roomBottom - roomTop - m.top - m.bottom)};
    }
    return out;
}

LRect SnapToEdges(const LRect& window, const LRect& work, int distance)
{
    // The difference is taken as an absolute value, and the test is inclusive: a gap of exactly
    // `distance` still snaps.
    auto near = [distance](int a, int b) { return (a > b ? a - b : b - a) <= distance; };
    LRect snapped = window;
    // Because the left edge is tested first, a window near both edges snaps left. Example: work
    // area 0..1000, window left 5 and width 980, distance 10 gives left 0.
    if (near(window.left, work.left))
        snapped.left = work.left;
    else if (near(window.Right(), work.Right()))
        snapped.left = work.Right() - window.width;
    if (near(window.top, work.top))
        snapped.top = work.top;
    else if (near(window.Bottom(), work.Bottom()))
        snapped.top = work.Bottom() - window.height;
    return snapped;
}

}  // namespace ui
