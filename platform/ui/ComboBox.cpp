/*
 * Paints a drop-down-list combo box under a dark theme itself. WM_PAINT draws the frame, the face,
 * a chevron and the selected item's text, and background erasing is skipped. Other kinds of box,
 * and any box under a light theme, go to Control::OnMessage unchanged.
 */
#include "ComboBox.h"

#include "Theme.h"

namespace ui {

LRESULT ComboBox::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    // The low two style bits hold the box's kind; only the list kind, which has no edit field, is
    // painted here.
    const bool own = CurrentTheme().dark && (::GetWindowLongW(Handle(), GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
    if (own && msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(Handle(), &ps);
        PaintDark(dc);
        ::EndPaint(Handle(), &ps);
        return 0;
    }
    // Returning 1 reports the background as erased, so no light background shows before WM_PAINT.
    if (own && msg == WM_ERASEBKGND)
        return 1;
    const LRESULT result = Control::OnMessage(msg, wp, lp);
    // Focus and enabling repaint the box at once, outside WM_PAINT: paint it over in the theme's colours.
    if (own && (msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_ENABLE || msg == CB_SETCURSEL))
        ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

void ComboBox::PaintDark(HDC dc) const
{
    const Theme& t = CurrentTheme();
    const bool enabled = ::IsWindowEnabled(Handle()) != FALSE;
    const bool focused = ::GetFocus() == Handle();
    RECT r = ClientRect();
    ::FrameRect(dc, &r, ThemeBrush(focused ? t.highlight : t.border));
    ::InflateRect(&r, -1, -1);
    const COLORREF back = enabled ? t.edit : t.window;
    ::FillRect(dc, &r, ThemeBrush(back));

    // The arrow: a small chevron centred in a square at the right end.
    const int button = r.bottom - r.top;
    RECT arrow = {r.right - button, r.top, r.right, r.bottom};
    COLORREF ink = enabled ? t.editText : Fade(t.editText, back);
    const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
    // Half-width is a quarter of the inner height, at least 2: a 20-pixel inner height gives 5, so
    // the chevron spans cx-5 to cx+6 and cy-2 to cy+2.
    const int half = button / 4 > 2 ? button / 4 : 2;
    HPEN pen = ::CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    for (int i = 0; i < 2; ++i) {  // two lines thick
        const POINT chevron[3] = {{cx - half, cy - half / 2 + i}, {cx, cy + half / 2 + i}, {cx + half + 1, cy - half / 2 - 1 + i}};
        ::Polyline(dc, chevron, 3);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);

    RECT text = {r.left, r.top, arrow.left, r.bottom};
    const int index = ItemIndex();
    // With no item selected (index -1), the box's own text is shown.
    const std::wstring caption = index >= 0 ? Item(index) : Text();
    // The focused, enabled box marks its text area in the highlight colour, inset by a pixel, and
    // draws the text in highlightText.
    if (focused && enabled) {
        RECT mark = text;
        ::InflateRect(&mark, -1, -1);
        ::FillRect(dc, &mark, ThemeBrush(t.highlight));
        ink = t.highlightText;
    }
    text.left += 3;
    HGDIOBJ oldFont = ::SelectObject(dc, Font());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ink);
    ::DrawTextW(dc, caption.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
}

}  // namespace ui
