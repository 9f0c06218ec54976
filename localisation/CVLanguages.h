// The language table: at start-up the language folder is registered with the language library and the languages
// it offers are listed. Also the 8-bit to UTF-16 conversion the start-up rewrite uses.
#pragma once

#include <string>
#include <vector>

#include "CodePage.h"
#include "LanguageTable.h"

namespace loc {

extern std::vector<tcvlanguage> Languages;
extern int LanguageCount;
extern std::wstring LanguageFolder;  // the folder registered under "veded" and "vozoz"

// The whole 8-bit text in the system's ANSI code page, with precomposed characters, as UTF-16: the runtime's.
using rt::AnsiToWide;

// Whether `path` names a folder (a link to a folder counts).
bool FolderExists(const std::wstring& path);

// Start-up step: registers programFolder + "lang\" (or its parent's "lang\" when the program folder has none)
// and builds the table. The shut-down step releases the table and the last language file.
void InitLanguageTable(const std::wstring& programFolder);
void DoneLanguageTable();

}  // namespace loc
