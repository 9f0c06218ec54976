// The archive engine's option tables. The program carries them and sets them up at start-up; nothing in the
// program reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace app {

struct TForceOptions {
    std::wstring C, D, MC, FB, LC, LP, PB, A, X, bwtc, zstdd, zstdc, ppmc, ppmd;
    std::int32_t myrepcustomm = 0;
};

// File-extension lists, each separated and enclosed by blanks (" zip rar 7z ").
extern std::array<std::wstring, 17> ExtensionLists;
extern int ArchiveLevelDefault;
extern TForceOptions ForceOptions;
extern const int* ArchiveOptionsPointer;
extern const std::array<const wchar_t*, 41> ArchiveTypeNames;

// Start-up step of the archive-options module; the shut-down step empties the lists.
void InitArchiveOptions();
void DoneArchiveOptions();

}  // namespace app
