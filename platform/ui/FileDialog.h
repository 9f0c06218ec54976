// What the open-file and save-file dialogs share: the filter text and the name buffer. The common dialogs library
// is bound on first use (platform/lazybind), so it loads the first time a dialog opens rather than at every start
// of the program.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

namespace ui {

// Runs `function` (GetOpenFileNameW or GetSaveFileNameW) on `ofn`, which the caller has filled but for the filter
// and the name buffer. `filter` holds pairs of description and pattern separated by "|".
// True when the user confirmed a name; `fileName` (also the name the dialog starts with) then holds it.
bool RunFileDialog(BOOL(WINAPI* function)(OPENFILENAMEW*), OPENFILENAMEW& ofn, const std::wstring& filter,
                   std::wstring& fileName);

}  // namespace ui
