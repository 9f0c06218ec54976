/*
 * Manages a form's window from creation to close. Create and CreateEmbedded make the window, then
 * run CreateComponents, Loaded, ApplyFonts, Realign and FormCreate in that order, so controls
 * exist before fonts and layout reach them. Controls join through AddChild, and Realign passes
 * their 96 pixels-per-inch layout items to Arrange. Fonts are cached per distinct FontSpec and
 * rebuilt whenever the base font or density changes, and embedded pages follow their host. A
 * top-level form remembers the focus across deactivation in focusOnActivation_, and ShowModal runs
 * its own message loop until modalResult_ leaves mrNone.
 */
#include "Form.h"

#include <algorithm>

#include "Application.h"
#include "DialogKeys.h"
#include "Dpi.h"
#include "Theme.h"

namespace ui {

namespace {

// A dialog frame ignores sizeable: it never gets a thick frame or the minimise and maximise boxes.
DWORD FrameStyle(const FormArgs& a)
{
    if (a.dialogFrame)
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    if (a.sizeable)
        style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
    return style;
}

// Outer size for a client size at `dpi`, with the per-monitor variant where the system has it.
SIZE OuterSize(int cw, int ch, DWORD style, DWORD exStyle, unsigned dpi)
{
    RECT r{0, 0, cw, ch};
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    // Looked up once, as older versions of user32 lack it; when it is absent or fails, the
    // system-density AdjustWindowRectEx is used instead.
    static const auto adjust = reinterpret_cast<AdjustForDpiFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (!adjust || !adjust(&r, style, FALSE, exStyle, dpi))
        ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

// Collects only windows that are visible and enabled now, so ShowModal re-enables exactly those it
// disabled; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectEnabledWindow(HWND hwnd, LPARAM lp)
{
    if (::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd))
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

}  // namespace

Form::Form(FormArgs args) : args_(std::move(args)) {}

// Leaves the application's registry and the host's children_, so the host no longer lists this
// form; the cached fonts belong to the form and are deleted here.
Form::~Form()
{
    Application::Instance().UnregisterForm(*this);
    if (host_)
        host_->RemoveChild(*this);
    for (auto& [_, font] : fonts_)
        ::DeleteObject(font);
}

int Form::ScaleValue(int v96) const { return ScaleForDpi(v96, dpi_); }

void Form::Create(HWND owner)
{
    auto& app = Application::Instance();
    RegisterClass(args_.className, CS_DBLCLKS, nullptr, ::LoadIconW(::GetModuleHandleW(nullptr), L"MAINICON"));
    baseFont_ = app.DefaultFont();
    const DWORD style = FrameStyle(args_);
    const DWORD exStyle = (args_.dialogFrame ? WS_EX_DLGMODALFRAME : 0) | WS_EX_CONTROLPARENT;
    // Created at the size for the system's pixels per inch; WM_DPICHANGED corrects it on other monitors.
    dpi_ = SystemDpi();
    const SIZE outer = OuterSize(ScaleValue(args_.clientWidth), ScaleValue(args_.clientHeight), style, exStyle, dpi_);
    // With no owner given and no task-bar main form, a form created after the main form exists
    // gets the application's window as owner.
    if (!owner && !app.MainFormOnTaskBar() && app.MainForm())
        owner = app.Handle();
    CreateOwn(args_.className, args_.caption.c_str(), style, exStyle, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx,
              outer.cy, owner, nullptr);
    // Creation failed: no registration, controls or fonts follow, and the form stays without a
    // window.
    if (!Handle())
        return;
    // The window may open on a monitor whose density differs from the system's; it is then resized
    // to its design size at that density before any control is created.
    if (const unsigned real = DpiOfWindow(Handle()); real != dpi_) {
        dpi_ = real;
        const SIZE o = OuterSize(ScaleValue(args_.clientWidth), ScaleValue(args_.clientHeight), style, exStyle, dpi_);
        ::SetWindowPos(Handle(), nullptr, 0, 0, o.cx, o.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // From here the order matters: controls must exist before Loaded, fonts and layout need the
    // controls, and FormCreate sees a laid-out form.
    app.RegisterForm(*this);
    InitKeyboardCues(Handle());
    CreateComponents();
    Loaded();
    ApplyFonts();
    Realign();
    FormCreate();
}

void Form::CreateEmbedded(Form& host, const LayoutItem& item)
{
    RegisterClass(args_.className, CS_DBLCLKS, nullptr);
    baseFont_ = Application::Instance().DefaultFont();
    // A page takes its host's density, so its sizes and fonts match the host's from the start.
    dpi_ = host.dpi_;
    CreateOwn(args_.className, args_.caption.c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
              WS_EX_CONTROLPARENT, 0, 0, ScaleValue(args_.clientWidth), ScaleValue(args_.clientHeight), host.Handle(),
              nullptr);
    if (!Handle())
        return;
    // Unlike Create, the page is not registered with the application; the host lists it without a
    // font of its own, so the host's ApplyFonts leaves the page's fonts to the page.
    embedded_ = true;
    host_ = &host;
    host.AddChild(*this, item, nullptr);
    TakeKeyboardCues(Handle());
    CreateComponents();
    Loaded();
    ApplyFonts();
    Realign();
    FormCreate();
}

// Stores the size as the new design size, so a later ScaleToDpi rescales from it; styles are read
// back because EmbedIn may have changed them.
void Form::SetClientSize96(int width, int height)
{
    args_.clientWidth = width;
    args_.clientHeight = height;
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_EXSTYLE));
    const SIZE o = OuterSize(ScaleValue(width), ScaleValue(height), style, exStyle, dpi_);
    ::SetWindowPos(Handle(), nullptr, 0, 0, o.cx, o.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A pending state is consumed here, so only the first showing after a SetWindowState on a hidden
// form applies it; a page always shows without activating.
int Form::TakeShowCommand()
{
    if (embedded_)
        return SW_SHOWNA;
    if (!statePending_)
        return SW_SHOW;
    statePending_ = false;
    switch (pendingState_) {
    case WindowState::Minimized:
        return SW_SHOWMINIMIZED;
    case WindowState::Maximized:
        return SW_SHOWMAXIMIZED;
    default:
        return SW_SHOWNORMAL;
    }
}

void Form::Show()
{
    ::ShowWindow(Handle(), TakeShowCommand());
    // A page has no activation of its own, so it focuses its first tab stop directly.
    if (!embedded_)
        ::SetForegroundWindow(Handle());
    else
        FocusFirstControl();
}

void Form::FocusControl(HWND control)
{
    // An inactive root would have the focus reset at its next WM_ACTIVATE, so the control is
    // stored in the top form's focusOnActivation_ and focused then; a root that is no Form
    // remembers nothing.
    HWND root = ::GetAncestor(Handle(), GA_ROOT);
    if (!control || !root)
        return;
    if (::GetActiveWindow() == root) {
        ::SetFocus(control);
        return;
    }
    if (auto* top = dynamic_cast<Form*>(Window::FromHandle(root)))
        top->focusOnActivation_ = control;
}

void Form::FocusFirstControl()
{
    if (HWND first = FirstTabStop(Handle()))
        FocusControl(first);
}

bool Form::ParkFocus(HWND focus)
{
    // A form that rests itself cannot hold the focus: the one around it does.
    if (!::IsWindowEnabled(Handle()) || !::IsWindowVisible(Handle()))
        return false;
    parkedFocus_ = focus;
    ::SetFocus(Handle());
    return true;
}

void Form::UnparkFocus(HWND control)
{
    // Only the parked control, or a window containing it, brings the focus back; any other call
    // leaves it waiting.
    const HWND back = parkedFocus_;
    if (!back || !(back == control || ::IsChild(control, back)))
        return;
    parkedFocus_ = nullptr;
    if (!::IsWindowEnabled(back) || !::IsWindowVisible(back))
        return;
    // The focus goes back only where the form still holds it: a user who moved it on meanwhile keeps it there.
    if (::GetFocus() == Handle()) {
        ::SetFocus(back);
        return;
    }
    // A form that lost activation while holding the focus was remembered by its top form; the
    // control takes its place, so activation returns to the control.
    HWND root = ::GetAncestor(Handle(), GA_ROOT);
    if (auto* top = dynamic_cast<Form*>(Window::FromHandle(root)); top && top->focusOnActivation_ == Handle())
        top->focusOnActivation_ = back;
}

WindowState Form::GetWindowState() const
{
    // A hidden form reports the state waiting for its showing rather than the window's last one.
    if (!Visible() && statePending_)
        return pendingState_;
    if (::IsIconic(Handle()))
        return WindowState::Minimized;
    if (::IsZoomed(Handle()))
        return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::SetWindowState(WindowState state)
{
    // ShowWindow would also show a hidden form, so the state only waits for TakeShowCommand.
    if (!Visible()) {
        pendingState_ = state;
        statePending_ = true;
        return;
    }
    if (state == GetWindowState())
        return;
    ::ShowWindow(Handle(), state == WindowState::Maximized   ? SW_MAXIMIZE
                           : state == WindowState::Minimized ? SW_MINIMIZE
                                                             : SW_RESTORE);
}

void Form::Close()
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose)
        return;
    // FormCloseQuery may veto; FormClose picks the action, Hide by default, and None stops here.
    CloseAction action = CloseAction::Hide;
    FormClose(action);
    if (action == CloseAction::None)
        return;
    // A modal form is not hidden here: ShowModal's loop sees the result and hides it; a result
    // already set, such as mrOk, is kept.
    if (modal_) {
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        return;
    }
    if (action == CloseAction::Minimize) {
        ::ShowWindow(Handle(), SW_MINIMIZE);
        return;
    }
    Hide();
    if (Application::Instance().MainForm() == this)
        Application::Instance().Terminate();
}

// The empty WM_NULL wakes GetMessageW in ShowModal, so the loop rechecks modalResult_ even when no
// other message would come.
void Form::SetModalResult(int result)
{
    modalResult_ = result;
    if (modal_ && Handle())
        ::PostMessageW(Handle(), WM_NULL, 0, 0);
}

int Form::ShowModal()
{
    auto& app = Application::Instance();
    // Every other window of this thread waits while the form is up.
    std::vector<HWND> disabled;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
    // The form itself is left out of the list, else it would be disabled too.
    disabled.erase(std::remove(disabled.begin(), disabled.end(), Handle()), disabled.end());
    for (HWND w : disabled)
        ::EnableWindow(w, FALSE);

    modal_ = true;
    modalResult_ = mrNone;
    ::ShowWindow(Handle(), TakeShowCommand());
    ::SetForegroundWindow(Handle());
    MSG msg;
    while (modalResult_ == mrNone) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // 0 means WM_QUIT and -1 an error; the quit is posted again so the application's own loop
        // also ends, with the same exit code.
        if (got == 0 || got == -1) {
            // The application is ending: let the outer loop see the quit too.
            ::PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
            if (modalResult_ == mrNone)
                modalResult_ = mrCancel;
            break;
        }
        app.HandleMessage(msg);
        // Hiding or destroying the form by any route other than SetModalResult also ends the loop,
        // as a cancel.
        if (!::IsWindow(Handle()) || !::IsWindowVisible(Handle())) {
            if (modalResult_ == mrNone)
                modalResult_ = mrCancel;
        }
    }
    // Windows destroyed meanwhile are skipped.
    for (HWND w : disabled)
        if (::IsWindow(w))
            ::EnableWindow(w, TRUE);
    modal_ = false;
    if (::IsWindow(Handle())) {
        // Hand activation back before hiding, so the owner does not lose the foreground.
        if (!disabled.empty())
            ::SetActiveWindow(disabled.front());
        ::ShowWindow(Handle(), SW_HIDE);
    }
    return modalResult_;
}

void Form::EmbedIn(Form& host, const LayoutItem& item)
{
    const LONG oldStyle = ::GetWindowLongW(Handle(), GWL_STYLE);
    LONG style = oldStyle & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    const LONG oldEx = ::GetWindowLongW(Handle(), GWL_EXSTYLE);
    const LONG ex = (oldEx & ~(WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW | WS_EX_WINDOWEDGE)) | WS_EX_CONTROLPARENT;
    // A page created inside the host already has this frame and parent (the usual case): restyling and reparenting
    // it again would only cost the window system a frame change and a reparenting for nothing.
    if (style != oldStyle || ex != oldEx || ::GetParent(Handle()) != host.Handle()) {
        ::SetWindowLongW(Handle(), GWL_STYLE, style);
        ::SetWindowLongW(Handle(), GWL_EXSTYLE, ex);
        ::SetParent(Handle(), host.Handle());
        ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // A form embedded for the first time leaves the application's list and joins the host's
    // children; an embedded one only gets its new layout item.
    if (!embedded_) {
        embedded_ = true;
        host_ = &host;
        Application::Instance().UnregisterForm(*this);
        host.AddChild(*this, item, nullptr);
    } else {
        host.SetChildLayout(*this, item);
    }
    TakeKeyboardCues(Handle());
}

// A child with a FontSpec gets its font now and keeps it through later rebuilds; one without takes
// the form's font at the next ApplyFonts.
void Form::AddChild(Window& child, const LayoutItem& item, const FontSpec* font)
{
    children_.push_back(Child{&child, item, font != nullptr, font ? *font : FontSpec{}});
    if (font)
        child.SetFont(FontFor(*font), false);
}

void Form::RemoveChild(Window& child)
{
    // Removes every entry for that window, duplicates included.
    std::erase_if(children_, [&](const Child& c) { return c.window == &child; });
}

void Form::SetChildLayout(Window& child, const LayoutItem& item)
{
    for (auto& c : children_)
        if (c.window == &child)
            c.item = item;
}

void Form::Realign()
{
    if (!Handle() || children_.empty())
        return;
    const RECT rc = ClientRect();
    std::vector<LayoutItem> items;
    items.reserve(children_.size());
    for (auto& c : children_) {
        LayoutItem it = c.item;
        it.visible = c.window->Handle() && c.window->Visible();
        items.push_back(it);
    }
    // The code reads placed[i] for children_[i], so items keeps the order of children_; Arrange
    // gets the design size at 96 pixels per inch, the client size in pixels and the density.
    const auto placed = Arrange({args_.clientWidth, args_.clientHeight}, {rc.right, rc.bottom}, dpi_, items);
    // If BeginDeferWindowPos fails, or a DeferWindowPos fails and returns null, the remaining
    // children are moved one by one.
    HDWP dwp = ::BeginDeferWindowPos(static_cast<int>(children_.size()));
    for (size_t i = 0; i < children_.size(); ++i) {
        HWND h = children_[i].window->Handle();
        if (!h)
            continue;
        const LRect& r = placed[i];
        // A child already in its place is left alone: every move costs the window system a round of messages,
        // and at creation, or when only some bands change, most children stay where they are.
        RECT now{};
        if (::GetWindowRect(h, &now)) {
            ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&now), 2);
            if (now.left == r.left && now.top == r.top && now.right - now.left == r.width &&
                now.bottom - now.top == r.height)
                continue;
        }
        if (dwp)
            dwp = ::DeferWindowPos(dwp, h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
        else
            ::SetWindowPos(h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (dwp)
        ::EndDeferWindowPos(dwp);
}

HFONT Form::FontFor(const FontSpec& description)
{
    // Each distinct FontSpec keeps a fixed index in fontSpecs_, which never shrinks, so ApplyFonts
    // can clear fonts_ and rebuild fonts lazily under the same indices.
    auto it = std::find(fontSpecs_.begin(), fontSpecs_.end(), description);
    // Taken before push_back: a new spec gets the old size, which is its position after the push.
    const int index = static_cast<int>(it - fontSpecs_.begin());
    if (it == fontSpecs_.end())
        fontSpecs_.push_back(description);
    if (auto f = fonts_.find(index); f != fonts_.end())
        return f->second;
    LOGFONTW lf = baseFont_;
    if (description.face) {
        ::lstrcpynW(lf.lfFaceName, description.face, LF_FACESIZE);
        // A height counts only together with a face.
        if (description.height96)
            lf.lfHeight = description.height96;
    }
    if (description.sizeDelta) {
        // Sizes in points at 96 pixels per inch, as the form designer counts them.
        const int points = ::MulDiv(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, 72, 96);
        // Example: lfHeight -16 gives 12 points; a sizeDelta of 2 makes 14 points and lfHeight
        // -MulDiv(14, 96, 72) = -19.
        lf.lfHeight = -::MulDiv(points + description.sizeDelta, 96, 72);
    }
    if (description.bold)
        lf.lfWeight = FW_BOLD;
    // Scaled last, so every step above works at 96 pixels per inch.
    lf.lfHeight = ScaleForDpi(lf.lfHeight, dpi_);
    HFONT font = ::CreateFontIndirectW(&lf);
    fonts_[index] = font;
    return font;
}

void Form::SetBaseFont(const LOGFONTW& lf96)
{
    baseFont_ = lf96;
    ApplyFonts();
}

void Form::ApplyFonts()
{
    // Old handles are deleted before children get new ones; embedded pages are skipped unless
    // given a FontSpec, since they manage their own fonts.
    for (auto& [_, font] : fonts_)
        ::DeleteObject(font);
    fonts_.clear();
    SetFont(FormFont(), false);
    for (auto& c : children_)
        if (c.ownFont && c.window->Handle())
            c.window->SetFont(FontFor(c.font), true);
        else if (c.window->Handle() && !dynamic_cast<Form*>(c.window))
            c.window->SetFont(FormFont(), true);
}

// Fonts first, then the suggested rectangle (top-level forms only), then the pages at the same
// density, and finally this form's layout with the new fonts and density.
void Form::OnDpiChanged(unsigned dpi, const RECT* suggested)
{
    dpi_ = dpi;
    ApplyFonts();
    if (suggested && !embedded_)
        ::SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (auto& c : children_)
        if (auto* page = dynamic_cast<Form*>(c.window))
            page->OnDpiChanged(dpi, nullptr);
    Realign();
}

void Form::ScaleToDpi(unsigned dpi)
{
    OnDpiChanged(dpi, nullptr);
    // Without a suggested rectangle, the outer size comes from the design client size; a page's
    // size comes from its host's layout.
    if (!embedded_)
        SetClientSize96(args_.clientWidth, args_.clientHeight);
}

void Form::FormKeyPress(wchar_t&) {}
bool Form::PreviewKeyDown(WPARAM) { return false; }
void Form::FormCloseQuery(bool&) {}
void Form::FormClose(CloseAction&) {}

LRESULT Form::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CLOSE:
        // Close decides; returning 0 keeps the default handling from destroying the window.
        Close();
        return 0;
    case WM_SIZE:
        // Layout runs before FormResize, so the handler sees the controls in their new places.
        Realign();
        FormResize();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            if (HWND focus = ::GetFocus(); focus && ::IsChild(Handle(), focus))
                focusOnActivation_ = focus;
            break;
        }
        Activated();
        // A nonzero high word means the form is minimised, where focusing now would not hold;
        // pages are focused through their top form.
        if (HIWORD(wp) || embedded_)
            break;
        // Back to the control that had the focus (or was given it meanwhile), else to the first one in tab order,
        // as a dialog does; the default handling would focus the form itself, where no key does anything.
        {
            auto usable = [this](HWND w) {
                return w && ::IsChild(Handle(), w) && ::IsWindowEnabled(w) && IsInView(w);
            };
            HWND target = focusOnActivation_;
            focusOnActivation_ = nullptr;
            // Fallback order: the remembered control, the control that has the focus now, the
            // first tab stop, then the form itself.
            if (!usable(target))
                target = usable(::GetFocus()) ? ::GetFocus() : FirstTabStop(Handle());
            if (!target)
                target = Handle();
            if (target != ::GetFocus())
                ::SetFocus(target);
        }
        return 0;
    case WM_ACTIVATEAPP:
        Application::Instance().NotifyActivateApp(wp != FALSE);
        break;
    case WM_GETMINMAXINFO:
        // Set only when a minimum is given, each scaled to the current density; a zero one then
        // sets that dimension's minimum to 0.
        if (args_.minWidth || args_.minHeight) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
            mmi->ptMinTrackSize.x = ScaleValue(args_.minWidth);
            mmi->ptMinTrackSize.y = ScaleValue(args_.minHeight);
            return 0;
        }
        break;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wp), reinterpret_cast<const RECT*>(lp));
        return 0;
    case WM_ERASEBKGND: {
        RECT r = ClientRect();
        ::FillRect(reinterpret_cast<HDC>(wp), &r, ThemeBrush(CurrentTheme().window));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        LRESULT r = 0;
        // A control that handles its own colours answers first; otherwise edits and list boxes get
        // the field colours, the rest the window colours.
        if (ReflectToChild(reinterpret_cast<HWND>(lp), msg, wp, lp, r))
            return r;
        const Theme& t = CurrentTheme();
        HDC dc = reinterpret_cast<HDC>(wp);
        const bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        ::SetTextColor(dc, field ? t.editText : t.windowText);
        ::SetBkColor(dc, field ? t.edit : t.window);
        return reinterpret_cast<LRESULT>(ThemeBrush(field ? t.edit : t.window));
    }
    case WM_COMMAND:
        // A zero lp is a menu or accelerator command, which takes the default handling.
        if (lp) {
            LRESULT r = 0;
            if (ReflectToChild(reinterpret_cast<HWND>(lp), msg, wp, lp, r))
                return r;
        }
        break;
    case WM_NOTIFY: {
        LRESULT r = 0;
        if (ReflectToChild(reinterpret_cast<NMHDR*>(lp)->hwndFrom, msg, wp, lp, r))
            return r;
        break;
    }
    case WM_DRAWITEM: {
        LRESULT r = 0;
        if (ReflectToChild(reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem, msg, wp, lp, r))
            return r;
        break;
    }
    case WM_NCDESTROY:
        // The window is gone from here on, while the object may live on.
        Application::Instance().UnregisterForm(*this);
        break;
    }
    return Default(msg, wp, lp);
}

}  // namespace ui
