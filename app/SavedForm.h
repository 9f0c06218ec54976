// The main window's placement store: restores the window's position, size and state from the registry under a
// saved name and writes them back when the window closes.
#pragma once

#include <windows.h>

#include <string>

namespace app {

class TSavedForm {
public:
    std::wstring SavedName = L"MainForm";
    HWND Fhandle = nullptr;  // the window whose placement is handled
    std::wstring emptydata;

    // Reads the stored placement and applies it; `setmax` allows a stored maximised state to be applied.
    void LoadWithRequest(bool setmax);
    // Stores the window's current placement.
    void SaveWithRequest(bool custommode, const std::wstring& data);
};

}  // namespace app
