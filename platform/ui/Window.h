// The base of every window wrapper: one object owns one HWND.
//
// `this` is linked to the HWND through GWLP_USERDATA: at WM_NCCREATE (from lpCreateParams) for our own window
// classes, right after creation for the system's controls, which are then subclassed so their messages reach
// OnMessage too. The destructor stops the dispatch, removes the subclass and destroys the window; Detach() hands
// the window off instead. See https://learn.microsoft.com/windows/win32/winmsg/about-window-procedures
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return hwnd_; }
    explicit operator bool() const { return hwnd_ != nullptr; }
    // The wrapper linked to a window, or null for windows that are not ours.
    static Window* FromHandle(HWND hwnd);
    // Gives up ownership: the window lives on and is no longer dispatched to this object.
    HWND Detach();

    LRESULT SendMsg(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageW(hwnd_, msg, wp, lp); }
    void SetText(std::wstring_view text) { ::SetWindowTextW(hwnd_, std::wstring(text).c_str()); }
    std::wstring Text() const;
    virtual void SetVisible(bool visible) { ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
    bool Visible() const { return (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }
    // A control disabled while it holds the focus leaves the focus with the nearest form around it, which gives it
    // back when the control is enabled again: the system would leave the focus nowhere, where no key reaches the
    // form (not even Esc).
    void SetEnabled(bool enabled);
    bool Enabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }
    void SetFont(HFONT font, bool redraw = true) { SendMsg(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    HFONT Font() const { return reinterpret_cast<HFONT>(SendMsg(WM_GETFONT)); }
    void BringToFront() const;
    void SetBounds(int x, int y, int width, int height) const;
    RECT Bounds() const;  // in the parent's client coordinates (screen coordinates for top-level windows)
    RECT ClientRect() const;
    void Invalidate(bool erase = false) const { ::InvalidateRect(hwnd_, nullptr, erase); }
    void SetFocus() const { ::SetFocus(hwnd_); }
    // Pixels per inch of the monitor the window is on.
    unsigned Dpi() const;

protected:
    // Every message of the window comes here. The default passes it to Default().
    virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    // The window's default handling: the class's own procedure for subclassed controls, DefWindowProc otherwise.
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);
    // A notification the parent received from this window (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*...)
    // and passed back to it. Return true when handled, with the result in `result`.
    virtual bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

    // For our own window classes: register with this as the window procedure and pass `this` as the creation
    // parameter.
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static ATOM RegisterClass(const wchar_t* className, UINT style, HBRUSH background, HICON icon = nullptr);
    HWND CreateOwn(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y, int w,
                   int h, HWND parent, HMENU menuOrId);
    // For the system's controls: creates the control, links it and subclasses it.
    HWND CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y,
                       int w, int h, HWND parent, int id);

    // `focus`, inside this window, is about to be disabled: true when this window took the focus to keep it for
    // `focus` (forms do; other windows leave it to the windows around them).
    virtual bool ParkFocus(HWND) { return false; }
    // `control`, inside this window, was enabled again: the focus kept for it (or for a window inside it) goes back.
    virtual void UnparkFocus(HWND) {}

    // Lets a parent pass a notification to the child it came from.
    static bool ReflectToChild(HWND child, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);
    void Unlink();

    HWND hwnd_ = nullptr;
    bool subclassed_ = false;
};

}  // namespace ui
