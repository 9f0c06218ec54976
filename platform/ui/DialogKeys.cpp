#include "DialogKeys.h"

#include <cwctype>
#include <string>
#include <vector>

#include "Form.h"

namespace ui {

namespace {

LONG Style(HWND w) { return ::GetWindowLongW(w, GWL_STYLE); }
bool IsContainer(HWND w) { return (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0; }

bool ClassIs(HWND w, const wchar_t* name)
{
    wchar_t cls[32] = {};
    return ::GetClassNameW(w, cls, 32) && ::lstrcmpiW(cls, name) == 0;
}

bool Contains(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// A sibling in front hides `w` when it covers `w` whole and one of the two is a page: the start page over the pages
// it hides, a page over the controls of the form it lies on. Controls overlapping on one form (a caption over a
// band) still count as seen. Two pages are never in view one over the other: the main window hides the page it
// showed before when it shows another.
bool Covered(HWND w)
{
    RECT r{};
    ::GetWindowRect(w, &r);
    const bool page = IsContainer(w);
    for (HWND s = ::GetWindow(w, GW_HWNDPREV); s; s = ::GetWindow(s, GW_HWNDPREV)) {
        if (!(Style(s) & WS_VISIBLE) || !(page || IsContainer(s)))
            continue;
        RECT o{};
        ::GetWindowRect(s, &o);
        if (Contains(o, r))
            return true;
    }
    return false;
}

// The controls inside `container` that the user can see, in tab order: the order of the child windows, with
// the controls of a page in its place.
void CollectControls(HWND container, std::vector<HWND>& out)
{
    for (HWND c = ::GetWindow(container, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!(Style(c) & WS_VISIBLE) || Covered(c))
            continue;
        if (IsContainer(c)) {
            if (!(Style(c) & WS_DISABLED))
                CollectControls(c, out);
            continue;
        }
        out.push_back(c);
    }
}

bool IsTabStop(HWND w) { return (Style(w) & (WS_TABSTOP | WS_DISABLED)) == WS_TABSTOP; }

std::vector<HWND> TabStops(HWND container)
{
    std::vector<HWND> all, stops;
    CollectControls(container, all);
    for (HWND w : all)
        if (IsTabStop(w))
            stops.push_back(w);
    return stops;
}

// The position in `list` of the control that holds `focus` (the control itself or its inner window, such as a
// combo box's edit), or -1.
int IndexOf(const std::vector<HWND>& list, HWND focus)
{
    for (HWND w = focus; w; w = (Style(w) & WS_CHILD) ? ::GetParent(w) : nullptr)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == w)
                return static_cast<int>(i);
    return -1;
}

UINT DialogCode(HWND w, const MSG* msg = nullptr)
{
    return w ? static_cast<UINT>(::SendMessageW(w, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                                reinterpret_cast<LPARAM>(msg)))
             : 0;
}

bool IsPushButton(HWND w)
{
    if (!ClassIs(w, L"Button"))
        return false;
    const LONG type = Style(w) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// Moves the focus as the keyboard does: an edit field's text comes selected, as in the system's dialogs.
void FocusByKey(HWND w)
{
    ::SetFocus(w);
    if (DialogCode(w) & DLGC_HASSETSEL)
        ::SendMessageW(w, EM_SETSEL, 0, -1);
}

bool Press(HWND button)
{
    if (!button || !::IsWindowEnabled(button) || !IsInView(button))
        return false;
    ::SendMessageW(button, BM_CLICK, 0, 0);
    return true;
}

bool OnTab(HWND root, bool back)
{
    const std::vector<HWND> stops = TabStops(root);
    if (stops.empty())
        return false;
    const int n = static_cast<int>(stops.size());
    const int at = IndexOf(stops, ::GetFocus());
    const int next = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
    FocusByKey(stops[static_cast<size_t>(next)]);
    ShowKeyboardCues(root, UISF_HIDEFOCUS);
    return true;
}

// Enter: the focused push button, else the default button of the nearest form around the focus that has one.
bool OnEnter(HWND focus)
{
    if (!focus)
        return false;
    if (IsPushButton(focus))
        return Press(focus);
    for (HWND w = focus; w; w = (Style(w) & WS_CHILD) ? ::GetParent(w) : nullptr)
        if (auto* form = dynamic_cast<Form*>(Window::FromHandle(w)); form && form->DefaultButton())
            return Press(form->DefaultButton()->Handle());
    return false;
}

// The character after the single "&" of a caption ("&&" shows one "&"), upper-cased; 0 when there is none.
wchar_t AccessKeyOf(HWND w)
{
    const bool label = ClassIs(w, L"Static");
    const LONG type = Style(w) & SS_TYPEMASK;
    if (label && ((Style(w) & SS_NOPREFIX) || (type > SS_RIGHT && type != SS_LEFTNOWORDWRAP)))
        return 0;  // a caption shown as written, or a picture
    if (!label && !ClassIs(w, L"Button"))
        return 0;
    wchar_t text[256] = {};
    ::GetWindowTextW(w, text, 256);
    for (const wchar_t* p = text; *p; ++p) {
        if (*p != L'&')
            continue;
        if (p[1] == L'&') {
            ++p;
            continue;
        }
        return static_cast<wchar_t>(std::towupper(p[1]));
    }
    return 0;
}

bool IsCaption(HWND w)
{
    return ClassIs(w, L"Static") || (ClassIs(w, L"Button") && (Style(w) & BS_TYPEMASK) == BS_GROUPBOX);
}

// The control a caption names: the next tab stop after it in tab order.
HWND NamedBy(const std::vector<HWND>& controls, size_t caption)
{
    for (size_t i = caption + 1; i < controls.size(); ++i)
        if (IsTabStop(controls[i]))
            return controls[i];
    return nullptr;
}

bool OnAccessKey(HWND root, wchar_t ch)
{
    const wchar_t key = static_cast<wchar_t>(std::towupper(ch));
    if (!key || key == L' ')
        return false;
    std::vector<HWND> controls;
    CollectControls(root, controls);
    std::vector<size_t> matches;
    for (size_t i = 0; i < controls.size(); ++i)
        if (AccessKeyOf(controls[i]) == key)
            matches.push_back(i);
    if (matches.empty())
        return false;
    ShowKeyboardCues(root, UISF_HIDEACCEL);
    // Several controls with the same key: each press moves the focus to the next of them and presses nothing.
    const int at = IndexOf(controls, ::GetFocus());
    size_t chosen = matches.front();
    if (matches.size() > 1)
        for (size_t m : matches)
            if (static_cast<int>(m) > at) {
                chosen = m;
                break;
            }
    HWND target = controls[chosen];
    if (IsCaption(target)) {
        if (HWND named = NamedBy(controls, chosen)) {
            FocusByKey(named);
            ShowKeyboardCues(root, UISF_HIDEFOCUS);
        }
        return true;
    }
    if (!::IsWindowEnabled(target))
        return true;
    if (matches.size() > 1) {
        FocusByKey(target);
        return true;
    }
    ::SendMessageW(target, BM_CLICK, 0, 0);
    return true;
}

}  // namespace

bool IsInView(HWND hwnd)
{
    for (HWND w = hwnd; w; w = ::GetParent(w)) {
        const LONG style = Style(w);
        if (!(style & WS_VISIBLE))
            return false;
        if (!(style & WS_CHILD))
            return true;
        if (Covered(w))
            return false;
    }
    return hwnd != nullptr;
}

HWND FirstTabStop(HWND container)
{
    const std::vector<HWND> stops = TabStops(container);
    return stops.empty() ? nullptr : stops.front();
}

void ShowKeyboardCues(HWND root, WORD flags)
{
    if ((::SendMessageW(root, WM_QUERYUISTATE, 0, 0) & flags) != 0)
        ::SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, flags), 0);
}

void TakeKeyboardCues(HWND window)
{
    constexpr WORD both = UISF_HIDEFOCUS | UISF_HIDEACCEL;
    const auto hidden = static_cast<WORD>(::SendMessageW(::GetAncestor(window, GA_ROOT), WM_QUERYUISTATE, 0, 0) & both);
    if (hidden)
        ::SendMessageW(window, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, hidden), 0);
    if (hidden != both)
        ::SendMessageW(window, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, both & ~hidden), 0);
}

void InitKeyboardCues(HWND root)
{
    BOOL always = FALSE;
    ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0);
    ::SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(always ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL),
                   0);
}

bool AimKeyInView(HWND root, MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || msg.hwnd == root || IsInView(msg.hwnd))
        return true;
    // A key going down in a control out of view (the focus left in a page that the start page now covers) goes to
    // the first control in view instead, and so does the character it makes: typing never lands in what the user
    // cannot see.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        HWND target = FirstTabStop(root);
        ::SetFocus(target ? target : root);
        msg.hwnd = target ? target : root;
        return true;
    }
    // A character or a release aimed at a control out of view comes from a key that went down while that control
    // was in view and took it out of view (Space or Enter opening a tile): it belongs to no control the user sees,
    // and the page that key opened never sees it.
    return false;
}

bool HandleDialogKey(HWND root, MSG& msg)
{
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, alt = ::GetKeyState(VK_MENU) < 0;
    HWND focus = ::GetFocus();
    switch (msg.message) {
    case WM_KEYDOWN:
        if (ctrl || alt)
            return false;
        if (msg.wParam == VK_TAB && !(DialogCode(focus, &msg) & (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
            return OnTab(root, ::GetKeyState(VK_SHIFT) < 0);
        if (msg.wParam == VK_RETURN && !(DialogCode(focus, &msg) & DLGC_WANTALLKEYS))
            return OnEnter(focus);
        return false;
    case WM_SYSKEYDOWN:
        if (msg.wParam == VK_MENU)
            ShowKeyboardCues(root, UISF_HIDEACCEL | UISF_HIDEFOCUS);
        return false;
    case WM_SYSCHAR:
        return !ctrl && OnAccessKey(root, static_cast<wchar_t>(msg.wParam));
    case WM_CHAR:
        // A letter alone is an access key only where the focused control takes no typed text.
        if (ctrl || static_cast<wchar_t>(msg.wParam) < L' ' || (DialogCode(focus, &msg) & DLGC_WANTCHARS))
            return false;
        return OnAccessKey(root, static_cast<wchar_t>(msg.wParam));
    default:
        return false;
    }
}

}  // namespace ui
