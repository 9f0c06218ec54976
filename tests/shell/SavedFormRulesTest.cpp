/*
 * Tests the placement rules on plain values, with no registry and no windows: value names built
 * from the saved name and screen size, loading bounds and state through a reader function, the
 * named integers a save writes, the restored rectangle made from bounds, and moving a rectangle
 * onto monitor work areas. FakeKey keeps values in a map and returns them through the same reader
 * type LoadBounds takes, so the output of a save can be written into it and loaded back. Every
 * load here uses a default size of 840×640.
 */
#include "SavedFormRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

using namespace app;

namespace {

// A registry key's values as the store reads them: missing unless set, unreadable when marked so.
struct FakeKey {
    // A value absent from the map reads as StoredInt{}, which counts as missing; a marked one
    // reads as unreadable.
    std::map<std::wstring, StoredInt> values;
    void Set(const std::wstring& name, std::int32_t v) { values[name] = {StoredInt::Value, v}; }
    // Marks the value unreadable, as a registry value of the wrong type reads.
    void Damage(const std::wstring& name) { values[name] = {StoredInt::Unreadable, 0}; }
    void Write(const std::vector<NamedInt>& written)
    {
        for (const auto& v : written)
            Set(v.name, v.value);
    }
    // The reader captures this, so the FakeKey must outlive it. Every use here ends within one
    // statement.
    StoredIntReader Reader() const
    {
        return [this](const std::wstring& name) {
            const auto it = values.find(name);
            return it == values.end() ? StoredInt{} : it->second;
        };
    }
};

// Load always reads this prefix, even when it is given another screen size (671). Only the
// centring changes with the size.
const std::wstring kPrefix = L"CVVDMain1920x1080";

PlacementBounds Load(const FakeKey& key, int sw = 1920, int sh = 1080)
{
    // 840 and 640 are the default width and height used when the values are missing or reset.
    return LoadBounds(key.Reader(), kPrefix, sw, sh, 840, 640);
}

void ExpectBounds(const PlacementBounds& b, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h)
{
    EXPECT_EQ(b.left, l);
    EXPECT_EQ(b.top, t);
    EXPECT_EQ(b.width, w);
    EXPECT_EQ(b.height, h);
}

}  // namespace

TEST(PlacementValues, NamesCarryTheSavedNameAndTheScreenSize)
{
    EXPECT_EQ(PlacementPrefix(L"CVVDMain", 1920, 1080), L"CVVDMain1920x1080");
    EXPECT_EQ(PlacementPrefix(L"CVVDMain", 1280, 720), L"CVVDMain1280x720");
    EXPECT_EQ(PlacementPrefix(L"", 800, 600), L"800x600");
}

TEST(PlacementValues, FirstStartIsCentredAtTheDefaultSize)
{
    const FakeKey empty;
    const PlacementBounds b = Load(empty);
    // (1920 − 840) / 2 = 540 and (1080 − 640) / 2 = 220.
    ExpectBounds(b, 540, 220, 840, 640);
    // Placed through the placement call, the window is one pixel narrower and lower than the default.
    EXPECT_EQ(RestoredRect(b), (PlaceRect{540, 220, 1379, 859}));
}

TEST(PlacementValues, MissingValuesFallBackOneByOne)
{
    FakeKey key;
    // Left centres each half separately: 1920 / 2 − 1001 / 2 = 960 − 500 = 460, not (1920 − 1001)
    // / 2 = 459. With 1921, 1921 / 2 is still 960, so the result is the same. Height, not stored,
    // takes the default 640.
    key.Set(kPrefix + L"Width", 1001);  // odd: the centring halves screen and width apart
    key.Set(kPrefix + L"Top", -40);
    ExpectBounds(Load(key), 960 - 500, -40, 1001, 640);
    ExpectBounds(Load(key, 1921, 1081), 960 - 500, -40, 1001, 640);
}

TEST(PlacementValues, AnyUnreadableValueResetsAllFour)
{
    for (const wchar_t* damaged : {L"Left", L"Top", L"Width", L"Height"}) {
        FakeKey key;
        key.Write({{kPrefix + L"Left", 10}, {kPrefix + L"Top", 20}, {kPrefix + L"Width", 1000}, {kPrefix + L"Height", 700}});
        // Only one field is damaged each time, yet even the valid fields are dropped. On 1921×1081
        // the default is 540, 220, 840, 640.
        key.Damage(kPrefix + damaged);
        ExpectBounds(Load(key, 1921, 1081), (1921 - 840) / 2, (1081 - 640) / 2, 840, 640);
    }
}

TEST(PlacementValues, StateIsTheStoredOneOrTheCurrent)
{
    FakeKey key;
    // A missing or unreadable State returns the current state passed in. Any stored number,
    // including 7 and −1, is returned unchecked.
    EXPECT_EQ(LoadState(key.Reader(), kPrefix, kStateMaximized), kStateMaximized);
    key.Damage(kPrefix + L"State");
    EXPECT_EQ(LoadState(key.Reader(), kPrefix, kStateNormal), kStateNormal);
    for (std::int32_t stored : {0, 1, 2, 7, -1}) {
        key.Set(kPrefix + L"State", stored);
        EXPECT_EQ(LoadState(key.Reader(), kPrefix, kStateNormal), stored);
    }
}

TEST(PlacementValues, SaveThenLoadGivesTheSameRestoredRectangle)
{
    // Covers negative coordinates, a 1×1 rectangle that is stored as width 2, and a rectangle
    // beyond the screen.
    const PlaceRect rects[] = {{100, 50, 1100, 750}, {-300, -20, 500, 600}, {0, 0, 1, 1}, {1700, 900, 2700, 1700}};
    for (const PlaceRect& r : rects) {
        for (std::int32_t state : {kStateNormal, kStateMaximized}) {
            FakeKey key;
            key.Write(PlacementSaveValues(kPrefix, r, state));
            EXPECT_EQ(RestoredRect(Load(key)), r);
            EXPECT_EQ(LoadState(key.Reader(), kPrefix, -1), state);
        }
    }
}

TEST(PlacementValues, SaveWritesTheAddedOneAndKeepsTheStateOfAMinimisedWindow)
{
    // Width 850 − 10 + 1 = 841 and height 660 − 20 + 1 = 641.
    const std::vector<NamedInt> normal = PlacementSaveValues(kPrefix, {10, 20, 850, 660}, kStateMaximized);
    const std::vector<NamedInt> want{{kPrefix + L"Left", 10},
                                     {kPrefix + L"Top", 20},
                                     {kPrefix + L"Width", 841},
                                     {kPrefix + L"Height", 641},
                                     {kPrefix + L"State", 2}};
    EXPECT_EQ(normal, want);
    const std::vector<NamedInt> minimised = PlacementSaveValues(kPrefix, {10, 20, 850, 660}, kStateMinimized);
    // A minimised save yields the same list without its last entry, State, so the State stored
    // earlier survives (724).
    EXPECT_EQ(minimised, std::vector<NamedInt>(want.begin(), want.end() - 1));

    FakeKey key;
    key.Set(kPrefix + L"State", kStateMaximized);
    key.Write(minimised);
    EXPECT_EQ(LoadState(key.Reader(), kPrefix, kStateNormal), kStateMaximized);
}

TEST(PlacementValues, CustomModeWritesTheCallersData)
{
    const std::vector<NamedInt> want{{L"PLeft", 3}, {L"PTop", 4}, {L"PWidth", 1}, {L"PHeight", 2}, {L"PState", 5}};
    // The prefix is prepended as is, and tcustomdata's order is width, height, left, top, state:
    // {1,2,3,4,5} gives PWidth 1, PHeight 2, PLeft 3, PTop 4, PState 5.
    EXPECT_EQ(CustomSaveValues(L"P", tcustomdata{1, 2, 3, 4, 5}), want);
}

TEST(PlacementValues, ExtremeStoredValuesStayWithinRange)
{
    FakeKey key;
    key.Write({{kPrefix + L"Left", INT_MAX}, {kPrefix + L"Top", INT_MIN}, {kPrefix + L"Width", INT_MAX},
               {kPrefix + L"Height", INT_MIN}});
    const PlaceRect r = RestoredRect(Load(key));
    // INT_MAX + INT_MAX does not wrap: right stays INT_MAX and bottom stays INT_MIN.
    EXPECT_EQ(r, (PlaceRect{INT_MAX, INT_MIN, INT_MAX, INT_MIN}));

    FakeKey sizeOnly;
    sizeOnly.Write({{kPrefix + L"Width", INT_MIN}, {kPrefix + L"Height", INT_MAX}});
    const PlacementBounds b = Load(sizeOnly);
    // 960 − INT_MIN / 2 = 960 + 1073741824, which still fits in 32 bits. Likewise 540 − INT_MAX /
    // 2 = −1073741283.
    EXPECT_EQ(b.left, 960 - INT_MIN / 2);
    EXPECT_EQ(b.top, 540 - INT_MAX / 2);
}

TEST(KeepOnScreen, MovesOnlyAWindowThatNoMonitorShows)
{
    // Each entry is a monitor's work area. In the two-monitor case the second monitor sits to the
    // right and reaches 200 pixels higher.
    const PlaceRect oneMonitor[] = {{0, 0, 1920, 1040}};
    const PlaceRect twoMonitors[] = {{0, 0, 1920, 1040}, {1920, -200, 3200, 824}};
    struct Case {
        const char* what;
        std::span<const PlaceRect> areas;
        PlaceRect window, want;
    } cases[] = {
        {"on screen", oneMonitor, {100, 100, 940, 740}, {100, 100, 940, 740}},
        {"mostly off, a corner left", oneMonitor, {1880, 1000, 2720, 1640}, {1880, 1000, 2720, 1640}},
        {"a sliver left", oneMonitor, {1900, 100, 2740, 740}, {1080, 100, 1920, 740}},
        {"off to the right", oneMonitor, {5000, 300, 5840, 940}, {1080, 300, 1920, 940}},
        {"off above and left", oneMonitor, {-3000, -2000, -2160, -1360}, {0, 0, 840, 640}},
        {"larger than the screen", oneMonitor, {3000, 3000, 6000, 5000}, {0, 0, 3000, 2000}},
        {"on the second monitor", twoMonitors, {2000, -150, 2840, 490}, {2000, -150, 2840, 490}},
        {"under the second monitor", twoMonitors, {2500, 900, 3340, 1540}, {2360, 184, 3200, 824}},
        {"a removed monitor on the left", twoMonitors, {-1500, 200, -660, 840}, {0, 200, 840, 840}},
        {"inverted, off screen", oneMonitor, {4000, 500, 3000, 400}, {1919, 500, 919, 400}},
        {"extreme", oneMonitor, {INT_MAX, INT_MIN, INT_MAX, INT_MIN}, {1919, 0, 1919, 0}},
        {"no monitors known", {}, {5000, 5000, 5800, 5600}, {5000, 5000, 5800, 5600}},
    };
    // Traces: 40 columns left on screen stay, while 20 columns (left 1900) move until the right
    // edge meets 1920, giving left 1080. Under the second monitor, the window goes to that
    // monitor's edges 3200 and 824, giving 2360 and 184. A window larger than the screen goes to
    // 0,0 at its own size. An inverted rectangle keeps its negative size, with left 1919. With no
    // monitors nothing moves.
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnScreen(c.window, c.areas), c.want) << c.what;
}
