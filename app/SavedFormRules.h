// The window placement store's decisions, free of the window system: the value names per screen resolution, what a
// load makes of the stored values (defaults, unreadable values), what a save writes, and the rule that keeps a
// restored window on a monitor.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The values a caller hands to a save in custom mode.
struct tcustomdata {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t state = 0;
};

// Window states as the store writes them.
enum : std::int32_t { kStateNormal = 0, kStateMinimized = 1, kStateMaximized = 2 };

// One stored value as the registry gives it back: missing, a 32-bit integer, or something that cannot be read as
// one (another type or size).
struct StoredInt {
    enum Kind { Missing, Value, Unreadable } kind = Missing;
    std::int32_t value = 0;
};
using StoredIntReader = std::function<StoredInt(const std::wstring& name)>;

// The first part of every value name: the saved name, the screen width, "x", the screen height (CVVDMain1920x1080).
std::wstring PlacementPrefix(std::wstring_view savedName, int screenWidth, int screenHeight);

// Left, top, width and height as a load finds them: each stored value when it exists, the default size and a
// centred position otherwise; all four fall back when any of them cannot be read.
struct PlacementBounds {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
};
PlacementBounds LoadBounds(const StoredIntReader& read, const std::wstring& prefix, int screenWidth, int screenHeight,
                           std::int32_t defaultWidth, std::int32_t defaultHeight);

// The stored state, or `current` when it is missing or unreadable.
std::int32_t LoadState(const StoredIntReader& read, const std::wstring& prefix, std::int32_t current);

// A rectangle as the placement call takes it (right and bottom exclusive).
struct PlaceRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PlaceRect&) const = default;
};

// The restored rectangle of a load: right = left + width - 1, bottom = top + height - 1, kept within 32 bits for any
// stored values.
PlaceRect RestoredRect(const PlacementBounds& b);

// A window that shows less than a 32 x 32 corner (or all of itself, when smaller) on every work area is moved onto the
// work area nearest to it: whole when it fits, otherwise with its top-left corner on the work area's. Any other
// rectangle is returned unchanged, also one lying partly off screen. Without work areas nothing changes.
PlaceRect KeepOnScreen(const PlaceRect& window, std::span<const PlaceRect> workAreas);

// The values a save writes, in order.
struct NamedInt {
    std::wstring name;
    std::int32_t value = 0;
    bool operator==(const NamedInt&) const = default;
};
// Custom mode: the caller's data as it is.
std::vector<NamedInt> CustomSaveValues(const std::wstring& prefix, const tcustomdata& data);
// Placement mode: the restored rectangle with the one added to width and height that a load takes off again, then
// the state unless the window is minimised (a minimised window keeps the earlier state). When the placement cannot
// be read, the form's bounds go in as RestoredRect of them, which writes them as they are.
std::vector<NamedInt> PlacementSaveValues(const std::wstring& prefix, const PlaceRect& restored, std::int32_t state);

}  // namespace app
