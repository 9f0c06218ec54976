/*
 * Shell helpers: a message dialog centred on the main window, the user's personal folder from the
 * registry, and the program's own path and folder.
 */
#include "ShellRoutines.h"

#include <windows.h>

#include "MainForm.h"
#include "Marks.h"

namespace app {

int ShowCenteredMessage(const std::wstring& text, ui::MsgDlgType type, ui::MsgDlgButtons buttons)
{
    try {
        ui::MessageDialog dialog(text, type, buttons);
        HWND owner = MainForm ? MainForm->Handle() : nullptr;
        dialog.Create(owner);
        // A dialog that was not created, and any exception, give 0, so 0 means it was never shown.
        if (!dialog.Handle())
            return 0;
        if (owner) {
            RECT r{};
            ::GetWindowRect(owner, &r);
            // Without a main window the dialog keeps the position its creation gave it.
            const DialogOrigin o =
                CenteredOrigin(r.left, r.top, r.right - r.left, r.bottom - r.top, dialog.Width(), dialog.Height());
            dialog.SetPosition(o.left, o.top);
        }
        dialog.SetCaption(L"Corvanta");
        rt::Mark("message dialog created");
        return dialog.ShowModal();
    } catch (...) {
        return 0;
    }
}

std::wstring GetPersonalFolder()
{
    HKEY key = nullptr;
    const LSTATUS open = ::RegOpenKeyExW(HKEY_CURRENT_USER,
                                         L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                                         KEY_READ, &key);
    if (open != ERROR_SUCCESS)
        return {};
    DWORD type = 0, size = 0;
    // The first query passes no buffer and learns the data size in bytes.
    LSTATUS st = ::RegQueryValueExW(key, L"Personal", nullptr, &type, nullptr, &size);
    std::wstring result;
    bool unreadable = false;
    if (st == ERROR_SUCCESS) {
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            unreadable = true;
        } else {
            // One character more than the data holds, so the text ends in a null even when the
            // stored value lacks one.
            std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
            DWORD bytes = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
            st = ::RegQueryValueExW(key, L"Personal", nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &bytes);
            if (st == ERROR_SUCCESS) {
                buf.resize(bytes / sizeof(wchar_t));
                while (!buf.empty() && buf.back() == L'\0')
                    buf.pop_back();
                result = buf;
            } else {
                unreadable = true;
            }
        }
    }
    ::RegCloseKey(key);
    // Only a wrong type or a failed second read falls back to the fixed folder, created when
    // absent; a missing key or value returns an empty string.
    if (unreadable) {
        result = L"C:\\My Documents";
        if (::GetFileAttributesW(result.c_str()) == INVALID_FILE_ATTRIBUTES)
            ::CreateDirectoryW(result.c_str(), nullptr);
    }
    return result;
}

std::wstring ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        // A result equal to the buffer size means the path was cut off, so the buffer doubles, 260
        // to 520 characters, and the call repeats.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ProgramFolder()
{
    const std::wstring path = ProgramPath();
    // Either separator counts and the folder keeps it; a path without one gives an empty folder.
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace app
