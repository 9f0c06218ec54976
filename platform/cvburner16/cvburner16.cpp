// Stand-in disc engine: the simulation behind cvburner16.dll. README.md describes what it simulates, where its
// drive description and the driver's install state are kept, and how tests inject failures.
//
// Every export catches everything: nothing unwinds into the caller.
#define CVBURNER16_BUILD
#include "VeraDive.h"

#include "RedeZidi.h"
#include "SimDescription.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::atomic<bool> g_started{false};
HMODULE g_module = nullptr;

// Functions the simulation does not carry yet answer this, so a caller can tell "not there" from a failure.
constexpr EXCEPTION_NUMBER kOpen = EN_NOT_IMPLEMENTED;

// Machine-wide state lives under the engine vendor's key in HKEY_LOCAL_MACHINE (see README.md).
constexpr const char* kRedeZidiKey = "Software\\Zidedu Rededivu Software\\RedeZidi";
constexpr std::uint32_t kDriverMajor = 4, kDriverMinor = 1;

// One open drive.
struct DriveHandle {
    cvsim::Drive drive;
    VERADIVE_CALLBACK callback = nullptr;
    void* context = nullptr;
    bool locked = true;  // opened drives are locked until Release
};

struct Engine {
    std::mutex lock;
    std::set<DriveHandle*> handles;
    // The description, reread when its file changes.
    std::string path;
    FILETIME written{};
    ULONGLONG size = ~0ull;
    bool present = false;
    cvsim::Description description;
};

Engine& TheEngine()
{
    static Engine* engine = new Engine;  // outlives every caller, also during process exit
    return *engine;
}

std::string EnvText(const char* name)
{
    char small[512];
    DWORD n = GetEnvironmentVariableA(name, small, sizeof small);
    if (n == 0)
        return {};
    if (n < sizeof small)
        return std::string(small, n);
    std::string big(n, '\0');
    n = GetEnvironmentVariableA(name, big.data(), n);
    big.resize(n);
    return big;
}

std::string DescriptionPath()
{
    std::string path = EnvText("CVBURNER16_DEVICES");
    if (!path.empty())
        return path;
    char module[MAX_PATH];
    const DWORD n = GetModuleFileNameA(g_module, module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return {};
    path.assign(module, n);
    path.resize(path.find_last_of("\\/:") + 1);
    return path + "cvburner16.devices.txt";
}

// Brings the description up to date; call with the engine's lock held.
void RefreshDescription(Engine& e)
{
    const std::string path = DescriptionPath();
    WIN32_FILE_ATTRIBUTE_DATA info{};
    const bool present = !path.empty() && GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    const ULONGLONG size = present ? (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow : 0;
    if (path == e.path && present == e.present && size == e.size &&
        CompareFileTime(&info.ftLastWriteTime, &e.written) == 0)
        return;
    e.path = path;
    e.present = present;
    e.size = size;
    e.written = info.ftLastWriteTime;
    e.description = {};
    if (!present)
        return;
    if (size > cvsim::kMaxDescriptionBytes) {
        e.description.errors.push_back({0, "description larger than 1 MB"});
        return;
    }
    std::string text;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        e.description.errors.push_back({0, "cannot read the description, error " + std::to_string(GetLastError())});
        return;
    }
    text.resize(static_cast<std::size_t>(size));
    DWORD got = 0;
    if (!text.empty() && !ReadFile(f, text.data(), static_cast<DWORD>(text.size()), &got, nullptr))
        got = 0;
    CloseHandle(f);
    text.resize(got);
    e.description = cvsim::ParseDescription(text);
    for (const auto& err : e.description.errors)
        OutputDebugStringA((path + "(" + std::to_string(err.line) + "): " + err.text + "\n").c_str());
}

void Fail(EXCEPTION_TEXT* text, std::uint32_t size, std::int32_t* systemError, std::uint32_t error,
          const std::string& message)
{
    if (systemError)
        *systemError = static_cast<std::int32_t>(error);
    cvsim::CopyText(text, size, message);
}

// A failure the test environment asks for (CVBURNER16_FAIL), filled in like a real one.
bool Injected(const char* function, EXCEPTION_TEXT* text, std::uint32_t size, std::int32_t* systemError,
              EXCEPTION_NUMBER& result)
{
    const std::string spec = EnvText("CVBURNER16_FAIL");
    if (spec.empty())
        return false;
    const auto failures = cvsim::ParseFailures(spec);
    const cvsim::Failure* f = cvsim::FindFailure(failures, function);
    if (!f)
        return false;
    Fail(text, size, systemError, f->systemError, f->text);
    result = static_cast<EXCEPTION_NUMBER>(f->result);
    return true;
}

EXCEPTION_NUMBER NotYet(const char* function, EXCEPTION_TEXT* text = nullptr, std::uint32_t size = 0,
                        std::int32_t* systemError = nullptr)
{
    EXCEPTION_NUMBER result = kOpen;
    try {
        Injected(function, text, size, systemError, result);
    } catch (...) {
    }
    return result;
}

// Runs an export's body; anything thrown becomes a failure result.
template <class Body>
EXCEPTION_NUMBER Guard(EXCEPTION_TEXT* text, std::uint32_t size, std::int32_t* systemError, Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        Fail(text, size, systemError, ERROR_NOT_ENOUGH_MEMORY, "out of memory");
        return EN_MEMORY_ALLOCATION_FAILED;
    } catch (...) {
        Fail(text, size, systemError, 0, "internal failure");
        return EN_FAILURE;
    }
}

// Opens the drive that Find picks from the description.
template <class Find>
EXCEPTION_NUMBER OpenDrive(const char* function, VERADIVE_HANDLE* handle, EXCEPTION_TEXT* text, std::uint32_t size,
                           std::int32_t* systemError, VERADIVE_CALLBACK callback, void* context,
                           const std::string& what, Find find)
{
    if (!handle) {
        Fail(text, size, systemError, ERROR_INVALID_PARAMETER, "no handle variable");
        return EN_INVALID_INPUT_PARAMETER;
    }
    *handle = nullptr;
    EXCEPTION_NUMBER injected;
    if (Injected(function, text, size, systemError, injected))
        return injected;
    Engine& e = TheEngine();
    std::lock_guard<std::mutex> hold(e.lock);
    RefreshDescription(e);
    if (!e.description.errors.empty()) {
        const auto& err = e.description.errors.front();
        Fail(text, size, systemError, ERROR_BAD_FORMAT,
             "drive description " + e.path + "(" + std::to_string(err.line) + "): " + err.text);
        return EN_INVALID_INPUT_PARAMETER;
    }
    const cvsim::Drive* drive = find(e.description);
    if (!drive) {
        Fail(text, size, systemError, ERROR_FILE_NOT_FOUND, "CreateFile(" + what + ") failed");
        return EN_SYSTEM_CALL_FAILED;
    }
    auto* h = new DriveHandle{*drive, callback, context, true};
    e.handles.insert(h);
    *handle = h;
    if (systemError)
        *systemError = 0;
    cvsim::CopyText(text, size, "");
    return EN_SUCCESS;
}

std::string Narrow(const wchar_t* name)
{
    if (!name)
        return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, name, -1, s.data(), n, nullptr, nullptr);
    s.resize(static_cast<std::size_t>(n - 1));
    return s;
}

// A DWORD value under the RedeZidi key; Default when missing.
DWORD ReadMachineDword(const char* name, DWORD fallback)
{
    DWORD value = 0, size = sizeof value, type = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRedeZidiKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    const LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return (r == ERROR_SUCCESS && type == REG_DWORD) ? value : fallback;
}

}  // namespace

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_UpStartEx(std::uint32_t, void*)
{
    EXCEPTION_NUMBER injected;
    if (Injected(__func__, nullptr, 0, nullptr, injected))
        return injected;
    // Starting twice is harmless: the engine keeps no per-start state.
    g_started.store(true);
    return EN_SUCCESS;
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Create(VERADIVE_HANDLE* handle,
                                                                        EXCEPTION_TEXT* exceptionText,
                                                                        std::uint32_t exceptionTextSize,
                                                                        std::int32_t* systemError,
                                                                        CDB_FAILURE_INFORMATION*,
                                                                        VERADIVE_CALLBACK callback, void* context,
                                                                        UCHAR_ portId, UCHAR_ busId, UCHAR_ targetId,
                                                                        UCHAR_ lun, std::uint32_t)
{
    const char* fn = __func__;
    return Guard(exceptionText, exceptionTextSize, systemError, [&] {
        const std::string what = std::to_string(portId) + ":" + std::to_string(busId) + ":" +
                                 std::to_string(targetId) + ":" + std::to_string(lun);
        return OpenDrive(fn, handle, exceptionText, exceptionTextSize, systemError, callback, context, what,
                         [&](const cvsim::Description& d) { return cvsim::FindByAddress(d, portId, busId, targetId, lun); });
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_CreateEx(VERADIVE_HANDLE* handle,
                                                                          EXCEPTION_TEXT* exceptionText,
                                                                          std::uint32_t exceptionTextSize,
                                                                          std::int32_t* systemError,
                                                                          CDB_FAILURE_INFORMATION*,
                                                                          VERADIVE_CALLBACK callback, void* context,
                                                                          const char* deviceName, std::uint32_t)
{
    const char* fn = __func__;
    return Guard(exceptionText, exceptionTextSize, systemError, [&] {
        const std::string name = deviceName ? deviceName : "";
        return OpenDrive(fn, handle, exceptionText, exceptionTextSize, systemError, callback, context,
                         "\\\\.\\" + name, [&](const cvsim::Description& d) { return cvsim::FindByName(d, name); });
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_CreateExEx(VERADIVE_HANDLE* handle,
                                                                            EXCEPTION_TEXT* exceptionText,
                                                                            std::uint32_t exceptionTextSize,
                                                                            std::int32_t* systemError,
                                                                            CDB_FAILURE_INFORMATION*,
                                                                            VERADIVE_CALLBACK callback, void* context,
                                                                            const wchar_t* deviceName, std::uint32_t,
                                                                            std::uint32_t)
{
    const char* fn = __func__;
    return Guard(exceptionText, exceptionTextSize, systemError, [&] {
        const std::string name = Narrow(deviceName);
        return OpenDrive(fn, handle, exceptionText, exceptionTextSize, systemError, callback, context,
                         "\\\\.\\" + name, [&](const cvsim::Description& d) { return cvsim::FindByName(d, name); });
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_Destroy(VERADIVE_HANDLE* handle)
{
    const char* fn = __func__;
    return Guard(nullptr, 0, nullptr, [&] {
        EXCEPTION_NUMBER injected;
        if (Injected(fn, nullptr, 0, nullptr, injected))
            return injected;
        if (!handle)
            return EN_INVALID_INPUT_PARAMETER;
        if (!*handle)
            return EN_SUCCESS;
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        auto* h = static_cast<DriveHandle*>(*handle);
        if (!e.handles.erase(h))
            return EN_INVALID_INPUT_PARAMETER;
        delete h;
        *handle = nullptr;
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Release(VD_STD_ARGS)
{
    const char* fn = __func__;
    return Guard(exceptionText, exceptionTextSize, systemError, [&] {
        EXCEPTION_NUMBER injected;
        if (Injected(fn, exceptionText, exceptionTextSize, systemError, injected))
            return injected;
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        auto* h = static_cast<DriveHandle*>(handle);
        if (!e.handles.count(h)) {
            Fail(exceptionText, exceptionTextSize, systemError, ERROR_INVALID_HANDLE, "not an open drive");
            return EN_INVALID_INPUT_PARAMETER;
        }
        h->locked = false;
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_FindDevice(std::uint32_t, std::uint32_t, VERADIVE_CALLBACK callback,
                                                          void* context)
{
    const char* fn = __func__;
    return Guard(nullptr, 0, nullptr, [&] {
        EXCEPTION_NUMBER injected;
        if (Injected(fn, nullptr, 0, nullptr, injected))
            return injected;
        if (!callback)
            return EN_INVALID_INPUT_PARAMETER;
        std::vector<cvsim::Drive> drives;
        {
            Engine& e = TheEngine();
            std::lock_guard<std::mutex> hold(e.lock);
            RefreshDescription(e);
            if (!e.description.errors.empty())
                return EN_INVALID_INPUT_PARAMETER;
            drives = e.description.drives;
        }
        // Reported on the calling thread, without the engine's lock: the callback may open the drive.
        for (auto& drive : drives)
            callback(10, context, &drive.address, drive.name.data());
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetVersion(std::uint32_t* major, std::uint32_t* minor,
                                                                   std::int32_t* status)
{
    const char* fn = __func__;
    return Guard(nullptr, 0, status, [&] {
        EXCEPTION_NUMBER injected;
        if (Injected(fn, nullptr, 0, status, injected))
            return injected;
        // The driver answers when the driver tool recorded it as installed.
        if (ReadMachineDword("DriverInstalled", 0) == 0) {
            if (status)
                *status = ERROR_FILE_NOT_FOUND;
            return EN_SYSTEM_CALL_FAILED;
        }
        const DWORD version = ReadMachineDword("DriverVersion", (kDriverMajor << 16) | kDriverMinor);
        if (major)
            *major = version >> 16;
        if (minor)
            *minor = version & 0xFFFF;
        if (status)
            *status = 0;
        return EN_SUCCESS;
    });
}

// The name a drive at that address is opened with on the system: "\\.\" and its drive letter with a colon.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_GetDeviceNameByDeviceAddress(UCHAR_ portId, UCHAR_ busId,
                                                                            UCHAR_ targetId, UCHAR_ lun, char* name)
{
    const char* fn = __func__;
    return Guard(nullptr, 0, nullptr, [&] {
        EXCEPTION_NUMBER injected;
        if (Injected(fn, nullptr, 0, nullptr, injected))
            return injected;
        if (!name)
            return EN_INVALID_INPUT_PARAMETER;
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        RefreshDescription(e);
        if (!e.description.errors.empty())
            return EN_INVALID_INPUT_PARAMETER;
        const cvsim::Drive* drive = cvsim::FindByAddress(e.description, portId, busId, targetId, lun);
        if (!drive || !drive->letter)
            return EN_NOT_FOUND;
        cvsim::CopyText(name, REDEZIDI_NAME_SIZE, std::string("\\\\.\\") + drive->letter + ":");
        return EN_SUCCESS;
    });
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetDeviceInformation(VERADIVE_HANDLE, char*, char*,
                                                                                      char*, std::int32_t*)
{
    return NotYet(__func__);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormats(
    VERADIVE_HANDLE, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*,
    BOOLEAN_*)
{
    return NotYet(__func__);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(VERADIVE_HANDLE,
                                                                                              BOOLEAN_*, BOOLEAN_*,
                                                                                              BOOLEAN_*, BOOLEAN_*,
                                                                                              BOOLEAN_*, BOOLEAN_*)
{
    return NotYet(__func__);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes(VD_STD_ARGS, BOOLEAN_*,
                                                                                          BOOLEAN_*, BOOLEAN_*,
                                                                                          BOOLEAN_*)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_ProbeSupportedReadModes(VD_STD_ARGS, BOOLEAN_*,
                                                                                         BOOLEAN_*, BOOLEAN_*,
                                                                                         BOOLEAN_*, BOOLEAN_*,
                                                                                         BOOLEAN_*)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TestUnitReady(VD_STD_ARGS) { return NotYet(__func__, exceptionText, exceptionTextSize, systemError); }
VERADIVE_API DISC_TYPE VDCALL VeraDive_CdvdBurnerGrabber_GetInsertedDiscType(VERADIVE_HANDLE)
{
    return DISC_TYPE_UNKNOWN;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetDiscInformation(VD_STD_ARGS, DISC_INFORMATION*)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetTrackInformation(VD_STD_ARGS, UCHAR_,
                                                                                     TRACK_INFORMATION*)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetTOCInformation(VD_STD_ARGS, TOC_INFORMATION*)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetRPC(VD_STD_ARGS, UCHAR_*, UCHAR_*, UCHAR_*,
                                                                        UCHAR_*, UCHAR_*)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_SetFastReadTOC(BOOLEAN_) { return NotYet(__func__); }
VERADIVE_API BOOLEAN_ VDCALL VeraDive_GetFastReadTOC() { return 0; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GrabTrack(VD_STD_ARGS, UCHAR_, const char*,
                                                                           std::uint32_t, std::uint32_t,
                                                                           std::uint32_t, std::uint32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_DuzeDeru_UncompressedFileCompress(const char*, const char*,
                                                                                 std::uint32_t,
                                                                                 VERADIVE_DUZEDERU_CALLBACK, void*,
                                                                                 VERADIVE_DUZEDERU_COMPRESSION)
{
    return NotYet(__func__);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetBUP(VD_STD_ARGS, BOOLEAN_*, BOOLEAN_*)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SetBUP(VD_STD_ARGS, BOOLEAN_) { return NotYet(__func__, exceptionText, exceptionTextSize, systemError); }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SetSpeeds(VD_STD_ARGS, std::int32_t, std::int32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSpeeds(VD_STD_ARGS, std::int32_t*, std::int32_t*,
                                                                           std::int32_t*, std::int32_t*)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SendOPC(VD_STD_ARGS) { return NotYet(__func__, exceptionText, exceptionTextSize, systemError); }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree(VD_STD_ARGS, VERADIVE_HANDLE,
                                                                                     BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                     BOOLEAN_, std::uint32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile(VD_STD_ARGS, void*, BOOLEAN_,
                                                                                     BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                     std::uint32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SessionAtOnce(VD_STD_ARGS, void*, BOOLEAN_, BOOLEAN_,
                                                                               BOOLEAN_, BOOLEAN_, std::uint32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree(VD_STD_ARGS, VERADIVE_HANDLE,
                                                                                      BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                      BOOLEAN_, std::uint32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromTree(VD_STD_ARGS,
                                                                                         VERADIVE_HANDLE, BOOLEAN_,
                                                                                         BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                         std::uint32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile(VD_STD_ARGS, DAO_DISC_LAYOUT*,
                                                                                      BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                      BOOLEAN_, BOOLEAN_,
                                                                                      std::uint32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile(VD_STD_ARGS,
                                                                                         DAO_DISC_LAYOUT*, BOOLEAN_,
                                                                                         BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                         BOOLEAN_, std::uint32_t)
{
    return NotYet(__func__, exceptionText, exceptionTextSize, systemError);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Blank(VD_STD_ARGS, std::uint32_t) { return NotYet(__func__, exceptionText, exceptionTextSize, systemError); }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Eject(VD_STD_ARGS) { return NotYet(__func__, exceptionText, exceptionTextSize, systemError); }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_LoadEx(VERADIVE_HANDLE, EXCEPTION_TEXT*,
                                                                        std::uint32_t, std::int32_t*, BOOLEAN_,
                                                                        BOOLEAN_)
{
    return NotYet(__func__);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_SetBootImage(VERADIVE_HANDLE, const char*,
                                                                                  std::uint32_t, std::uint32_t,
                                                                                  std::uint32_t, std::uint32_t,
                                                                                  EXCEPTION_TEXT*, std::uint32_t,
                                                                                  std::int32_t*)
{
    return NotYet(__func__);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_BuildImage(VERADIVE_HANDLE, EXCEPTION_TEXT*,
                                                                                std::uint32_t, std::int32_t*,
                                                                                std::int32_t, std::uint32_t,
                                                                                std::uint32_t, const char*,
                                                                                const char*, const char*)
{
    return NotYet(__func__);
}
VERADIVE_API std::uint32_t VDCALL VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(VERADIVE_HANDLE,
                                                                                  std::uint32_t* sizeHigh)
{
    if (sizeHigh)
        *sizeHigh = 0;
    return 0;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_Read(VERADIVE_HANDLE, EXCEPTION_TEXT*,
                                                                          std::uint32_t, std::int32_t*,
                                                                          std::uint32_t, void*)
{
    return NotYet(__func__);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_UDF2_VolumeDestroy(VERADIVE_HANDLE) { return NotYet(__func__); }
// The virtual-drive functions: results and statuses as README.md lists them. Each needs the driver installed.
template <class Body>
EXCEPTION_NUMBER RedeZidiCall(const char* function, std::int32_t* status, Body body)
{
    return Guard(nullptr, 0, status, [&] {
        EXCEPTION_NUMBER injected;
        if (Injected(function, nullptr, 0, status, injected))
            return injected;
        cvsim::Outcome outcome{EN_SYSTEM_CALL_FAILED, ERROR_FILE_NOT_FOUND};
        if (ReadMachineDword("DriverInstalled", 0) != 0)
            outcome = body();
        if (status)
            *status = static_cast<std::int32_t>(outcome.status);
        return outcome.result;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceListQueryLocal(void* buffer, std::uint32_t bufferSize,
                                                                             std::uint32_t* count,
                                                                             std::int32_t* status)
{
    return RedeZidiCall(__func__, status, [&] {
        return cvsim::WithStore([&](cvsim::Store& store) -> cvsim::Outcome {
            if (count)
                *count = static_cast<std::uint32_t>(store.devices.size());
            if (!buffer || bufferSize < sizeof(std::uint32_t))
                return {EN_BUFFER_TOO_SMALL, ERROR_INSUFFICIENT_BUFFER};
            cvsim::FillDeviceList(buffer, bufferSize, store.devices);
            return {EN_SUCCESS, 0};
        });
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE type,
                                                                         const char* imageFile,
                                                                         std::int32_t* targetId, BOOLEAN_ persistent,
                                                                         std::int32_t* status)
{
    return RedeZidiCall(__func__, status, [&]() -> cvsim::Outcome {
        if (!targetId)
            return {EN_INVALID_INPUT_PARAMETER, ERROR_INVALID_PARAMETER};
        *targetId = -1;
        if (type != REDEZIDI_DEVICE_TYPE_DVD)
            return {EN_INVALID_INPUT_PARAMETER, ERROR_NOT_SUPPORTED};
        return cvsim::AddDevice(imageFile, persistent != 0, *targetId);
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceRemove(std::int32_t targetId, std::int32_t* status)
{
    return RedeZidiCall(__func__, status, [&] {
        return cvsim::WithStore([&](cvsim::Store& store) -> cvsim::Outcome {
            if (const std::uint32_t r = store.Remove(targetId))
                return {r == ERROR_NOT_FOUND ? EN_NOT_FOUND : EN_SYSTEM_CALL_FAILED, r};
            return {EN_SUCCESS, 0};
        });
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetDeviceInformation(std::int32_t targetId,
                                                                             REDEZIDI_DEVICE_TYPE* type, char* vendor,
                                                                             std::uint32_t vendorSize, char* product,
                                                                             std::uint32_t productSize, char* revision,
                                                                             std::uint32_t revisionSize,
                                                                             std::int32_t* status)
{
    return RedeZidiCall(__func__, status, [&] {
        return cvsim::WithStore([&](cvsim::Store& store) -> cvsim::Outcome {
            const cvsim::VirtualDevice* d = store.Find(targetId);
            if (!d)
                return {EN_NOT_FOUND, ERROR_NOT_FOUND};
            if (type)
                *type = static_cast<REDEZIDI_DEVICE_TYPE>(d->type);
            cvsim::CopyText(vendor, vendorSize, cvsim::kDeviceVendor);
            cvsim::CopyText(product, productSize, cvsim::kDeviceProduct);
            cvsim::CopyText(revision, revisionSize, cvsim::kDeviceRevision);
            return {EN_SUCCESS, 0};
        });
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetDeviceLetter(std::int32_t targetId, char* letter,
                                                                        std::int32_t* status)
{
    return RedeZidiCall(__func__, status, [&] {
        return cvsim::WithStore([&](cvsim::Store& store) -> cvsim::Outcome {
            const cvsim::VirtualDevice* d = store.Find(targetId);
            if (!d)
                return {EN_NOT_FOUND, ERROR_NOT_FOUND};
            if (!letter)
                return {EN_INVALID_INPUT_PARAMETER, ERROR_INVALID_PARAMETER};
            // The letter alone; two bytes, so any caller buffer holds it.
            letter[0] = d->letter;
            letter[1] = 0;
            return {EN_SUCCESS, 0};
        });
    });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}
