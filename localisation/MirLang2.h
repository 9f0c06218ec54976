// The binding to the language library, and the redirection that sends every resource string of the process
// through it: the runtime's loader is overwritten at start-up with a jump to TranslatedLoadResString.
#pragma once

#include <memory>
#include <string>

#include "LanguageTable.h"
#include "LocalString.h"
#include "ResString.h"

namespace loc {

// The language library's operations. Texts coming back are copied at once and handed back to the library.
class TMirLangManager {
public:
    TMirLangManager() = delete;
    static std::int32_t add(const std::wstring& Folder, const std::wstring& AppId1, const std::wstring& AppId2);
    static std::int32_t getCount(const std::wstring& sAppId);
    // Null when the library has no file at that index.
    static std::shared_ptr<IMirLangFile> getLanguageFile(const std::wstring& sAppID, std::int32_t nIndex);
    // The translation of sId (sDefault when the library has none), passed through OnLocalString when set.
    static std::wstring getLocalString(const std::wstring& sId, const std::wstring& sDefault);
    // Copies a library-owned text (null: empty) and hands it back.
    static std::wstring TakeLibraryString(wchar_t* P);
};

void setCurrentLanguage(const std::wstring& Culture);

// Overwrites the first five bytes of Target with a near jump to Replacement. Throws std::system_error with the
// system's error when the code cannot be written.
void PatchJump(void* Target, const void* Replacement);

// Takes the place of the runtime's loader: loads the untranslated text (string table, or the text the record
// points at) and returns its translation.
std::wstring TranslatedLoadResString(const rt::TResStringRec* Rec);

// Start-up step: clears the hook and redirects the runtime's loader.
void InitResourceStringRedirection();

}  // namespace loc
