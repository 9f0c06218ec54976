// The virtual-drive half of the stand-in engine: local DVD devices that serve image files, kept in the machine's
// registry so every process sees the same devices, serialised by a machine-wide mutex, given drive letters with
// DefineDosDeviceW. README.md documents the store, the restart rule and every status.
#include "RedeZidi.h"

#include "VirtualDevices.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace cvsim {
namespace {

constexpr const char* kDevicesKey = "Software\\Zidedu Rededivu Software\\RedeZidi\\Devices";
// The Devices key holds one subkey per device. The Session key is created volatile, so it is gone
// after the machine restarts, and its absence marks a new session.
constexpr const char* kSessionKey = "Software\\Zidedu Rededivu Software\\RedeZidi\\Session";
// The 'Global\' prefix puts the mutex in the machine-wide namespace, so processes of every session
// share it.
constexpr const wchar_t* kMutexName = L"Global\\cvburner16.RedeZidi.state";
// This is how long a call waits for another process's work on the store before reporting busy.
constexpr DWORD kLockWaitMs = 10000;
// Not every toolchain header names this status yet.
constexpr DWORD kErrorDirectoryNotSupported = 336;

// Keys are opened in the 32-bit registry view whatever the process's bitness, so 32-bit and 64-bit
// callers share one store.
LONG CreateKey(const char* path, HKEY& key, DWORD options = REG_OPTION_NON_VOLATILE)
{
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, options, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr,
                           &key, nullptr);
}

std::optional<std::uint32_t> ReadDword(HKEY key, const char* name)
{
    // A value of another type or size counts as missing, just like an absent one.
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}

std::optional<std::string> ReadText(HKEY key, const char* name)
{
    // A text longer than the buffer fails the query and counts as missing, and so does any type
    // other than REG_SZ.
    char buf[1024];
    DWORD size = sizeof buf, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    // strnlen stops at the first zero within the bytes read, so a value stored without a
    // terminator still yields its text.
    return std::string(buf, strnlen(buf, size));
}

LONG WriteText(HKEY key, const char* name, const std::string& value)
{
    // The size includes one byte for the terminating zero, which is stored with the text.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
}

LONG WriteDword(HKEY key, const char* name, DWORD value)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// 'E' becomes L"E:".
std::wstring DosName(char letter) { return {static_cast<wchar_t>(letter), L':'}; }
// Target 7 maps to \Device\RedeZidi7.
std::wstring DeviceTarget(std::int32_t targetId) { return L"\\Device\\RedeZidi" + std::to_wstring(targetId); }

void MakeKnown(const VirtualDevice& d)
{
    // A device without a letter gets no drive, but its entry stays in the store.
    if (d.letter)
        DefineDosDeviceW(DDD_RAW_TARGET_PATH, DosName(d.letter).c_str(), DeviceTarget(d.targetId).c_str());
}

void MakeUnknown(const VirtualDevice& d)
{
    // With the exact-match flag, only a definition of the letter that points at this device's
    // target is removed, and any other definition on that letter is left alone.
    if (d.letter)
        DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE,
                         DosName(d.letter).c_str(), DeviceTarget(d.targetId).c_str());
}

// The machine-wide lock over the store. An abandoned mutex still hands over the lock: the store is checked and
// mended on every load, whatever its last writer left.
class StoreLock {
public:
    StoreLock()
    {
        FMutex = CreateMutexW(nullptr, FALSE, kMutexName);
        if (FMutex) {
            const DWORD w = WaitForSingleObject(FMutex, kLockWaitMs);
            // If the mutex cannot be created or the wait times out or fails, Held stays false and
            // WithStore reports busy.
            FHeld = w == WAIT_OBJECT_0 || w == WAIT_ABANDONED;
        }
    }
    ~StoreLock()
    {
        // The mutex is released only when it was acquired, but the handle is closed in either
        // case.
        if (FHeld)
            ReleaseMutex(FMutex);
        if (FMutex)
            CloseHandle(FMutex);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return FHeld; }

private:
    HANDLE FMutex = nullptr;
    bool FHeld = false;
};

}  // namespace

Store::~Store()
{
    if (FKey)
        RegCloseKey(static_cast<HKEY>(FKey));
}

// Creates the devices key if it is missing and keeps it open in FKey for later saves and deletes.
// Every subkey is read with each value optional, RepairStore decides what is usable, and only then
// is the session checked, so Restart works on repaired devices.
std::uint32_t Store::Load()
{
    HKEY key;
    if (const LONG r = CreateKey(kDevicesKey, key); r != ERROR_SUCCESS)
        return static_cast<std::uint32_t>(r);
    FKey = key;
    std::vector<StoredDevice> stored;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        const LONG r = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        // A subkey that cannot be enumerated is skipped. One that can be enumerated but not opened
        // is still passed on, with every value missing.
        if (r != ERROR_SUCCESS)
            continue;
        StoredDevice s;
        // Here size holds the name's length without its terminating zero.
        s.key.assign(name, size);
        HKEY sub;
        if (RegOpenKeyExA(key, name, 0, KEY_READ | KEY_WOW64_32KEY, &sub) == ERROR_SUCCESS) {
            s.type = ReadDword(sub, "Type");
            s.persistent = ReadDword(sub, "Persistent");
            s.image = ReadText(sub, "Image");
            s.letter = ReadText(sub, "Letter");
            s.label = ReadText(sub, "Label");
            RegCloseKey(sub);
        }
        stored.push_back(std::move(s));
    }
    // Dropped entries are reported, and their keys are deleted, before the session check.
    StoreRepair repair = RepairStore(stored);
    devices = std::move(repair.devices);
    if (!repair.dropped.empty())
        ReportRepair(repair.dropped);

    HKEY session;
    // If the volatile key is missing, Restart runs, and creating the key makes later loads in this
    // session skip that step. If creating it fails, the next load restarts again.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionKey, 0, KEY_READ | KEY_WOW64_32KEY, &session) == ERROR_SUCCESS) {
        RegCloseKey(session);
    } else {
        Restart();
        if (CreateKey(kSessionKey, session, REG_OPTION_VOLATILE) == ERROR_SUCCESS)
            RegCloseKey(session);
    }
    // Devices whose letter the repair cleared take a letter from FirstFreeLetter over the current
    // drives and the devices' letters, and are then saved and defined.
    for (const std::int32_t id : repair.relettered) {
        VirtualDevice* d = Find(id);
        if (!d || d->letter)
            continue;  // the restart gave it one already
        d->letter = FirstFreeLetter(GetLogicalDrives(), devices);
        Save(*d);
        MakeKnown(*d);
    }
    return 0;
}

void Store::ReportRepair(const std::vector<std::string>& dropped)
{
    std::string text = "device store repaired, dropped:";
    for (const std::string& entry : dropped) {
        text += " " + entry + ";";
        // Each dropped entry names its key before the last ': ', and that key's whole tree is
        // deleted. An entry without ': ' is used whole as the key name.
        RegDeleteTreeA(static_cast<HKEY>(FKey), entry.substr(0, entry.rfind(": ")).c_str());
    }
    OutputDebugStringA(("cvburner16: " + text + "\n").c_str());
    HKEY parent;
    if (CreateKey(kStoreParent, parent) == ERROR_SUCCESS) {
        // Only the latest repair's text is kept, because each report overwrites it.
        WriteText(parent, "LastRepair", text);
        RegCloseKey(parent);
    }
}

void Store::Restart()
{
    // The definitions of the last session may still stand (a simulated restart keeps them): take every one away,
    // so the letters the system itself uses show alone, then bring back the persistent devices.
    for (const VirtualDevice& d : devices)
        MakeUnknown(d);
    // Non-persistent devices end with the session: their entries are deleted and they leave the
    // list.
    std::vector<VirtualDevice> kept;
    for (const VirtualDevice& d : devices) {
        if (d.persistent)
            kept.push_back(d);
        else
            RegDeleteTreeA(static_cast<HKEY>(FKey), TargetKey(d.targetId).c_str());
    }
    devices = std::move(kept);
    // The drive mask is read after every old definition was removed, so it holds only the system's
    // own letters.
    const DWORD system = GetLogicalDrives();
    for (VirtualDevice& d : devices) {
        // A persistent device whose letter the system now uses gets a new one. The letter is
        // cleared first so FirstFreeLetter does not count the device's own old letter. For
        // example, a device on E: that a real drive now holds moves to the letter FirstFreeLetter
        // picks, and that letter is saved.
        if (d.letter && (system & (1u << (d.letter - 'A')))) {
            d.letter = 0;
            d.letter = FirstFreeLetter(system, devices);
            Save(d);
        }
        // Every persistent device is defined again, including those that kept their letter.
        MakeKnown(d);
    }
}

// The pointer stays valid only until the devices vector changes.
VirtualDevice* Store::Find(std::int32_t targetId)
{
    for (VirtualDevice& d : devices)
        if (d.targetId == targetId)
            return &d;
    return nullptr;
}

// Writes all values into the device's subkey and returns the first failing status. On any failure
// the whole subkey is deleted, so no partial entry remains.
std::uint32_t Store::Save(const VirtualDevice& d)
{
    HKEY sub;
    const std::string name = TargetKey(d.targetId);
    LONG r = RegCreateKeyExA(static_cast<HKEY>(FKey), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &sub, nullptr);
    if (r != ERROR_SUCCESS)
        return static_cast<std::uint32_t>(r);
    // The type goes last: an entry cut short before it is dropped by the next load.
    r = WriteText(sub, "Image", d.image);
    if (r == ERROR_SUCCESS)
        r = WriteDword(sub, "Persistent", d.persistent ? 1 : 0);
    if (r == ERROR_SUCCESS)
        r = WriteText(sub, "Letter", d.letter ? std::string(1, d.letter) : std::string());
    if (r == ERROR_SUCCESS)
        r = WriteText(sub, "Label", d.label);
    if (r == ERROR_SUCCESS)
        r = WriteDword(sub, "Type", static_cast<DWORD>(d.type));
    RegCloseKey(sub);
    if (r != ERROR_SUCCESS)
        RegDeleteTreeA(static_cast<HKEY>(FKey), name.c_str());
    return static_cast<std::uint32_t>(r);
}

// The stored counter is raised above every existing id, and the returned id plus one is written
// back. With 5 stored and devices 3 and 9, next becomes 10, 11 is stored and 10 is returned.
std::int32_t Store::NextTargetId()
{
    std::int64_t next = 0;
    HKEY parent;
    if (CreateKey(kStoreParent, parent) == ERROR_SUCCESS) {
        next = ReadDword(parent, "NextTargetId").value_or(0);
        RegCloseKey(parent);
    }
    // A counter lost or set back never hands out an id a device still has.
    for (const VirtualDevice& d : devices)
        if (d.targetId >= next)
            next = std::int64_t(d.targetId) + 1;
    // Stored counter values run up to the full DWORD range, so anything past INT32_MAX gives -1,
    // which AddDevice reports as out of range.
    if (next > INT32_MAX)
        return -1;
    if (CreateKey(kStoreParent, parent) == ERROR_SUCCESS) {
        WriteDword(parent, "NextTargetId", static_cast<DWORD>(next + 1));
        RegCloseKey(parent);
    }
    return static_cast<std::int32_t>(next);
}

std::uint32_t Store::Remove(std::int32_t targetId)
{
    // An unknown id changes nothing, not even the registry.
    VirtualDevice* d = Find(targetId);
    if (!d)
        return ERROR_NOT_FOUND;
    MakeUnknown(*d);
    const LONG r = RegDeleteTreeA(static_cast<HKEY>(FKey), TargetKey(targetId).c_str());
    // The index is computed from the pointer before erase, and d must not be used afterwards.
    devices.erase(devices.begin() + (d - devices.data()));
    // A registry entry that is already gone counts as success, because the device has left the
    // list either way.
    return r == ERROR_FILE_NOT_FOUND ? 0 : static_cast<std::uint32_t>(r);
}

// Checks the path text, stores the full path in device.image, and then requires an existing
// non-directory file that opens for reading and is not empty. The label is taken from the ISO
// descriptor area.
Outcome CheckImage(const char* path, VirtualDevice& device)
{
    switch (CheckImagePathText(path ? path : "")) {
    case PathProblem::Empty:
        return {EN_INVALID_INPUT_PARAMETER, ERROR_INVALID_PARAMETER};
    case PathProblem::TooLong:
        return {EN_PATH_TOO_LONG, ERROR_FILENAME_EXCED_RANGE};
    case PathProblem::InvalidName:
        return {EN_INVALID_INPUT_PARAMETER, ERROR_INVALID_NAME};
    case PathProblem::None:
        break;
    }
    // Devices outlive the caller and its current folder: the store keeps the full path.
    char full[MAX_PATH + 1];
    const DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (n == 0) {
        // The system refuses to make a full path longer than its limit rather than report the size it needs.
        const DWORD error = GetLastError();
        if (error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_BUFFER_OVERFLOW)
            return {EN_PATH_TOO_LONG, ERROR_FILENAME_EXCED_RANGE};
        return {EN_SYSTEM_CALL_FAILED, error};
    }
    if (n > kMaxImagePath)
        return {EN_PATH_TOO_LONG, ERROR_FILENAME_EXCED_RANGE};
    // The path is stored before the remaining checks, so device.image is already set when a later
    // check fails.
    device.image.assign(full, n);
    const DWORD attributes = GetFileAttributesA(full);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {EN_SYSTEM_CALL_FAILED, GetLastError()};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return {EN_INVALID_INPUT_PARAMETER, kErrorDirectoryNotSupported};
    // The broad share mode lets the image stay open in other programs, including ones writing to
    // it.
    HANDLE f = CreateFileA(full, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return {EN_SYSTEM_CALL_FAILED, GetLastError()};
    LARGE_INTEGER size{};
    Outcome outcome{EN_SUCCESS, 0};
    if (!GetFileSizeEx(f, &size)) {
        outcome = {EN_SYSTEM_CALL_FAILED, GetLastError()};
    } else if (size.QuadPart == 0) {
        outcome = {EN_UNRECOGNIZED_MEDIA, ERROR_HANDLE_EOF};
    } else {
        std::vector<unsigned char> descriptors(kIsoDescriptorScan * kIsoSectorSize);
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(kIsoDescriptorOffset);
        DWORD got = 0;
        // Reading at or past the end of the file still succeeds, with fewer or no bytes in got,
        // and IsoVolumeLabel sees only those bytes. A failed seek or read counts as a read error
        // only when the file reaches past the descriptor offset.
        if (SetFilePointerEx(f, at, nullptr, FILE_BEGIN) &&
            ReadFile(f, descriptors.data(), static_cast<DWORD>(descriptors.size()), &got, nullptr))
            device.label = IsoVolumeLabel(descriptors.data(), got);
        else if (size.QuadPart > static_cast<LONGLONG>(kIsoDescriptorOffset))
            outcome = {EN_GENERAL_READ_ERROR, GetLastError()};
    }
    CloseHandle(f);
    return outcome;
}

// Each call takes the machine-wide lock and loads a fresh Store from the registry for body. The
// Store is declared after the lock, so it is destroyed first and its key is closed before the
// mutex is released.
Outcome WithStore(const std::function<Outcome(Store&)>& body)
{
    StoreLock lock;
    if (!lock.Held())
        return {EN_SCSI_DEVICE_BUSY, WAIT_TIMEOUT};
    Store store;
    if (const std::uint32_t r = store.Load())
        return {EN_SYSTEM_CALL_FAILED, r};
    return body(store);
}

Outcome AddDevice(const char* imageFile, bool persistent, std::int32_t& targetId)
{
    VirtualDevice device;
    device.persistent = persistent;
    // The image is checked before the lock is taken, so file work does not hold other processes
    // up, and a refused image never touches the store.
    if (const Outcome checked = CheckImage(imageFile, device); checked.result != EN_SUCCESS)
        return checked;
    return WithStore([&](Store& store) -> Outcome {
        // The letter and id are chosen under the lock from the live drive mask and the freshly
        // loaded devices, so calls that take the lock in turn see each other's devices.
        device.letter = FirstFreeLetter(GetLogicalDrives(), store.devices);
        if (!device.letter)
            return {EN_RANGE, ERROR_NO_MORE_ITEMS};
        device.targetId = store.NextTargetId();
        if (device.targetId < 0)
            return {EN_RANGE, ERROR_NO_MORE_ITEMS};
        // The device is saved before its letter is defined, so a failed save leaves no drive
        // behind, and targetId is set only on success.
        if (const std::uint32_t r = store.Save(device))
            return {EN_SYSTEM_CALL_FAILED, r};
        MakeKnown(device);
        store.devices.push_back(device);
        targetId = device.targetId;
        return {EN_SUCCESS, 0};
    });
}

}  // namespace cvsim
