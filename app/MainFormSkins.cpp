// The main window's settings and skins.
#include "MainForm.h"

#include <windows.h>

#include "AppStrings.h"
#include "HelpUnit.h"
#include "ProductConstants.h"
#include "SecondarySteps.h"
#include "ShellRoutines.h"
#include "Skins.h"
#include "TileMarkup.h"
#include "VDOptionsUnit.h"

namespace app {

namespace {

// A registry key opened (and created when missing) for reading its text values. A failure to open, or a value
// that is not text, throws: the reader ends its block of settings there.
class SettingsKey {
public:
    SettingsKey(HKEY root, const wchar_t* subkey)
    {
        const std::wstring path = std::wstring(L"Software\\CorvantaInt\\") + subkey;
        if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key_, nullptr) != ERROR_SUCCESS)
            throw SkinError("cannot open the settings key");
    }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;
    ~SettingsKey() { ::RegCloseKey(key_); }

    // False when the value does not exist.
    bool Read(const wchar_t* name, std::wstring& value) const
    {
        DWORD type = 0, size = 0;
        LSTATUS st = ::RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size);
        if (st == ERROR_FILE_NOT_FOUND)
            return false;
        if (st != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            throw SkinError("a setting is not text");
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = DWORD(text.size() * sizeof(wchar_t));
        st = ::RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
        if (st != ERROR_SUCCESS)
            throw SkinError("a setting cannot be read");
        text.resize(bytes / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        value = std::move(text);
        return true;
    }

    std::wstring ReadOr(const wchar_t* name, std::wstring fallback) const
    {
        std::wstring value;
        return Read(name, value) ? value : fallback;
    }

private:
    HKEY key_ = nullptr;
};

}  // namespace

void TMainForm::Load_options()
{
    // Two blocks: an error ends its own block silently, keeping what was read before it.
    try {
        {
            const SettingsKey files(HKEY_CURRENT_USER, L"Files");
            LastAddDir = files.ReadOr(L"LastAddFolder", GetPersonalFolder());
            TempFolder = files.ReadOr(L"Temp", GetWindowsTempPath());
        }
        const SettingsKey general(HKEY_CURRENT_USER, L"General");
        general.Read(L"DSkin22", SkinFile);
        CVBStrings::LanguageSetting = general.ReadOr(L"Language", L"");
        OperationDir = general.ReadOr(L"OperDir", L"");
    } catch (...) {
    }
    try {
        const SettingsKey machine(HKEY_LOCAL_MACHINE, L"General");
        machine.Read(L"Language", CVBStrings::LanguageSetting);
    } catch (...) {
    }
}

void TMainForm::Save_options() {}

void TMainForm::SelectSkin(const std::wstring& skin)
{
    SkinFile = skin;
    try {
        ApplySkin(skin, SkinParts{SkinIconFolder, dxtile.Styles(), dxtile.mydir, ImageList1, ImageList2,
                                  SkinTargets{SkinColors, SkinFormColor, SkinDisableAero, TileCaptionColor,
                                              TileSubCaptionColor, TileTopColor, HeaderFontColor}});
    } catch (const std::exception& e) {
        // A skin that cannot be applied does not keep the program from starting: the error is shown and the
        // window opens with what was applied, its start page included.
        ShowSkinError(e);
    }
}

void TMainForm::dxSkinController1SkinForm(ui::Form& AForm, std::wstring&, bool& UseSkin)
{
    UseSkin = SkinDisableAero == 1;
    if (!UseSkin && SkinFormColor != -1)
        SetFormColor(AForm.Handle(), COLORREF(SkinFormColor));
}

// No control of the window shows these two buttons; the tile ids "102" and "100" lead here too.
void TMainForm::cxButton2Click() { OpenHelpPage(HelpPageName); }

void TMainForm::cxButton3Click()
{
    if (!OptionsForm) {
        auto page = std::make_unique<TOptionsForm>();
        page->Create(Handle());
        // A page whose window could not be made is not kept: nothing opens, and the next click tries again.
        if (!page->Handle())
            return;
        OwnedPages.push_back(std::move(page));
    }
    OptionsForm->Prepare();
    showtab(*OptionsForm, 1, rt::LoadResString(&SConfiguration), L"", true);
}

}  // namespace app
