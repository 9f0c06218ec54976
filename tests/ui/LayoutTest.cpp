#include "Layout.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(Layout, ScalesHalfAwayFromZero)
{
    struct Case { int v; unsigned dpi; int want; } cases[] = {
        {843, 96, 843}, {843, 144, 1265}, {10, 120, 13}, {1, 144, 2}, {-10, 144, -15}, {561, 192, 1122}, {0, 300, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(ScaleForDpi(c.v, c.dpi), c.want) << c.v << " at " << c.dpi;
}

TEST(Layout, AnchorsFollowTheEdgesTheyAreTiedTo)
{
    const LSize design{843, 561};
    const LayoutItem items[] = {
        {{667, 5, 78, 73}, AnchorTop | AnchorRight},  // follows the right edge
        {{8, 10, 78, 73}, AnchorTopLeft},             // stays put
        {{10, 10, 100, 100}, AnchorAll},              // stretches
        {{10, 500, 50, 20}, AnchorLeft | AnchorBottom},
    };
    auto r = Arrange(design, {943, 661}, 96, items);
    EXPECT_EQ(r[0], (LRect{767, 5, 78, 73}));
    EXPECT_EQ(r[1], (LRect{8, 10, 78, 73}));
    EXPECT_EQ(r[2], (LRect{10, 10, 200, 200}));
    EXPECT_EQ(r[3], (LRect{10, 600, 50, 20}));
}

TEST(Layout, BandsTakeRoomAndClientFillsTheRestInsideItsMargins)
{
    // The main window: header band of 89 on top, a page filling the rest with 10-pixel margins.
    LayoutItem header{{0, 0, 843, 89}, AnchorTopLeft, Align::Top};
    LayoutItem page{{0, 0, 100, 100}, AnchorTopLeft, Align::Client, {10, 10, 10, 10}};
    LayoutItem tiles{{0, 0, 100, 100}, AnchorTopLeft, Align::Client};
    {
        const LayoutItem items[] = {header, page, tiles};
        auto r = Arrange({843, 561}, {843, 561}, 96, items);
        EXPECT_EQ(r[0], (LRect{0, 0, 843, 89}));
        EXPECT_EQ(r[1], (LRect{10, 99, 823, 452}));
        EXPECT_EQ(r[2], (LRect{0, 89, 843, 472}));
    }
    // A hidden band gives its room back.
    header.visible = false;
    const LayoutItem items[] = {header, tiles};
    auto r = Arrange({843, 561}, {843, 561}, 96, items);
    EXPECT_EQ(r[1], (LRect{0, 0, 843, 561}));
}

TEST(Layout, ScaledDesignAtHigherDpi)
{
    LayoutItem header{{0, 0, 843, 89}, AnchorTopLeft, Align::Top};
    LayoutItem page{{0, 0, 1, 1}, AnchorTopLeft, Align::Client, {10, 10, 10, 10}};
    const LayoutItem items[] = {header, page};
    auto r = Arrange({843, 561}, {1686, 1122}, 192, items);
    EXPECT_EQ(r[0], (LRect{0, 0, 1686, 178}));
    EXPECT_EQ(r[1], (LRect{20, 198, 1646, 904}));
}

TEST(Layout, TooSmallContainerNeverGivesNegativeSizes)
{
    LayoutItem band{{0, 0, 10, 500}, AnchorTopLeft, Align::Top};
    LayoutItem fill{{0, 0, 1, 1}, AnchorTopLeft, Align::Client, {10, 10, 10, 10}};
    LayoutItem stretch{{10, 10, 100, 100}, AnchorAll};
    const LayoutItem items[] = {band, fill, stretch};
    auto r = Arrange({843, 561}, {5, 5}, 96, items);
    for (auto& x : r) {
        EXPECT_GE(x.width, 0);
        EXPECT_GE(x.height, 0);
    }
}

TEST(Layout, WindowsSnapToTheWorkAreaEdgesWithinTheDistance)
{
    const LRect work{0, 0, 1024, 728};  // a taskbar below
    struct Case {
        LRect window, snapped;
    } cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},  // far from every edge
        {{10, 100, 800, 600}, {0, 100, 800, 600}},     // at the distance
        {{11, 100, 800, 600}, {11, 100, 800, 600}},    // just beyond it
        {{-7, -3, 800, 600}, {0, 0, 800, 600}},        // a little off the top left
        {{230, 120, 800, 600}, {224, 128, 800, 600}},  // near the right edge and the taskbar
        {{-2, 50, 1030, 600}, {0, 50, 1030, 600}},     // wider than the area: the left edge wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToEdges(c.window, work, 10), c.snapped) << c.window.left << "," << c.window.top;
    // A second monitor's work area to the right.
    EXPECT_EQ(SnapToEdges({1030, 5, 400, 300}, {1024, 0, 1280, 1024}, 10), (LRect{1024, 0, 400, 300}));
}
