#include "EntrySequence.h"

#include <windows.h>

#include <memory>

#include "AppStrings.h"
#include "CVBStrings.h"
#include "Application.h"
#include "Dpi.h"
#include "InitLanguage.h"
#include "ShellRoutines.h"
#include "MainForm.h"
#include "Marks.h"
#include "ProgramSteps.h"
#include "StartupRules.h"
#include "VDInstallUnit.h"
#include "sbMessageHandling.h"
#include "TrayUnit.h"

namespace app {

namespace {

const wchar_t kInstallerTitle[] = L"Mirelda ZIP Virtual Drivers Installation";
const wchar_t kLauncherMutex[] = L"MireldaZipVirtualDrive";

// The icon-title font, one point larger on screens of 250 pixels per inch and more, kept at 96 pixels per inch
// for the forms to scale.
void SetDefaultFont()
{
    LOGFONTW lf{};
    if (!::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        return;
    const int ppi = static_cast<int>(ui::SystemDpi());
    lf.lfHeight = MulDivRound(DefaultFontHeight(lf.lfHeight, ppi), 96, ppi);
    ui::Application::Instance().SetDefaultFont(lf);
}

// The language code the set-up chose; nothing reads it.
std::wstring StartLanguageCode;

// The language set-up, in every mode, before the command line is examined.
void InitLanguage() { loc::InitLanguage(StartLanguageCode, ProgramFolder(), CVBStrings::RewriteList()); }

int RunInstaller(int install)
{
    auto& application = ui::Application::Instance();
    application.Initialize();
    application.SetMainFormOnTaskBar(true);
    application.SetTitle(kInstallerTitle);
    // The only form: it does its work on its first activation and then terminates the application.
    auto form = std::make_unique<TVDInstallForm>();
    form->Create();
    form->install = install;
    application.Run();
    return 0;
}

}  // namespace

void InitializeApplication()
{
    ui::Application::Instance().Initialize();
    // The engine binding's waits, and its reports after a handler failed, handle messages as the application's loop
    // does (key preview, dialog keys).
    InstallApplicationMessageHandling();
}

int RunProgram(const std::wstring& commandLine)
{
    SetDefaultFont();
    InitLanguage();
    rt::Mark("default font and language set-up");

    std::vector<std::wstring> args = SplitCommandLine(commandLine);
    const std::vector<std::wstring> params(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    const ProgramMode mode = ChooseMode(params);
    if (mode == ProgramMode::DriverInstall)
        return RunInstaller(1);
    if (mode == ProgramMode::DriverUninstall)
        return RunInstaller(0);

    const bool trayMode = mode == ProgramMode::Tray;
    HANDLE mutex = nullptr;
    if (trayMode) {
        mutex = ::CreateMutexW(nullptr, TRUE, kLauncherMutex);
        if (!mutex || ::GetLastError() == ERROR_ALREADY_EXISTS) {
            if (mutex)
                ::CloseHandle(mutex);
            return 0;
        }
    }

    auto& application = ui::Application::Instance();
    InitializeApplication();
    application.SetMainFormOnTaskBar(true);
    application.SetTitle(L"Corvanta " + StripAmpersands(rt::LoadResString(&SVirtualDrive)));
    rt::Mark("application object");

    // In tray mode the launcher form is created first and so becomes the main form; the main window stays hidden.
    std::unique_ptr<TTrayForm> trayForm;
    if (trayMode) {
        trayForm = std::make_unique<TTrayForm>();
        trayForm->Create();
    }
    auto mainForm = std::make_unique<TMainForm>();
    mainForm->Create();
    rt::Mark("main window created");

    mainForm->SavedForm1.SavedName = L"CVVDMain";
    mainForm->SavedForm1.Fhandle = mainForm->Handle();
    mainForm->SavedForm1.LoadWithRequest(true);

    if (trayMode) {
        application.SetShowMainForm(false);
        HWND appWindow = application.Handle();
        ::SetWindowLongW(appWindow, GWL_EXSTYLE, ::GetWindowLongW(appWindow, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
        ::ShowWindow(appWindow, SW_HIDE);
    }

    rt::Mark("placement restored");
    application.Run();

    if (mutex)
        ::CloseHandle(mutex);
    return 0;
}

}  // namespace app
