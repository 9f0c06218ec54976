#include "InitLanguage.h"

#include <vector>

#include "CVLanguages.h"
#include "LanguageChoice.h"
#include "MirLang2.h"
#include "PostFilter.h"
#include "ProductConstants.h"

namespace loc {

namespace {

const std::wstring kCompanyKey = std::wstring(L"Software\\") + L"CorvantaInt";

// One text value; a value that is not text, or any failure but absence, is an error.
RegistryText ReadRegistryText(HKEY root, const std::wstring& path, const wchar_t* name)
{
    HKEY key = nullptr;
    const LSTATUS opened = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS)
        return {opened == ERROR_FILE_NOT_FOUND ? RegistryText::Missing : RegistryText::Error, {}};
    RegistryText result{RegistryText::Error, {}};
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = ::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) {
        result.kind = RegistryText::Missing;
    } else if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && size <= 64 * 1024) {
        std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        status = ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
        if (status == ERROR_SUCCESS) {
            // The stored text need not end in a zero; it ends at the first one or at its size.
            result = {RegistryText::Value, std::wstring(data.data())};
        }
    }
    ::RegCloseKey(key);
    return result;
}

std::wstring IniText(const std::wstring& file, const wchar_t* section, const wchar_t* name)
{
    wchar_t buffer[4096] = {};
    ::GetPrivateProfileStringW(section, name, L"", buffer, static_cast<DWORD>(std::size(buffer)), file.c_str());
    return buffer;
}

}  // namespace

std::wstring GetUserLocaleInfo(LCTYPE type)
{
    const int n = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
    if (n <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(n) + 1, L'\0');
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer.data(), n);
    return buffer.data();
}

std::wstring ReadLanguageString(const std::wstring& s)
{
    // The system's standard conversion: a character the code page lacks becomes its look-alike where it has one.
    const auto toAnsi = [](const std::wstring& w) { return rt::WideToAnsi(w, rt::Substitute::LookAlike); };
    return ReadLanguageString(s, toAnsi, AnsiToWide);
}

bool ReplaceResourceString(rt::TResStringRec* rec, const std::wstring& text)
{
    if (!rec)
        return false;
    // The program's records are writable variables; a record handed in from elsewhere (a mapped view, a page a
    // loader protected) is made writable for the moment of the write. A page that already runs code keeps doing
    // so.
    MEMORY_BASIC_INFORMATION page{};
    if (!::VirtualQuery(rec, &page, sizeof(page)))
        return false;
    const DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const DWORD writable = (page.Protect & executable) ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE;
    rt::TResStringRec* target = rec;
    DWORD old = 0;
    if (!::VirtualProtect(target, sizeof(*target), writable, &old))
        return false;
    // Never released: the record points here until the process ends.
    auto* copy = new wchar_t[text.size() + 1]();
    text.copy(copy, text.size());
    target->Identifier = reinterpret_cast<std::uintptr_t>(copy);
    ::VirtualProtect(target, sizeof(*target), old, &old);
    return true;
}

void RewriteResourceStrings(std::span<rt::TResStringRec* const> records)
{
    for (rt::TResStringRec* rec : records)
        ReplaceResourceString(rec, ReadLanguageString(rt::LoadResString(rec)));
}

void InitLanguage(std::wstring& languageCode, const std::wstring& programFolder,
                  std::span<rt::TResStringRec* const> rewriteList)
{
    using namespace app::CVStrings;
    LanguageMarker.clear();
    UpdateLanguage.clear();
    ChosenLanguage.clear();

    const std::wstring generalKey = kCompanyKey + L"\\General";
    const RegistryText userLanguage = ReadRegistryText(HKEY_CURRENT_USER, generalKey, L"Language");
    const RegistryText machineLanguage = ReadRegistryText(HKEY_LOCAL_MACHINE, generalKey, L"Language");
    LanguageMarker = L"Int";
    const LanguageChoice choice = ChooseLanguage(
        userLanguage, machineLanguage,
        [] { return ReadRegistryText(HKEY_LOCAL_MACHINE, kCompanyKey, L"ReferSetupLanguage"); },
        [] { return GetUserLocaleInfo(LOCALE_ILANGUAGE); });
    UICulture = choice.culture;
    if (choice.automatic)
        LocaleLanguage = choice.code;
    ChosenLanguage = choice.code;

    const std::wstring updateIni = programFolder + L"UPDATE.INI";
    if (::GetFileAttributesW(updateIni.c_str()) != INVALID_FILE_ATTRIBUTES)
        UpdateLanguage = IniText(updateIni, L"General", L"CVLanguage");

    if (!choice.code.empty()) {
        TMirLangManager::add(programFolder + L"lang\\", L"cvvd", L"rado");
        setCurrentLanguage(UICulture);
    }
    OnLocalString = FilterTranslatedString;
    languageCode = choice.code;
    RewriteResourceStrings(rewriteList);
}

}  // namespace loc
