/*
 * Lets the user pick a folder with the shell's folder browser, starting at `path` and writing the
 * confirmed folder back into it. Execute passes the object itself as the browser's data, so
 * BrowseProc can read `path` when the browser is ready.
 */
#include "FolderBrowser.h"

#include <shlobj.h>

namespace ui {

int CALLBACK FolderBrowser::BrowseProc(HWND browser, UINT msg, LPARAM, LPARAM data)
{
    if (msg == BFFM_INITIALIZED) {
        const auto* self = reinterpret_cast<const FolderBrowser*>(data);
        // An empty path sends no selection, so the browser opens at its default place.
        if (!self->path.empty())
            ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(self->path.c_str()));
    }
    return 0;
}

bool FolderBrowser::Execute(HWND owner)
{
    // The browser's new look is built from COM objects of this thread's apartment.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = title.empty() ? nullptr : title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = BrowseProc;
    info.lParam = reinterpret_cast<LPARAM>(this);
    bool chosen = false;
    if (PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(&info)) {
        wchar_t folder[MAX_PATH] = {};
        // A choice with no file-system path fails here, leaving path unchanged and the result
        // false.
        if (::SHGetPathFromIDListW(item, folder)) {
            path = folder;
            chosen = true;
        }
        ::CoTaskMemFree(item);
    }
    // SUCCEEDED also counts S_FALSE (already initialised), which still needs its own
    // CoUninitialize; a failed call needs none.
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return chosen;
}

}  // namespace ui
