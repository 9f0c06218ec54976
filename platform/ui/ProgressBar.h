#pragma once

#include <commctrl.h>

#include "Control.h"

namespace ui {

class ProgressBar : public Control {
public:
    bool Create(Form& parent, const ControlArgs& args) { return CreateIn(parent, PROGRESS_CLASSW, args, PBS_SMOOTH); }
    void SetRange(int minimum, int maximum) { SendMsg(PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum); }
    void SetPosition(int position) { SendMsg(PBM_SETPOS, static_cast<WPARAM>(position)); }
    int Position() const { return static_cast<int>(SendMsg(PBM_GETPOS)); }
    // A bar that only shows that something runs: a block sliding along it every `intervalMs`.
    void SetMarquee(bool on, unsigned intervalMs = 30)
    {
        const LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
        ::SetWindowLongW(Handle(), GWL_STYLE, on ? (style | PBS_MARQUEE) : (style & ~PBS_MARQUEE));
        SendMsg(PBM_SETMARQUEE, on, intervalMs);
    }
};

}  // namespace ui
