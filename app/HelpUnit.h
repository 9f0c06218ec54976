// Opens a help page of the program in the default browser.
#pragma once

#include <string>

namespace app {

// Opens the help topic of `PageName` (or the help site's start page for a name without one) in the language section
// of the user-interface culture. Leaves UICulture lower-cased. A failed open is not reported.
void OpenHelpPage(const std::wstring& PageName);

}  // namespace app
