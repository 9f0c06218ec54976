// The system's save-file dialog. Data in (title, initial folder, file name, filter, default extension), Execute,
// file name out; the chosen file type is reported while the dialog runs.
// See https://learn.microsoft.com/windows/win32/api/commdlg/nf-commdlg-getsavefilenamew
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ui {

class SaveDialog {
public:
    std::wstring title;
    std::wstring initialDir;
    // Pairs of description and pattern separated by "|", as in "ISO images|*.iso".
    std::wstring filter;
    int filterIndex = 0;  // 1-based; 0 selects the first pair. Holds the chosen type after Execute.
    std::wstring defaultExt;  // without the dot; added to names typed without an extension
    std::wstring fileName;

    // The user chose another file type in the running dialog: its 1-based filter index.
    std::function<void(int filterIndex)> onTypeChange;

    // Asks before replacing an existing file, hides the read-only box, wants an existing folder and can be
    // resized. True when the user confirmed a name; fileName then holds it.
    bool Execute(HWND owner);

private:
    static UINT_PTR CALLBACK HookProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
};

}  // namespace ui
