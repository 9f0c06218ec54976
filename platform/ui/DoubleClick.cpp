/*
 * Tracks left-button messages in order: DropRestAfterLastPress arms a wait from the last kept
 * press, a press within the limits of that one is then dropped along with the release after it,
 * and any other press ends the wait.
 */
#include "DoubleClick.h"

#include <cstdlib>

namespace ui {

bool DoubleClickRest::Within(const Press& second) const
{
    // Message times count milliseconds in 32 bits and wrap; the difference is right across the wrap too.
    const std::uint32_t elapsed = second.time - lastPress_.time;
    const std::int64_t dx = std::llabs(std::int64_t(second.x) - lastPress_.x);
    const std::int64_t dy = std::llabs(std::int64_t(second.y) - lastPress_.y);
    // The limits span a rectangle centred on the first press, so each offset is doubled: with
    // width 4, dx 2 passes and dx 3 fails.
    return elapsed <= limits_.time && 2 * dx <= limits_.width && 2 * dy <= limits_.height;
}

bool DoubleClickRest::Drops(bool press, std::uint32_t time, int x, int y)
{
    if (!press) {
        if (wait_ != Wait::Release)
            return false;
        wait_ = Wait::None;
        return true;
    }
    const Press now{time, x, y};
    const bool second = wait_ == Wait::SecondPress && Within(now);
    wait_ = second ? Wait::Release : Wait::None;
    if (!second) {
        lastPress_ = now;
        pressed_ = true;
    }
    return second;
}

void DoubleClickRest::DropRestAfterLastPress(const DoubleClickLimits& limits)
{
    if (!pressed_)
        return;
    limits_ = limits;
    wait_ = Wait::SecondPress;
}

}  // namespace ui
