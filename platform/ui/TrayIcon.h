// An icon in the notification area with its hint, a popup menu on the right button and a double-click event.
//
// The icon talks to a hidden top-level window of its own (top-level rather than message-only so the shell's
// "TaskbarCreated" broadcast reaches it and the icon comes back after the shell restarts). The icon is removed when
// the object goes. See https://learn.microsoft.com/windows/win32/api/shellapi/nf-shellapi-shell_notifyiconw
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Window.h"

namespace ui {

class TrayIcon : public Window {
public:
    static constexpr const wchar_t* kClassName = L"CvTrayIconWindow";
    // The message the shell sends to the icon's window; lParam holds the mouse message.
    static constexpr UINT kCallbackMessage = WM_APP + 1;

    struct MenuItem {
        std::wstring caption;
        std::function<void()> onClick;
    };

    std::function<void()> onDblClick;

    TrayIcon() = default;
    ~TrayIcon() override;

    // Creates the icon's window and shows the icon (the icon handle stays the caller's).
    bool Create(HICON icon, const std::wstring& hint, std::vector<MenuItem> menu);
    void SetHint(const std::wstring& hint);
    const std::wstring& Hint() const { return hint_; }
    // True while the shell holds the icon.
    bool Shown() const { return shown_; }
    // Opens the menu at the cursor and runs the chosen item's handler.
    void PopupMenu();

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    bool Notify(DWORD message);

    HICON icon_ = nullptr;
    std::wstring hint_;
    std::vector<MenuItem> menu_;
    UINT taskbarCreated_ = 0;
    bool shown_ = false;
};

}  // namespace ui
