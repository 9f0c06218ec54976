// A push button. onClick runs when it is pressed (mouse, keyboard or BM_CLICK).
#pragma once

#include <functional>

#include "Control.h"
#include "Form.h"
#include "Theme.h"

#include <commctrl.h>

namespace ui {

class Button : public Control {
public:
    std::function<void()> onClick;

    // A default button answers Enter on its form.
    bool Create(Form& parent, const ControlArgs& args, bool isDefault = false)
    {
        if (!CreateIn(parent, L"BUTTON", args, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)))
            return false;
        if (isDefault)
            parent.SetDefaultButton(this);
        return true;
    }
    void Click() { SendMsg(BM_CLICK); }

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override
    {
        if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
            if (onClick)
                onClick();
            result = 0;
            return true;
        }
        // Under a dark theme the button paints itself in the theme's colours: the system's visual style would
        // paint a light face. Every paint of the button, also the immediate ones on press and focus, asks here.
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == NM_CUSTOMDRAW && CurrentTheme().dark) {
            const auto& cd = *reinterpret_cast<NMCUSTOMDRAW*>(lp);
            if (cd.dwDrawStage != CDDS_PREPAINT)
                return false;
            PaintDark(cd);
            result = CDRF_SKIPDEFAULT;
            return true;
        }
        return false;
    }

private:
    void PaintDark(const NMCUSTOMDRAW& cd) const;
};

}  // namespace ui
