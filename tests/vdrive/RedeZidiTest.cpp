// The stand-in engine's virtual devices through the engine's own calls and the binding's routines on top of them:
// add, list, information, letter and removal, across processes, over a simulated restart, with bad input and
// with a damaged store.
#include "sbDeviceTexts.h"

#include "VeraDive.h"

#include <gtest/gtest.h>

#include "../CodePageRun.h"
#include "../engine/EngineTestSupport.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace enginetest;

namespace {

// The state key holds DriverInstalled, which the engine checks before it answers, and the
// LastRepair report.
constexpr const char* kStateKey = "Software\\Zidedu Rededivu Software\\RedeZidi";
// The store has one subkey for each device, named by its target id, holding Type, Image and Letter
// values.
constexpr const char* kDevicesKey = "Software\\Zidedu Rededivu Software\\RedeZidi\\Devices";
// The engine makes this key again on the first list call after it is gone.
constexpr const char* kSessionKey = "Software\\Zidedu Rededivu Software\\RedeZidi\\Session";

// Returns the folder of the running test program with its trailing backslash; small.iso, the
// helper program and the library lie there.
std::string ExeFolder()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Holds the outcome of one list call. count is what the call reported, header is the count word
// the engine wrote into the buffer, and entries holds at most REDEZIDI_LIST_MAX_ENTRIES of them.
struct Listed {
    EXCEPTION_NUMBER result;
    std::uint32_t count;
    std::uint32_t header;
    std::vector<REDEZIDI_DEVICE_LIST_ENTRY> entries;
};

// The buffer starts with a 4-byte count followed by packed entries. Entries are copied out byte by
// byte, and no more than the buffer holds are read even when the count is larger, as it is with 16
// devices.
Listed List()
{
    std::vector<unsigned char> buffer(REDEZIDI_LIST_BUFFER_SIZE, 0);
    Listed l{};
    std::int32_t status = 0;
    l.result = VeraDive_RedeZidi_DeviceListQueryLocal(buffer.data(), REDEZIDI_LIST_BUFFER_SIZE, &l.count, &status);
    std::memcpy(&l.header, buffer.data(), 4);
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(l.count, REDEZIDI_LIST_MAX_ENTRIES); ++i) {
        REDEZIDI_DEVICE_LIST_ENTRY e;
        std::memcpy(&e, buffer.data() + 4 + i * sizeof e, sizeof e);
        l.entries.push_back(e);
    }
    return l;
}

std::vector<std::int32_t> Ids(const Listed& l)
{
    std::vector<std::int32_t> ids;
    for (const auto& e : l.entries)
        ids.push_back(e.m__LONG__TargetId);
    return ids;
}

// Returns the letter alone, as in "E", or "?" when the engine refuses; no letter equals "?".
std::string Letter(std::int32_t id)
{
    char letter[1024] = {};
    std::int32_t status = 0;
    return VeraDive_RedeZidi_GetDeviceLetter(id, letter, &status) == EN_SUCCESS ? std::string(letter) : "?";
}

// Returns the first target the system maps "X:" to, or an empty string when the letter is not
// mapped.
std::string DosTarget(const std::string& letter)
{
    char target[512] = {};
    return QueryDosDeviceA((letter + ":").c_str(), target, 511) ? std::string(target) : std::string();
}

// Every test starts and ends with no injected failures, the driver marked installed and no
// devices. Without this, persistent devices from earlier runs would still be listed.
class VirtualDrives : public ::testing::Test {
protected:
    void SetUp() override
    {
        InjectFailures("");
        SetMachineDword(kStateKey, "DriverInstalled", 1);
        RemoveAll();
        iso = ExeFolder() + "small.iso";
        ASSERT_TRUE(FileExists(iso)) << iso;
    }
    void TearDown() override
    {
        InjectFailures("");
        // The driver is marked installed again before RemoveAll runs, because a test may have
        // turned it off, and then the engine answers nothing.
        SetMachineDword(kStateKey, "DriverInstalled", 1);
        RemoveAll();
        for (const auto& f : made)
            DeleteFileA(f.c_str());
    }
    // Lists and removes until the list is empty, because one list holds at most
    // REDEZIDI_LIST_MAX_ENTRIES while more devices may exist. A failing list ends the loop.
    static void RemoveAll()
    {
        for (Listed l = List(); l.result == EN_SUCCESS && l.count > 0; l = List()) {
            std::int32_t status = 0;
            for (const auto& e : l.entries)
                VeraDive_RedeZidi_DeviceRemove(e.m__LONG__TargetId, &status);
        }
    }
    std::int32_t Add(const std::string& image, bool persistent = false)
    {
        // Both values start at -7 so a failure message shows whether the call wrote them. The id
        // is returned even when the add failed.
        std::int32_t id = -7, status = -7;
        const EXCEPTION_NUMBER r = VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, image.c_str(), &id,
                                                                      persistent, &status);
        EXPECT_EQ(r, EN_SUCCESS) << image << " status " << status;
        return id;
    }
    // Files made here are deleted in TearDown.
    std::string MakeFile(const std::string& name, const std::string& content)
    {
        const std::string path = TempPath(name);
        WriteFileText(path, content);
        made.push_back(path);
        return path;
    }

    std::string iso;
    std::vector<std::string> made;
};

}  // namespace

TEST_F(VirtualDrives, AnAddedDeviceIsListedDescribedLetteredAndRemoved)
{
    // The drives are read before the add, so the expected letter is worked out from the system's
    // own drives.
    const DWORD systemDrives = GetLogicalDrives();
    const std::int32_t id = Add(iso);
    ASSERT_GE(id, 0);

    const Listed l = List();
    ASSERT_EQ(l.result, EN_SUCCESS);
    EXPECT_EQ(l.count, 1u);
    EXPECT_EQ(l.header, 1u);
    ASSERT_EQ(l.entries.size(), 1u);
    EXPECT_EQ(l.entries[0].m__LONG__TargetId, id);
    // An ISO image's entry name carries its volume label; a non-ISO file gets its file name
    // instead.
    EXPECT_STREQ(l.entries[0].m__CHAR__Name, "TargetName=CV TEST DISC");

    // The first letter the system does not use, known to the system's DOS device names.
    const std::string letter = Letter(id);
    ASSERT_EQ(letter.size(), 1u);
    // Bit n of the mask is letter 'A' + n. With A, C and D in use, the expected letter is E.
    char expected = 'C';
    while (systemDrives & (1u << (expected - 'A')))
        ++expected;
    EXPECT_EQ(letter[0], expected);
    EXPECT_TRUE(GetLogicalDrives() & (1u << (letter[0] - 'A')));
    const std::string device = "RedeZidi" + std::to_string(id);
    EXPECT_EQ(DosTarget(letter), "\\Device\\" + device);
    EXPECT_EQ(DriveLetterOfDevice(nullptr, device.c_str()), letter + ":");
    EXPECT_EQ(DriveLetterOfDevice(nullptr, "redezidi-none"), "");

    TsbRedeZidiDeviceType info;
    // Both fields are set first: TargetID must stay as the caller put it, while DriveLabel must be
    // overwritten.
    info.TargetID = 12345;
    info.DriveLabel = "before";
    GetRedeZidiDeviceInfo(id, info);
    EXPECT_EQ(info.TargetID, 12345);
    EXPECT_EQ(info.REDEZIDI_DEVICE_TYPE, REDEZIDI_DEVICE_TYPE_DVD);
    EXPECT_EQ(RedeZidiDeviceTypeToText(info.REDEZIDI_DEVICE_TYPE), "DVD");
    EXPECT_EQ(info.VendorID, "REDEZIDI");
    EXPECT_EQ(info.ProductID, "VIRTUAL DVD-ROM");
    EXPECT_EQ(info.Revision, "1.00");
    EXPECT_EQ(info.DeviceLetter, letter + ":\\");
    EXPECT_NE(info.DriveLabel, "before");  // read from the volume query, whatever the system answers

    std::int32_t status = -1;
    // Removal clears the list entry and the DOS mapping. A second removal and the letter query
    // then find no device.
    EXPECT_EQ(VeraDive_RedeZidi_DeviceRemove(id, &status), EN_SUCCESS);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(List().count, 0u);
    EXPECT_EQ(DosTarget(letter), "");
    EXPECT_EQ(VeraDive_RedeZidi_DeviceRemove(id, &status), EN_NOT_FOUND);
    EXPECT_EQ(Letter(id), "?");

    // An unknown device leaves the caller's record as it was.
    TsbRedeZidiDeviceType untouched;
    untouched.VendorID = "kept";
    GetRedeZidiDeviceInfo(id, untouched);
    EXPECT_EQ(untouched.VendorID, "kept");
}

TEST_F(VirtualDrives, EachDeviceGetsItsOwnIdAndLetterAndANonIsoFileItsName)
{
    const std::string plain = MakeFile("cv-vdrive-plain.bin", std::string(5000, 'x'));
    const std::int32_t a = Add(iso);
    const std::int32_t b = Add(plain, true);
    // Ids rise with each add.
    EXPECT_GT(b, a);
    EXPECT_NE(Letter(a), Letter(b));
    const Listed l = List();
    ASSERT_EQ(l.entries.size(), 2u);
    // Entries come in the order they were added, so the plain file is second.
    EXPECT_STREQ(l.entries[1].m__CHAR__Name, "TargetName=cv-vdrive-plain.bin");
    // A removed device's id is not handed out again.
    std::int32_t status;
    VeraDive_RedeZidi_DeviceRemove(b, &status);
    EXPECT_GT(Add(iso), b);
}

namespace {

// Adds to the int behind context once for each report whose number is 10.
void VDCALL CountReportedDrive(std::uint32_t number, void* context, void*, void*)
{
    *static_cast<int*>(context) += number == 10;
}

}  // namespace

// In code page 932 the second byte of U+8868 (0x95 0x5C) is a backslash: the engine cuts its paths between whole
// characters.
TEST_F(VirtualDrives, ANameWhoseSecondByteIsABackslashStaysWholeUnderCodePage932)
{
    // The test runs only where the process's code page is 932.
    CV_REQUIRE_CODE_PAGE(932);
    ASSERT_GE(Add(MakeFile("cv-vdrive-\x95\x5C.bin", std::string(5000, 'x'))), 0);
    const Listed l = List();
    ASSERT_EQ(l.entries.size(), 1u);
    EXPECT_STREQ(l.entries[0].m__CHAR__Name, "TargetName=cv-vdrive-\x95\x5C.bin");

    // The drive description beside a copy of the library named U+8868.
    const std::string folder = TempPath("cv-vdrive-library\\");
    CreateDirectoryA(folder.c_str(), nullptr);
    // The description file lies beside the library copy and has two sections.
    const std::string library = folder + "\x95\x5C.dll", description = folder + "cvburner16.devices.txt";
    ASSERT_TRUE(CopyFileA((ExeFolder() + "cvburner16.dll").c_str(), library.c_str(), FALSE));
    WriteFileText(description, "[CdRom0]\n[CdRom1]\n");
    char given[MAX_PATH] = "";
    // The environment variable is saved and cleared so it cannot point to another description. It
    // is restored at the end.
    const bool hadDescription = GetEnvironmentVariableA("CVBURNER16_DEVICES", given, MAX_PATH) > 0;
    SetEnvironmentVariableA("CVBURNER16_DEVICES", nullptr);
    HMODULE copy = LoadLibraryA(library.c_str());
    ASSERT_NE(copy, nullptr);
    using FindDevice = EXCEPTION_NUMBER(VDCALL*)(std::uint32_t, std::uint32_t, VERADIVE_CALLBACK, void*);
    // The cast goes through void* to turn the address into the function type.
    const auto find = reinterpret_cast<FindDevice>(
        reinterpret_cast<void*>(GetProcAddress(copy, "VeraDive_FindDevice")));
    ASSERT_NE(find, nullptr);
    int drives = 0;
    EXPECT_EQ(find(0, 0, CountReportedDrive, &drives), EN_SUCCESS);
    // Two sections give two reports with number 10, so the library found the file beside its own
    // two-byte path.
    EXPECT_EQ(drives, 2);
    FreeLibrary(copy);
    SetEnvironmentVariableA("CVBURNER16_DEVICES", hadDescription ? given : nullptr);
    DeleteFileA(library.c_str());
    DeleteFileA(description.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST_F(VirtualDrives, BadImagesFailClearlyAndLeaveEveryDeviceAsItWas)
{
    const std::int32_t kept = Add(iso);
    const std::string keptLetter = Letter(kept);
    const std::string empty = MakeFile("cv-vdrive-empty.iso", "");
    const std::string folder = TempPath("cv-vdrive-folder");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string locked = MakeFile("cv-vdrive-locked.iso", std::string(4096, 'x'));
    // The file is opened with no sharing, so the engine's own open fails with a sharing violation.
    HANDLE exclusive = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);

    // Each bad add must return the result and status given here and set the id to -1.
    const struct {
        const char* what;
        const char* path;
        int type;
        EXCEPTION_NUMBER result;
        std::int32_t status;
    } cases[] = {
        {"empty path", "", 3, EN_INVALID_INPUT_PARAMETER, ERROR_INVALID_PARAMETER},
        {"no path", nullptr, 3, EN_INVALID_INPUT_PARAMETER, ERROR_INVALID_PARAMETER},
        {"missing file", "C:\\no such folder\\film.iso", 3, EN_SYSTEM_CALL_FAILED, ERROR_PATH_NOT_FOUND},
        {"folder", folder.c_str(), 3, EN_INVALID_INPUT_PARAMETER, 336},
        {"zero bytes", empty.c_str(), 3, EN_UNRECOGNIZED_MEDIA, ERROR_HANDLE_EOF},
        {"unreadable", locked.c_str(), 3, EN_SYSTEM_CALL_FAILED, ERROR_SHARING_VIOLATION},
        {"outside the code page", "C:\\images\\????.iso", 3, EN_INVALID_INPUT_PARAMETER, ERROR_INVALID_NAME},
        {"hard disk type", iso.c_str(), REDEZIDI_DEVICE_TYPE_HDD, EN_INVALID_INPUT_PARAMETER, ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        // The id starts at 99 so the test sees the engine write -1.
        std::int32_t id = 99, status = 0;
        EXPECT_EQ(VeraDive_RedeZidi_DeviceAddLocalEx(static_cast<REDEZIDI_DEVICE_TYPE>(c.type), c.path, &id, 0,
                                                     &status),
                  c.result)
            << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(id, -1) << c.what;
    }
    CloseHandle(exclusive);
    RemoveDirectoryA(folder.c_str());

    // Longer than the system allows, as given and once made full from a relative path.
    std::int32_t id = 0, status = 0;
    // The path is 3 + 300 + 4 = 307 characters, over MAX_PATH's 260.
    const std::string longPath = "C:\\" + std::string(300, 'a') + ".iso";
    EXPECT_EQ(VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, longPath.c_str(), &id, 0, &status),
              EN_PATH_TOO_LONG);
    EXPECT_EQ(status, ERROR_FILENAME_EXCED_RANGE);
    // 250 characters pass on their own, but not once the current folder is put in front.
    const std::string longRelative(250, 'b');
    EXPECT_EQ(VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, longRelative.c_str(), &id, 0, &status),
              EN_PATH_TOO_LONG);
    EXPECT_EQ(status, ERROR_FILENAME_EXCED_RANGE);
    // With no place to put the id, the add is refused.
    EXPECT_EQ(VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, iso.c_str(), nullptr, 0, &status),
              EN_INVALID_INPUT_PARAMETER);

    // None of the failures touched the device added before them.
    EXPECT_EQ(Ids(List()), std::vector<std::int32_t>{kept});
    EXPECT_EQ(Letter(kept), keptLetter);
}

TEST_F(VirtualDrives, TheListBufferHoldsFifteenAndReportsSixteen)
{
    std::vector<std::int32_t> ids;
    // Fifteen devices fill the buffer exactly.
    for (int i = 0; i < 15; ++i)
        ids.push_back(Add(iso));
    Listed l = List();
    EXPECT_EQ(l.result, EN_SUCCESS);
    EXPECT_EQ(l.count, 15u);
    EXPECT_EQ(l.header, 15u);
    EXPECT_EQ(Ids(l), ids);

    ids.push_back(Add(iso));
    // The vector is 16 bytes longer and filled with 0xCC, while the call is told only
    // REDEZIDI_LIST_BUFFER_SIZE. Any write past the fifteenth entry will show.
    std::vector<unsigned char> buffer(REDEZIDI_LIST_BUFFER_SIZE + 16, 0xCC);
    std::uint32_t count = 0;
    std::int32_t status = -1;
    EXPECT_EQ(VeraDive_RedeZidi_DeviceListQueryLocal(buffer.data(), REDEZIDI_LIST_BUFFER_SIZE, &count, &status),
              EN_SUCCESS);
    EXPECT_EQ(count, 16u);
    // The first byte of the count word is 16, though only fifteen entries fit.
    EXPECT_EQ(buffer[0], 16);
    for (std::size_t at = 4 + 15 * sizeof(REDEZIDI_DEVICE_LIST_ENTRY); at < buffer.size(); ++at)
        ASSERT_EQ(buffer[at], 0xCC) << "byte " << at;

    // Too small for the count itself, or no buffer: the count still comes back.
    count = 0;
    // 3 bytes cannot hold the 4-byte count.
    EXPECT_EQ(VeraDive_RedeZidi_DeviceListQueryLocal(buffer.data(), 3, &count, &status), EN_BUFFER_TOO_SMALL);
    EXPECT_EQ(status, ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(count, 16u);
    EXPECT_EQ(VeraDive_RedeZidi_DeviceListQueryLocal(nullptr, 16384, &count, &status), EN_BUFFER_TOO_SMALL);

    // Sixteen letters in use: every one differs and none is a system drive's.
    std::set<std::string> letters;
    for (const auto id : ids)
        letters.insert(Letter(id));
    EXPECT_EQ(letters.size(), 16u);
}

TEST_F(VirtualDrives, WithoutTheDriverNothingAnswers)
{
    const std::int32_t id = Add(iso);
    // With DriverInstalled at 0, list and remove fail as they do without the driver.
    SetMachineDword(kStateKey, "DriverInstalled", 0);
    std::uint32_t count = 0;
    std::int32_t status = 0;
    std::vector<unsigned char> buffer(REDEZIDI_LIST_BUFFER_SIZE);
    EXPECT_EQ(VeraDive_RedeZidi_DeviceListQueryLocal(buffer.data(), 16384, &count, &status), EN_SYSTEM_CALL_FAILED);
    EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(VeraDive_RedeZidi_DeviceRemove(id, &status), EN_SYSTEM_CALL_FAILED);
    // Once turned back on, the device is still there: the refused remove changed nothing.
    SetMachineDword(kStateKey, "DriverInstalled", 1);
    EXPECT_EQ(Ids(List()), std::vector<std::int32_t>{id});
}

TEST_F(VirtualDrives, PersistentDevicesSurviveARestartAndTheOthersDoNot)
{
    const std::int32_t persistent = Add(iso, true);
    const std::int32_t passing = Add(iso, false);
    const std::string persistentLetter = Letter(persistent), passingLetter = Letter(passing);

    // A restart: the registry's volatile session key is gone.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kStateKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(key, "Session"), ERROR_SUCCESS);
    RegCloseKey(key);

    // The first list after the session key is gone keeps the persistent device with its letter and
    // mapping, and drops the other device's mapping.
    EXPECT_EQ(Ids(List()), std::vector<std::int32_t>{persistent});
    EXPECT_EQ(Letter(persistent), persistentLetter);
    EXPECT_EQ(DosTarget(persistentLetter), "\\Device\\RedeZidi" + std::to_string(persistent));
    EXPECT_EQ(DosTarget(passingLetter), "");
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // The next call is no restart.
    EXPECT_EQ(Ids(List()), std::vector<std::int32_t>{persistent});
}

TEST_F(VirtualDrives, ADamagedStoreIsReportedAndRebuiltFromWhatIsValid)
{
    const std::int32_t good = Add(iso, true);
    const std::string goodLetter = Letter(good);
    const std::string devices = kDevicesKey;
    // The bad entries are a subkey name that is not a number, a Type stored as text, a missing
    // Image, and a valid device using the good device's letter. A stray value also sits on the
    // Devices key itself.
    SetMachineText((devices + "\\not-an-id").c_str(), "Image", "C:\\x.iso");
    SetMachineText((devices + "\\900").c_str(), "Type", "3");  // a text where a number belongs
    SetMachineDword((devices + "\\901").c_str(), "Type", 3);   // no image
    SetMachineText((devices + "\\902").c_str(), "Image", iso.c_str());
    SetMachineDword((devices + "\\902").c_str(), "Type", 3);
    SetMachineText((devices + "\\902").c_str(), "Letter", goodLetter.c_str());  // another device's letter
    SetMachineText(kDevicesKey, "stray value", "garbage");
    // Clearing LastRepair makes sure the report read below comes from this list call.
    DeleteMachineValue(kStateKey, "LastRepair");

    const Listed l = List();
    ASSERT_EQ(l.result, EN_SUCCESS);
    // Only the good device and 902 are kept, in that list order.
    EXPECT_EQ(Ids(l), (std::vector<std::int32_t>{good, 902}));
    EXPECT_EQ(Letter(good), goodLetter);
    // Device 902 is kept but gets a new letter, because its old letter belongs to the good device.
    const std::string moved = Letter(902);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(moved, goodLetter);
    EXPECT_EQ(DosTarget(moved), "\\Device\\RedeZidi902");

    // The report lists each dropped entry as its key name, a colon and the reason.
    char report[1024] = {};
    DWORD size = sizeof report;
    ASSERT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, kStateKey, "LastRepair", RRF_RT_REG_SZ, nullptr, report, &size),
              ERROR_SUCCESS);
    const std::string text = report;
    for (const char* dropped : {"not-an-id: not a target id", "900: no DVD device type", "901: no usable image path"})
        EXPECT_NE(text.find(dropped), std::string::npos) << text;
    HKEY key;
    // A dropped entry's subkey is gone from the store.
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (devices + "\\900").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    // A new device never takes an id the store still holds.
    EXPECT_GT(Add(iso), 902);
}

// The helper process runs one engine call; its output goes to a file in the temporary folder.
class Helper {
public:
    // Starts the helper at once, with its standard output and error going into a new inheritable
    // file. started stays false when the process could not be created.
    explicit Helper(const std::string& arguments)
    {
        // A new file each time: the system may hold the last one open a moment after its process ended.
        static int serial = 0;
        output = TempPath("cv-vdrive-helper" + std::to_string(GetCurrentProcessId()) + "-" +
                          std::to_string(++serial) + ".txt");
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        file = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = file;
        si.hStdError = file;
        // CreateProcessA may write to its command line, so it gets the string's own buffer.
        std::string line = "\"" + ExeFolder() + "vdrive_helper.exe\" " + arguments;
        started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &si, &pi);
    }
    // Deletes the output file, so nothing is left behind whether or not Finish ran.
    ~Helper()
    {
        if (started) {
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
        CloseHandle(file);
        DeleteFileA(output.c_str());
    }
    // Waits for the end: the exit code and the "<result> <status> <value>" line.
    std::pair<DWORD, std::string> Finish()
    {
        // A helper that never started or runs past 30 seconds yields ~0u and "not finished".
        if (!started || WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0)
            return {~0u, "not finished"};
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        // The test's own handle is closed and marked as closed before the file is read.
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        std::string text = ReadFileText(output);
        // Trailing line ends are cut so the text compares with a bare line.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return {code, text};
    }

    std::string output;
    HANDLE file = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION pi{};
    bool started = false;
};

TEST_F(VirtualDrives, ASecondProcessSeesAndChangesTheSameDevices)
{
    // The arguments are the image and the persistent flag; the value in the output is the new id.
    auto [code, text] = Helper("add \"" + iso + "\" 0").Finish();
    ASSERT_EQ(code, 0u) << text;
    const Listed first = List();
    ASSERT_EQ(first.entries.size(), 1u);
    const std::int32_t theirs = first.entries[0].m__LONG__TargetId;
    EXPECT_EQ(text, "0 0 " + std::to_string(theirs));
    EXPECT_EQ(DosTarget(Letter(theirs)), "\\Device\\RedeZidi" + std::to_string(theirs));

    const std::int32_t mine = Add(iso);
    // The helper's list sees both devices, so its value is the count, 2.
    EXPECT_EQ(Helper("list").Finish().second, "0 0 2");
    EXPECT_EQ(Helper("remove " + std::to_string(mine)).Finish().first, 0u);
    EXPECT_EQ(Ids(List()), std::vector<std::int32_t>{theirs});
    // A second removal of the same id fails in the helper too, with -1 as its value.
    EXPECT_EQ(Helper("remove " + std::to_string(mine)).Finish().second, "17 1168 -1");
}

TEST_F(VirtualDrives, ProcessesAddingAtOnceGetDistinctDevices)
{
    constexpr int kProcesses = 6;
    std::vector<std::unique_ptr<Helper>> helpers;
    for (int i = 0; i < kProcesses; ++i)
        helpers.push_back(std::make_unique<Helper>("add \"" + iso + "\" " + std::to_string(i % 2)));
    for (auto& h : helpers)
        EXPECT_EQ(h->Finish().first, 0u);
    const Listed l = List();
    // Six devices fit in one list, and each must have its own id and letter.
    ASSERT_EQ(l.count, static_cast<std::uint32_t>(kProcesses));
    const std::vector<std::int32_t> listed = Ids(l);
    const std::set<std::int32_t> ids(listed.begin(), listed.end());
    std::set<std::string> letters;
    for (const auto id : ids)
        letters.insert(Letter(id));
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kProcesses));
    EXPECT_EQ(letters.size(), static_cast<std::size_t>(kProcesses));
}
