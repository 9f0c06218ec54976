// The system's open-file dialog. Data in (filter, filter index, file name), Execute, file name out.
// See https://learn.microsoft.com/windows/win32/api/commdlg/nf-commdlg-getopenfilenamew
#pragma once

#include <windows.h>

#include <string>

namespace ui {

class OpenDialog {
public:
    // Pairs of description and pattern separated by "|", as in "ISO file|*.iso".
    std::wstring filter;
    int filterIndex = 0;  // 1-based; 0 selects the first pair
    std::wstring fileName;

    // True when the user chose a file; fileName then holds it.
    bool Execute(HWND owner);
};

}  // namespace ui
