/*
 * Hosts a THtDocument in a Windows child window and turns window messages into layout, painting,
 * hover, hints, scrolling, keyboard link navigation and gestures. Changes to the markup or style
 * lines, fonts or images all go through ContentChanged to Relayout, which waits while an update
 * bracket is open. Relayout lays the page out once or twice to decide whether a scroll bar is
 * needed, then updates the scroll range and starts the animation timer when transitions run.
 * Painting goes band by band through a back buffer into PaintSurface, shifted by scrollY_. Hover,
 * pressed and keyboard-chosen elements are raw pointers into the document tree, cleared when the
 * markup is replaced.
 */
#include "THtPanel.h"

#include "Form.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

namespace ht {
namespace {

constexpr wchar_t kClassName[] = L"CvHtPanel";
constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT kWmGesture = 0x0119;
constexpr UINT kWmDpiChangedAfterParent = 0x02E3;

// Seconds since system start, a clock that only moves forward; Layout, Animate and the timer all
// read it, so transition times compare on one scale.
double NowSeconds()
{
    return double(::GetTickCount64()) / 1000.0;
}

// The gesture functions exist from Windows 7 on; they are looked up so that the panel also runs without them.
struct GestureApi {
    using GetInfoFn = BOOL(WINAPI*)(HGESTUREINFO, PGESTUREINFO);
    using CloseFn = BOOL(WINAPI*)(HGESTUREINFO);
    using ConfigFn = BOOL(WINAPI*)(HWND, DWORD, UINT, PGESTURECONFIG, UINT);
    GetInfoFn getInfo = nullptr;
    CloseFn close = nullptr;
    ConfigFn config = nullptr;

    static const GestureApi& Get()
    {
        // Built once, on the first call; a function the system lacks stays null, and each caller
        // checks its own pointer before use.
        static const GestureApi api = [] {
            GestureApi a;
            if (HMODULE user32 = ::GetModuleHandleW(L"user32.dll")) {
                a.getInfo = reinterpret_cast<GetInfoFn>(
                    reinterpret_cast<void*>(::GetProcAddress(user32, "GetGestureInfo")));
                a.close = reinterpret_cast<CloseFn>(
                    reinterpret_cast<void*>(::GetProcAddress(user32, "CloseGestureInfoHandle")));
                a.config = reinterpret_cast<ConfigFn>(
                    reinterpret_cast<void*>(::GetProcAddress(user32, "SetGestureConfig")));
            }
            return a;
        }();
        return api;
    }
};

void WantGestures(HWND hwnd)
{
    const GestureApi& api = GestureApi::Get();
    if (!api.config)
        return;
    // Each entry gives the gesture, the flags wanted and the flags blocked: zoom and press-and-tap
    // are on; pan is wanted vertically with one finger and with inertia, and blocked horizontally
    // and with the gutter.
    GESTURECONFIG config[] = {
        {GID_ZOOM, GC_ZOOM, 0},
        {GID_PAN, GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_INERTIA,
         GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY | GC_PAN_WITH_GUTTER},
        {GID_PRESSANDTAP, GC_PRESSANDTAP, 0},
    };
    api.config(hwnd, 0, UINT(std::size(config)), config, sizeof(GESTURECONFIG));
}

// The links of the page in document order (the markup nests at most kMaxDepth deep).
void CollectLinks(const TElement& e, std::vector<const TElement*>& out)
{
    // Keeps only elements that are their own link, so the children of a link, which resolve to it,
    // do not add it again.
    if (LinkOf(&e) == &e)
        out.push_back(&e);
    for (const auto& child : e.children)
        CollectLinks(*child, out);
}

bool RegisterPanelClass()
{
    struct Access : ui::Window {
        static bool Register() { return RegisterClass(kClassName, CS_DBLCLKS, nullptr) != 0; }
    };
    return Access::Register();
}

}  // namespace

THtPanel::THtPanel()
{
    // pressed_ and focusedLink_ point into the previous tree, so they are dropped along with the
    // hint before the new page is laid out.
    lines_.OnChange = [this] {
        doc_.SetMarkup(lines_.Text());
        pressed_ = nullptr;
        SetHint({});
        focusedLink_ = nullptr;
        ContentChanged();
    };
    styles_.OnChange = [this] {
        doc_.SetStyleSheet(styles_.Text());
        ContentChanged();
    };
    // Gives the document the default face, height and colour before any layout.
    doc_.SetBaseFont(fontFace_, float(fontHeight96_), fontColor_);
}

THtPanel::~THtPanel()
{
    if (Handle())
        ::KillTimer(Handle(), kAnimationTimer);
    if (back_)
        ::DeleteObject(back_);
}

bool THtPanel::Create(ui::Form& parent, const ui::ControlArgs& args)
{
    // Content set before Create is not laid out, because Relayout returns while there is no
    // window; Prepare lays it out once the handle exists.
    if (!RegisterPanelClass() || !CreateOwnIn(parent, kClassName, args, WS_CLIPCHILDREN | WS_TABSTOP))
        return false;
    Prepare();
    return true;
}

bool THtPanel::Create(HWND parent, int x, int y, int width, int height, int id)
{
    if (!RegisterPanelClass() ||
        !CreateOwn(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, x, y, width, height,
                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))))
        return false;
    Prepare();
    return true;
}

// Gestures and the first layout of a new panel.
void THtPanel::Prepare()
{
    WantGestures(Handle());
    Relayout();
}

// The tooltip comes with the first hint, so a page without titles never makes one: one tool covering the whole
// panel, whose text follows the element under the mouse. It watches the panel's mouse messages itself from then
// on; the move that brought the first hint is handed to it here.
void THtPanel::CreateHintWindow(POINT at)
{
    // Owned by the panel so it goes with it. TTS_NOPREFIX keeps ampersands in titles as typed, and
    // TTS_ALWAYSTIP shows the tip even when the window is inactive.
    tip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
    if (!tip_)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // With TTF_IDISHWND the tool is the panel's whole client area, and TTF_SUBCLASS lets the
    // tooltip see the panel's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = const_cast<wchar_t*>(hint_.c_str());
    ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 480);
    // Relays the move that produced the first hint, so the tip begins timing now rather than on
    // the next move.
    MSG move{Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y)};
    ::SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

void THtPanel::SetHint(std::wstring hint, POINT at)
{
    // An unchanged hint returns early, so moving within one element neither pops nor resets the
    // tip.
    if (hint == hint_)
        return;
    hint_ = std::move(hint);
    if (!tip_) {
        // The hint is stored even without a window; an empty hint never creates the tooltip.
        if (!hint_.empty() && Handle())
            CreateHintWindow(at);
        return;
    }
    // The tool is found by the same hwnd and uId pair it was added with.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = const_cast<wchar_t*>(hint_.c_str());
    // A tooltip without text does not show: the old hint goes, and a new one shows where the mouse rests.
    ::SendMessageW(tip_, TTM_POP, 0, 0);
    ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void THtPanel::BeginUpdate()
{
    ++updates_;
}

void THtPanel::EndUpdate()
{
    // An EndUpdate with no open bracket is ignored; the layout runs only when the last bracket
    // closes and a change came in while it was open.
    if (updates_ > 0 && --updates_ == 0 && pending_) {
        pending_ = false;
        Relayout();
    }
}

void THtPanel::SetImages(HIMAGELIST images)
{
    images_.SetImageList(images);
    ContentChanged();
}

void THtPanel::SetPageFont(std::wstring face, int height96)
{
    fontFace_ = std::move(face);
    // Keeps the height within 1..400; a request of 0 becomes 1.
    fontHeight96_ = std::clamp(height96, 1, 400);
    doc_.SetBaseFont(fontFace_, float(fontHeight96_), fontColor_);
    ContentChanged();
}

void THtPanel::SetFontColor(COLORREF color)
{
    // COLORREF has no alpha, so the colour is taken as opaque.
    fontColor_ = {GetRValue(color), GetGValue(color), GetBValue(color), 255};
    doc_.SetBaseFont(fontFace_, float(fontHeight96_), fontColor_);
    ContentChanged();
}

void THtPanel::ContentChanged()
{
    if (updates_ > 0) {
        pending_ = true;
        return;
    }
    Relayout();
}

double THtPanel::Scale() const
{
    // Device pixels per CSS pixel: at 144 dpi and a gesture zoom of 1.5 this gives 1.5 × 1.5 =
    // 2.25.
    return Dpi() / 96.0 * zoom_;
}

void THtPanel::LayoutNow(int width)
{
    // mydir is read here, so a change to it shows from the next layout on.
    images_.SetFolder(mydir);
    doc_.Layout(width, Scale(), measurer_, images_, NowSeconds());
    // Counts every pass, including the second one Relayout makes for the scroll bar.
    ++layoutCount_;
}

void THtPanel::Relayout()
{
    // ShowScrollBar resizes the client area and so sends WM_SIZE, which comes back here; inLayout_
    // stops that nested layout.
    if (!Handle() || inLayout_)
        return;
    inLayout_ = true;
    RECT rc = ClientRect();
    int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    // The first pass always uses the width without a bar: a 300-pixel client with a 17-pixel bar
    // shown gives 317, and if the page is taller than the panel it is laid out again at 300.
    int fullWidth = (rc.right - rc.left) + (scrollBar_ ? barWidth : 0);
    int height = rc.bottom - rc.top;
    // The scroll bar is there only when the page is taller than the panel; with it the page is narrower.
    LayoutNow(fullWidth);
    bool needBar = doc_.Result().height > height;
    if (needBar)
        LayoutNow(std::max(0, fullWidth - barWidth));
    if (needBar != scrollBar_) {
        scrollBar_ = needBar;
        ::ShowScrollBar(Handle(), SB_VERT, needBar);
    }
    UpdateScrollBar();
    inLayout_ = false;
    // Animate reports whether transitions are still running; while they are, the timer keeps
    // invalidating.
    if (doc_.Animate(NowSeconds()))
        StartAnimation();
    Invalidate();
}

void THtPanel::UpdateScrollBar()
{
    RECT rc = ClientRect();
    int page = std::max(0, int(rc.bottom - rc.top));
    int maxY = std::max(0, doc_.Result().height - page);
    // Content that shrank would leave the offset past the end: a page 1000 high in a 400-high
    // panel allows at most 600.
    scrollY_ = std::clamp(scrollY_, 0, maxY);
    if (!scrollBar_) {
        scrollY_ = 0;
        return;
    }
    SCROLLINFO si{sizeof(si)};
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // With nMax at height − 1 and nPage at the page size, the thumb reaches the same height − page
    // that maxY allows.
    si.nMax = std::max(0, doc_.Result().height - 1);
    si.nPage = UINT(page);
    si.nPos = scrollY_;
    ::SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

void THtPanel::SetScrollPos(int y)
{
    RECT rc = ClientRect();
    int maxY = std::max(0, doc_.Result().height - int(rc.bottom - rc.top));
    // Without a scroll bar the page always sits at 0.
    int next = scrollBar_ ? std::clamp(y, 0, maxY) : 0;
    if (next == scrollY_)
        return;
    scrollY_ = next;
    UpdateScrollBar();
    Invalidate();
}

void THtPanel::StartAnimation()
{
    if (!animating_ && Handle()) {
        // Ticks every 15 ms; a second call while the timer runs does nothing.
        animating_ = true;
        ::SetTimer(Handle(), kAnimationTimer, 15, nullptr);
    }
}

void THtPanel::OnMouseMove(int x, int y)
{
    if (!tracking_) {
        // TME_LEAVE is asked for once per entry; WM_MOUSELEAVE clears tracking_ so the next move
        // asks again.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, Handle(), 0};
        tracking_ = ::TrackMouseEvent(&tme) != FALSE;
    }
    // The mouse's client y plus the scroll offset gives page coordinates.
    const TElement* hit = doc_.ElementAt(x, y + scrollY_);
    SetHint(HintOf(hit), {x, y});
    if (doc_.SetHovered(hit)) {
        // Relayout can change scrollY_ (UpdateScrollBar zeroes it when the bar goes), so the
        // offset is saved and reapplied, clamped to the new range.
        int keep = scrollY_;
        Relayout();
        SetScrollPos(keep);
    }
}

const Box* THtPanel::LinkBox(const TElement* link) const
{
    if (!link)
        return nullptr;
    if (const Box* box = doc_.BoxOf(link))
        return box;
    // Searches children depth-first in order and returns the first box found, or null when the
    // link and all its descendants have none.
    for (const auto& child : link->children)
        if (const Box* box = LinkBox(child.get()))
            return box;
    return nullptr;
}

void THtPanel::FocusLink(const TElement* link)
{
    focusedLink_ = link;
    // The chosen link looks as it does under the mouse, and comes into view.
    const TElement* inner = link && !link->children.empty() ? link->children.front().get() : link;
    if (doc_.SetHovered(inner)) {
        int keep = scrollY_;
        Relayout();
        SetScrollPos(keep);
    }
    if (const Box* box = LinkBox(link)) {
        // The client rectangle starts at 0, so its bottom is the visible height.
        const int page = ClientRect().bottom;
        // Scrolls as little as needed: a box ending at 550 with offset 0 and a 400-high page
        // brings the offset to 150.
        if (box->border.top < scrollY_)
            SetScrollPos(box->border.top);
        else if (box->border.bottom > scrollY_ + page)
            SetScrollPos(box->border.bottom - page);
    }
    Invalidate();
}

bool THtPanel::OnKey(WPARAM vk)
{
    std::vector<const TElement*> links;
    if (doc_.Root())
        CollectLinks(*doc_.Root(), links);
    // Links without a box are dropped, so the keys skip what cannot be framed or seen.
    std::erase_if(links, [this](const TElement* link) { return !LinkBox(link); });
    if (links.empty())
        return false;
    // A focusedLink_ that is null, or no longer among the links, leaves at at end.
    const auto at = std::find(links.begin(), links.end(), focusedLink_);
    switch (vk) {
    case VK_DOWN:
    case VK_RIGHT:
        // With nothing chosen Down picks the first link; at the last link it stays there.
        FocusLink(at == links.end() ? links.front() : at + 1 == links.end() ? *at : *(at + 1));
        return true;
    case VK_UP:
    case VK_LEFT:
        // With nothing chosen Up picks the last link; at the first it stays there.
        FocusLink(at == links.end() ? links.back() : at == links.begin() ? *at : *(at - 1));
        return true;
    case VK_HOME:
        FocusLink(links.front());
        return true;
    case VK_END:
        FocusLink(links.back());
        return true;
    case VK_RETURN:
    case VK_SPACE:
        // The handler may change the page, so nothing here touches the link after the call.
        if (at != links.end() && OnUrlClick)
            OnUrlClick(**at);
        // Returns false when no link is chosen, so the key goes on to the default handling.
        return at != links.end();
    default:
        return false;
    }
}

void THtPanel::PaintTo(HDC dc, const RECT& clip)
{
    const RECT rc = ClientRect();
    PaintSurface(dc, clip, rc.right - rc.left, rc.bottom - rc.top);
}

void THtPanel::PaintSurface(HDC dc, const RECT& clip, int width, int height)
{
    const LayoutResult& layout = doc_.Result();
    // A canvas with zero alpha falls back to the system window colour.
    HBRUSH canvas = ::CreateSolidBrush(layout.canvas.a ? ToColorRef(layout.canvas) : ::GetSysColor(COLOR_WINDOW));
    ::FillRect(dc, &clip, canvas);
    ::DeleteObject(canvas);
    GdiPainter painter(dc, width, height, fonts_, images_);
    // The clip is moved into page coordinates by scrollY_, and the page is drawn shifted up by the
    // same amount.
    Paint(layout, painter, {clip.left, clip.top + scrollY_, clip.right, clip.bottom + scrollY_}, 0, -scrollY_);
    // The focus cue around the link the keyboard chose, while the panel has the focus and the cues show.
    const bool cues = !(::SendMessageW(::GetAncestor(Handle(), GA_ROOT), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    // The frame lies 3 pixels outside the link's border box, converted to client coordinates;
    // whether focus cues are hidden comes from the root window's UI state.
    if (const Box* box = LinkBox(focusedLink_); box && cues && ::GetFocus() == Handle()) {
        RECT r{box->border.left - 3, box->border.top - 3 - scrollY_, box->border.right + 3,
               box->border.bottom + 3 - scrollY_};
        ::DrawFocusRect(dc, &r);
    }
}

void THtPanel::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle(), &ps);
    PaintBuffered(dc, ps.rcPaint);
    ::EndPaint(Handle(), &ps);
}

void THtPanel::PaintBuffered(HDC dc, const RECT& area)
{
    const RECT rc = ClientRect();
    // The panel goes to the screen band by band through one back buffer a band high, kept between paints: each
    // band arrives whole, so nothing flickers, and the buffer holds a strip of the panel rather than all of it.
    const SIZE size{std::max(1L, rc.right - rc.left), std::min(std::max(1L, rc.bottom - rc.top), kBandHeight)};
    // The buffer is remade only when the panel's width or band height changes.
    if (!back_ || size.cx != backSize_.cx || size.cy != backSize_.cy) {
        if (back_)
            ::DeleteObject(back_);
        back_ = ::CreateCompatibleBitmap(dc, size.cx, size.cy);
        backSize_ = size;
    }
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, back_);
    for (LONG top = area.top; top < area.bottom; top += size.cy) {
        // The last band is cut off at the bottom of the area.
        const RECT band{area.left, top, area.right, std::min(area.bottom, top + size.cy)};
        // The band's first row is the buffer's first row; the page paints in client coordinates all the same.
        ::SetViewportOrgEx(mem, 0, -top, nullptr);
        // The viewport origin −top maps the band's client row to the buffer's row 0, so
        // PaintSurface still works in client coordinates.
        PaintSurface(mem, band, size.cx, size.cy);
        ::BitBlt(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, mem, band.left, band.top,
                 SRCCOPY);
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

bool THtPanel::OnGesture(WPARAM, LPARAM lp)
{
    const GestureApi& api = GestureApi::Get();
    if (!api.getInfo)
        return false;
    GESTUREINFO gi{sizeof(gi)};
    auto handle = reinterpret_cast<HGESTUREINFO>(lp);
    if (!api.getInfo(handle, &gi))
        return false;
    bool handled = true;
    switch (gi.dwID) {
    case GID_ZOOM: {
        // For zoom the low 32 bits of ullArguments hold the distance between the fingers.
        unsigned distance = unsigned(gi.ullArguments & 0xFFFFFFFFu);
        // A distance of 0 means no zoom is under way; max(1u, …) keeps the later division away
        // from zero.
        if ((gi.dwFlags & GF_BEGIN) || gestureDistance_ == 0) {
            gestureDistance_ = std::max(1u, distance);
            gestureZoom_ = zoom_;
        } else {
            // Zoom follows the ratio of distances: 200 at the start and 300 now at zoom 1 gives
            // 1.5, kept within 0.5..3.
            zoom_ = std::clamp(gestureZoom_ * distance / gestureDistance_, 0.5, 3.0);
            Relayout();
        }
        if (gi.dwFlags & GF_END)
            gestureDistance_ = 0;
        break;
    }
    case GID_PAN:
        if (!(gi.dwFlags & GF_BEGIN))
            SetScrollPos(scrollY_ + (gestureY_ - gi.ptsLocation.y));
        gestureY_ = gi.ptsLocation.y;
        break;
    case GID_PRESSANDTAP:
        break;
    default:
        handled = false;
    }
    // The gesture handle is closed only when handled; otherwise the message goes to Default.
    if (handled && api.close)
        api.close(handle);
    return handled;
}

LRESULT THtPanel::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // Painting fills every pixel itself, so skipping the erase avoids a flash of background.
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE:
        Relayout();
        return 0;
    case kWmDpiChangedAfterParent:
        Relayout();
        return 0;
    case WM_VSCROLL: {
        SCROLLINFO si{sizeof(si)};
        si.fMask = SIF_ALL;
        ::GetScrollInfo(Handle(), SB_VERT, &si);
        // One line is 20 CSS pixels, scaled to the device.
        int line = int(std::lround(20 * Scale()));
        int y = scrollY_;
        switch (LOWORD(wp)) {
        case SB_LINEUP: y -= line; break;
        case SB_LINEDOWN: y += line; break;
        case SB_PAGEUP: y -= int(si.nPage); break;
        case SB_PAGEDOWN: y += int(si.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: y = si.nTrackPos; break;
        case SB_TOP: y = 0; break;
        // SetScrollPos clamps nMax down to the last valid offset.
        case SB_BOTTOM: y = si.nMax; break;
        default: break;
        }
        SetScrollPos(y);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        if (!scrollBar_)
            return Default(msg, wp, lp);
        int delta = GET_WHEEL_DELTA_WPARAM(wp);
        // One notch of WHEEL_DELTA moves three lines of 20 CSS pixels; turning the wheel away from
        // the user gives a positive delta and scrolls up.
        SetScrollPos(scrollY_ - int(std::lround(delta / double(WHEEL_DELTA) * 3 * 20 * Scale())));
        return 0;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_MOUSELEAVE:
        tracking_ = false;
        SetHint({});
        if (doc_.SetHovered(nullptr)) {
            int keep = scrollY_;
            Relayout();
            SetScrollPos(keep);
        }
        return 0;
    case WM_SETCURSOR:
        // Only over the client area, and only while the hovered element is in a link, does the
        // hand cursor show.
        if (LOWORD(lp) == HTCLIENT && LinkOf(doc_.Hovered())) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        return Default(msg, wp, lp);
    case WM_LBUTTONDOWN:
        // Takes the focus on a press so the arrow keys and Enter reach the panel.
        if (::GetFocus() != Handle())
            ::SetFocus(Handle());
        pressed_ = ClickTarget(doc_.ElementAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp) + scrollY_));
        return 0;
    case WM_LBUTTONUP: {
        const TElement* target = ClickTarget(doc_.ElementAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp) + scrollY_));
        // A click counts only when press and release land on the same target, so dragging off an
        // element cancels it.
        bool click = target && target == pressed_;
        pressed_ = nullptr;
        // The handler may change the page, so nothing here touches the element after the call.
        if (click && OnUrlClick)
            OnUrlClick(*target);
        return 0;
    }
    case WM_TIMER:
        if (wp == kAnimationTimer) {
            // When no transition runs any more the timer stops; the last frame is still
            // invalidated.
            if (!doc_.Animate(NowSeconds())) {
                ::KillTimer(Handle(), kAnimationTimer);
                animating_ = false;
            }
            Invalidate();
            return 0;
        }
        break;
    case kWmGesture:
        if (OnGesture(wp, lp))
            return 0;
        break;
    case WM_GETDLGCODE: {
        // Enter and Space belong to the chosen link, not to the form's default button.
        const auto* key = reinterpret_cast<const MSG*>(lp);
        // Arrow keys always belong to the panel; all keys are asked for only on an Enter key-down
        // while a link is chosen.
        const bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN && focusedLink_;
        return DLGC_WANTARROWS | (enter ? DLGC_WANTALLKEYS : 0);
    }
    case WM_KEYDOWN:
        if (OnKey(wp))
            return 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
        // The focus cue depends on the focus and the UI state, so these repaint.
        Invalidate();
        break;
    default:
        break;
    }
    return Default(msg, wp, lp);
}

}  // namespace ht
