// A push button. onClick runs when it is pressed (mouse, keyboard or BM_CLICK).
#pragma once

#include <functional>

#include "Control.h"

namespace ui {

class Button : public Control {
public:
    std::function<void()> onClick;

    bool Create(Form& parent, const ControlArgs& args, bool isDefault = false)
    {
        return CreateIn(parent, L"BUTTON", args, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
    }
    void Click() { SendMsg(BM_CLICK); }

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override
    {
        if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
            if (onClick)
                onClick();
            result = 0;
            return true;
        }
        return false;
    }
};

}  // namespace ui
