/*
 * Holds the process-wide language table and its folder. The start-up step picks the folder holding
 * "lang\", registers it with the language library under two fixed application identifiers, and
 * lists the library's files into Languages, keeping LanguageCount equal to its size. The shut-down
 * step empties all three and drops the last file handed out.
 */
#include "CVLanguages.h"

#include <windows.h>

#include "MirLang2.h"

namespace loc {

std::vector<tcvlanguage> Languages;
int LanguageCount = 0;
std::wstring LanguageFolder;

namespace {

const wchar_t kTableAppId1[] = L"veded";
const wchar_t kTableAppId2[] = L"vozoz";

// The file read last stays held until the shut-down step.
std::shared_ptr<IMirLangFile> gLastFile;

}  // namespace

bool FolderExists(const std::wstring& path)
{
    // Opening the folder itself follows links, so a link to a missing folder does not count.
    HANDLE h = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A path that cannot be opened at all, whether missing or refused, counts as no folder.
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool folder = ::GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(h);
    return folder;
}

void InitLanguageTable(const std::wstring& programFolder)
{
    const std::wstring dir = LanguageFolderBase(programFolder, FolderExists(programFolder + L"lang\\"));
    LanguageFolder = dir + L"lang\\";
    TMirLangManager::add(LanguageFolder, kTableAppId1, kTableAppId2);
    Languages = BuildLanguageTable(TMirLangManager::getCount(kTableAppId2), [](int index) {
        // Each fetched file replaces gLastFile, so after the build only the file at the last index
        // asked for stays held.
        gLastFile = TMirLangManager::getLanguageFile(kTableAppId2, index);
        return gLastFile;
    });
    LanguageCount = static_cast<int>(Languages.size());
}

void DoneLanguageTable()
{
    Languages.clear();
    LanguageCount = 0;
    LanguageFolder.clear();
    gLastFile.reset();
}

}  // namespace loc
