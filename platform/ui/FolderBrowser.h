// The shell's folder browser. Data in (title, the folder to start at), Execute, the chosen folder out.
// See https://learn.microsoft.com/windows/win32/api/shlobj_core/nf-shlobj_core-shbrowseforfolderw
#pragma once

#include <windows.h>

#include <string>

namespace ui {

class FolderBrowser {
public:
    std::wstring title;
    // The folder selected when the browser opens; one that does not exist (such as "-") selects nothing. Holds
    // the chosen folder after Execute.
    std::wstring path = L"-";

    // True when the user confirmed a file-system folder; path then holds it.
    bool Execute(HWND owner);

private:
    static int CALLBACK BrowseProc(HWND browser, UINT msg, LPARAM lp, LPARAM data);
};

}  // namespace ui
