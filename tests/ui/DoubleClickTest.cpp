/*
 * Tests DoubleClickRest, which after a change of view drops the rest of a double-click: the next
 * press and its release, when that press comes within the system's time and rectangle of the last
 * press. Each case feeds its steps in order to a new object. A press or release goes through
 * Drops, which must answer the step's dropped flag, and a change of view calls
 * DropRestAfterLastPress with the limits. A second test checks that the limits passed in decide,
 * not fixed values.
 */
#include "DoubleClick.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace ui;

namespace {

// One left-button message as the queue hands it out, or the change of view its handling made.
struct Step {
    // Steps default to the first press's position (100, 100), so only cases about the rectangle
    // give coordinates. The loop never reads the time or position of a change of view.
    enum Kind { Press, Release, ViewChanged } kind;
    std::uint32_t time = 0;
    int x = 100, y = 100;
    bool dropped = false;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

constexpr auto P = Step::Press;
constexpr auto R = Step::Release;
constexpr Step kViewChanged{Step::ViewChanged};

}  // namespace

TEST(DoubleClickRest, DropsOnlyTheSecondClickOfTheDoubleClickThatChangedTheView)
{
    // The system's defaults: 500 ms, a rectangle of 4 x 4 pixels round the first press.
    const DoubleClickLimits limits{500, 4, 4};
    // With a 4 x 4 rectangle round (100, 100), a press 2 pixels off on each axis (102, 98) is
    // dropped and one 3 pixels off (103 or 97) is not. The time bound is inclusive: after a press
    // at 1000, a press at 1500 is dropped and one at 1501 is not. The wrap case runs from
    // 0xFFFFFF00 to 0x50, which is 0x150 ms, so the difference must be taken across the wrap.
    const Case cases[] = {
        {"the second click lands on what the first one put there",
         {{P, 1000}, {R, 1080}, kViewChanged, {P, 1200, 101, 99, true}, {R, 1260, 101, 99, true},
          {P, 1600}, {R, 1650}}},
        {"a release of the dropped press comes late and elsewhere",
         {{P, 1000}, {R, 1080}, kViewChanged, {P, 1100, 100, 100, true}, {R, 9000, 400, 300, true}, {P, 9100}}},
        {"at the double-click time exactly", {{P, 1000}, {R, 1080}, kViewChanged, {P, 1500, 100, 100, true}}},
        {"after the double-click time", {{P, 1000}, {R, 1080}, kViewChanged, {P, 1501}, {R, 1560}}},
        {"on the rectangle's edge",
         {{P, 1000}, {R, 1080}, kViewChanged, {P, 1100, 102, 98, true}, {R, 1150, 102, 98, true}}},
        {"outside it to the right", {{P, 1000}, {R, 1080}, kViewChanged, {P, 1100, 103, 100}, {R, 1150, 103, 100}}},
        {"outside it above", {{P, 1000}, {R, 1080}, kViewChanged, {P, 1100, 100, 97}, {R, 1150, 100, 97}}},
        {"a click elsewhere ends the wait: the next one near the first counts as new",
         {{P, 1000}, {R, 1080}, kViewChanged, {P, 1100, 300, 300}, {R, 1150, 300, 300}, {P, 1200}, {R, 1250}}},
        {"a press while the dropped one's release is awaited (it went to another program) is a new click",
         {{P, 1000}, {R, 1080}, kViewChanged, {P, 1100, 100, 100, true}, {P, 1300}, {R, 1350}}},
        {"across the wrap of the message clock",
         {{P, 0xFFFFFF00u}, {R, 0xFFFFFF50u}, kViewChanged, {P, 0x50, 100, 100, true}, {R, 0x90, 100, 100, true}}},
        {"a double-click that changed nothing goes where it lands", {{P, 1000}, {R, 1080}, {P, 1200}, {R, 1260}}},
        {"a change of view before any press drops nothing", {kViewChanged, {P, 1000}, {R, 1080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoubleClickRest rest;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.kind == Step::ViewChanged)
                rest.DropRestAfterLastPress(limits);
            else
                EXPECT_EQ(rest.Drops(s.kind == Step::Press, s.time, s.x, s.y), s.dropped) << "step " << i;
        }
    }
}

TEST(DoubleClickRest, TakesTheSystemsTimeAndRectangle)
{
    struct Limits {
        DoubleClickLimits limits;
        Step second;
    } cases[] = {
        {{200, 4, 4}, {P, 1201, 100, 100, false}},
        {{900, 4, 4}, {P, 1900, 100, 100, true}},
        {{500, 20, 8}, {P, 1100, 110, 104, true}},
        {{500, 20, 8}, {P, 1100, 110, 105, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limits.time << " ms, " << c.limits.width << " x " << c.limits.height);
        DoubleClickRest rest;
        // The first click always passes; only a press after the change can be dropped.
        EXPECT_FALSE(rest.Drops(true, 1000, 100, 100));
        EXPECT_FALSE(rest.Drops(false, 1080, 100, 100));
        rest.DropRestAfterLastPress(c.limits);
        // With {500, 20, 8} the rectangle reaches 10 pixels sideways and 4 up or down, so (110,
        // 104) is dropped and (110, 105) is not. With 200 ms, a press 201 ms later passes.
        EXPECT_EQ(rest.Drops(true, c.second.time, c.second.x, c.second.y), c.second.dropped);
    }
}
