/*
 * Builds the help address from the global culture and language settings and hands it to the shell,
 * which opens it in the default browser.
 */
#include "HelpUnit.h"

#include <windows.h>
#include <shellapi.h>

#include "Application.h"
#include "HelpPages.h"
#include "ProductConstants.h"

namespace app {

void OpenHelpPage(const std::wstring& PageName)
{
    // Passes CVStrings::UICulture by reference, so this call leaves it lower-cased. The result of
    // ShellExecuteW is not checked.
    const std::wstring address = HelpPageAddress(PageName, CVStrings::UICulture, CVBStrings::HelpLanguageCode,
                                                 CVBStrings::HelpLanguageFallback);
    ::ShellExecuteW(ui::Application::Instance().Handle(), L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace app
