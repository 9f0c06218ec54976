#include "Application.h"

#include <commctrl.h>

#include "DialogKeys.h"
#include "Form.h"

namespace ui {

Application& Application::Instance()
{
    static Application app;
    return app;
}

LRESULT CALLBACK Application::AppWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // As in every window procedure of ours: what the activation handler did not catch ends here.
    try {
        if (msg == WM_ACTIVATEAPP)
            Instance().NotifyActivateApp(wp != FALSE);
    } catch (...) {
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void Application::Initialize()
{
    if (handle_)
        return;
    windowsThread_ = ::GetCurrentThreadId();
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS |
                                              ICC_LISTVIEW_CLASSES | ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = AppWndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TApplication";
    wc.hIcon = ::LoadIconW(wc.hInstance, L"MAINICON");
    ::RegisterClassExW(&wc);
    // Never shown: it only carries the title and the taskbar settings.
    handle_ = ::CreateWindowExW(0, wc.lpszClassName, title_.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0,
                                nullptr, nullptr, wc.hInstance, nullptr);
}

void Application::SetTitle(const std::wstring& title)
{
    title_ = title;
    if (handle_)
        ::SetWindowTextW(handle_, title_.c_str());
}

void Application::RegisterForm(Form& form)
{
    if (!mainForm_)
        mainForm_ = &form;
}

void Application::UnregisterForm(Form& form)
{
    if (mainForm_ == &form)
        mainForm_ = nullptr;
}

const LOGFONTW& Application::DefaultFont()
{
    if (!hasDefaultFont_) {
        NONCLIENTMETRICSW ncm{sizeof(ncm)};
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
            defaultFont_ = ncm.lfMessageFont;
        hasDefaultFont_ = true;
    }
    return defaultFont_;
}

void Application::NotifyActivateApp(bool active)
{
    const bool becameActive = active && !active_;
    active_ = active;
    if (becameActive && onActivate)
        onActivate();
}

namespace {

// The key goes to the box or, while it is open, to its list.
bool IsDroppedList(HWND window)
{
    wchar_t name[16] = {};
    if (!::GetClassNameW(window, name, 16))
        return false;
    if (::lstrcmpiW(name, L"ComboLBox") == 0)
        return true;
    return ::lstrcmpiW(name, L"ComboBox") == 0 && ::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0);
}

}  // namespace

bool Application::HandleMessage(MSG& msg)
{
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return false;
    }
    if ((msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_LBUTTONUP) &&
        doubleClickRest_.Drops(msg.message != WM_LBUTTONUP, msg.time, msg.pt.x, msg.pt.y))
        return true;
    HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    auto* form = dynamic_cast<Form*>(Window::FromHandle(root));
    if (form && !AimKeyInView(root, msg))
        return true;
    // Esc and Enter on an open drop-down list close the list, and only that: neither the form nor the character
    // the key would make sees them.
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN) &&
        IsDroppedList(msg.hwnd)) {
        ::DispatchMessageW(&msg);
        return true;
    }
    if (form && msg.message == WM_KEYDOWN && form->PreviewKeyDown(msg.wParam))
        return true;
    // The form's dialog keys come after its own key handling and before the focused control: Tab, Enter and the
    // access keys of its buttons and captions.
    if (form && msg.message != WM_CHAR && HandleDialogKey(root, msg))
        return true;
    ::TranslateMessage(&msg);
    if (form && form->KeyPreview() && msg.message == WM_CHAR) {
        auto key = static_cast<wchar_t>(msg.wParam);
        form->FormKeyPress(key);
        if (key == 0)
            return true;
        msg.wParam = key;
    }
    if (form && msg.message == WM_CHAR && HandleDialogKey(root, msg))
        return true;
    ::DispatchMessageW(&msg);
    return true;
}

void Application::DropRestOfDoubleClick()
{
    doubleClickRest_.DropRestAfterLastPress(DoubleClickLimits{
        ::GetDoubleClickTime(), ::GetSystemMetrics(SM_CXDOUBLECLK), ::GetSystemMetrics(SM_CYDOUBLECLK)});
}

bool Application::OnWindowsThread() const
{
    const DWORD windowsThread = windowsThread_;
    return windowsThread == 0 || windowsThread == ::GetCurrentThreadId();
}

void Application::ProcessMessages()
{
    // Reports of the engine arrive on its callers' threads too (the device search's workers, the burn and erase
    // threads), and the handlers they reach may land here. On such a thread this would pump a queue that holds none
    // of the program's windows, and touch the application's state (its termination, the double-click rest) from a
    // thread that does not own it.
    if (!OnWindowsThread())
        return;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!HandleMessage(msg)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
    }
}

void Application::Run()
{
    if (mainForm_ && showMainForm_)
        mainForm_->Show();
    MSG msg;
    while (!terminated_) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            terminated_ = true;
            break;
        }
        HandleMessage(msg);
    }
}

void Application::Terminate() { ::PostQuitMessage(0); }

bool Application::PeekKeepingQuit(MSG& msg, UINT first, UINT last)
{
    if (!::PeekMessageW(&msg, nullptr, first, last, PM_REMOVE))
        return false;
    if (msg.message != WM_QUIT)
        return true;
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
}

void Application::BeginWait()
{
    if (waits_++ == 0)
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void Application::EndWait()
{
    if (waits_ == 0 || --waits_ > 0)
        return;
    // The window under the pointer sets its own pointer again, as if the mouse had moved; a window of another
    // program has its own.
    POINT at{};
    if (!::GetCursorPos(&at))
        return;
    HWND under = ::WindowFromPoint(at);
    if (!under || ::GetWindowThreadProcessId(under, nullptr) != ::GetCurrentThreadId())
        return;
    const LRESULT hit = ::SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

bool Application::ShowsWaitPointer(UINT msg) const
{
    if (msg != WM_SETCURSOR || waits_ == 0)
        return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    return true;
}

}  // namespace ui
