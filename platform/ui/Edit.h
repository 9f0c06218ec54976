// A single-line edit field.
#pragma once

#include <functional>

#include "Control.h"

namespace ui {

class Edit : public Control {
public:
    std::function<void()> onChange;

    bool Create(Form& parent, const ControlArgs& args)
    {
        return CreateIn(parent, L"EDIT", args, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    }
    void SetReadOnly(bool readOnly) { SendMsg(EM_SETREADONLY, readOnly); }
    void SelectAll() { SendMsg(EM_SETSEL, 0, -1); }

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override
    {
        if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE && onChange) {
            onChange();
            result = 0;
            return true;
        }
        return false;
    }
};

}  // namespace ui
