// Small routines of the main window's module that the pages use too.
#pragma once

#include <string>

#include "MessageDialog.h"
#include "StartupRules.h"

namespace app {

// A modal message box centred on the main window (never above or left of the screen's origin), captioned
// "Corvanta". Returns the button that closed it (1 OK, 6 Yes, 7 No); 0 when the box could not be shown.
int ShowCenteredMessage(const std::wstring& text, ui::MsgDlgType type, ui::MsgDlgButtons buttons);

// The user's documents folder as the shell records it; "C:\My Documents" (created when missing) when the record
// cannot be read as text.
std::wstring GetPersonalFolder();

// The full path of the running program.
std::wstring ProgramPath();
// The folder of the running program with a trailing backslash.
std::wstring ProgramFolder();

}  // namespace app
