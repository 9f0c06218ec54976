// The main window's placement store: the restored rectangle and the window state, kept per screen resolution as
// integer values directly under HKEY_CURRENT_USER Software\CorvantaInt, read back at the next start.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "SavedFormRules.h"

namespace ui {
class Form;
}

namespace app {

class TSavedForm {
public:
    // Asked before a load or save; clearing `AExecute` skips it.
    using TSFRequestProc = std::function<void(TSavedForm& Sender, bool& AExecute)>;

    // The first part of every value name; the screen size follows it. Read at every load and save.
    std::wstring SavedName = L"MainForm";
    HWND Fhandle = nullptr;  // the window whose placement is read and written
    const tcustomdata emptydata{};
    bool startingmax = false;  // the loaded state was maximised
    std::int32_t formdefaultwidth = 840;
    std::int32_t formdefaultheight = 640;

    TSFRequestProc OnLoadRequest;
    TSFRequestProc OnSaveRequest;
    std::function<void()> OnBeforeLoad;
    std::function<void()> OnAfterLoad;

    // Reads the stored placement and applies it. With `setmax` it goes through the placement call and a stored
    // normal or maximised state is applied too; without, the form's bounds are set directly.
    void LoadWithRequest(bool setmax);
    // Stores the window's placement, or in custom mode the values in `data` (a failed write then throws).
    void SaveWithRequest(bool custommode, const tcustomdata& data);

    // The value name prefix for the current screen resolution.
    const std::wstring& Prefix() const { return Fprefix; }
    void RefreshPrefix();

private:
    void IniLoad(bool setmax);
    void IniLoadPos(bool setmax);
    void IniSave(bool custommode, const tcustomdata& data);
    void IniSavePos(bool custommode, const tcustomdata& data);
    // The form whose window is Fhandle, when it is one of ours.
    ui::Form* Owner() const;

    std::wstring Fprefix;
    WINDOWPLACEMENT place{};
};

}  // namespace app
