// The system's animation control: plays a silent AVI clip (uncompressed or RLE8) from a resource, centred, on the
// form's own background. See https://learn.microsoft.com/windows/win32/controls/animation-control-reference
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "Control.h"

namespace ui {

class Animate : public Control {
public:
    bool Create(Form& parent, const ControlArgs& args)
    {
        return CreateIn(parent, ANIMATE_CLASSW, args, ACS_CENTER | ACS_TRANSPARENT);
    }
    // The clip `name` of resource type AVI in `module`; false when it cannot be opened.
    bool Open(HINSTANCE module, const wchar_t* name)
    {
        return SendMsg(ACM_OPENW, reinterpret_cast<WPARAM>(module), reinterpret_cast<LPARAM>(name)) != 0;
    }
    // Plays every frame, repeating until Stop.
    bool Play() { return SendMsg(ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)) != 0; }
    void Stop() { SendMsg(ACM_STOP); }
};

}  // namespace ui
