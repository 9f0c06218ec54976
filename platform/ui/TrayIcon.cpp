/*
 * Shows an icon in the notification area through a hidden popup tool window made by the Window
 * base, and routes the shell's mouse callbacks: a double-click runs onDblClick, and a right-button
 * release opens the menu. shown_ records whether the shell took the icon. SetHint and the
 * destructor talk to the shell only while shown_ is set, and a TaskbarCreated broadcast adds the
 * icon again. Menu items are numbered from kFirstCommand in vector order, so a returned command
 * maps straight back to its item.
 */
#include "TrayIcon.h"

#include <shellapi.h>

#include <iterator>

namespace ui {

namespace {

constexpr UINT kIconId = 1;
// Numbering starts at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is
// dismissed.
constexpr UINT kFirstCommand = 1;

}  // namespace

TrayIcon::~TrayIcon()
{
    if (shown_)
        Notify(NIM_DELETE);
}

bool TrayIcon::Create(HICON icon, const std::wstring& hint, std::vector<MenuItem> menu)
{
    icon_ = icon;
    hint_ = hint;
    menu_ = std::move(menu);
    RegisterClass(kClassName, 0, nullptr);
    if (!CreateOwn(kClassName, L"", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 0, 0, nullptr, nullptr))
        return false;
    taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
    // A failed add leaves shown_ false until a TaskbarCreated broadcast adds the icon.
    shown_ = Notify(NIM_ADD);
    return true;
}

void TrayIcon::SetHint(const std::wstring& hint)
{
    hint_ = hint;
    if (shown_)
        Notify(NIM_MODIFY);
}

bool TrayIcon::Notify(DWORD message)
{
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = Handle();
    nid.uID = kIconId;
    if (message != NIM_DELETE) {
        nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        nid.uCallbackMessage = kCallbackMessage;
        nid.hIcon = icon_;
        // The hint is cut to what the record holds.
        ::lstrcpynW(nid.szTip, hint_.c_str(), static_cast<int>(std::size(nid.szTip)));
    }
    return ::Shell_NotifyIconW(message, &nid) != FALSE;
}

void TrayIcon::PopupMenu()
{
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    for (UINT i = 0; i < menu_.size(); ++i)
        ::AppendMenuW(menu, MF_STRING, kFirstCommand + i, menu_[i].caption.c_str());
    POINT at{};
    ::GetCursorPos(&at);
    // The window must be in front for the menu to close when the user clicks elsewhere; the empty message after it
    // lets a second opening work at once.
    ::SetForegroundWindow(Handle());
    const UINT command = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | TPM_RIGHTALIGN, at.x, at.y, 0, Handle(), nullptr));
    ::PostMessageW(Handle(), WM_NULL, 0, 0);
    ::DestroyMenu(menu);
    // With three items, command 2 runs menu_[1]. Command 0 fails the first test, which also keeps
    // the unsigned subtraction from wrapping.
    if (command >= kFirstCommand && command - kFirstCommand < menu_.size() && menu_[command - kFirstCommand].onClick)
        menu_[command - kFirstCommand].onClick();
}

LRESULT TrayIcon::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kCallbackMessage) {
        switch (static_cast<UINT>(lp)) {
        case WM_LBUTTONDBLCLK:
            if (onDblClick)
                onDblClick();
            break;
        case WM_RBUTTONUP:
            PopupMenu();
            break;
        }
        return 0;
    }
    // The zero test keeps WM_NULL, which PopupMenu posts, from matching while the id is still
    // unset.
    if (taskbarCreated_ && msg == taskbarCreated_) {
        shown_ = Notify(NIM_ADD);
        return 0;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace ui
