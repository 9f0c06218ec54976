// The program's main sequence: default font, language set-up, the mode chosen from the command line, the forms
// of that mode, the message loop.
#pragma once

#include <string>

namespace app {

// The application object on the calling thread, which becomes the thread of the program's windows, and the engine
// binding's message handling through it (its waits, and the keep-alive after a handler of its reports failed).
void InitializeApplication();

// Runs the whole program for `commandLine` (as the system gives it, program path first); returns the exit code.
int RunProgram(const std::wstring& commandLine);

}  // namespace app
