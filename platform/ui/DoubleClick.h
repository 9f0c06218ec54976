// The rest of a double-click that reaches no window. A click that puts something else under the pointer (a tile
// that opens its page) would otherwise hand the second click of a double-click to whatever came there, and the user
// would change what they never saw. Plain arithmetic on the times and screen points of the left button's messages;
// no window system here.
#pragma once

#include <cstdint>

namespace ui {

// The system's double-click: a second press at most `time` milliseconds after the first, inside the rectangle of
// `width` x `height` pixels centred on it.
struct DoubleClickLimits {
    std::uint32_t time = 500;
    int width = 4;
    int height = 4;
};

class DoubleClickRest {
public:
    // Every left-button message the queue hands out, in order: a press (the button going down, or the double-click
    // message) or a release, with its time and screen point. True when it is part of the rest of a double-click and
    // goes to no window.
    bool Drops(bool press, std::uint32_t time, int x, int y);
    // The last press handed out began what changed the view: the second press of its double-click, when it comes
    // within `limits`, and the release after it are dropped. Any other press ends the wait; so does the dropped
    // release, so a third click goes where it lands.
    void DropRestAfterLastPress(const DoubleClickLimits& limits);

private:
    enum class Wait { None, SecondPress, Release };
    struct Press {
        std::uint32_t time = 0;
        int x = 0, y = 0;
    };

    bool Within(const Press& second) const;

    Wait wait_ = Wait::None;
    bool pressed_ = false;  // a press was handed out: lastPress_ holds it
    Press lastPress_;
    DoubleClickLimits limits_;
};

}  // namespace ui
