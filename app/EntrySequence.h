// The program's main sequence: default font, language set-up, the mode chosen from the command line, the forms
// of that mode, the message loop.
#pragma once

#include <string>

namespace app {

// Runs the whole program for `commandLine` (as the system gives it, program path first); returns the exit code.
int RunProgram(const std::wstring& commandLine);

}  // namespace app
