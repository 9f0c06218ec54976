/*
 * Builds the language table from the library's files and picks the folder whose "lang\" is
 * registered. File access reaches BuildLanguageTable only through the fileAt callback.
 */
#include "LanguageTable.h"

namespace loc {

std::vector<tcvlanguage> BuildLanguageTable(int count,
                                            const std::function<std::shared_ptr<IMirLangFile>(int)>& fileAt)
{
    std::vector<tcvlanguage> table;
    // Skipped indexes do not count toward kMaxLanguages. Once the cap is reached, no further file
    // is fetched.
    for (int index = 0; index < count && static_cast<int>(table.size()) < kMaxLanguages; ++index) {
        const std::shared_ptr<IMirLangFile> file = fileAt(index);
        if (!file)
            continue;
        std::wstring code = file->LanguageID();
        if (code.empty())
            continue;
        const std::wstring nativeName = file->NativeName();
        const std::wstring nativeSubName = file->NativeSubName();
        // The native pair is used only when both parts are non-empty. Otherwise the English pair
        // is used even if empty, giving " ()" at worst.
        std::wstring name = !nativeName.empty() && !nativeSubName.empty()
                                ? nativeName + L" (" + nativeSubName + L")"
                                : file->EnglishName() + L" (" + file->EnglishSubName() + L")";
        table.push_back({std::move(name), std::move(code)});
    }
    return table;
}

std::wstring LanguageFolderBase(const std::wstring& programFolder, bool programFolderHasLang)
{
    if (programFolderHasLang)
        return programFolder;
    std::wstring dir = programFolder;
    // The trailing backslash is dropped first so that the search finds the parent's separator:
    // "C:\App\Bin\" gives "C:\App\".
    if (!dir.empty() && dir.back() == L'\\')
        dir.pop_back();
    const std::size_t slash = dir.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return programFolder;
    return dir.substr(0, slash + 1);
}

}  // namespace loc
