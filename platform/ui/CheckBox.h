/*
 * An auto check box: the system toggles the check on each click before the reflected BN_CLICKED
 * reaches OnReflect, so Checked inside onClick already gives the new state.
 */
#pragma once

#include <functional>

#include "Control.h"

namespace ui {

class CheckBox : public Control {
public:
    std::function<void()> onClick;

    bool Create(Form& parent, const ControlArgs& args)
    {
        return CreateIn(parent, L"BUTTON", args, WS_TABSTOP | BS_AUTOCHECKBOX);
    }
    bool Checked() const { return SendMsg(BM_GETCHECK) == BST_CHECKED; }
    void SetChecked(bool checked) { SendMsg(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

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
