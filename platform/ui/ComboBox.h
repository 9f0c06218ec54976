// A drop-down list.
#pragma once

#include <functional>
#include <string>

#include "Control.h"

namespace ui {

class ComboBox : public Control {
public:
    std::function<void()> onChange;

    // The design height is that of the closed box; the list drops below it.
    bool Create(Form& parent, const ControlArgs& args, bool editable = false)
    {
        return CreateIn(parent, L"COMBOBOX", args, WS_TABSTOP | WS_VSCROLL | (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST));
    }
    int Add(const std::wstring& text) { return static_cast<int>(SendMsg(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()))); }
    void Clear() { SendMsg(CB_RESETCONTENT); }
    int Count() const { return static_cast<int>(SendMsg(CB_GETCOUNT)); }
    int ItemIndex() const { return static_cast<int>(SendMsg(CB_GETCURSEL)); }
    void SetItemIndex(int index) { SendMsg(CB_SETCURSEL, static_cast<WPARAM>(index)); }
    std::wstring Item(int index) const
    {
        const LRESULT len = SendMsg(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
        if (len == CB_ERR)
            return {};
        std::wstring s(static_cast<size_t>(len) + 1, L'\0');
        SendMsg(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(len));
        return s;
    }

protected:
    bool OnReflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override
    {
        if (msg == WM_COMMAND && HIWORD(wp) == CBN_SELCHANGE && onChange) {
            onChange();
            result = 0;
            return true;
        }
        return false;
    }
    // Under a dark theme a drop-down list paints its closed box itself: the system's visual style would paint a
    // light face and frame. An editable box keeps the system's painting around its edit field.
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void PaintDark(HDC dc) const;
};

}  // namespace ui
