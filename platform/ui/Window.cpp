/*
 * Links each Window object to its HWND through GWLP_USERDATA and sends the window's messages to
 * the virtual OnMessage along one of two paths. StaticWndProc serves classes registered here,
 * linked at WM_NCCREATE. SubclassProc serves system controls made by CreateControl, which are
 * linked and subclassed right after creation. Both paths clear the link at WM_NCDESTROY, and the
 * destructor unlinks before destroying, so no message reaches an object that is going away.
 * Default picks DefSubclassProc or DefWindowProcW from subclassed_. Both entry points let the
 * application swallow a message while the wait pointer shows, and turn an escaping exception into
 * default handling.
 */
#include "Window.h"

#include <commctrl.h>

#include "Application.h"
#include "Dpi.h"

namespace ui {

namespace {
constexpr UINT_PTR kSubclassId = 0x43565549;  // any value unique to this layer
}

Window::~Window()
{
    if (!hwnd_)
        return;
    // Copied because Unlink clears hwnd_. Unlinking first sends the messages DestroyWindow
    // produces to default handling instead of to a half-destroyed object.
    HWND hwnd = hwnd_;
    Unlink();
    ::DestroyWindow(hwnd);
}

Window* Window::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    return reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void Window::Unlink()
{
    if (subclassed_)
        ::RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    subclassed_ = false;
    hwnd_ = nullptr;
}

HWND Window::Detach()
{
    HWND hwnd = hwnd_;
    if (hwnd)
        Unlink();
    return hwnd;
}

std::wstring Window::Text() const
{
    const int len = ::GetWindowTextLengthW(hwnd_);
    // Leaves room for the terminating null, and the string is then cut to what was copied: for
    // "Hello" the length is 5, the buffer 6, and got is 5.
    std::wstring s(static_cast<size_t>(len) + 1, L'\0');
    const int got = ::GetWindowTextW(hwnd_, s.data(), len + 1);
    s.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return s;
}

namespace {

// The window objects around `hwnd`, nearest first, up to its top-level window.
template <class F>
void ForEachHolder(HWND hwnd, F f)
{
    // Starts at the parent of hwnd and climbs while the current window is a child; a holder whose
    // callback returns true ends the walk.
    for (HWND w = hwnd; w && (::GetWindowLongW(w, GWL_STYLE) & WS_CHILD);) {
        w = ::GetParent(w);
        if (Window* holder = Window::FromHandle(w); holder && f(*holder))
            return;
    }
}

}  // namespace

void Window::SetEnabled(bool enabled)
{
    if (!enabled) {
        // Checked before EnableWindow, while the focus is still inside the window.
        const HWND focus = ::GetFocus();
        if (focus && (focus == hwnd_ || ::IsChild(hwnd_, focus)))
            ForEachHolder(hwnd_, [focus](Window& holder) { return holder.ParkFocus(focus); });
    }
    ::EnableWindow(hwnd_, enabled);
    if (enabled)
        ForEachHolder(hwnd_, [this](Window& holder) {
            holder.UnparkFocus(hwnd_);
            return false;
        });
}

void Window::BringToFront() const
{
    ::SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Window::SetBounds(int x, int y, int width, int height) const
{
    ::SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Window::Bounds() const
{
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    // Only children are mapped from screen to parent client coordinates. An owned popup also has a
    // GetParent result but keeps screen coordinates.
    if (HWND parent = ::GetParent(hwnd_); parent && (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD))
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT Window::ClientRect() const
{
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    return r;
}

unsigned Window::Dpi() const { return DpiOfWindow(hwnd_); }

LRESULT Window::OnMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

LRESULT Window::Default(UINT msg, WPARAM wp, LPARAM lp)
{
    if (subclassed_)
        return ::DefSubclassProc(hwnd_, msg, wp, lp);
    return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

bool Window::OnReflect(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool Window::ReflectToChild(HWND child, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)
{
    Window* w = FromHandle(child);
    return w && w->OnReflect(msg, wp, lp, result);
}

LRESULT CALLBACK Window::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Window* self = nullptr;
    // Messages sent before WM_NCCREATE find no object and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = FromHandle(hwnd);
    }
    if (!self)
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    if (Application::Instance().ShowsWaitPointer(msg))
        return TRUE;
    // No exception leaves a window procedure: what a handler did not catch ends here.
    try {
        LRESULT r = self->OnMessage(msg, wp, lp);
        // The link is cleared only while it still points at this object; the HWND is gone after
        // this message, so hwnd_ then reads null.
        if (msg == WM_NCDESTROY && FromHandle(hwnd) == self) {
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return r;
    } catch (...) {
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref)
{
    auto* self = reinterpret_cast<Window*>(ref);
    if (msg == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        if (self && self->hwnd_ == hwnd) {
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
            self->subclassed_ = false;
        }
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }
    if (Application::Instance().ShowsWaitPointer(msg))
        return TRUE;
    try {
        return self->OnMessage(msg, wp, lp);
    } catch (...) {
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }
}

ATOM Window::RegisterClass(const wchar_t* className, UINT style, HBRUSH background, HICON icon)
{
    WNDCLASSEXW wc{sizeof(wc)};
    HINSTANCE inst = ::GetModuleHandleW(nullptr);
    // An existing class returns 1 rather than its atom, so the result serves only as a success
    // flag.
    if (::GetClassInfoExW(inst, className, &wc))
        return 1;
    wc = WNDCLASSEXW{sizeof(wc)};
    wc.style = style;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = inst;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    wc.hIcon = icon;
    return ::RegisterClassExW(&wc);
}

HWND Window::CreateOwn(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y,
                       int w, int h, HWND parent, HMENU menuOrId)
{
    // Passing this as the creation parameter is what StaticWndProc reads at WM_NCCREATE.
    return ::CreateWindowExW(exStyle, className, title, style, x, y, w, h, parent, menuOrId,
                             ::GetModuleHandleW(nullptr), this);
}

HWND Window::CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y,
                           int w, int h, HWND parent, int id)
{
    // Messages during creation, such as WM_CREATE, go to the control's own procedure, because the
    // link is made only afterwards.
    HWND hwnd = ::CreateWindowExW(exStyle, className, text, style | WS_CHILD, x, y, w, h, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                  nullptr);
    if (!hwnd)
        return nullptr;
    hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // When subclassing fails the link stays, but no message reaches OnMessage and Default uses
    // DefWindowProcW.
    subclassed_ = ::SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
    return hwnd;
}

}  // namespace ui
