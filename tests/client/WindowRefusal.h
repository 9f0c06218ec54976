// A window the system will not make: for tests of what a program does when one of its windows cannot be created.
#pragma once

#include <windows.h>

#include <string_view>

namespace tc {

// Refuses to make windows of one class on this thread while it lives, as a system out of window resources would.
class WindowRefusal {
public:
    explicit WindowRefusal(const wchar_t* className)
    {
        refused = className;
        hook_ = ::SetWindowsHookExW(WH_CBT, Refuse, nullptr, ::GetCurrentThreadId());
    }
    ~WindowRefusal() { ::UnhookWindowsHookEx(hook_); }
    bool Active() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wp, LPARAM lp)
    {
        if (code == HCBT_CREATEWND) {
            const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs;
            if (!IS_INTRESOURCE(create->lpszClass) && std::wstring_view(create->lpszClass) == refused)
                return 1;
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    static inline std::wstring_view refused;
    HHOOK hook_ = nullptr;
};

}  // namespace tc
