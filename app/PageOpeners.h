// Routines of the main window's module that start other programs, used by the page openers and the driver
// installer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace app {

// Starts `fileName` through the shell and returns its exit code. With `wait` false it opens the file with "open"
// and returns 0 at once. With `wait` it waits for the end: without processing messages when `showCommand` is 0,
// otherwise checking once a second while processing messages, until the program ends or the application is
// terminating. "runas" becomes "open" before Windows Vista. A start that fails (missing file, elevation declined)
// gives 0.
DWORD ExecuteAndWait(const std::wstring& fileName, const std::wstring& parameters, const std::wstring& folder,
                     bool wait, std::wstring verb, int showCommand);

// True on Windows Vista and later (major version 6 or more); false when the version cannot be read.
bool IsVistaOrLater();

// Whether `path` names an existing file, not a folder. Links are followed: a link counts as what it leads to, and
// one whose target is gone counts as missing.
bool ExistingFile(const std::wstring& path);

// The parameters the process was started with, without the program path.
std::vector<std::wstring> CommandLineParams();

}  // namespace app
