#include "ImageButton.h"

#include <string>

#include "Theme.h"

namespace ui {

namespace {

// Lays `color` over `r` at half strength.
void HalfCover(HDC dc, const RECT& r, COLORREF color)
{
    HDC one = ::CreateCompatibleDC(dc);
    HBITMAP pixel = ::CreateCompatibleBitmap(dc, 1, 1);
    HGDIOBJ old = ::SelectObject(one, pixel);
    ::SetPixel(one, 0, 0, color);
    const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ::GdiAlphaBlend(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, one, 0, 0, 1, 1, half);
    ::SelectObject(one, old);
    ::DeleteObject(pixel);
    ::DeleteDC(one);
}

}  // namespace

bool TscButton::Create(Form& parent, const ControlArgs& args, Kind kind)
{
    kind_ = kind;
    const DWORD style = BS_OWNERDRAW | (kind == Kind::TransparentPush ? WS_TABSTOP : 0);
    if (!CreateIn(parent, L"BUTTON", args, style))
        return false;
    if (kind == Kind::CustomImage)
        SetEnabled(false);  // a picture, not a control: no focus, no clicks
    return true;
}

LRESULT TscButton::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!hot_) {
            hot_ = true;
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, Handle(), 0};
            ::TrackMouseEvent(&tme);
            Invalidate();
        }
        break;
    case WM_MOUSELEAVE:
        hot_ = false;
        Invalidate();
        break;
    case WM_ERASEBKGND:
        return 1;  // the owner draw paints every pixel
    case WM_UPDATEUISTATE: {
        // The focus cue or the access-key underline comes or goes.
        const LRESULT r = Default(msg, wp, lp);
        Invalidate();
        return r;
    }
    }
    return Default(msg, wp, lp);
}

bool TscButton::OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (msg == WM_DRAWITEM) {
        Paint(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        result = TRUE;
        return true;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (onClick && kind_ == Kind::TransparentPush)
            onClick();
        result = 0;
        return true;
    }
    return false;
}

void TscButton::Paint(const DRAWITEMSTRUCT& dis)
{
    const Theme& t = CurrentTheme();
    HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    const bool pressed = (dis.itemState & ODS_SELECTED) != 0;
    const bool filled = fill_.on && kind_ == Kind::TransparentPush;
    const bool disabled = (dis.itemState & ODS_DISABLED) != 0;
    // A disabled filled button fades halfway into the form, its caption halfway into that.
    COLORREF back = filled ? (disabled ? Fade(fill_.back, t.window) : fill_.back) : t.window;
    COLORREF ink = filled ? fill_.text : t.windowText;
    // A filled button lightens under the mouse and darkens while pressed, toward its text colour or away from it.
    if (filled && (pressed || hot_))
        back = Fade(back, Fade(back, pressed ? RGB(0, 0, 0) : ink));
    else if (kind_ == Kind::TransparentPush && (pressed || hot_))
        back = pressed ? t.pressed : t.hot;
    ::FillRect(dc, &r, ThemeBrush(back));
    if (kind_ == Kind::TransparentPush && !filled && (pressed || hot_)) {
        HBRUSH frame = ThemeBrush(t.border);
        ::FrameRect(dc, &r, frame);
    }

    const std::wstring caption = Text();
    SIZE text{};
    if (!caption.empty()) {
        RECT calc = r;
        ::DrawTextW(dc, caption.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
        text = {calc.right - calc.left, calc.bottom - calc.top};
    }
    const int width = r.right - r.left, height = r.bottom - r.top;
    const bool image = images_ && imageIndex_ >= 0 && imageIndex_ < images_->Count();
    const int gap = caption.empty() || !image ? 0 : (layout_ == GlyphLayout::Left ? 8 : 4);
    // "&" marks the access key, as on the system's own buttons; like theirs, the underline and the focus cue show
    // once the keyboard is used (or always, where the user asked the system for it).
    const LRESULT cues = ::SendMessageW(::GetAncestor(Handle(), GA_ROOT), WM_QUERYUISTATE, 0, 0);
    UINT fmt = DT_SINGLELINE | DT_END_ELLIPSIS | ((cues & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0);
    if (image) {
        const int iw = images_->Width(), ih = images_->Height();
        const int shift = pressed ? 1 : 0;
        POINT at{};
        if (layout_ == GlyphLayout::Left) {
            const int x = r.left + (width - iw - gap - static_cast<int>(text.cx)) / 2;
            at = {(x > r.left ? x : r.left) + shift, r.top + (height - ih) / 2 + shift};
            r.left = (x > r.left ? x : r.left) + iw + gap;
            fmt |= DT_LEFT | DT_VCENTER;
        } else {
            const int y = r.top + (height - ih - static_cast<int>(text.cy) - gap) / 2;
            at = {r.left + (width - iw) / 2, y + shift};
            r.top = y + ih + gap;
            fmt |= DT_CENTER;
        }
        images_->Draw(dc, imageIndex_, at.x, at.y);
        // A push button that rests fades its picture halfway into its background, as its caption; a picture that
        // is no control (always disabled) stays as it is.
        if (disabled && kind_ == Kind::TransparentPush)
            HalfCover(dc, RECT{at.x, at.y, at.x + iw, at.y + ih}, back);
    } else {
        fmt |= DT_CENTER | DT_VCENTER;
    }
    if (!caption.empty()) {
        ::SetBkMode(dc, TRANSPARENT);
        // A disabled button's caption fades halfway into the background.
        ::SetTextColor(dc, disabled ? Fade(ink, back) : ink);
        ::DrawTextW(dc, caption.c_str(), -1, &r, fmt);
    }
    if ((dis.itemState & ODS_FOCUS) && !(cues & UISF_HIDEFOCUS)) {
        RECT f = dis.rcItem;
        ::InflateRect(&f, -2, -2);
        ::DrawFocusRect(dc, &f);
    }
}

}  // namespace ui
