// Starting another program from the launcher and the options page, without waiting for it.
#pragma once

#include <windows.h>

#include <string>

namespace app {

// On Windows Vista and later: the shell starts `fileName` with `parameters` elevated ("runas"), with no owner window
// and shown normally, whatever `owner` and `showCommand` say. Before Vista: "open" with the owner and show command
// given. A start that fails or that the user declines is not reported.
void RunElevated(HWND owner, const std::wstring& fileName, const std::wstring& parameters, int showCommand);

}  // namespace app
