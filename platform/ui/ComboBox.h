// A drop-down list.
#pragma once

#include <functional>
#include <string>

#include "Control.h"

namespace ui {

class ComboBox : public Control {
public:
    // A line chosen: the line changed while the list is closed (an arrow key, the wheel), or the list closed on
    // another line than the one last reported (a click on a line, or Enter). The lines passed while the open list is
    // moved through with the arrow keys are not reported, nor is a line the program sets itself.
    std::function<void()> onChange;

    // The design height is that of the closed box; the list drops below it.
    bool Create(Form& parent, const ControlArgs& args, bool editable = false)
    {
        return CreateIn(parent, L"COMBOBOX", args, WS_TABSTOP | WS_VSCROLL | (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST));
    }
    int Add(const std::wstring& text) { return static_cast<int>(SendMsg(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()))); }
    void Clear()
    {
        SendMsg(CB_RESETCONTENT);
        reported_ = -1;
    }
    int Count() const { return static_cast<int>(SendMsg(CB_GETCOUNT)); }
    int ItemIndex() const { return static_cast<int>(SendMsg(CB_GETCURSEL)); }
    void SetItemIndex(int index)
    {
        SendMsg(CB_SETCURSEL, static_cast<WPARAM>(index));
        reported_ = ItemIndex();
    }
    bool DroppedDown() const { return SendMsg(CB_GETDROPPEDSTATE) != FALSE; }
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
        if (msg != WM_COMMAND || (HIWORD(wp) != CBN_SELCHANGE && HIWORD(wp) != CBN_CLOSEUP))
            return false;
        // The system reports each line the arrow keys pass in the open list as a change, and a click on a line
        // both as a change and as the list closing, in either order: what counts is the line the list closes on.
        result = 0;
        if (HIWORD(wp) == CBN_SELCHANGE && DroppedDown())
            return true;
        const int chosen = ItemIndex();
        if (chosen == reported_)
            return true;
        reported_ = chosen;
        if (onChange)
            onChange();
        return true;
    }
    // Under a dark theme a drop-down list paints its closed box itself: the system's visual style would paint a
    // light face and frame. An editable box keeps the system's painting around its edit field.
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void PaintDark(HDC dc) const;

    int reported_ = -1;  // the line last reported as chosen, or set by the program
};

}  // namespace ui
