// A second process for the tests of the platform's texts: the program's start-up steps and its language set-up with
// the shipped language files, then one thing the program does with the platform's texts.
//   platform_texts_helper question             asks the remove-drive opener's driver question as a centred message;
//                                               the exit code is the button that closed it
//   platform_texts_helper bind LIBRARY NAME    binds a function on first use, as the program's lazy imports do
#include <windows.h>

#include <string>

#include "AppStrings.h"
#include "Application.h"
#include "CVBStrings.h"
#include "InitLanguage.h"
#include "LazyBind.h"
#include "ProgramSteps.h"
#include "ShellRoutines.h"
#include "StartupRules.h"
#include "TestClient.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::vector<std::wstring> args = app::SplitCommandLine(::GetCommandLineW());
    rt::ModuleSteps steps(app::ProgramModuleSteps());
    steps.Startup();
    std::wstring language;
    loc::InitLanguage(language, tc::ShipDir(), app::CVBStrings::RewriteList());
    ui::Application::Instance().Initialize();

    if (args.size() == 2 && args[1] == L"question") {
        const std::wstring question =
            rt::LoadResString(&app::SDriversMissing) + L"\r\n\r\n" + rt::LoadResString(&app::SDriversAbout);
        return app::ShowCenteredMessage(question, ui::MsgDlgType::Confirmation, ui::mbYes | ui::mbNo);
    }
    if (args.size() == 4 && args[1] == L"bind") {
        const std::string library(args[2].begin(), args[2].end()), name(args[3].begin(), args[3].end());
        void* slot = nullptr;
        CvBindLazy(library.c_str(), &slot, name.c_str());
        return 0;
    }
    return 2;
}
