/*
 * Activation posts kStartWork to the window, and its handler calls FormActivate. That call runs
 * once: it waits for each hidden tool run in turn, writes VDInstalled and terminates the
 * application. FormCreate centres the window on the work area before any of this happens.
 */
#include "VDInstallUnit.h"

#include "Application.h"
#include "PageOpeners.h"
#include "ShellRoutines.h"
#include "VirtualDriveRules.h"

namespace app {

namespace {

// The work starts from a posted message, so the window is painted once before the hidden tool is waited for.
constexpr UINT kStartWork = WM_APP + 1;

}  // namespace

TVDInstallForm::TVDInstallForm()
    : Form(ui::FormArgs{L"VDInstallForm", L"VDInstallForm", 596, 398, 0, 0, /*keyPreview*/ false,
                        /*sizeable*/ false, /*dialogFrame*/ true})
{
}

void TVDInstallForm::CreateComponents()
{
    cxProgressBar1.Create(*this, ui::ControlArgs{{{56, 104, 457, 17}}});
    cxProgressBar1.SetMarquee(true);
}

void TVDInstallForm::FormCreate()
{
    SetText(ui::Application::Instance().Title());
    first = 0;

    // Centres the window on the work area, which leaves out the taskbar. For a work area 0 to 1920
    // wide and a window 596 wide, left = 0 + (1920 - 596) / 2 = 662; the top is found the same
    // way.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT r{};
    ::GetWindowRect(Handle(), &r);
    ::SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - (r.right - r.left)) / 2,
                   work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TVDInstallForm::Activated() { ::PostMessageW(Handle(), kStartWork, 0, 0); }

LRESULT TVDInstallForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kStartWork) {
        FormActivate();
        return 0;
    }
    return Form::OnMessage(msg, wp, lp);
}

void TVDInstallForm::FormActivate()
{
    // Activated fires and posts on every activation. The flag is set before any tool runs, so
    // every later kStartWork returns here at once.
    if (first == 1)
        return;
    first = 1;
    ::UpdateWindow(Handle());

    const std::wstring folder = ProgramFolder();
    const std::wstring tool = folder + L"drvinst.exe";
    if (install == 1) {
        const DWORD present =
            ExecuteAndWait(tool, DriverToolParameters(DriverToolRun::Check, folder), folder, true, L"open", SW_HIDE);
        // A check that returns 0 leads to an update, any other value to an install. The result of
        // the second run is not looked at, and VDInstalled is written either way.
        const DriverToolRun run = present == 0 ? DriverToolRun::Update : DriverToolRun::Install;
        ExecuteAndWait(tool, DriverToolParameters(run, folder), folder, true, L"open", SW_HIDE);
        WriteVDInstalled(1);
    } else {
        ExecuteAndWait(tool, DriverToolParameters(DriverToolRun::Uninstall, folder), folder, true, L"open", SW_HIDE);
        WriteVDInstalled(0);
    }
    ui::Application::Instance().Terminate();
}

bool WriteVDInstalled(DWORD value)
{
    // KEY_WOW64_32KEY writes to the 32-bit view whatever the bitness of the process, so 32-bit and
    // 64-bit builds share one value.
    constexpr REGSAM access = KEY_WRITE | KEY_WOW64_32KEY;
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\CorvantaInt\\General", 0, nullptr, 0, access, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return false;
    const LSTATUS written =
        ::RegSetValueExW(key, L"VDInstalled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(key);
    return written == ERROR_SUCCESS;
}

}  // namespace app
