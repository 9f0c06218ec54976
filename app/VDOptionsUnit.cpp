#include "VDOptionsUnit.h"

#include <windows.h>

#include "AppStrings.h"
#include "MainForm.h"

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
    const bool exists = ::RegQueryValueExW(key, kAutostartValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return exists;
}

TOptionsForm::TOptionsForm()
    : Form(ui::FormArgs{L"TOptionsForm", L"", 623, 407, 0, 0, /*keyPreview*/ false, /*sizeable*/ false})
{
}

TOptionsForm::~TOptionsForm()
{
    if (OptionsForm == this)
        OptionsForm = nullptr;
}

void TOptionsForm::CreateComponents()
{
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

void TOptionsForm::cxButton6Click()
{
    if (MainForm)
        MainForm->CloseTab();
}

}  // namespace app
