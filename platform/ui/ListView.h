// A list view in report style: columns, rows of texts, one selection.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Control.h"

namespace ui {

class ListView : public Control {
public:
    std::function<void()> onSelectionChange;

    bool Create(Form& parent, const ControlArgs& args)
    {
        if (!CreateIn(parent, WC_LISTVIEWW, args, WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                      WS_EX_CLIENTEDGE))
            return false;
        ListView_SetExtendedListViewStyle(Handle(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
        return true;
    }
    void AddColumn(const std::wstring& caption, int width96)
    {
        LVCOLUMNW col{LVCF_TEXT | LVCF_WIDTH};
        col.pszText = const_cast<wchar_t*>(caption.c_str());
        col.cx = ScaleForDpi(width96, Dpi());
        SendMsg(LVM_INSERTCOLUMNW, static_cast<WPARAM>(columns_++), reinterpret_cast<LPARAM>(&col));
    }
    void SetColumnText(int column, const std::wstring& caption)
    {
        LVCOLUMNW col{LVCF_TEXT};
        col.pszText = const_cast<wchar_t*>(caption.c_str());
        SendMsg(LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col));
    }
    // Widens a column to show its whole caption with a margin, keeping at least `minWidth96`.
    void FitColumnToCaption(int column, int minWidth96)
    {
        wchar_t caption[256] = {};
        LVCOLUMNW col{LVCF_TEXT};
        col.pszText = caption;
        col.cchTextMax = 256;
        SendMsg(LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col));
        const int text = static_cast<int>(SendMsg(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(caption)));
        const int width = std::max(ScaleForDpi(minWidth96, Dpi()), text + ScaleForDpi(20, Dpi()));
        SendMsg(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
    }
    int AddItem(const std::wstring& text)
    {
        LVITEMW item{LVIF_TEXT};
        item.iItem = Count();
        item.pszText = const_cast<wchar_t*>(text.c_str());
        return static_cast<int>(SendMsg(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    void SetSubItem(int row, int column, const std::wstring& text)
    {
        LVITEMW item{LVIF_TEXT};
        item.iSubItem = column;
        item.pszText = const_cast<wchar_t*>(text.c_str());
        SendMsg(LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    std::wstring ItemText(int row, int column = 0) const
    {
        wchar_t buf[1024] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buf;
        item.cchTextMax = static_cast<int>(std::size(buf));
        SendMsg(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return buf;
    }
    void Clear() { SendMsg(LVM_DELETEALLITEMS); }
    int Count() const { return static_cast<int>(SendMsg(LVM_GETITEMCOUNT)); }
    int Selected() const { return static_cast<int>(SendMsg(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }
    int SelectedCount() const { return static_cast<int>(SendMsg(LVM_GETSELECTEDCOUNT)); }
    void Select(int row)
    {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = row >= 0 ? (LVIS_SELECTED | LVIS_FOCUSED) : 0;
        SendMsg(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        if (row >= 0)
            SendMsg(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }

protected:
    // Under a dark theme the column headers and the sunken edge take the theme's colours; the rows already do
    // (the style manager sets them).
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflect(UINT msg, WPARAM, LPARAM lp, LRESULT& result) override
    {
        if (msg != WM_NOTIFY)
            return false;
        const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
        if (hdr->code == LVN_ITEMCHANGED) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lp);
            if ((nm->uChanged & LVIF_STATE) && ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED) && onSelectionChange)
                onSelectionChange();
            result = 0;
            return true;
        }
        if (hdr->code == NM_CUSTOMDRAW) {
            result = ColourRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lp));
            return true;
        }
        return false;
    }

private:
    LRESULT PaintDarkHeader(const NMCUSTOMDRAW& cd) const;
    // Rows chosen while the list has no focus: the system would paint them in a grey close to the list's own
    // background; they take a tint of the highlight colour, so the choice stays plain to see.
    LRESULT ColourRow(NMLVCUSTOMDRAW& cd) const;

    int columns_ = 0;
};

}  // namespace ui
