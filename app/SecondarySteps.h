// The small modules whose start-up and shut-down steps run around the program's entry sequence: the quiet
// library loader with the RAR library binding, the archive modules, the master-key load and the shared constants.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The Windows temporary folder as the system gives it (with its final backslash).
std::wstring GetWindowsTempPath();
// LoadLibraryW without the system's error box for a missing or broken file; null on failure.
HMODULE LoadLibraryQuiet(const std::wstring& name);

// RAR library binding: the library stays loaded for the whole run when present; nothing calls its entries.
extern bool UseRar3Library;
extern std::array<FARPROC, 8> RarEntries;  // exports "A" to "H"
extern bool RarLibraryLoaded;
void InitRarLibrary();
void DoneRarLibrary();

// Master-key module.
extern bool MasterKeyLoaded;
extern bool ForensicMode;
extern std::vector<std::uint8_t> MasterKeyData;
// Looks at "zipnew1.dat" in `programFolder` and the machine-wide values "UseMaster" and "UseForensic".
void LoadMasterKey(const std::wstring& programFolder);
void DoneMasterKey();

// Shared-constants module.
extern std::array<std::int32_t, 100> SharedCells;
extern bool IsWin9x;
extern std::array<std::wstring, 3> SkinFileNames;
void InitSharedConstants();
void DoneSharedConstants();

// The program's steps "archive library, archive modules and product texts", in their inner order.
void InitArchiveModulesAndProductTexts();
void DoneArchiveModulesAndProductTexts();

}  // namespace app
