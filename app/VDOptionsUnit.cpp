/*
 * Reads and writes the autostart value under the current user's Run key and builds the options
 * page that shows it. Prepare refreshes the check box from the registry at every opening. The
 * one-argument SetTrayAutostart only adds ProgramPath() to the two-argument one.
 */
#include "VDOptionsUnit.h"

#include <windows.h>

#include "AppStrings.h"
#include "Application.h"
#include "MainForm.h"
#include "RunElevated.h"
#include "ShellRoutines.h"

namespace app {

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kAutostartValue[] = L"RUDU Vari";

}  // namespace

bool IsTrayAutostartSet()
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // Null type, data and size arguments make the query a pure existence test; the data is never
    // read.
    const bool exists = ::RegQueryValueExW(key, kAutostartValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return exists;
}

void SetTrayAutostart(bool Enable) { SetTrayAutostart(Enable, ProgramPath()); }

void SetTrayAutostart(bool Enable, const std::wstring& programPath)
{
    try {
        HKEY key = nullptr;
        // Both rights are needed: the disabled path queries the value before deleting it, and the
        // enabled path writes it.
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                              nullptr) != ERROR_SUCCESS)
            return;
        if (!Enable) {
            if (::RegQueryValueExW(key, kAutostartValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
                ::RegDeleteValueW(key, kAutostartValue);
            ::RegCloseKey(key);
            return;
        }
        // For a program path C:\Tools\app.exe the data is C:\Tools\app.exe -tray, 22 characters.
        // The size passed also counts the terminating zero: (22 + 1) * 2 = 46 bytes.
        const std::wstring data = programPath + L" -tray";
        ::RegSetValueExW(key, kAutostartValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                         static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
        // The launcher runs at once, not only from the next log-on.
        RunElevated(ui::Application::Instance().Handle(), programPath, L"-tray", SW_SHOWNORMAL);
    } catch (...) {
        // A setting that cannot be applied is left as it was, without a message.
    }
}

TOptionsForm::TOptionsForm() : TBaseFrame(L"TOptionsForm") {}

TOptionsForm::~TOptionsForm()
{
    if (OptionsForm == this)
        OptionsForm = nullptr;
}

void TOptionsForm::CreateComponents()
{
    // The global is set before the controls exist; the destructor clears it only while it still
    // points to this page.
    OptionsForm = this;
    cxCheckBox1.Create(*this, ui::ControlArgs{{{24, 24, 577, 21}, ui::AnchorTopLeft}});
    cxButton6.Create(*this, ui::ControlArgs{{{24, 60, 138, 59}, ui::AnchorLeft | ui::AnchorBottom}});
    cxButton6.onClick = [this] { cxButton6Click(); };
}

void TOptionsForm::Prepare()
{
    cxCheckBox1.SetChecked(IsTrayAutostartSet());
    cxCheckBox1.SetText(rt::LoadResString(&SRunAsTrayOnStartup));
    cxButton6.SetText(rt::LoadResString(&SConfigurationClose));
    cxButton6.SetVisible(false);
}

void TOptionsForm::cxCheckBox1PropertiesChange() { SetTrayAutostart(cxCheckBox1.Checked()); }

void TOptionsForm::cxButton6Click()
{
    if (MainForm)
        MainForm->CloseTab();
}

}  // namespace app
