/*
 * Paints a push button in the current theme's colours when its custom draw asks for it under a
 * dark theme. A one-pixel frame surrounds a face coloured by the button's state, and the caption
 * is drawn centred in the button's own font.
 */
#include "Button.h"

#include <string>

namespace ui {

void Button::PaintDark(const NMCUSTOMDRAW& cd) const
{
    const Theme& t = CurrentTheme();
    HDC dc = cd.hdc;
    RECT r = cd.rc;
    const bool pressed = (cd.uItemState & CDIS_SELECTED) != 0;
    const bool disabled = (cd.uItemState & CDIS_DISABLED) != 0;
    // Disabled outranks pressed, and pressed outranks hot, so a disabled button under the pointer
    // keeps the plain face.
    const COLORREF back = disabled ? t.face : pressed ? t.pressed : (cd.uItemState & CDIS_HOT) ? t.hot : t.face;
    // The default button, and the focused one once the keyboard is used, is framed in the highlight colour, as the
    // system marks them.
    const LRESULT cues = ::SendMessageW(::GetAncestor(cd.hdr.hwndFrom, GA_ROOT), WM_QUERYUISTATE, 0, 0);
    const bool focusCue = (cd.uItemState & CDIS_FOCUS) && !(cues & UISF_HIDEFOCUS);
    const bool marked = !disabled && (focusCue || (cd.uItemState & CDIS_DEFAULT));
    ::FillRect(dc, &r, ThemeBrush(marked ? t.highlight : t.border));
    ::InflateRect(&r, -1, -1);
    ::FillRect(dc, &r, ThemeBrush(back));

    const std::wstring caption = Text();
    if (caption.empty())
        return;
    const COLORREF ink = disabled ? Fade(t.faceText, back) : t.faceText;
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMsg(WM_GETFONT)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ink);
    if (pressed)
        ::OffsetRect(&r, 1, 1);
    // Access-key underlines appear only when the form's UI state shows them.
    const UINT prefix = (cues & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
    ::DrawTextW(dc, caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | prefix);
    ::SelectObject(dc, oldFont);
}

}  // namespace ui
