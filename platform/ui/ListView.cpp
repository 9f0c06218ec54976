/*
 * Paints the list view for a dark theme. OnMessage paints the frame and answers custom-draw
 * notifications from the column header, which reach the list because the header is its child.
 * PaintDarkHeader draws every column cell itself, then fills the strip right of the last column.
 * ColourRow is called from the reflected custom-draw in the header file and recolours selected
 * rows while the list has no focus.
 */
#include "ListView.h"

#include "Theme.h"

namespace ui {

LRESULT ListView::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    if (CurrentTheme().dark) {
        // When PaintDarkFrame returns false, the message falls through to the default frame
        // painting.
        if (msg == WM_NCPAINT && PaintDarkFrame(Handle(), false))
            return 0;
        // The header is the list's own child: its drawing questions come here, not to the form.
        if (msg == WM_NOTIFY) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
            // Custom-draw notifications from any other child are not handled here.
            if (hdr->code == NM_CUSTOMDRAW && hdr->hwndFrom == ListView_GetHeader(Handle()))
                return PaintDarkHeader(*reinterpret_cast<const NMCUSTOMDRAW*>(lp));
        }
    }
    return Control::OnMessage(msg, wp, lp);
}

LRESULT ListView::ColourRow(NMLVCUSTOMDRAW& cd) const
{
    // Asking for item notifications at the prepaint stage is what makes the per-row stage arrive
    // at all.
    if (cd.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    // While the list has focus, the system's own selection colours stay.
    if (cd.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || ::GetFocus() == Handle())
        return CDRF_DODEFAULT;
    const int row = static_cast<int>(cd.nmcd.dwItemSpec);
    if (!(SendMsg(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED))
        return CDRF_DODEFAULT;
    const Theme& t = CurrentTheme();
    // Drawn as an unselected row in the colours given here.
    cd.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
    cd.clrTextBk = Fade(t.highlight, t.edit);
    cd.clrText = t.editText;
    // CDRF_NEWFONT tells the control to use the colours changed in the record.
    return CDRF_NEWFONT;
}

LRESULT ListView::PaintDarkHeader(const NMCUSTOMDRAW& cd) const
{
    const Theme& t = CurrentTheme();
    HWND header = cd.hdr.hwndFrom;
    switch (cd.dwDrawStage) {
    case CDDS_PREPAINT:
        // The post-paint stage is requested so the area past the last column can be filled.
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
        RECT r = cd.rc;
        ::FillRect(cd.hdc, &r, ThemeBrush(t.face));
        // A one-pixel border line runs down the right side and along the bottom of each cell.
        RECT line = {r.right - 1, r.top, r.right, r.bottom};
        ::FillRect(cd.hdc, &line, ThemeBrush(t.border));
        line = {r.left, r.bottom - 1, r.right, r.bottom};
        ::FillRect(cd.hdc, &line, ThemeBrush(t.border));
        // Captions longer than 127 characters are cut to fit this buffer.
        wchar_t text[128] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = 128;
        Header_GetItem(header, static_cast<int>(cd.dwItemSpec), &item);
        r.left += 6;
        r.right -= 6;
        ::SetBkMode(cd.hdc, TRANSPARENT);
        ::SetTextColor(cd.hdc, t.faceText);
        const UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                           : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                        : DT_LEFT;
        ::DrawTextW(cd.hdc, text, -1, &r, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        // Skipping the default keeps the system from drawing its light cell over this one.
        return CDRF_SKIPDEFAULT;
    }
    case CDDS_POSTPAINT: {
        // What lies right of the last column.
        RECT r;
        ::GetClientRect(header, &r);
        const int count = Header_GetItemCount(header);
        RECT last{};
        // With no columns, or if the rectangle cannot be read, the whole header width is filled.
        if (count > 0 && Header_GetItemRect(header, count - 1, &last))
            r.left = last.right;
        if (r.left < r.right) {
            ::FillRect(cd.hdc, &r, ThemeBrush(t.face));
            RECT line = {r.left, r.bottom - 1, r.right, r.bottom};
            ::FillRect(cd.hdc, &line, ThemeBrush(t.border));
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

}  // namespace ui
