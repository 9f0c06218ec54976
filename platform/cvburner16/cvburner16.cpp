// Stand-in disc engine: the simulation behind cvburner16.dll. README.md describes what it simulates, where its
// drive description and the driver's install state are kept, and how tests inject failures.
//
// Every export catches everything: nothing unwinds into the caller.
#define CVBURNER16_BUILD
#include "VeraDive.h"

#include "CodePage.h"
#include "RedeZidi.h"
#include "SimExports.h"
#include "SimDescription.h"
#include "SimDisc.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::atomic<bool> g_started{false};
// The module's own handle, kept by DllMain on process attach; DescriptionPath uses it to find the
// description file beside the module.
HMODULE g_module = nullptr;

// Machine-wide state lives under the engine vendor's key in HKEY_LOCAL_MACHINE (see README.md).
constexpr const char* kRedeZidiKey = "Software\\Zidedu Rededivu Software\\RedeZidi";
// The driver version reported when no DriverVersion value is stored: 4.1, packed as major << 16 |
// minor, that is 0x00040001.
constexpr std::uint32_t kDriverMajor = 4, kDriverMinor = 1;

// One open drive.
struct DriveHandle {
    // A copy of the described drive taken at open, so a later reread of the description file does
    // not change a handle that is already open.
    cvsim::Drive drive;
    // Given at open; progress of grabs, writes and blanks, and the reports tests ask for, go
    // through this callback with this context.
    VERADIVE_CALLBACK callback = nullptr;
    void* context = nullptr;
    bool locked = true;  // opened drives are locked until Release
    // Set by Eject and by LoadEx with load zero, cleared by LoadEx with load non-zero; while set
    // HasMedium is false and the disc commands answer medium not present.
    bool ejected = false;
    // Buffer underrun protection as last set by SetBUP, which refuses drives that write nothing;
    // starts off.
    bool bupEnabled = false;
    std::int32_t readSpeed = -1;  // -1: the drive's maximum
    std::int32_t writeSpeed = -1;
    bool open = false;  // a track-at-once write through this handle left the disc open for the next track
};

// A file tree: its image is the bytes of an existing file (see SimExports.h).
struct FileTree {
    // Path of the existing file whose bytes are the tree's image; set at creation and never
    // changed afterwards.
    std::string image;
    std::string bootImage;  // kept; it does not change the image
    std::string lastBuild;  // the arguments of the last BuildImage, for tests
    bool built = false;
    // Taken at BuildImage; Read and the tree writes demand exactly this many bytes, so a file that
    // shrank since fails them.
    std::uint64_t size = 0;      // of the image when it was built
    std::uint64_t position = 0;  // where the next Read starts
};

// The single engine of the process. Its lock guards the handle and tree sets, the open counter and
// the cached description. Handles given to callers are raw pointers owned through these sets:
// every export finds a handle in the matching set under the lock before using it, and Destroy
// removes it before deleting it.
struct Engine {
    std::mutex lock;
    std::set<DriveHandle*> handles;
    std::set<FileTree*> trees;
    std::uint32_t opensBegun = 0;  // opens of a described drive, counted as they begin (before a slow drive's wait)
    // The description, reread when its file changes.
    std::string path;
    FILETIME written{};
    // path, written, size and present identify the description file as last read;
    // RefreshDescription rereads only when one of them differs. Size starts at all ones, which no
    // real file matches, so the first refresh always reads.
    ULONGLONG size = ~0ull;
    bool present = false;
    cvsim::Description description;
};

// The engine's texts are in the system code page; a path is cut between its whole characters.
bool AnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

// Allocated and never deleted, so a thread still calling during process exit never finds a
// destroyed mutex; the function-local static is initialised once even with concurrent first
// callers.
Engine& TheEngine()
{
    static Engine* engine = new Engine;  // outlives every caller, also during process exit
    return *engine;
}

// A first try with a 512-byte buffer. If the value does not fit, GetEnvironmentVariableA returns
// the size needed including the terminating zero; the second call fills a string of that size and
// returns the length without it, which the resize keeps. An unset or empty variable gives empty
// text.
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

// CVBURNER16_DEVICES names the file when set; otherwise it is cvburner16.devices.txt in the
// module's folder. A module path that fills MAX_PATH is taken as cut short and gives empty text,
// which RefreshDescription treats as no description.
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
    // Keeps everything up to and including the last separator. When there is none, npos + 1 wraps
    // to 0 and only the file name is left.
    path.resize(rt::FindLastOfAnsi(path, "\\/:", AnsiLeadByte) + 1);
    return path + "cvburner16.devices.txt";
}

// A described drive's letter is made known to the system as its device, as the system does for a real drive,
// unless the letter already stands for something else. The definition lasts as long as the system's session.
void MakeLettersKnown(const cvsim::Description& description)
{
    for (const cvsim::Drive& drive : description.drives) {
        if (!drive.letter)
            continue;
        const char dosName[3] = {drive.letter, ':', 0};
        const std::string target = "\\Device\\" + drive.name;
        char current[MAX_PATH] = {};
        if (QueryDosDeviceA(dosName, current, MAX_PATH))
            continue;
        DefineDosDeviceA(DDD_RAW_TARGET_PATH, dosName, target.c_str());
    }
}

// Brings the description up to date; call with the engine's lock held.
void RefreshDescription(Engine& e)
{
    // The file counts as present only when it exists and is not a folder. A missing file leaves an
    // empty description with no errors, so every open then finds no drive.
    const std::string path = DescriptionPath();
    WIN32_FILE_ATTRIBUTE_DATA info{};
    const bool present = !path.empty() && GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    const ULONGLONG size = present ? (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow : 0;
    // Nothing is reread while path, presence, size and last write time all match the cached ones.
    if (path == e.path && present == e.present && size == e.size &&
        CompareFileTime(&info.ftLastWriteTime, &e.written) == 0)
        return;
    e.path = path;
    e.present = present;
    e.size = size;
    e.written = info.ftLastWriteTime;
    // The old description is dropped before any check, so a file that became too large or
    // unreadable leaves only its error and no drives from the earlier read.
    e.description = {};
    if (!present)
        return;
    // Refused before reading, which also keeps the size within the DWORD passed to ReadFile below.
    if (size > cvsim::kMaxDescriptionBytes) {
        e.description.errors.push_back({0, "description larger than 1 MB"});
        return;
    }
    std::string text;
    // Read, write and delete are all shared so a test can rewrite or remove the description while
    // it is being read.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        e.description.errors.push_back({0, "cannot read the description, error " + std::to_string(GetLastError())});
        return;
    }
    text.resize(static_cast<std::size_t>(size));
    DWORD got = 0;
    // One ReadFile for the whole file. A failed read counts as nothing read and a short read keeps
    // what arrived, so the parser sees only the bytes actually got.
    if (!text.empty() && !ReadFile(f, text.data(), static_cast<DWORD>(text.size()), &got, nullptr))
        got = 0;
    CloseHandle(f);
    text.resize(got);
    e.description = cvsim::ParseDescription(text);
    // Each parse error is sent to the debugger output as path(line): text.
    for (const auto& err : e.description.errors)
        OutputDebugStringA((path + "(" + std::to_string(err.line) + "): " + err.text + "\n").c_str());
    // Letters are made known on every reread, after parsing, also when the description has errors.
    MakeLettersKnown(e.description);
}

// Fills the caller's optional system-error variable and its text buffer of Size bytes; exports
// that take no text buffer pass null and 0.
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
    // CVBURNER16_FAIL is read and parsed on every call, so a test may change it between calls; the
    // failure FindFailure picks for this function name supplies result, system error and text.
    const std::string entries = EnvText("CVBURNER16_FAIL");
    if (entries.empty())
        return false;
    const auto failures = cvsim::ParseFailures(entries);
    const cvsim::Failure* f = cvsim::FindFailure(failures, function);
    if (!f)
        return false;
    Fail(text, size, systemError, f->systemError, f->text);
    result = static_cast<EXCEPTION_NUMBER>(f->result);
    return true;
}

// Whether the test environment asks this export to report through its callback (CVBURNER16_REPORT).
bool ReportAsked(const char* function) { return cvsim::NamesFunction(EnvText("CVBURNER16_REPORT"), function); }

// What a call that the tests ask to report sends, on the calling thread and without the engine's lock: number 12
// with a total of 100 and 0, 50 and 100 done.
void ReportThrough(VERADIVE_CALLBACK callback, void* context)
{
    // Three calls with done 0, 50 and 100. Total is set to 100 before each because the callback
    // gets it by pointer, so a callback that changes it does not alter the next report.
    if (!callback)
        return;
    for (std::int64_t done : {0, 50, 100}) {
        std::int64_t total = 100;
        callback(12, context, &total, &done);
    }
}

// The same through the callback an open drive was opened with; a handle that is not an open drive reports nothing.
void ReportThroughDrive(const char* function, VERADIVE_HANDLE handle);

// Runs an export's body; anything thrown becomes a failure result.
template <class Body>
EXCEPTION_NUMBER Guard(EXCEPTION_TEXT* text, std::uint32_t size, std::int32_t* systemError, Body body)
{
    // Out of memory becomes the memory failure with system error ERROR_NOT_ENOUGH_MEMORY; anything
    // else becomes a general failure with system error 0, so no exception crosses the export
    // boundary.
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

// Runs an export's body unless the tests asked this function to fail; anything thrown becomes a failure result.
template <class Body>
EXCEPTION_NUMBER Export(const char* function, EXCEPTION_TEXT* text, std::uint32_t size, std::int32_t* systemError,
                        Body body)
{
    // The injected failure is checked inside Guard, so reading and parsing CVBURNER16_FAIL are
    // covered as well; the body runs only when no failure is asked for this function.
    return Guard(text, size, systemError, [&]() -> EXCEPTION_NUMBER {
        EXCEPTION_NUMBER injected;
        if (Injected(function, text, size, systemError, injected))
            return injected;
        return body();
    });
}

// Opens the drive that Find picks from the description.
template <class Find>
EXCEPTION_NUMBER OpenDrive(const char* function, VERADIVE_HANDLE* handle, EXCEPTION_TEXT* text, std::uint32_t size,
                           std::int32_t* systemError, VERADIVE_CALLBACK callback, void* context,
                           const std::string& what, Find find)
{
    // The handle variable is checked first and cleared before anything else, so every later
    // failure leaves it null.
    if (!handle) {
        Fail(text, size, systemError, ERROR_INVALID_PARAMETER, "no handle variable");
        return EN_INVALID_INPUT_PARAMETER;
    }
    *handle = nullptr;
    // Injected failures are answered before the delay and before the description is read, so they
    // need no described drive.
    EXCEPTION_NUMBER injected;
    if (Injected(function, text, size, systemError, injected))
        return injected;
    // A slow drive: every open takes this long (CVBURNER16_OPEN_DELAY_MS, at most 10 s).
    if (const std::string delay = EnvText("CVBURNER16_OPEN_DELAY_MS"); !delay.empty())
        Sleep(static_cast<DWORD>(std::min(std::strtoul(delay.c_str(), nullptr, 10), 10000ul)));
    Engine& e = TheEngine();
    std::unique_lock<std::mutex> hold(e.lock);
    RefreshDescription(e);
    // A description with errors refuses every open, reporting the first error with the file's path
    // and line.
    if (!e.description.errors.empty()) {
        const auto& err = e.description.errors.front();
        Fail(text, size, systemError, ERROR_BAD_FORMAT,
             "drive description " + e.path + "(" + std::to_string(err.line) + "): " + err.text);
        return EN_INVALID_INPUT_PARAMETER;
    }
    // Find runs under the lock against the current description. No drive answers as a failed open
    // of the device would: a system call failure with file-not-found, naming the address or device
    // path.
    const cvsim::Drive* drive = find(e.description);
    if (!drive) {
        Fail(text, size, systemError, ERROR_FILE_NOT_FOUND, "CreateFile(" + what + ") failed");
        return EN_SYSTEM_CALL_FAILED;
    }
    // Copied before the lock may be released, since a reread of the description during the wait
    // would replace the vector that Drive points into.
    const cvsim::Drive chosen = *drive;
    // Counted before the drive's own wait, so a test polling the opens-begun count sees that an
    // open is under way.
    ++e.opensBegun;
    if (chosen.openDelayMs) {
        // A slow drive of its own: the wait holds no lock, so the other drives answer meanwhile.
        hold.unlock();
        Sleep(chosen.openDelayMs);
        hold.lock();
    }
    // The chosen drive, callback and context; the other fields keep their defaults, so a new
    // handle is locked, loaded, at maximum speeds and with no open disc.
    auto* h = new DriveHandle{chosen, callback, context};
    e.handles.insert(h);
    *handle = h;
    if (systemError)
        *systemError = 0;
    // Success clears the caller's text and system error.
    cvsim::CopyText(text, size, "");
    // Released before any report, because the callback may call back into the engine and the mutex
    // is not recursive.
    hold.unlock();
    if (ReportAsked(function))
        ReportThrough(callback, context);
    return EN_SUCCESS;
}

// Looks up the callback under the lock and calls it after releasing it; a handle not in the open
// set leaves the callback null, which ReportThrough ignores.
void ReportThroughDrive(const char* function, VERADIVE_HANDLE handle)
{
    if (!ReportAsked(function))
        return;
    VERADIVE_CALLBACK callback = nullptr;
    void* context = nullptr;
    {
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        if (auto* h = static_cast<DriveHandle*>(handle); e.handles.count(h)) {
            callback = h->callback;
            context = h->context;
        }
    }
    ReportThrough(callback, context);
}

// The first call asks for the size, which includes the terminating zero; n <= 1 means an empty
// name or a failed conversion, both giving empty text. The final resize drops the zero.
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
    // Any failure, or a value that is not REG_DWORD, gives Fallback. Size starts at four bytes, so
    // a larger value fails the query instead of overrunning Value.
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
    // Starting twice is harmless: the engine keeps no per-start state.
    return Export(__func__, nullptr, 0, nullptr, []() -> EXCEPTION_NUMBER {
        g_started.store(true);
        return EN_SUCCESS;
    });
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
    // Taken outside the lambda, where __func__ would name the lambda's call operator instead of
    // the export.
    const char* fn = __func__;
    // Guard here rather than Export, because OpenDrive checks the injected failure itself, after
    // clearing the handle variable.
    return Guard(exceptionText, exceptionTextSize, systemError, [&] {
        // The address only names the device in the failure text, as port:bus:target:lun, for
        // example "1:0:2:0".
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
        // The wide name is converted to the ANSI code page before lookup, so both name forms find
        // the same described drive.
        const std::string name = Narrow(deviceName);
        return OpenDrive(fn, handle, exceptionText, exceptionTextSize, systemError, callback, context,
                         "\\\\.\\" + name, [&](const cvsim::Description& d) { return cvsim::FindByName(d, name); });
    });
}

// A null handle variable is invalid input; a variable that already holds null succeeds with
// nothing done.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_Destroy(VERADIVE_HANDLE* handle)
{
    return Export(__func__, nullptr, 0, nullptr, [&]() -> EXCEPTION_NUMBER {
        if (!handle)
            return EN_INVALID_INPUT_PARAMETER;
        if (!*handle)
            return EN_SUCCESS;
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        // The tree set is tried first; a pointer not found there must be in the open-drive set, or
        // the call is invalid input. Either way the pointer is looked up before it is deleted as
        // its kind, and the variable is cleared only on success.
        if (auto* tree = static_cast<FileTree*>(*handle); e.trees.erase(tree)) {
            delete tree;
        } else {
            auto* h = static_cast<DriveHandle*>(*handle);
            if (!e.handles.erase(h))
                return EN_INVALID_INPUT_PARAMETER;
            delete h;
        }
        *handle = nullptr;
        return EN_SUCCESS;
    });
}

// Counts handles still in the set: Release alone does not lower it, only Destroy does.
VERADIVE_API std::uint32_t VDCALL VeraDiveSim_OpenDrives()
{
    try {
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        return static_cast<std::uint32_t>(e.handles.size());
    } catch (...) {
        return 0;
    }
}

// Never decreases; opens refused before a drive is found, by an injected failure, a faulty
// description or no matching drive, are not counted.
VERADIVE_API std::uint32_t VDCALL VeraDiveSim_OpensBegun()
{
    try {
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        return e.opensBegun;
    } catch (...) {
        return 0;
    }
}

// The report runs first, in its own Guard, so a test sees it even when an injected failure then
// answers. Release only unlocks the drive; the handle stays open until Destroy.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Release(VD_STD_ARGS)
{
    const char* fn = __func__;
    Guard(exceptionText, exceptionTextSize, systemError, [&] {
        ReportThroughDrive(fn, handle);
        return EN_SUCCESS;
    });
    return Export(fn, exceptionText, exceptionTextSize, systemError, [&]() -> EXCEPTION_NUMBER {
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
    // Without a callback there is nothing to report to; a description with errors is invalid input
    // and no callback is made.
    return Export(__func__, nullptr, 0, nullptr, [&]() -> EXCEPTION_NUMBER {
        if (!callback)
            return EN_INVALID_INPUT_PARAMETER;
        std::vector<cvsim::Drive> drives;
        {
            Engine& e = TheEngine();
            std::lock_guard<std::mutex> hold(e.lock);
            RefreshDescription(e);
            if (!e.description.errors.empty())
                return EN_INVALID_INPUT_PARAMETER;
            // Copied so the callbacks run on the copy after the lock is released.
            drives = e.description.drives;
        }
        // Reported on the calling thread, without the engine's lock: the callback may open the drive.
        if (ReportAsked("VeraDive_FindDevice"))
            ReportThrough(callback, context);
        // Each described drive is reported as number 10 with its address and name; the name points
        // into the copy and stays valid for the call.
        for (auto& drive : drives)
            callback(10, context, &drive.address, drive.name.data());
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetVersion(std::uint32_t* major, std::uint32_t* minor,
                                                                   std::int32_t* status)
{
    // Status serves as the system-error variable, so an injected failure fills it too.
    return Export(__func__, nullptr, 0, status, [&]() -> EXCEPTION_NUMBER {
        // The driver answers when the driver tool recorded it as installed.
        if (ReadMachineDword("DriverInstalled", 0) == 0) {
            if (status)
                *status = ERROR_FILE_NOT_FOUND;
            return EN_SYSTEM_CALL_FAILED;
        }
        // A stored DriverVersion packs the major number in the high 16 bits and the minor in the
        // low ones: 0x00050002 reports 5.2.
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
    // Name must hold REDEZIDI_NAME_SIZE bytes. A described drive without a letter answers not
    // found, like an address with no drive; drive letter E gives "\\.\E:".
    return Export(__func__, nullptr, 0, nullptr, [&]() -> EXCEPTION_NUMBER {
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
// ---- Drive and disc: the calls made through an open drive ----

namespace {

// The fast table-of-contents setting, process-wide rather than per drive; only its setter and
// getter use it.
std::atomic<bool> g_fastReadToc{false};

// Operation codes of the drive commands whose failures the simulation reports.
constexpr UCHAR_ kOpTestUnitReady = 0x00, kOpReadDiscInfo = 0x51, kOpReadTrackInfo = 0x52, kOpReadToc = 0x43,
                 kOpReadCd = 0xBE, kOpReportKey = 0xA4, kOpModeSelect = 0x55, kOpSendOpc = 0x54;
// Sense keys and additional sense codes.
constexpr UCHAR_ kNotReady = 0x02, kIllegalRequest = 0x05;
constexpr UCHAR_ kMediumNotPresent = 0x3A, kInvalidCommand = 0x20, kInvalidField = 0x24, kIllegalModeForTrack = 0x64,
                 kInvalidParameter = 0x26;

// A command the drive refused: the failure record carries the command and its sense data, as a drive returns them.
EXCEPTION_NUMBER CdbFailed(CDB_FAILURE_INFORMATION* cdb, EXCEPTION_TEXT* text, std::uint32_t size,
                           std::int32_t* systemError, UCHAR_ op, UCHAR_ key, UCHAR_ asc, const std::string& message)
{
    // The record follows fixed-format sense data: response code 0x70, sense key in byte 2,
    // additional length 10 in byte 7 for 18 bytes in all, and the additional sense code in byte
    // 12.
    if (cdb) {
        *cdb = CDB_FAILURE_INFORMATION{};
        cdb->m__BOOLEAN__IsValid = 1;
        // The command length follows the operation code's group: below 0x20 six bytes, below 0x60
        // ten, otherwise twelve. Read TOC (0x43) gives 10, read CD (0xBE) 12.
        cdb->m__UCHAR__CDBSizeInUCHARs = op < 0x20 ? 6 : op < 0x60 ? 10 : 12;
        cdb->m__UCHAR__CDB[0] = op;
        cdb->m__UCHAR__SenseSizeInUCHARs = 18;
        cdb->m__UCHAR__Sense[0] = 0x70;
        cdb->m__UCHAR__Sense[2] = key;
        cdb->m__UCHAR__Sense[7] = 10;
        cdb->m__UCHAR__Sense[12] = asc;
        cdb->m__UCHAR__TargetStatus = 2;  // check condition
    }
    // System error 0: the refusal is the drive's, told by the record, not a system call's.
    Fail(text, size, systemError, 0, message);
    return EN_SCSI_CDB_FAILED;
}

EXCEPTION_NUMBER NotReady(CDB_FAILURE_INFORMATION* cdb, EXCEPTION_TEXT* text, std::uint32_t size,
                          std::int32_t* systemError, UCHAR_ op)
{
    return CdbFailed(cdb, text, size, systemError, op, kNotReady, kMediumNotPresent, "Medium not present");
}

// An ejected tray and a disc described as no media both count as empty.
bool HasMedium(const DriveHandle& h) { return !h.ejected && h.drive.disc != DISC_TYPE_NO_MEDIA; }

// The disc in the drive laid out over its image; fails as a drive does without a readable disc.
EXCEPTION_NUMBER ReadDisc(const DriveHandle& h, UCHAR_ op, EXCEPTION_TEXT* text, std::uint32_t size,
                          std::int32_t* systemError, CDB_FAILURE_INFORMATION* cdb, cvsim::DiscLayout& layout,
                          std::uint64_t* imageBytes = nullptr)
{
    // Checks in order: medium present, image file readable and not a folder, layout readable; the
    // first failing one answers.
    if (!HasMedium(h))
        return NotReady(cdb, text, size, systemError, op);
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExA(h.drive.image.c_str(), GetFileExInfoStandard, &info)) {
        Fail(text, size, systemError, GetLastError(), "cannot read the disc image " + h.drive.image);
        return EN_GENERAL_READ_ERROR;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        Fail(text, size, systemError, ERROR_ACCESS_DENIED, "the disc image " + h.drive.image + " is a folder");
        return EN_GENERAL_READ_ERROR;
    }
    const std::uint64_t bytes = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (imageBytes)
        *imageBytes = bytes;
    // The layout is taken from the image's size at this moment, so a write or blank through any
    // handle since the last call is seen.
    layout = cvsim::LayoutOf(h.drive, bytes);
    if (!layout.readable) {
        Fail(text, size, systemError, ERROR_HANDLE_EOF, "the disc image " + h.drive.image + " is shorter than its tracks");
        return EN_GENERAL_READ_ERROR;
    }
    return EN_SUCCESS;
}

// Runs Body with the engine's object behind Handle (one of Objects) while holding the engine's lock (Body may
// release it); a handle that is not one answers 2 with system error 6 and NotOne.
template <class Object, class Body>
EXCEPTION_NUMBER OnHandle(const char* function, VERADIVE_HANDLE handle, std::set<Object*> Engine::*objects,
                          const char* notOne, EXCEPTION_TEXT* text, std::uint32_t size, std::int32_t* systemError,
                          Body body)
{
    // The object is looked up in the engine's set for its kind before use. On success the caller's
    // text and system error are cleared before Body runs, so Body fills them only when it fails.
    return Export(function, text, size, systemError, [&]() -> EXCEPTION_NUMBER {
        Engine& e = TheEngine();
        std::unique_lock<std::mutex> hold(e.lock);
        auto* object = static_cast<Object*>(handle);
        if (!(e.*objects).count(object)) {
            Fail(text, size, systemError, ERROR_INVALID_HANDLE, notOne);
            return EN_INVALID_INPUT_PARAMETER;
        }
        if (systemError)
            *systemError = 0;
        cvsim::CopyText(text, size, "");
        // The lock is passed on so a long body can release it; what Body throws is still caught by
        // Export's Guard.
        return body(*object, hold);
    });
}

template <class Body>
EXCEPTION_NUMBER OnDrive(const char* function, VERADIVE_HANDLE handle, EXCEPTION_TEXT* text, std::uint32_t size,
                         std::int32_t* systemError, Body body)
{
    // The report is made first, outside the lock and with its result ignored, then the checked
    // body runs; the report comes even when an injected failure then answers.
    Guard(text, size, systemError, [&] {
        ReportThroughDrive(function, handle);
        return EN_SUCCESS;
    });
    return OnHandle(function, handle, &Engine::handles, "not an open drive", text, size, systemError, body);
}

template <class Body>
EXCEPTION_NUMBER OnTree(const char* function, VERADIVE_HANDLE handle, EXCEPTION_TEXT* text, std::uint32_t size,
                        std::int32_t* systemError, Body body)
{
    // Tree bodies never release the lock, so the lock argument is dropped from their signature.
    return OnHandle(function, handle, &Engine::trees, "not a file tree", text, size, systemError,
                    [&](FileTree& tree, auto&) { return body(tree); });
}

// Null outputs are skipped; true is written as 1.
void Set(BOOLEAN_* out, bool value)
{
    if (out)
        *out = value ? 1 : 0;
}

// The test flag is not counted: a drive whose write set holds only test writes nothing.
bool WritesAnything(const cvsim::MediaSet& w)
{
    return w.cdr || w.cde || w.dvdr || w.dvdram || w.dvdplusrw || w.dvdplusr || w.dvdplusrdl;
}
bool ReadsDvd(const cvsim::MediaSet& r) { return r.dvdrom || r.dvdr || r.dvdram || r.dvdplusrw || r.dvdplusr || r.dvdplusrdl; }
bool WritesDvd(const cvsim::MediaSet& w) { return w.dvdr || w.dvdram || w.dvdplusrw || w.dvdplusr || w.dvdplusrdl; }

// Speeds in KB per second: 16x DVD, 40x CD reading; 16x DVD, 48x CD writing.
std::int32_t MaxReadSpeed(const cvsim::Drive& d) { return ReadsDvd(d.read) ? 22160 : 7040; }
// 22,160 KB/s for a drive that writes any DVD kind, 8,448 for a CD-only writer, 0 for a drive that
// writes nothing.
std::int32_t MaxWriteSpeed(const cvsim::Drive& d)
{
    return WritesDvd(d.write) ? 22160 : WritesAnything(d.write) ? 8448 : 0;
}

// Owns one handle and closes it when it goes out of scope, so every early return closes its files;
// INVALID_HANDLE_VALUE marks a failed open and is not closed. Not copyable, so no handle is closed
// twice.
class File {
public:
    explicit File(HANDLE h) : h_(h) {}
    ~File()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// A short write counts as failure, so callers need not compare the written count.
bool WriteAll(HANDLE f, const void* data, DWORD size)
{
    DWORD written = 0;
    return WriteFile(f, data, size, &written, nullptr) && written == size;
}

}  // namespace

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetDeviceInformation(VERADIVE_HANDLE handle,
                                                                                      char* vendor, char* product,
                                                                                      char* revision,
                                                                                      std::int32_t* bufferSize)
{
    return OnDrive(__func__, handle, nullptr, 0, nullptr, [&](DriveHandle& h, auto&) {
        // Each of the three buffers is taken to hold 1,024 bytes; no text or system error is
        // passed, so this export fills neither.
        cvsim::CopyText(vendor, 1024, h.drive.vendor);
        cvsim::CopyText(product, 1024, h.drive.product);
        cvsim::CopyText(revision, 1024, h.drive.revision);
        // The drive buffer size in KB, as described.
        if (bufferSize)
            *bufferSize = static_cast<std::int32_t>(h.drive.bufferKB);
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormats(
    VERADIVE_HANDLE handle, BOOLEAN_* cdrRead, BOOLEAN_* cdeRead, BOOLEAN_* dvdromRead, BOOLEAN_* dvdrRead,
    BOOLEAN_* dvdramRead, BOOLEAN_* testWrite, BOOLEAN_* cdrWrite, BOOLEAN_* cdeWrite, BOOLEAN_* dvdrWrite,
    BOOLEAN_* dvdramWrite)
{
    return OnDrive(__func__, handle, nullptr, 0, nullptr, [&](DriveHandle& h, auto&) {
        const auto& r = h.drive.read;
        const auto& w = h.drive.write;
        // Read and write capabilities come straight from the description's media sets; the DVD+
        // kinds are answered only by the ExEx form.
        Set(cdrRead, r.cdr), Set(cdeRead, r.cde), Set(dvdromRead, r.dvdrom), Set(dvdrRead, r.dvdr);
        Set(dvdramRead, r.dvdram), Set(testWrite, w.test), Set(cdrWrite, w.cdr), Set(cdeWrite, w.cde);
        Set(dvdrWrite, w.dvdr), Set(dvdramWrite, w.dvdram);
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(
    VERADIVE_HANDLE handle, BOOLEAN_* dvdPlusRwRead, BOOLEAN_* dvdPlusRRead, BOOLEAN_* dvdPlusRDlRead,
    BOOLEAN_* dvdPlusRwWrite, BOOLEAN_* dvdPlusRWrite, BOOLEAN_* dvdPlusRDlWrite)
{
    return OnDrive(__func__, handle, nullptr, 0, nullptr, [&](DriveHandle& h, auto&) {
        const auto& r = h.drive.read;
        const auto& w = h.drive.write;
        Set(dvdPlusRwRead, r.dvdplusrw), Set(dvdPlusRRead, r.dvdplusr), Set(dvdPlusRDlRead, r.dvdplusrdl);
        Set(dvdPlusRwWrite, w.dvdplusrw), Set(dvdPlusRWrite, w.dvdplusr), Set(dvdPlusRDlWrite, w.dvdplusrdl);
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes(
    VD_STD_ARGS, BOOLEAN_* trackAtOnce, BOOLEAN_* sessionAtOnce, BOOLEAN_* discAtOncePQ, BOOLEAN_* discAtOnceRawPW)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        // Every writer writes track and session at once; the disc-at-once modes are CD modes.
        const bool writes = WritesAnything(h.drive.write);
        const bool writesCd = h.drive.write.cdr || h.drive.write.cde;
        // A DVD-only writer thus reports track and session at once but neither disc-at-once mode.
        Set(trackAtOnce, writes), Set(sessionAtOnce, writes), Set(discAtOncePQ, writesCd);
        Set(discAtOnceRawPW, writesCd);
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_ProbeSupportedReadModes(VD_STD_ARGS, BOOLEAN_* cooked,
                                                                                         BOOLEAN_* raw,
                                                                                         BOOLEAN_* rawPQ,
                                                                                         BOOLEAN_* rawRawPW,
                                                                                         BOOLEAN_* pq,
                                                                                         BOOLEAN_* rawPW)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        // Cooked reading is always offered; the raw and subchannel modes only for drives that read
        // CD-R or the rewritable CD kind.
        const bool cd = h.drive.read.cdr || h.drive.read.cde;
        Set(cooked, true), Set(raw, cd), Set(rawPQ, cd), Set(rawRawPW, cd), Set(pq, cd), Set(rawPW, cd);
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TestUnitReady(VD_STD_ARGS)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        // An ejected or empty drive answers not ready, medium not present, as command 0x00.
        return HasMedium(h) ? EN_SUCCESS
                            : NotReady(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpTestUnitReady);
    });
}

VERADIVE_API DISC_TYPE VDCALL VeraDive_CdvdBurnerGrabber_GetInsertedDiscType(VERADIVE_HANDLE handle)
{
    // Unknown stays the answer for a handle that is not open or for an injected failure, since
    // only the body sets the type.
    DISC_TYPE type = DISC_TYPE_UNKNOWN;
    OnDrive(__func__, handle, nullptr, 0, nullptr, [&](DriveHandle& h, auto&) {
        type = HasMedium(h) ? h.drive.disc : DISC_TYPE_NO_MEDIA;
        return EN_SUCCESS;
    });
    return type;
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetDiscInformation(VD_STD_ARGS, DISC_INFORMATION* info)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        cvsim::DiscLayout layout;
        // ReadDisc is checked before the output pointer, so an empty drive answers not ready even
        // when Info is null.
        if (const auto r = ReadDisc(h, kOpReadDiscInfo, exceptionText, exceptionTextSize, systemError, cdbFailure,
                                    layout))
            return r;
        if (!info)
            return EN_INVALID_INPUT_PARAMETER;
        cvsim::FillDiscInformation(h.drive, layout, *info);
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetTrackInformation(VD_STD_ARGS, UCHAR_ trackNumber,
                                                                                     TRACK_INFORMATION* info)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        cvsim::DiscLayout layout;
        if (const auto r = ReadDisc(h, kOpReadTrackInfo, exceptionText, exceptionTextSize, systemError, cdbFailure,
                                    layout))
            return r;
        if (!info)
            return EN_INVALID_INPUT_PARAMETER;
        // FillTrackInformation refuses a track the disc lacks; the drive answers illegal request,
        // invalid field.
        if (!cvsim::FillTrackInformation(h.drive, layout, trackNumber, *info))
            return CdbFailed(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpReadTrackInfo,
                             kIllegalRequest, kInvalidField, "No track " + std::to_string(trackNumber) + " on the disc");
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetTOCInformation(VD_STD_ARGS, TOC_INFORMATION* toc)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        cvsim::DiscLayout layout;
        if (const auto r = ReadDisc(h, kOpReadToc, exceptionText, exceptionTextSize, systemError, cdbFailure, layout))
            return r;
        if (!toc)
            return EN_INVALID_INPUT_PARAMETER;
        // A blank disc has no table of contents: the drive refuses the command.
        if (layout.tracks.empty())
            return CdbFailed(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpReadToc, kIllegalRequest,
                             kInvalidField, "Blank disc");
        cvsim::FillToc(h.drive, layout, *toc);
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetRPC(VD_STD_ARGS, UCHAR_* typeCode,
                                                                        UCHAR_* vendorResets, UCHAR_* userChanges,
                                                                        UCHAR_* regionMask, UCHAR_* rpcScheme)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        // Only drives that read DVD-ROM answer; others refuse report key as an invalid command.
        if (!h.drive.read.dvdrom)
            return CdbFailed(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpReportKey, kIllegalRequest,
                             kInvalidCommand, "Not a DVD drive");
        // Region 1 set, four vendor resets and four user changes left, region playback control phase II.
        const UCHAR_ values[] = {1, 4, 4, 0xFE, 1};
        // Each output is one byte, skipped when null.
        UCHAR_* outs[] = {typeCode, vendorResets, userChanges, regionMask, rpcScheme};
        for (int i = 0; i < 5; ++i)
            if (outs[i])
                outs[i][0] = values[i];
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_SetFastReadTOC(BOOLEAN_ fast)
{
    return Export(__func__, nullptr, 0, nullptr, [&]() -> EXCEPTION_NUMBER {
        g_fastReadToc.store(fast != 0);
        return EN_SUCCESS;
    });
}

// Not wrapped in Export: no injected failure applies to the getter.
VERADIVE_API BOOLEAN_ VDCALL VeraDive_GetFastReadTOC() { return g_fastReadToc.load() ? 1 : 0; }

// Copies one track of the disc image into a file on the calling thread, reporting progress through the drive's
// callback as number 11 (64-bit total and amount done, in bytes). Audio tracks become wave files.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GrabTrack(VD_STD_ARGS, UCHAR_ trackNumber,
                                                                           const char* fileName, std::uint32_t,
                                                                           std::uint32_t, std::uint32_t,
                                                                           std::uint32_t)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError,
                   [&](DriveHandle& h, std::unique_lock<std::mutex>& hold) -> EXCEPTION_NUMBER {
        // The copy runs without the engine's lock: the callback may call the engine, other threads may too.
        const DriveHandle drive = h;
        // Nothing of h is used after this, only the copy, since another thread may destroy the
        // handle once the lock is released.
        hold.unlock();
        cvsim::DiscLayout layout;
        if (const auto r = ReadDisc(drive, kOpReadCd, exceptionText, exceptionTextSize, systemError, cdbFailure,
                                    layout))
            return r;
        // Tracks are numbered from 1; 0 or a number past the last track is refused as illegal mode
        // for track, before the output file is touched.
        if (trackNumber == 0 || trackNumber > layout.tracks.size())
            return CdbFailed(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpReadCd, kIllegalRequest,
                             kIllegalModeForTrack, "No track " + std::to_string(trackNumber) + " on the disc");
        if (!fileName || !*fileName) {
            Fail(exceptionText, exceptionTextSize, systemError, ERROR_INVALID_PARAMETER, "no output file");
            return EN_INVALID_INPUT_PARAMETER;
        }
        const cvsim::DiscTrack& track = layout.tracks[trackNumber - 1];
        // Write is shared so a concurrent write to the image through another handle does not block
        // the grab.
        File image(CreateFileA(drive.drive.image.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!image.ok()) {
            Fail(exceptionText, exceptionTextSize, systemError, GetLastError(),
                 "cannot read the disc image " + drive.drive.image);
            return EN_GENERAL_READ_ERROR;
        }
        // CREATE_ALWAYS replaces an existing file; a failure after this leaves the bytes written
        // so far in it.
        File out(CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.ok()) {
            Fail(exceptionText, exceptionTextSize, systemError, GetLastError(),
                 std::string("CreateFile(") + fileName + ") failed");
            return EN_SYSTEM_CALL_FAILED;
        }
        const auto writeFailed = [&] {
            Fail(exceptionText, exceptionTextSize, systemError, GetLastError(),
                 std::string("WriteFile(") + fileName + ") failed");
            return EN_SYSTEM_CALL_FAILED;
        };
        // Total counts the track's sector bytes only; the 44-byte wave header is not part of the
        // progress.
        std::int64_t total = static_cast<std::int64_t>(track.Bytes());
        std::int64_t done = 0;
        if (track.audio) {
            // The header's data length is capped at 32 bits; a 300,000-sector audio track is
            // 705,600,000 bytes and fits.
            const auto header = cvsim::WaveHeader(static_cast<std::uint32_t>(
                track.Bytes() > 0xFFFFFFFFull ? 0xFFFFFFFFull : track.Bytes()));
            if (!WriteAll(out.get(), header.data(), static_cast<DWORD>(header.size())))
                return writeFailed();
        }
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(track.offset);
        if (!SetFilePointerEx(image.get(), at, nullptr, FILE_BEGIN)) {
            Fail(exceptionText, exceptionTextSize, systemError, GetLastError(), "cannot seek in the disc image");
            return EN_GENERAL_SEEK_ERROR;
        }
        const auto report = [&] {
            if (drive.callback)
                drive.callback(11, drive.context, &total, &done);
        };
        // An unreadable sector (CVBURNER16_BAD_SECTOR, a block address): the copy stops there with a read error,
        // the sectors before it written.
        std::int64_t readable = total;
        if (const std::string bad = EnvText("CVBURNER16_BAD_SECTOR"); !bad.empty()) {
            // A block inside the track sets readable to the bytes before it: for an audio track
            // starting at 0 and bad block 10, readable is 10 * 2,352 = 23,520, so ten sectors are
            // written and the error names block 10. A block outside the track changes nothing.
            const std::uint64_t block = std::strtoull(bad.c_str(), nullptr, 10);
            if (block >= track.start && block < std::uint64_t(track.start) + track.sectors)
                readable = static_cast<std::int64_t>((block - track.start) * track.SectorBytes());
        }
        // One report with nothing done before the first block, then one after each block.
        report();
        // A slow drive (readrate) waits after each block until the bytes so far match its rate.
        const DWORD started = GetTickCount();
        // Due is the time in ms the bytes so far take at readRateKB: at 1,024 KB/s, 10 MiB are due
        // after 10,000 ms, and the wait makes up what has not yet passed, at most 60 s a block.
        // The unsigned tick difference stays right across one wrap of GetTickCount.
        const auto keepRate = [&] {
            if (!drive.drive.readRateKB)
                return;
            const auto due = static_cast<std::uint64_t>(done) * 1000 / (std::uint64_t(drive.drive.readRateKB) * 1024);
            const DWORD spent = GetTickCount() - started;
            if (due > spent)
                Sleep(static_cast<DWORD>(std::min<std::uint64_t>(due - spent, 60000)));
        };
        // 64 sectors a block: 131,072 bytes for a data track, 150,528 for an audio track.
        std::vector<char> buffer(std::size_t(track.SectorBytes()) * 64);
        while (done < total) {
            // Checked at the top of each pass, so the error comes only after every readable byte
            // is written.
            if (done >= readable) {
                Fail(exceptionText, exceptionTextSize, systemError, ERROR_CRC,
                     "Unrecovered read error at block " + std::to_string(track.start + done / track.SectorBytes()));
                return EN_GENERAL_READ_ERROR;
            }
            // Never reads past readable, so the block that reaches the bad sector ends exactly
            // before it.
            const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(
                std::min(total, readable) - done, std::int64_t(buffer.size())));
            DWORD got = 0;
            if (!ReadFile(image.get(), buffer.data(), want, &got, nullptr)) {
                Fail(exceptionText, exceptionTextSize, systemError, GetLastError(), "cannot read the disc image");
                return EN_GENERAL_READ_ERROR;
            }
            // The image may end inside the last sector: a disc gives whole sectors, the rest reads as zeros.
            if (got < want)
                std::fill(buffer.begin() + got, buffer.begin() + want, '\0');
            if (!WriteAll(out.get(), buffer.data(), want))
                return writeFailed();
            done += want;
            keepRate();
            report();
        }
        return EN_SUCCESS;
    });
}

// Compression 0 stores the wave file as it is; the simulation carries no audio compressor for the other kinds.
// A deflate stream in gzip framing, fed in pieces and written out as it fills.
class GzipWriter {
public:
    // Window bits 15 + 16 ask zlib for gzip framing around the deflate stream. Level 0 leaves the
    // stream unopened and ok false, which the caller accepts because level 0 copies without it.
    explicit GzipWriter(int level)
    {
        if (level > 0)
            ok_ = deflateInit2(&z_, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~GzipWriter()
    {
        if (ok_)
            deflateEnd(&z_);
    }
    GzipWriter(const GzipWriter&) = delete;
    GzipWriter& operator=(const GzipWriter&) = delete;
    bool ok() const { return ok_; }

    // Feeds Data and drains the output in 16 KB chunks. The loop runs again while a chunk came
    // back full, since deflate may hold more output, and when finishing until deflate reports the
    // stream's end, so the gzip trailer is written. Data is used only during the call.
    bool Write(HANDLE file, const char* data, DWORD size, bool finish)
    {
        // The input pointer is not const in zlib's stream, but deflate only reads through it.
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_.avail_in = size;
        const int flush = finish ? Z_FINISH : Z_NO_FLUSH;
        int state;
        do {
            char chunk[1 << 14];
            z_.next_out = reinterpret_cast<Bytef*>(chunk);
            z_.avail_out = sizeof chunk;
            state = deflate(&z_, flush);
            if (state == Z_STREAM_ERROR)
                return false;
            const DWORD produced = static_cast<DWORD>(sizeof chunk - z_.avail_out);
            if (produced && !WriteAll(file, chunk, produced))
                return false;
        } while (z_.avail_out == 0 || (finish && state != Z_STREAM_END));
        return true;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_DuzeDeru_UncompressedFileCompress(const char* sourceFile,
                                                                                 const char* targetFile,
                                                                                 std::uint32_t bytesPerSecond,
                                                                                 VERADIVE_DUZEDERU_CALLBACK callback,
                                                                                 void* context,
                                                                                 VERADIVE_DUZEDERU_COMPRESSION compression)
{
    // Compression outside 0 to 9, an empty path or a zero byte rate is invalid input; these
    // failures fill no text or system error.
    return Export(__func__, nullptr, 0, nullptr, [&]() -> EXCEPTION_NUMBER {
        if (compression < 0 || compression > 9)
            return EN_INVALID_INPUT_PARAMETER;
        if (!sourceFile || !*sourceFile || !targetFile || !*targetFile || bytesPerSecond == 0)
            return EN_INVALID_INPUT_PARAMETER;
        File in(CreateFileA(sourceFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!in.ok())
            return EN_SYSTEM_CALL_FAILED;
        File out(CreateFileA(targetFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.ok())
            return EN_SYSTEM_CALL_FAILED;
        LARGE_INTEGER size{};
        // Size is used only for progress; if GetFileSizeEx fails it stays 0 and no progress is
        // reported.
        GetFileSizeEx(in.get(), &size);
        // Compression 0 copies the wave file; 1 to 9 write it as a gzip stream of that deflate level.
        GzipWriter gzip(compression);
        if (compression != 0 && !gzip.ok())
            return EN_SYSTEM_CALL_FAILED;
        std::vector<char> buffer(1 << 16);
        std::int64_t done = 0;
        // Reads until ReadFile returns no bytes. For gzip that empty last read is still passed
        // with finish set, so the stream is closed; for a plain copy it writes nothing.
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(in.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
                return EN_SYSTEM_CALL_FAILED;
            const bool last = got == 0;
            if (compression == 0 ? !last && !WriteAll(out.get(), buffer.data(), got)
                                 : !gzip.Write(out.get(), buffer.data(), got, last))
                return EN_SYSTEM_CALL_FAILED;
            if (last)
                break;
            done += got;
            // Progress is the percentage read so far, as number 1: a 300,000-byte file reports 21
            // after its first 65,536-byte block.
            if (callback && size.QuadPart > 0)
                callback(1, static_cast<std::int32_t>(done * 100 / size.QuadPart), context);
        }
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetBUP(VD_STD_ARGS, BOOLEAN_* enabled,
                                                                        BOOLEAN_* supported)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        Set(enabled, h.bupEnabled);
        // Any drive that writes some kind reports protection as supported, whatever the disc.
        Set(supported, WritesAnything(h.drive.write));
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SetBUP(VD_STD_ARGS, BOOLEAN_ enable)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        // A drive that writes nothing refuses mode select with invalid parameter and keeps the
        // flag off.
        if (!WritesAnything(h.drive.write))
            return CdbFailed(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpModeSelect,
                             kIllegalRequest, kInvalidParameter, "Buffer underrun protection not supported");
        h.bupEnabled = enable != 0;
        return EN_SUCCESS;
    });
}

// A speed of 0 or less, or above the drive's maximum (65535 asks for it), sets the maximum.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SetSpeeds(VD_STD_ARGS, std::int32_t readSpeed,
                                                                           std::int32_t writeSpeed)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        // For a drive whose read maximum is 22,160, asking 5,000 keeps 5,000, while 0, -1 or
        // 65,535 give 22,160. A drive that writes nothing has write maximum 0, so every write
        // speed becomes 0.
        const auto pick = [](std::int32_t want, std::int32_t max) { return want <= 0 || want > max ? max : want; };
        h.readSpeed = pick(readSpeed, MaxReadSpeed(h.drive));
        h.writeSpeed = pick(writeSpeed, MaxWriteSpeed(h.drive));
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSpeeds(VD_STD_ARGS, std::int32_t* currentRead,
                                                                           std::int32_t* maximumRead,
                                                                           std::int32_t* currentWrite,
                                                                           std::int32_t* maximumWrite)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        const auto put = [](std::int32_t* out, std::int32_t v) {
            if (out)
                *out = v;
        };
        // -1, the value before any SetSpeeds, reads as the maximum.
        put(currentRead, h.readSpeed < 0 ? MaxReadSpeed(h.drive) : h.readSpeed);
        put(maximumRead, MaxReadSpeed(h.drive));
        put(currentWrite, h.writeSpeed < 0 ? MaxWriteSpeed(h.drive) : h.writeSpeed);
        put(maximumWrite, MaxWriteSpeed(h.drive));
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SendOPC(VD_STD_ARGS)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        // An empty or ejected drive is not ready; a disc present but not writable, or a drive that
        // writes nothing, refuses calibration as an invalid command.
        if (!HasMedium(h))
            return NotReady(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpSendOpc);
        if (!WritesAnything(h.drive.write) || !cvsim::IsWritableKind(h.drive.disc))
            return CdbFailed(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpSendOpc, kIllegalRequest,
                             kInvalidCommand, "Power calibration needs a writable disc in a writer");
        return EN_SUCCESS;
    });
}
// ---- Writing and blanking ----

namespace {

constexpr UCHAR_ kOpWrite = 0x2A, kOpBlank = 0xA1;
constexpr UCHAR_ kIncompatibleMedium = 0x30, kLbaOutOfRange = 0x21;
// 64 KiB, a multiple of the 2,048-byte sector, so every block copied is whole sectors.
constexpr std::uint32_t kWriteBlock = 1 << 16;

// What a write puts on the disc: these files' bytes, one after another, each filled up to whole sectors.
struct Source {
    std::string path;
    // For a tree, the size it was built with; for a file, measured by WriteDisc just before
    // copying.
    std::uint64_t size = 0;  // how much of the file is written
    bool exact = false;      // a tree's image: the file must still hold its built size
};

// Track at once leaves the disc open for the next track through the same handle; session at once writes on a
// blank or open disc and closes it; disc at once needs a blank disc and closes it.
enum class WriteKind { Track, Session, Disc };

// Rounds up to whole 2,048-byte sectors: 5,000 bytes become 6,144, 4,096 stay 4,096, 0 stays 0.
std::uint64_t Padded(std::uint64_t bytes)
{
    return (bytes + cvsim::kDataSectorBytes - 1) / cvsim::kDataSectorBytes * cvsim::kDataSectorBytes;
}

// The sources a call names, looked up while the engine's lock is held (trees live under it).
using Gather = EXCEPTION_NUMBER (*)(void* call, Engine& e, std::vector<Source>& sources, EXCEPTION_TEXT* text,
                                    std::uint32_t size, std::int32_t* systemError);

EXCEPTION_NUMBER TreeSource(Engine& e, VERADIVE_HANDLE handle, std::vector<Source>& sources, EXCEPTION_TEXT* text,
                            std::uint32_t size, std::int32_t* systemError)
{
    // Must run with the engine's lock held, since the tree set and the tree's fields are guarded
    // by it; an unbuilt tree is an invalid state.
    auto* tree = static_cast<FileTree*>(handle);
    if (!e.trees.count(tree)) {
        Fail(text, size, systemError, ERROR_INVALID_HANDLE, "not a file tree");
        return EN_INVALID_INPUT_PARAMETER;
    }
    if (!tree->built) {
        Fail(text, size, systemError, 0, "the file tree's image is not built");
        return EN_INVALID_STATE;
    }
    // Marked exact: the copy then demands the built size, so a file that shrank since building
    // fails the write.
    sources.push_back({tree->image, tree->size, true});
    return EN_SUCCESS;
}

EXCEPTION_NUMBER FileSources(const std::vector<std::string>& files, std::vector<Source>& sources)
{
    // Sizes are left 0 here; WriteDisc measures the files after the lock is released.
    for (const std::string& f : files)
        sources.push_back({f, 0, false});
    return EN_SUCCESS;
}

// Copies Source into Out (or only reads it in test mode), reporting progress as number 12 after each block.
EXCEPTION_NUMBER CopySource(const DriveHandle& drive, const Source& source, HANDLE out, std::int64_t& total,
                            std::int64_t& done, EXCEPTION_TEXT* text, std::uint32_t size, std::int32_t* systemError)
{
    File in(CreateFileA(source.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.ok()) {
        Fail(text, size, systemError, GetLastError(), "CreateFile(" + source.path + ") failed");
        return EN_SYSTEM_CALL_FAILED;
    }
    // The file is read up to Size and the rest of the last sector written as zeros: a 5,000-byte
    // file gives one 6,144-byte block, 5,000 bytes from the file and 1,144 zeros.
    const std::uint64_t padded = Padded(source.size);
    std::vector<char> buffer(kWriteBlock);
    for (std::uint64_t at = 0; at < padded;) {
        const auto want = static_cast<DWORD>(std::min<std::uint64_t>(padded - at, kWriteBlock));
        const std::uint64_t left = source.size > at ? source.size - at : 0;
        const auto fromFile = static_cast<DWORD>(std::min<std::uint64_t>(left, want));
        DWORD got = 0;
        if (fromFile && !ReadFile(in.get(), buffer.data(), fromFile, &got, nullptr)) {
            Fail(text, size, systemError, GetLastError(), "cannot read " + source.path);
            return EN_GENERAL_READ_ERROR;
        }
        // A short read means the file shrank after its size was taken; the copy stops rather than
        // writing zeros in its place.
        if (got < fromFile) {
            Fail(text, size, systemError, ERROR_HANDLE_EOF, source.path + " is shorter than when the write began");
            return EN_GENERAL_READ_ERROR;
        }
        std::fill(buffer.begin() + got, buffer.begin() + want, '\0');  // the last sector filled up with zeros
        // In test mode Out is INVALID_HANDLE_VALUE: the source is still read and progress
        // reported, but nothing is written.
        if (out != INVALID_HANDLE_VALUE && !WriteAll(out, buffer.data(), want)) {
            Fail(text, size, systemError, GetLastError(), "WriteFile(" + drive.drive.image + ") failed");
            return EN_SYSTEM_CALL_FAILED;
        }
        at += want;
        done += want;
        // Number 12 after each block, with the running total over all sources of the write.
        if (drive.callback)
            drive.callback(12, drive.context, &total, &done);
    }
    return EN_SUCCESS;
}

// One write through an open drive: the checks a drive makes, then the sources appended to the disc's image (read
// but not written in test mode), on the calling thread without the engine's lock.
template <class GatherSources>
EXCEPTION_NUMBER WriteDisc(const char* function, VD_STD_ARGS, WriteKind kind, bool testMode, GatherSources gather)
{
    // Order: sources gathered under the lock, handle copied, lock released; then the drive's
    // checks against the disc as it is now, the file sizes, the room, and only then the image
    // opened for appending.
    return OnDrive(function, handle, exceptionText, exceptionTextSize, systemError,
                   [&](DriveHandle& h, std::unique_lock<std::mutex>& hold) -> EXCEPTION_NUMBER {
        std::vector<Source> sources;
        // Gather runs while the lock is held, so tree handles are looked up in the live tree set.
        if (const auto r = gather(TheEngine(), sources))
            return r;
        // The copy is used from here on, since the handle may be destroyed by another thread once
        // the lock is released.
        const DriveHandle drive = h;
        hold.unlock();
        const auto refused = [&](UCHAR_ asc, const std::string& message) {
            return CdbFailed(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpWrite, kIllegalRequest,
                             asc, message);
        };
        cvsim::DiscLayout layout;
        std::uint64_t imageBytes = 0;
        if (const auto r = ReadDisc(drive, kOpWrite, exceptionText, exceptionTextSize, systemError, cdbFailure, layout,
                                    &imageBytes))
            return r;
        if (!cvsim::WritesKind(drive.drive.write, drive.drive.disc))
            return refused(kIncompatibleMedium, "The drive cannot write this disc");
        if (testMode && !drive.drive.write.test)
            return refused(kInvalidField, "The drive cannot write in test mode");
        // An image with any bytes is a used disc. Track or session at once may only add to it
        // through a handle whose last track-at-once write left it open; disc at once always needs
        // an empty image. After a track-at-once write, a session-at-once write through the same
        // handle appends and closes the disc; through another handle it is refused.
        if (imageBytes > 0 && (kind == WriteKind::Disc || !drive.open))
            return refused(kIncompatibleMedium, "Disc is not blank");
        std::uint64_t bytes = 0;
        for (Source& s : sources) {
            if (!s.exact) {
                WIN32_FILE_ATTRIBUTE_DATA info{};
                // Files are measured now, without the lock; a missing file or a folder fails the
                // write before anything is written, reporting access denied when no system error
                // is set.
                if (!GetFileAttributesExA(s.path.c_str(), GetFileExInfoStandard, &info) ||
                    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    Fail(exceptionText, exceptionTextSize, systemError,
                         GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED, "CreateFile(" + s.path + ") failed");
                    return EN_SYSTEM_CALL_FAILED;
                }
                s.size = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
            }
            bytes += Padded(s.size);
        }
        // Room counts what the image already holds plus every source padded to whole sectors,
        // against CapacityBytes for the disc's kind.
        if (imageBytes + bytes > cvsim::CapacityBytes(drive.drive.disc))
            return refused(kLbaOutOfRange, "Not enough room on the disc");
        // Test mode opens nothing, so it needs no write access to the image.
        File out(testMode ? INVALID_HANDLE_VALUE
                          : CreateFileA(drive.drive.image.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // The image is opened without truncation and its pointer moved to the end, so the new
        // sources follow the existing tracks.
        if (!testMode && (!out.ok() || SetFilePointer(out.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)) {
            Fail(exceptionText, exceptionTextSize, systemError, GetLastError(),
                 "CreateFile(" + drive.drive.image + ") failed");
            return EN_SYSTEM_CALL_FAILED;
        }
        auto total = static_cast<std::int64_t>(bytes);
        std::int64_t done = 0;
        // A first report with nothing done; CopySource reports after each block.
        if (drive.callback)
            drive.callback(12, drive.context, &total, &done);
        // A failing source stops the write; what was already appended stays on the image.
        for (const Source& s : sources)
            if (const auto r = CopySource(drive, s, out.get(), total, done, exceptionText, exceptionTextSize,
                                          systemError))
                return r;
        if (!testMode) {
            // The lock is taken again to update the handle, first checked still to be open since
            // it may have been destroyed during the copy. Only a track-at-once write leaves the
            // disc open; session and disc at once close it. Test mode changes nothing.
            hold.lock();
            if (TheEngine().handles.count(&h))
                h.open = kind == WriteKind::Track;
        }
        return EN_SUCCESS;
    });
}

// Layout problems are invalid input with ERROR_INVALID_PARAMETER and the given text.
EXCEPTION_NUMBER BadLayout(EXCEPTION_TEXT* text, std::uint32_t size, std::int32_t* systemError,
                           const std::string& message)
{
    Fail(text, size, systemError, ERROR_INVALID_PARAMETER, message);
    return EN_INVALID_INPUT_PARAMETER;
}

}  // namespace

// Track at once from a file tree: the tree's image becomes the next track; the disc stays open for more.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree(VD_STD_ARGS, VERADIVE_HANDLE tree,
                                                                                     BOOLEAN_, BOOLEAN_ testMode,
                                                                                     BOOLEAN_, BOOLEAN_, std::uint32_t)
{
    return WriteDisc(__func__, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, WriteKind::Track,
                     testMode != 0, [&](Engine& e, std::vector<Source>& sources) {
                         return TreeSource(e, tree, sources, exceptionText, exceptionTextSize, systemError);
                     });
}

// Track at once from the file named in a disc layout entry's file-name field.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile(VD_STD_ARGS,
                                                                                     const char* layoutFileName,
                                                                                     BOOLEAN_, BOOLEAN_ testMode,
                                                                                     BOOLEAN_, BOOLEAN_, std::uint32_t)
{
    return WriteDisc(__func__, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, WriteKind::Track,
                     testMode != 0, [&](Engine&, std::vector<Source>& sources) {
                         std::string name;
                         // The name must end within LAYOUT_FILE_NAME_SIZE bytes; an unterminated
                         // or empty field is refused before any file is looked at.
                         if (!layoutFileName || !cvsim::FieldName(layoutFileName, LAYOUT_FILE_NAME_SIZE, name))
                             return BadLayout(exceptionText, exceptionTextSize, systemError,
                                              "no file name ended within the layout entry's field");
                         return FileSources({name}, sources);
                     });
}

// Session at once: the tree in the first entry (fromTree), or the entries' files in order.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SessionAtOnce(VD_STD_ARGS, SESSION_LAYOUT* layout,
                                                                               BOOLEAN_ fromTree, BOOLEAN_ testMode,
                                                                               BOOLEAN_, BOOLEAN_, std::uint32_t)
{
    return WriteDisc(__func__, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, WriteKind::Session,
                     testMode != 0, [&](Engine& e, std::vector<Source>& sources) {
                         if (!layout)
                             return BadLayout(exceptionText, exceptionTextSize, systemError, "no session layout");
                         if (fromTree) {
                             // The tree comes from the first entry's 32-bit FileTree field,
                             // widened to a handle; TreeSource then checks it against the tree set
                             // like any other handle.
                             const ULONG_ tree = layout->m__SESSION_LAYOUT_ENTRY[0].m__ULONG__FileTree;
                             return TreeSource(e, reinterpret_cast<VERADIVE_HANDLE>(std::uintptr_t{tree}), sources,
                                               exceptionText, exceptionTextSize, systemError);
                         }
                         std::vector<std::string> files;
                         std::string error;
                         if (!cvsim::SessionFiles(*layout, files, error))
                             return BadLayout(exceptionText, exceptionTextSize, systemError, error);
                         return FileSources(files, sources);
                     });
}

namespace {

EXCEPTION_NUMBER DiscAtOnceFromTree(const char* function, VD_STD_ARGS, VERADIVE_HANDLE tree, bool testMode)
{
    return WriteDisc(function, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, WriteKind::Disc,
                     testMode, [&](Engine& e, std::vector<Source>& sources) {
                         return TreeSource(e, tree, sources, exceptionText, exceptionTextSize, systemError);
                     });
}

EXCEPTION_NUMBER DiscAtOnceFromFile(const char* function, VD_STD_ARGS, const DAO_DISC_LAYOUT* layout, bool testMode)
{
    return WriteDisc(function, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, WriteKind::Disc,
                     testMode, [&](Engine&, std::vector<Source>& sources) {
                         std::vector<std::string> files;
                         std::string error;
                         if (!layout)
                             return BadLayout(exceptionText, exceptionTextSize, systemError, "no disc layout");
                         if (!cvsim::LayoutFiles(*layout, files, error))
                             return BadLayout(exceptionText, exceptionTextSize, systemError, error);
                         return FileSources(files, sources);
                     });
}

}  // namespace

// The disc-at-once writes need a blank disc; PQ and raw P-W write the same data here.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree(VD_STD_ARGS, VERADIVE_HANDLE tree,
                                                                                      BOOLEAN_, BOOLEAN_ testMode,
                                                                                      BOOLEAN_, BOOLEAN_, std::uint32_t)
{
    return DiscAtOnceFromTree(__func__, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, tree,
                              testMode != 0);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromTree(VD_STD_ARGS,
                                                                                         VERADIVE_HANDLE tree, BOOLEAN_,
                                                                                         BOOLEAN_ testMode, BOOLEAN_,
                                                                                         BOOLEAN_, std::uint32_t)
{
    return DiscAtOnceFromTree(__func__, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, tree,
                              testMode != 0);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile(VD_STD_ARGS,
                                                                                      DAO_DISC_LAYOUT* layout, BOOLEAN_,
                                                                                      BOOLEAN_ testMode, BOOLEAN_,
                                                                                      BOOLEAN_, BOOLEAN_, std::uint32_t)
{
    return DiscAtOnceFromFile(__func__, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, layout,
                              testMode != 0);
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile(VD_STD_ARGS,
                                                                                         DAO_DISC_LAYOUT* layout,
                                                                                         BOOLEAN_, BOOLEAN_ testMode,
                                                                                         BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                         std::uint32_t)
{
    return DiscAtOnceFromFile(__func__, handle, exceptionText, exceptionTextSize, systemError, cdbFailure, layout,
                              testMode != 0);
}

// Blanking empties a rewritable disc's image; a full blank reports its progress in tenths, a fast one at once.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Blank(VD_STD_ARGS, std::uint32_t eraseType)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError,
                   [&](DriveHandle& h, std::unique_lock<std::mutex>& hold) -> EXCEPTION_NUMBER {
        // Erase types other than full and fast are refused first, while the lock is still held.
        if (eraseType != ERASE_TYPE_BLANK_DISC_FULL && eraseType != ERASE_TYPE_BLANK_DISC_FAST) {
            Fail(exceptionText, exceptionTextSize, systemError, ERROR_INVALID_PARAMETER,
                 "unknown erase type " + std::to_string(eraseType));
            return EN_INVALID_INPUT_PARAMETER;
        }
        const DriveHandle drive = h;
        hold.unlock();
        const auto refused = [&](const std::string& message) {
            return CdbFailed(cdbFailure, exceptionText, exceptionTextSize, systemError, kOpBlank, kIllegalRequest,
                             kIncompatibleMedium, message);
        };
        cvsim::DiscLayout layout;
        if (const auto r = ReadDisc(drive, kOpBlank, exceptionText, exceptionTextSize, systemError, cdbFailure,
                                    layout))
            return r;
        // Checks in order: a readable disc, a rewritable kind, a drive that writes this kind; each
        // refusal is illegal request with incompatible medium.
        if (!cvsim::IsErasableKind(drive.drive.disc))
            return refused("Disc is not rewritable");
        if (!cvsim::WritesKind(drive.drive.write, drive.drive.disc))
            return refused("The drive cannot write this disc");
        // A full blank reports done 0 to 10 of 10, eleven calls; a fast one 0 and 1 of 1. All
        // reports come before the image is emptied.
        std::int64_t total = eraseType == ERASE_TYPE_BLANK_DISC_FULL ? 10 : 1;
        for (std::int64_t done = 0; done <= total; ++done)
            if (drive.callback)
                drive.callback(12, drive.context, &total, &done);
        // TRUNCATE_EXISTING empties the image file in place; the empty image then lays out as a
        // blank disc.
        File image(CreateFileA(drive.drive.image.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!image.ok()) {
            Fail(exceptionText, exceptionTextSize, systemError, GetLastError(),
                 "CreateFile(" + drive.drive.image + ") failed");
            return EN_SYSTEM_CALL_FAILED;
        }
        // Blanking closes a disc left open by track at once, if the handle is still open.
        hold.lock();
        if (TheEngine().handles.count(&h))
            h.open = false;
        return EN_SUCCESS;
    });
}

// The tray: an ejected disc is gone for this handle until it is loaded again. The tray opens before an injected
// failure is answered, as with a drive that reports a fault once the disc is out, so a test sees whether the caller
// loads it again.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Eject(VD_STD_ARGS)
{
    // This first pass has no injected-failure check and ignores its result, so the tray opens in
    // every case; the OnDrive call after it sets the same flag, reports, and answers any injected
    // failure.
    Guard(exceptionText, exceptionTextSize, systemError, [&]() -> EXCEPTION_NUMBER {
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        if (auto* h = static_cast<DriveHandle*>(handle); e.handles.count(h))
            h->ejected = true;
        return EN_SUCCESS;
    });
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        h.ejected = true;
        return EN_SUCCESS;
    });
}
// Load non-zero closes the tray (the disc is back), zero opens it; Immediate does not matter here.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_LoadEx(VERADIVE_HANDLE handle,
                                                                        EXCEPTION_TEXT* exceptionText,
                                                                        std::uint32_t exceptionTextSize,
                                                                        std::int32_t* systemError, BOOLEAN_,
                                                                        BOOLEAN_ load)
{
    return OnDrive(__func__, handle, exceptionText, exceptionTextSize, systemError, [&](DriveHandle& h, auto&) {
        h.ejected = load == 0;
        return EN_SUCCESS;
    });
}
// ---- File trees ----

namespace {

// The size of an existing file; false (with the failure filled in) for a missing file or a folder.
bool FileSize(const std::string& path, std::uint64_t& bytes, EXCEPTION_TEXT* text, std::uint32_t size,
              std::int32_t* systemError)
{
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info)) {
        Fail(text, size, systemError, GetLastError(), "cannot read " + path);
        return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        Fail(text, size, systemError, ERROR_ACCESS_DENIED, path + " is a folder");
        return false;
    }
    bytes = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

}  // namespace

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(VERADIVE_HANDLE* tree,
                                                                                      const char* imageFile,
                                                                                      EXCEPTION_TEXT* exceptionText,
                                                                                      std::uint32_t exceptionTextSize,
                                                                                      std::int32_t* systemError)
{
    const char* fn = __func__;
    // Guard rather than Export, so the handle variable is cleared before an injected failure is
    // answered, as the opens do.
    return Guard(exceptionText, exceptionTextSize, systemError, [&]() -> EXCEPTION_NUMBER {
        if (!tree) {
            Fail(exceptionText, exceptionTextSize, systemError, ERROR_INVALID_PARAMETER, "no handle variable");
            return EN_INVALID_INPUT_PARAMETER;
        }
        *tree = nullptr;
        EXCEPTION_NUMBER injected;
        if (Injected(fn, exceptionText, exceptionTextSize, systemError, injected))
            return injected;
        const std::string path = imageFile ? imageFile : "";
        std::uint64_t bytes = 0;
        // The file must exist and not be a folder when the tree is created; its size is taken only
        // at BuildImage.
        if (!FileSize(path, bytes, exceptionText, exceptionTextSize, systemError))
            return EN_SYSTEM_CALL_FAILED;
        Engine& e = TheEngine();
        std::lock_guard<std::mutex> hold(e.lock);
        // Only the image path is set; the tree starts unbuilt, with no boot image and an empty
        // last build.
        auto* t = new FileTree{path};
        e.trees.insert(t);
        *tree = t;
        if (systemError)
            *systemError = 0;
        cvsim::CopyText(exceptionText, exceptionTextSize, "");
        return EN_SUCCESS;
    });
}

// The boot image must exist; it is kept but does not change the tree's image.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_SetBootImage(VERADIVE_HANDLE tree,
                                                                                  const char* bootImage, std::uint32_t,
                                                                                  std::uint32_t, std::uint32_t,
                                                                                  std::uint32_t,
                                                                                  EXCEPTION_TEXT* exceptionText,
                                                                                  std::uint32_t exceptionTextSize,
                                                                                  std::int32_t* systemError)
{
    return OnTree(__func__, tree, exceptionText, exceptionTextSize, systemError, [&](FileTree& t) {
        const std::string path = bootImage ? bootImage : "";
        std::uint64_t bytes = 0;
        // A missing boot file fails the call and keeps the previous boot image.
        if (!FileSize(path, bytes, exceptionText, exceptionTextSize, systemError))
            return EN_SYSTEM_CALL_FAILED;
        t.bootImage = path;
        return EN_SUCCESS;
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDiveSim_ISO9660JolietFileTree_LastBuild(VERADIVE_HANDLE tree, char* text,
                                                                                std::uint32_t size)
{
    return OnTree(__func__, tree, nullptr, 0, nullptr, [&](FileTree& t) {
        cvsim::CopyText(text, size, t.lastBuild);
        return EN_SUCCESS;
    });
}

// Building takes the file's size as it is now; the next Read starts at the image's first byte.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_BuildImage(VERADIVE_HANDLE tree,
                                                                                EXCEPTION_TEXT* exceptionText,
                                                                                std::uint32_t exceptionTextSize,
                                                                                std::int32_t* systemError,
                                                                                std::int32_t startAddress,
                                                                                std::uint32_t second, std::uint32_t third,
                                                                                const char* label, const char* program,
                                                                                const char* programAgain)
{
    return OnTree(__func__, tree, exceptionText, exceptionTextSize, systemError, [&](FileTree& t) {
        const auto text = [](const char* p) { return std::string(p ? p : ""); };
        // Recorded before the size check, so a failed build still changes the text: start 16,
        // numbers 0 and 1, label "DISC", empty programs and no boot image give "16|0|1|DISC|||".
        t.lastBuild = std::to_string(startAddress) + "|" + std::to_string(second) + "|" + std::to_string(third) +
                      "|" + text(label) + "|" + text(program) + "|" + text(programAgain) + "|" + t.bootImage;
        std::uint64_t bytes = 0;
        if (!FileSize(t.image, bytes, exceptionText, exceptionTextSize, systemError))
            return EN_SYSTEM_CALL_FAILED;
        // Reached only when the file could be measured; a failed build leaves built, size and
        // position as they were.
        t.built = true;
        t.size = bytes;
        // Every build, also a repeated one, restarts reading at the image's first byte.
        t.position = 0;
        return EN_SUCCESS;
    });
}

// The built image's size (0 before BuildImage or for a handle that is not a tree). An injected failure answers
// its result as the size's low part.
VERADIVE_API std::uint32_t VDCALL VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(VERADIVE_HANDLE tree,
                                                                                  std::uint32_t* sizeHigh)
{
    std::uint64_t bytes = 0;
    const EXCEPTION_NUMBER r = OnTree(__func__, tree, nullptr, 0, nullptr, [&](FileTree& t) {
        bytes = t.built ? t.size : 0;
        return EN_SUCCESS;
    });
    // Invalid input, a handle that is not a tree, answers 0; any other failure result becomes the
    // size's low part.
    if (r != EN_SUCCESS && r != EN_INVALID_INPUT_PARAMETER)
        bytes = static_cast<std::uint32_t>(r);
    // The high 32 bits of the size, written only when asked for.
    if (sizeHigh)
        *sizeHigh = static_cast<std::uint32_t>(bytes >> 32);
    return static_cast<std::uint32_t>(bytes);
}

// The next Size bytes of the built image.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_Read(VERADIVE_HANDLE tree,
                                                                          EXCEPTION_TEXT* exceptionText,
                                                                          std::uint32_t exceptionTextSize,
                                                                          std::int32_t* systemError,
                                                                          std::uint32_t size, void* buffer)
{
    return OnTree(__func__, tree, exceptionText, exceptionTextSize, systemError, [&](FileTree& t) {
        if (!t.built) {
            Fail(exceptionText, exceptionTextSize, systemError, 0, "the file tree's image is not built");
            return EN_INVALID_STATE;
        }
        // Position only grows by sizes that passed this check and a build resets it, so the
        // subtraction stays in range; a request past the end is refused whole, not shortened.
        if (size > t.size - t.position) {
            Fail(exceptionText, exceptionTextSize, systemError, ERROR_HANDLE_EOF, "read past the end of the image");
            return EN_INVALID_INPUT_PARAMETER;
        }
        // A zero-byte read succeeds even with a null buffer.
        if (size == 0)
            return EN_SUCCESS;
        if (!buffer) {
            Fail(exceptionText, exceptionTextSize, systemError, ERROR_INVALID_PARAMETER, "no buffer");
            return EN_INVALID_INPUT_PARAMETER;
        }
        // The file is opened at each read and moved to Position, so no file handle is held between
        // reads.
        File in(CreateFileA(t.image.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(t.position);
        DWORD got = 0;
        if (!in.ok() || !SetFilePointerEx(in.get(), at, nullptr, FILE_BEGIN) ||
            !ReadFile(in.get(), buffer, size, &got, nullptr)) {
            Fail(exceptionText, exceptionTextSize, systemError, GetLastError(), "cannot read " + t.image);
            return EN_GENERAL_READ_ERROR;
        }
        if (got < size) {
            Fail(exceptionText, exceptionTextSize, systemError, ERROR_HANDLE_EOF,
                 t.image + " is shorter than when the image was built");
            return EN_GENERAL_READ_ERROR;
        }
        t.position += size;
        return EN_SUCCESS;
    });
}
// The simulation makes no UDF volumes: nothing to destroy for an empty handle, any other is not one of ours.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_UDF2_VolumeDestroy(VERADIVE_HANDLE volume)
{
    return Export(__func__, nullptr, 0, nullptr, [&]() -> EXCEPTION_NUMBER {
        return volume ? EN_INVALID_INPUT_PARAMETER : EN_SUCCESS;
    });
}
// The virtual-drive functions: results and statuses as README.md lists them. Each needs the driver installed.
template <class Body>
EXCEPTION_NUMBER RedeZidiCall(const char* function, std::int32_t* status, Body body)
{
    // Without DriverInstalled set, Body never runs and the call fails with file-not-found in
    // Status; otherwise Body's outcome supplies both result and status.
    return Export(function, nullptr, 0, status, [&]() -> EXCEPTION_NUMBER {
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
            // Count is set before the buffer check, so a caller can learn the device number from a
            // call with no buffer.
            if (count)
                *count = static_cast<std::uint32_t>(store.devices.size());
            // A buffer that cannot hold the count is too small; one that holds the count but not
            // every entry still succeeds, with the entries that fit.
            if (!buffer || bufferSize < sizeof(std::uint32_t))
                return {EN_BUFFER_TOO_SMALL, ERROR_INSUFFICIENT_BUFFER};
            cvsim::FillDeviceList(buffer, bufferSize, store.devices, AnsiLeadByte);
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
        // A null target id variable is refused; otherwise it holds -1 before the other checks, so
        // a failed add leaves -1 there.
        if (!targetId)
            return {EN_INVALID_INPUT_PARAMETER, ERROR_INVALID_PARAMETER};
        *targetId = -1;
        // Only DVD devices are added; any other type is not supported.
        if (type != REDEZIDI_DEVICE_TYPE_DVD)
            return {EN_INVALID_INPUT_PARAMETER, ERROR_NOT_SUPPORTED};
        return cvsim::AddDevice(imageFile, persistent != 0, *targetId);
    });
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceRemove(std::int32_t targetId, std::int32_t* status)
{
    return RedeZidiCall(__func__, status, [&] {
        return cvsim::WithStore([&](cvsim::Store& store) -> cvsim::Outcome {
            // Remove answers a system error code, 0 on success; not found becomes the not-found
            // result, anything else a system call failure, with the code as status.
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
            // Every device answers the same fixed vendor, product and revision, each cut to its
            // buffer's size.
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
            // A device without a letter leaves the first byte 0, so the caller reads empty text.
            letter[1] = 0;
            return {EN_SUCCESS, 0};
        });
    });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    // Only the module handle is kept; DescriptionPath needs it to find the description file beside
    // the module.
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}
