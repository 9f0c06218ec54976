// What the open-file and save-file dialogs share: the common dialogs library, loaded the first time a dialog
// opens rather than at every start of the program, the filter text and the name buffer.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

namespace ui {

// Runs comdlg32's `function` ("GetOpenFileNameW" or "GetSaveFileNameW") on `ofn`, which the caller has filled
// but for the filter and the name buffer. `filter` holds pairs of description and pattern separated by "|".
// True when the user confirmed a name; `fileName` (also the name the dialog starts with) then holds it.
bool RunFileDialog(const char* function, OPENFILENAMEW& ofn, const std::wstring& filter, std::wstring& fileName);

}  // namespace ui
