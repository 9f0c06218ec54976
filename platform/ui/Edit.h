// A single-line edit field.
#pragma once

#include <functional>

#include "Control.h"
#include "Theme.h"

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
    // Under a dark theme the sunken edge would stay in the system's light colours: a thin frame in the theme's
    // border colour (the highlight colour while the field has the focus) takes its place.
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (CurrentTheme().dark) {
            if (msg == WM_NCPAINT && PaintDarkFrame(Handle(), ::GetFocus() == Handle()))
                return 0;
            if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
                const LRESULT r = Control::OnMessage(msg, wp, lp);
                ::RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
                return r;
            }
        }
        return Control::OnMessage(msg, wp, lp);
    }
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
