/*
 * Start-up and shut-down steps that keep their results in globals: the RAR library binding, the
 * master-key load and the shared constants. InitArchiveModulesAndProductTexts and its Done
 * counterpart run them with the archive modules in a fixed order. RarEntries is filled from the
 * loaded library's exports or from local functions returning fixed codes. The master key is read
 * only when both its file and the machine-wide registry values exist.
 */
#include "SecondarySteps.h"

#include "ArchiveModules.h"
#include "ProductConstants.h"
#include "ShellRoutines.h"

namespace app {

std::wstring GetWindowsTempPath()
{
    wchar_t buffer[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, buffer);
    return buffer;
}

HMODULE LoadLibraryQuiet(const std::wstring& name)
{
    // SetErrorMode returns the mode it replaces, which is put back right after the load, so the
    // process's mode changes only for this call.
    const UINT previous = ::SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE module = ::LoadLibraryW(name.c_str());
    ::SetErrorMode(previous);
    return module;
}

// ---- RAR library binding

bool UseRar3Library = false;
std::array<FARPROC, 8> RarEntries{};
bool RarLibraryLoaded = false;

namespace {

HMODULE gRarLibrary = nullptr;

// What stands in for the library's entries when it is missing.
int WINAPI RarFallbackA() { return 15; }
int WINAPI RarFallbackB() { return 15; }
int WINAPI RarFallbackC() { return 0; }
int WINAPI RarFallbackD() { return 12; }
int WINAPI RarFallbackE() { return 12; }
int WINAPI RarFallbackF(void*) { return 13; }
int WINAPI RarFallbackG(void*) { return 13; }
void WINAPI RarFallbackH() {}

template <typename F>
FARPROC Entry(F* f)
{
    // Goes through void* because the functions' signatures differ from FARPROC's.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(f));
}

}  // namespace

void InitRarLibrary()
{
    // UseRar3Library must be set before this runs; it picks which of the two library files is
    // loaded.
    gRarLibrary = LoadLibraryQuiet(UseRar3Library ? L"cvunrar3p.dll" : L"cvunrar5.dll");
    if (gRarLibrary) {
        const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
        // A missing export leaves its slot null, while RarLibraryLoaded still turns true.
        for (size_t i = 0; i < RarEntries.size(); ++i)
            RarEntries[i] = ::GetProcAddress(gRarLibrary, names[i]);
        RarLibraryLoaded = true;
        return;
    }
    // Without the library each slot gets a local function returning a fixed code, so no slot is
    // null.
    RarEntries = {Entry(RarFallbackA), Entry(RarFallbackB), Entry(RarFallbackC), Entry(RarFallbackD),
                  Entry(RarFallbackE), Entry(RarFallbackF), Entry(RarFallbackG), Entry(RarFallbackH)};
    RarLibraryLoaded = false;
}

void DoneRarLibrary()
{
    if (gRarLibrary)
        ::FreeLibrary(gRarLibrary);
    gRarLibrary = nullptr;
    // Clearing the slots keeps them from pointing into a freed library; Init can run again
    // afterwards.
    RarEntries = {};
    RarLibraryLoaded = false;
}

// ---- Master-key module

bool MasterKeyLoaded = false;
bool ForensicMode = false;
std::vector<std::uint8_t> MasterKeyData;

namespace {

TIME_ZONE_INFORMATION gTimeZone{};
DWORD gTimeZoneResult = 0;

bool ValueExists(HKEY key, const wchar_t* name)
{
    return ::RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool ReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& data)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // A key file is small; anything beyond 1 MiB is not one.
    bool ok = ::GetFileSizeEx(h, &size) && size.QuadPart >= 0 && size.QuadPart <= (1 << 20);
    if (ok) {
        data.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = data.empty() || (::ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &got, nullptr) &&
                              got == data.size());
    }
    ::CloseHandle(h);
    return ok;
}

}  // namespace

void LoadMasterKey(const std::wstring& programFolder)
{
    gTimeZoneResult = ::GetTimeZoneInformation(&gTimeZone);
    MasterKeyLoaded = false;
    const std::wstring keyFile = programFolder + L"zipnew1.dat";
    // Without the key file the machine values are not looked at; ForensicMode is only ever set
    // true here and is cleared by DoneMasterKey.
    if (::GetFileAttributesW(keyFile.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\CorvantaInt\\General", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    if (ValueExists(key, L"UseForensic"))
        ForensicMode = true;
    if (ValueExists(key, L"UseMaster")) {
        try {
            std::vector<std::uint8_t> data;
            if (ReadWholeFile(keyFile, data)) {
                // MasterKeyData is replaced only after a complete read, and an empty file leaves
                // MasterKeyLoaded false; a failed read keeps what was there.
                MasterKeyData = std::move(data);
                MasterKeyLoaded = !MasterKeyData.empty();
            }
        } catch (...) {
            // An unreadable key leaves the key unloaded, without a message.
        }
    }
    ::RegCloseKey(key);
}

void DoneMasterKey()
{
    MasterKeyData.clear();
    MasterKeyLoaded = false;
    ForensicMode = false;
}

// ---- Shared constants

std::array<std::int32_t, 100> SharedCells{};
bool IsWin9x = false;
std::array<std::wstring, 3> SkinFileNames = {L"win8-black.skinres", L"win8-gray.skinres", L"win8.skinres"};

void InitSharedConstants()
{
    SharedCells.fill(-1);
    CVBStrings::LanguageSetting = L"Int";
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    IsWin9x = ::GetVersionExW(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

void DoneSharedConstants()
{
    // The array keeps its three entries, now empty.
    for (std::wstring& name : SkinFileNames)
        name.clear();
}

// ---- The steps in their order

void InitArchiveModulesAndProductTexts()
{
    InitRarLibrary();
    InitArchiveOptions();
    // ProgramFolder ends with its separator, so the file name is appended directly; an unreadable
    // program path gives an empty folder and a name relative to the current directory.
    LoadMasterKey(ProgramFolder());
    CVStrings::Init();
}

void DoneArchiveModulesAndProductTexts()
{
    // Done runs the steps in reverse of Init, then CVBStrings::Done, whose LanguageSetting
    // InitSharedConstants sets.
    CVStrings::Done();
    DoneMasterKey();
    DoneArchiveOptions();
    DoneRarLibrary();
    CVBStrings::Done();
}

}  // namespace app
