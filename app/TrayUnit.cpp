#include "TrayUnit.h"

#include "AppStrings.h"
#include "MainForm.h"
#include "RunElevated.h"
#include "ShellRoutines.h"

namespace app {

namespace {

// The program's icon at the size of the notification area; the system's application icon when it has none. Shared:
// the system keeps it for the life of the process.
HICON SmallProgramIcon()
{
    HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                                 LR_SHARED));
    return icon ? icon : ::LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

TTrayForm::TTrayForm() : Form(ui::FormArgs{L"TTrayForm", L"TrayForm", 775, 425}) {}

TTrayForm::~TTrayForm()
{
    if (TrayForm == this)
        TrayForm = nullptr;
}

void TTrayForm::CreateComponents()
{
    TrayForm = this;
    SetWindowState(ui::WindowState::Minimized);
    // The menu captions are fixed: they read the same in every language.
    TrayIcon1.Create(SmallProgramIcon(), L"",
                     {{L"Wizard", [this] { Wizard1Click(); }}, {L"Exit", [this] { Exit1Click(); }}});
    TrayIcon1.onDblClick = [this] { TrayIcon1DblClick(); };
}

void TTrayForm::FormCreate() { TrayIcon1.SetHint(L"Mirelda " + StripAmpersands(rt::LoadResString(&SVirtualDrive))); }

void TTrayForm::TrayIcon1DblClick()
{
    if (!MainForm)
        return;
    // The modal showing runs its own loop until the user closes the window, which hides it again; the icon keeps
    // answering meanwhile.
    if (!MainForm->Visible())
        MainForm->ShowModal();
    else
        ::SetForegroundWindow(MainForm->Handle());
    if (MainForm->GetWindowState() == ui::WindowState::Minimized)
        MainForm->SetWindowState(ui::WindowState::Normal);
}

void TTrayForm::Wizard1Click() { RunElevated(nullptr, ProgramPath(), L"", SW_SHOWNORMAL); }

void TTrayForm::Exit1Click() { Close(); }

}  // namespace app
