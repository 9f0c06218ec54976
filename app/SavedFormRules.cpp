/*
 * Turns stored placement values into window bounds and back, and moves a window that ended up off
 * every monitor. Values come through a caller's StoredIntReader and go out as NamedInt lists, so
 * nothing here touches the registry or a window. Sums of stored values are taken in 64 bits and
 * saturated to 32, so damaged values cannot overflow. A load runs LoadBounds, then RestoredRect,
 * then KeepOnScreen on where the window went; a save runs PlacementSaveValues or CustomSaveValues.
 */
#include "SavedFormRules.h"

#include <algorithm>
#include <limits>

namespace app {

namespace {

constexpr std::int64_t kMinVisible = 32;

std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

bool ShowsEnough(std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h, const PlaceRect& area)
{
    const std::int64_t ix = std::min<std::int64_t>(left + w, area.right) - std::max<std::int64_t>(left, area.left);
    const std::int64_t iy = std::min<std::int64_t>(top + h, area.bottom) - std::max<std::int64_t>(top, area.top);
    // Needs min(w, 32) visible columns and min(h, 32) rows: an 800-wide window at left 1900 on an
    // area ending at 1920 shows 20 columns and fails.
    return ix >= std::min(w, kMinVisible) && iy >= std::min(h, kMinVisible);
}

// How far a point lies from an area (0 inside), squared; in double, as the coordinates may span 32 bits.
double DistanceSquared(double x, double y, const PlaceRect& area)
{
    const double dx = std::max({double(area.left) - x, 0.0, x - double(area.right)});
    const double dy = std::max({double(area.top) - y, 0.0, y - double(area.bottom)});
    return dx * dx + dy * dy;
}

// The start of a span of `size` placed on [lo, hi): where it was when it fits there, at `lo` otherwise.
std::int64_t PlaceSpan(std::int64_t start, std::int64_t size, std::int64_t lo, std::int64_t hi)
{
    // A span as large as the range or larger goes to lo: size 2000 on [0, 1920) starts at 0.
    if (size >= hi - lo)
        return lo;
    return std::clamp(start, lo, hi - size);
}

}  // namespace

std::wstring PlacementPrefix(std::wstring_view savedName, int screenWidth, int screenHeight)
{
    // Saved name "MainForm" on a 1920 x 1080 screen gives "MainForm1920x1080", to which the
    // callers append Left, Top, Width, Height or State.
    return std::wstring(savedName) + std::to_wstring(screenWidth) + L"x" + std::to_wstring(screenHeight);
}

PlacementBounds LoadBounds(const StoredIntReader& read, const std::wstring& prefix, int screenWidth, int screenHeight,
                           std::int32_t defaultWidth, std::int32_t defaultHeight)
{
    bool unreadable = false;
    auto valueOr = [&](const wchar_t* suffix, auto fallback) -> std::int32_t {
        const StoredInt v = read(prefix + suffix);
        if (v.kind == StoredInt::Unreadable)
            unreadable = true;
        // The fallback runs only when the value is absent; left and top are read after width and
        // height, so their centring uses the sizes just loaded.
        return v.kind == StoredInt::Value ? v.value : fallback();
    };
    PlacementBounds b;
    b.width = valueOr(L"Width", [&] { return defaultWidth; });
    b.height = valueOr(L"Height", [&] { return defaultHeight; });
    // Centred from the stored size; halves are taken apart, as the first start always did.
    b.left = valueOr(L"Left", [&] { return Saturate(std::int64_t(screenWidth / 2) - b.width / 2); });
    b.top = valueOr(L"Top", [&] { return Saturate(std::int64_t(screenHeight / 2) - b.height / 2); });
    // One unreadable value resets all four, stored ones too, and centres by halving the whole
    // difference: a 1366-wide screen and width 841 give 262 here but 683 - 420 = 263 on the
    // missing-value path.
    if (unreadable) {
        b.width = defaultWidth;
        b.height = defaultHeight;
        b.left = Saturate((std::int64_t(screenWidth) - defaultWidth) / 2);
        b.top = Saturate((std::int64_t(screenHeight) - defaultHeight) / 2);
    }
    return b;
}

std::int32_t LoadState(const StoredIntReader& read, const std::wstring& prefix, std::int32_t current)
{
    const StoredInt v = read(prefix + L"State");
    return v.kind == StoredInt::Value ? v.value : current;
}

PlaceRect RestoredRect(const PlacementBounds& b)
{
    // Left 100 and width 840 give right 939, and PlacementSaveValues writes 939 - 100 + 1 = 840
    // back.
    return PlaceRect{b.left, b.top, Saturate(std::int64_t(b.left) + b.width - 1),
                     Saturate(std::int64_t(b.top) + b.height - 1)};
}

PlaceRect KeepOnScreen(const PlaceRect& window, std::span<const PlaceRect> workAreas)
{
    // An empty or inverted rectangle still counts as one pixel, so it is judged by where it starts.
    const std::int64_t w = std::max<std::int64_t>(std::int64_t(window.right) - window.left, 1);
    const std::int64_t h = std::max<std::int64_t>(std::int64_t(window.bottom) - window.top, 1);
    if (workAreas.empty())
        return window;
    for (const PlaceRect& area : workAreas)
        if (ShowsEnough(window.left, window.top, w, h, area))
            return window;

    const double cx = double(window.left) + double(w) / 2, cy = double(window.top) + double(h) / 2;
    const PlaceRect* nearest = &workAreas.front();
    // Strict less keeps the earlier area on a tie.
    for (const PlaceRect& area : workAreas)
        if (DistanceSquared(cx, cy, area) < DistanceSquared(cx, cy, *nearest))
            nearest = &area;

    // An 840 x 640 window at (3000, 100) with the one area (0, 0, 1920, 1040) moves to left
    // clamp(3000, 0, 1080) = 1080 and keeps top 100.
    const std::int64_t left = PlaceSpan(window.left, w, nearest->left, nearest->right);
    const std::int64_t top = PlaceSpan(window.top, h, nearest->top, nearest->bottom);
    // Right and bottom come from the original extent rather than w and h, so an empty or inverted
    // rectangle keeps its shape.
    return PlaceRect{Saturate(left), Saturate(top), Saturate(left + (std::int64_t(window.right) - window.left)),
                     Saturate(top + (std::int64_t(window.bottom) - window.top))};
}

std::vector<NamedInt> CustomSaveValues(const std::wstring& prefix, const tcustomdata& data)
{
    return {{prefix + L"Left", data.left},
            {prefix + L"Top", data.top},
            {prefix + L"Width", data.width},
            {prefix + L"Height", data.height},
            {prefix + L"State", data.state}};
}

std::vector<NamedInt> PlacementSaveValues(const std::wstring& prefix, const PlaceRect& restored, std::int32_t state)
{
    std::vector<NamedInt> values{{prefix + L"Left", restored.left},
                                 {prefix + L"Top", restored.top},
                                 {prefix + L"Width", Saturate(std::int64_t(restored.right) - restored.left + 1)},
                                 {prefix + L"Height", Saturate(std::int64_t(restored.bottom) - restored.top + 1)}};
    if (state != kStateMinimized)
        values.push_back({prefix + L"State", state});
    return values;
}

}  // namespace app
