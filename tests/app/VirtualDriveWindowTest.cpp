// Virtual drives end to end: the program started as its own process with a command line, driven through the test
// client, against the stand-in engine whose devices every process of the (Wine) machine shares. The test reads
// and sets that state through the same engine.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestClient.h"
#include "PageOpeners.h"
#include "VDInstallUnit.h"
#include "VeraDive.h"
#include "VirtualDeviceList.h"

namespace {

// The window title that, together with the class name, picks out the program's main window.
const wchar_t kTitle[] = L"Corvanta Virtual Drive";
// Opened with KEY_WOW64_32KEY below, so the value lives in the 32-bit registry view.
const wchar_t kEngineKey[] = L"Software\\Zidedu Rededivu Software\\RedeZidi";
// The message-box texts are matched exactly against a Static child of the box, so any change in
// wording breaks the tests that use them.
const wchar_t kAddedText[] = L"Virtual drive successfully created.";
const wchar_t kErrorText[] = L"Error while creating virtual drive.";
const wchar_t kNotAnsiText[] = L"The image file's path contains characters that the Windows code page cannot represent. "
                               L"Rename the file or its folder and try again.";

// The shipped program under test, launched as a separate process by each test.
std::wstring Program() { return tc::ShipDir() + L"cvvd2021.exe"; }
// Wraps a path in double quotes so that one with blanks arrives as a single parameter. Quotes
// inside the text are not escaped.
std::wstring Quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

// The running test executable's folder, keeping its trailing backslash. With no backslash in the
// path, npos + 1 wraps to 0 and the result is empty.
std::wstring TestFolder()
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// GetTempPathW returns the folder with its trailing backslash, so file names can be appended
// directly.
std::wstring TempFolder()
{
    wchar_t buf[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, buf);
    return buf;
}

// Returns true only when the key opens, the query succeeds, and the value is a REG_DWORD of
// exactly 4 bytes. Callers rely on `value` only when it returns true.
bool ReadDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD& value)
{
    DWORD type = 0, size = sizeof(value);
    HKEY k = nullptr;
    if (::RegOpenKeyExW(root, key, 0, KEY_READ | KEY_WOW64_32KEY, &k) != ERROR_SUCCESS)
        return false;
    const LSTATUS r = ::RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    ::RegCloseKey(k);
    // The key is closed before the result is judged, so no handle stays open on any path.
    return r == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(DWORD);
}

// A failing ASSERT here returns only from this helper, and the test that called it goes on.
void SetDriverInstalled(DWORD on)
{
    HKEY k = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEngineKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr,
                                &k, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(k, L"DriverInstalled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    ::RegCloseKey(k);
}

// A missing key, or a value that is not a DWORD, reads as 0, the same as "not installed".
DWORD DriverInstalled()
{
    DWORD v = 0;
    return ReadDword(HKEY_LOCAL_MACHINE, kEngineKey, L"DriverInstalled", v) ? v : 0;
}

struct Device {
    std::int32_t targetId;
    std::string name;
    // Just the letter, with no colon or backslash. It is empty when the engine gives no letter.
    std::wstring letter;  // "E"
};

// One Device per engine list entry, in the engine's order. The name is bounded by strnlen over the
// 1024-byte field, so an unterminated name cannot run past it. The letter is widened byte by byte.
std::vector<Device> Devices()
{
    std::vector<Device> out;
    for (const REDEZIDI_DEVICE_LIST_ENTRY& e : VirtualDeviceEntries()) {
        std::int32_t status = 0;
        char letter[1024] = {};
        VeraDive_RedeZidi_GetDeviceLetter(e.m__LONG__TargetId, letter, &status);
        out.push_back({e.m__LONG__TargetId, std::string(e.m__CHAR__Name, strnlen(e.m__CHAR__Name, 1024)),
                       std::wstring(letter, letter + std::strlen(letter))});
    }
    return out;
}

// The list is read once up front and each listed device is removed. Statuses are not checked, so a
// device that will not go stays in place.
void RemoveAllDevices()
{
    std::int32_t status = 0;
    for (const Device& d : Devices())
        VeraDive_RedeZidi_DeviceRemove(d.targetId, &status);
}

// The path is narrowed by truncating each wide character, which keeps ASCII paths such as the temp
// images intact. If the new target id is not listed, a value-initialised Device with id 0 and an
// empty letter is returned, which the callers' one-letter checks reject.
Device AddDevice(const std::wstring& image)
{
    std::int32_t target = -1, status = 0;
    const std::string ansi(image.begin(), image.end());
    EXPECT_EQ(VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, ansi.c_str(), &target, 0, &status),
              EN_SUCCESS);
    for (const Device& d : Devices())
        if (d.targetId == target)
            return d;
    return {};
}

// A small image with an ISO 9660 primary volume descriptor naming `volume`.
std::wstring MakeIso(const std::wstring& name, const char* volume)
{
    const std::wstring path = TempFolder() + name;
    tc::WriteTinyIso(path, volume);
    return path;
}

// The message box of process `pid` showing `text`, or null.
HWND WaitMessage(DWORD pid, const wchar_t* text)
{
    // Waits for a message box belonging to this process, but checks only the first one found. A
    // box with different text gives null.
    HWND box = tc::WaitWindow(L"TMessageForm", L"Corvanta", pid);
    if (!box || !tc::FindChild(box, L"Static", text))
        return nullptr;
    return box;
}

// Posted rather than sent, so the test goes on at once even while the other process sits in a
// modal loop.
void Press(HWND button) { ::PostMessageW(button, BM_CLICK, 0, 0); }

int ListCount(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }
int ListSelected(HWND list)
{
    // Searching from -1 returns the first selected row, or -1 when no row is selected.
    return static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The text of a cell of another process's list view, read through memory of that process.
std::wstring CellText(HWND list, DWORD pid, int row, int column)
{
    // LVM_GETITEMTEXTW carries a pointer that the list view uses in its own process. So the
    // LVITEMW and its text buffer are placed in that process's memory, the item is written there,
    // the message is sent, and the text is read back.
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return L"<no access>";
    constexpr int chars = 512;
    auto* remote = static_cast<unsigned char*>(
        ::VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + chars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = chars;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    ::WriteProcessMemory(process, remote, &item, sizeof(item), nullptr);
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
    wchar_t text[chars] = {};
    ::ReadProcessMemory(process, remote + sizeof(LVITEMW), text, sizeof(text) - sizeof(wchar_t), nullptr);
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    ::CloseHandle(process);
    return text;
}

// Each test starts with the driver marked installed and no devices. Afterwards any main window
// left open, from any process, is asked to close, and every device is removed.
class VirtualDrives : public testing::Test {
protected:
    void SetUp() override
    {
        SetDriverInstalled(1);
        RemoveAllDevices();
    }
    void TearDown() override
    {
        for (HWND w : tc::FindTopWindows(L"TMainForm", nullptr, 0, false))
            ::PostMessageW(w, WM_CLOSE, 0, 0);
        RemoveAllDevices();
    }
};

// An add from the command line shows its success box and ends once it is confirmed. A second
// process then removes the drive through its bare letter.
TEST_F(VirtualDrives, AddFromTheCommandLineReportsAndEndsAndASecondProcessRemovesIt)
{
    const std::wstring iso = MakeIso(L"film one.iso", "FILM_ONE");
    tc::Process add;
    ASSERT_TRUE(add.Start(Program(), L"/add " + Quoted(iso)));
    HWND box = WaitMessage(add.Id(), kAddedText);
    ASSERT_NE(box, nullptr) << "no success message";
    Press(tc::FindChild(box, L"Button", L"OK"));
    EXPECT_TRUE(add.WaitExit(10000)) << "the program ends after a command-line add";

    const auto devices = Devices();
    ASSERT_EQ(devices.size(), 1u);
    // The listed name is "TargetName=" followed by the volume name written into the image.
    EXPECT_EQ(devices[0].name, "TargetName=FILM_ONE");
    ASSERT_EQ(devices[0].letter.size(), 1u);

    tc::Process remove;
    // The letter goes unquoted and without a colon, the shortest spelling.
    ASSERT_TRUE(remove.Start(Program(), L"/remove " + devices[0].letter));
    EXPECT_TRUE(remove.WaitExit(15000)) << "the program ends after a command-line removal";
    EXPECT_TRUE(Devices().empty());
}

TEST_F(VirtualDrives, RemoveTakesTheDriveInEverySpelling)
{
    const std::wstring iso = MakeIso(L"film.iso", "FILM");
    for (int spelling = 0; spelling < 3; ++spelling) {
        const Device d = AddDevice(iso);
        ASSERT_EQ(d.letter.size(), 1u);
        const std::wstring lower(1, static_cast<wchar_t>(::towlower(d.letter[0])));
        // Spelling 0 is "E", 1 is "E:", and 2 is "e:\" in lower case, each quoted on the command
        // line.
        const std::wstring drive = spelling == 0 ? d.letter : spelling == 1 ? d.letter + L":" : lower + L":\\";
        tc::Process remove;
        ASSERT_TRUE(remove.Start(Program(), L"/remove " + Quoted(drive)));
        EXPECT_TRUE(remove.WaitExit(15000)) << "/remove " << testing::PrintToString(drive);
        EXPECT_TRUE(Devices().empty()) << "/remove " << testing::PrintToString(drive);
        // Clears whatever the removal left, so the next spelling starts from an empty list even
        // after a failure.
        RemoveAllDevices();
    }
}

TEST_F(VirtualDrives, RemoveWithABadDriveShowsThePageWithoutRemoving)
{
    AddDevice(MakeIso(L"keep.iso", "KEEP"));
    // The first entry passes an empty quoted parameter. The others are the malformed drives that
    // the rules test shows matching no root.
    for (const wchar_t* drive : {L"\"\"", L"5", L"ZZ", L"E:\\x"}) {
        tc::Process p;
        ASSERT_TRUE(p.Start(Program(), std::wstring(L"/remove ") + drive));
        HWND main = tc::WaitWindow(L"TMainForm", kTitle, p.Id());
        ASSERT_NE(main, nullptr) << drive;
        HWND list = nullptr;
        EXPECT_TRUE(tc::WaitFor([&] { return (list = tc::FindChild(main, WC_LISTVIEWW, nullptr, true)) != nullptr; }))
            << "the remove page shows for /remove " << drive;
        if (list) {
            EXPECT_EQ(ListCount(list), 1);
            // No row is chosen for a drive that matches none, so Start stays disabled.
            EXPECT_EQ(ListSelected(list), -1) << drive;
            EXPECT_FALSE(::IsWindowEnabled(tc::FindChild(main, L"Button", L"&Start")));
        }
        ::Sleep(300);
        EXPECT_TRUE(p.Running()) << "nothing was started, so the program stays for " << drive;
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(p.WaitExit(10000));
        // The device added at the start is still there after each bad drive.
        EXPECT_EQ(Devices().size(), 1u) << drive;
    }
}

TEST_F(VirtualDrives, RemovePageListsDrivesWithLettersAndRemovesTheChosenOne)
{
    const Device first = AddDevice(MakeIso(L"one.iso", "FILM_ONE"));
    const Device second = AddDevice(MakeIso(L"two.iso", "FILM_TWO"));
    tc::Process p;
    ASSERT_TRUE(p.Start(Program(), L"/remove"));
    HWND main = tc::WaitWindow(L"TMainForm", kTitle, p.Id());
    ASSERT_NE(main, nullptr);
    HWND list = nullptr;
    ASSERT_TRUE(tc::WaitFor([&] { return (list = tc::FindChild(main, WC_LISTVIEWW, nullptr, true)) != nullptr; }));
    ASSERT_EQ(ListCount(list), 2);
    // Rows in list order: id, the name after "TargetName=", type, letter as a root, label (the stand-in's drive
    // root cannot be read, so no label).
    const Device* devices[] = {&first, &second};
    const char* names[] = {"FILM_ONE", "FILM_TWO"};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(CellText(list, p.Id(), row, 0), std::to_wstring(devices[row]->targetId));
        // Both names are exactly 8 characters, so the first 8 bytes are widened into the expected
        // text.
        EXPECT_EQ(CellText(list, p.Id(), row, 1), std::wstring(names[row], names[row] + 8));
        EXPECT_EQ(CellText(list, p.Id(), row, 2), L"DVD");
        EXPECT_EQ(CellText(list, p.Id(), row, 3), devices[row]->letter + L":\\");
        EXPECT_EQ(CellText(list, p.Id(), row, 4), L"");
    }
    HWND start = tc::FindChild(main, L"Button", L"&Start");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(::IsWindowEnabled(start)) << "nothing is selected yet";

    // Whole rows are chosen, the choice stays in sight when the list loses the focus, and the column headers are
    // no buttons.
    EXPECT_TRUE(::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(::GetWindowLongW(list, GWL_STYLE) & LVS_SHOWSELALWAYS);
    EXPECT_TRUE(::GetWindowLongW(list, GWL_STYLE) & LVS_NOSORTHEADER);
    HWND header = ::FindWindowExW(list, nullptr, WC_HEADERW, nullptr);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(::GetWindowLongW(header, GWL_STYLE) & HDS_BUTTONS);

    // A click on the first row's drive letter, far from its ID, chooses the row. Rows are some 14 to 20 pixels
    // high below the column headers.
    const int firstRow = tc::ClientSize(header).cy + 8;
    // x = 290 is in the drive-letter column, far from the ID. It only selects the row if whole
    // rows are chosen.
    tc::Click(list, 290, firstRow);
    ASSERT_TRUE(tc::WaitFor([&] { return ListSelected(list) == 0; }));
    EXPECT_TRUE(tc::WaitFor([&] { return ::IsWindowEnabled(start) != FALSE; }));
    // With the focus moved on to the buttons, the chosen row still shows.
    tc::SendKey(list, VK_TAB);
    ::Sleep(300);
    EXPECT_EQ(ListSelected(list), 0);
    // Reads the screen pixel rather than the window's, so the list must be visible on top when
    // this runs.
    auto shade = [&](int y) {
        POINT p{400, y};  // in the last column, right of any text
        ::ClientToScreen(list, &p);
        HDC screen = ::GetDC(nullptr);
        const COLORREF c = ::GetPixel(screen, p.x, p.y);
        ::ReleaseDC(nullptr, screen);
        return c;
    };
    // firstRow + 17 falls in the second row for any row height from 14 to 20. With a height of 14
    // the first row ends at header + 14, and header + 25 lies in the second row.
    const COLORREF chosen = shade(firstRow), other = shade(firstRow + 17);
    // The summed difference of the red, green and blue channels. Above 90 means the chosen row's
    // shade differs plainly from an unchosen one.
    const int difference = std::abs(GetRValue(chosen) - GetRValue(other)) +
                           std::abs(GetGValue(chosen) - GetGValue(other)) +
                           std::abs(GetBValue(chosen) - GetBValue(other));
    EXPECT_GT(difference, 90) << "the chosen row stands out plainly, to its far end";
    tc::SaveScreenshot(main, L"remove-page-row-chosen");
    // Then the second row.
    tc::Click(list, 30, firstRow + 17);
    ASSERT_TRUE(tc::WaitFor([&] { return ListSelected(list) == 1; }));
    EXPECT_TRUE(tc::WaitFor([&] { return ::IsWindowEnabled(start) != FALSE; }));
    Press(start);
    EXPECT_TRUE(p.WaitExit(10000)) << "a removal started with /remove ends the program";
    // Only the second device is removed. The first, which was chosen before, stays.
    const auto left = Devices();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].targetId, first.targetId);
    EXPECT_NE(left[0].targetId, second.targetId);
}

TEST_F(VirtualDrives, FailedAddShowsTheErrorAndKeepsThePageAndEveryDevice)
{
    const Device kept = AddDevice(MakeIso(L"kept.iso", "KEPT"));
    const std::wstring folder = TempFolder() + L"an image folder";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring empty = TempFolder() + L"empty.iso";
    std::ofstream(std::filesystem::path(empty), std::ios::binary).close();
    const std::wstring foreign = MakeIso(L"\u65e5\u672c\u8a9e.iso", "FOREIGN");
    // The path is far longer than MAX_PATH, 260 characters.
    const std::wstring tooLong = L"C:\\" + std::wstring(300, L'a') + L".iso";
    // A full-width letter that the code page's best fit would turn into the name of this other, existing image.
    MakeIso(L"A.iso", "LOOKALIKE");
    const std::wstring fullWidth = TempFolder() + L"\uff21.iso";

    // The empty path is typed on the page itself: "/add" alone opens it without starting. A path the code page
    // cannot hold exactly is refused before the engine sees it.
    const struct {
        std::wstring image;
        const wchar_t* message;
    } cases[] = {{L"", kErrorText},          {folder, kErrorText},      {empty, kErrorText},
                 {foreign, kNotAnsiText},    {fullWidth, kNotAnsiText}, {tooLong, kErrorText}};
    for (const auto& [image, message] : cases) {
        tc::Process p;
        ASSERT_TRUE(p.Start(Program(), image.empty() ? L"/add" : L"/add " + Quoted(image)));
        HWND main = tc::WaitWindow(L"TMainForm", kTitle, p.Id());
        ASSERT_NE(main, nullptr);
        // "/add" alone opens the page without starting, so the restart box is ticked and Start is
        // pressed on the page itself.
        if (image.empty()) {
            HWND restart = nullptr;
            ASSERT_TRUE(tc::WaitFor(
                [&] { return (restart = tc::FindChild(main, L"Button", L"Create drive on restart", true)); }));
            Press(restart);
            HWND start = tc::FindChild(main, L"Button", L"&Start", true);
            ASSERT_NE(start, nullptr);
            Press(start);
        }
        HWND box = WaitMessage(p.Id(), message);
        ASSERT_NE(box, nullptr) << "no error message for " << testing::PrintToString(image);
        Press(tc::FindChild(box, L"Button", L"OK"));
        EXPECT_TRUE(tc::WaitGone(box));
        ::Sleep(300);
        EXPECT_TRUE(p.Running()) << "the page stays after a failed add";
        HWND edit = tc::FindChild(main, L"Edit", nullptr, true);
        ASSERT_NE(edit, nullptr);
        // The edit box still holds the path exactly as it was given.
        EXPECT_EQ(tc::Text(edit), image);
        if (image.empty()) {
            HWND restart = tc::FindChild(main, L"Button", L"Create drive on restart", true);
            EXPECT_EQ(::SendMessageW(restart, BM_GETCHECK, 0, 0), BST_CHECKED) << "the page keeps its inputs";
        }
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(p.WaitExit(10000));
        // Every case ends with only the device added before the loop.
        const auto devices = Devices();
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].targetId, kept.targetId);
    }
}

// A copy of the program in a folder whose name has blanks, with `tool` as its driver tool.
std::wstring ProgramCopy(const std::wstring& tool)
{
    const std::wstring folder = TempFolder() + L"Corvanta Test Folder\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* f : {L"cvvd2021.exe", L"cvburner16.dll", L"cv_lang2.dll", L"vezurudedazu.inf"})
        ::CopyFileW((tc::ShipDir() + f).c_str(), (folder + f).c_str(), FALSE);
    ::CopyFileW(tool.c_str(), (folder + L"drvinst.exe").c_str(), FALSE);
    ::DeleteFileW((folder + L"drvinst.log").c_str());
    return folder;
}

// A missing log gives an empty list: the stream fails to open and getline stops at once.
std::vector<std::string> LogLines(const std::wstring& folder)
{
    std::ifstream in(std::filesystem::path(folder + L"drvinst.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(DriverInstaller, PassesTheToolItsParameterTextsAndRecordsTheOutcome)
{
    const std::wstring folder = ProgramCopy(TestFolder() + L"fake_drvinst.exe");
    // The folder is narrowed by truncating each character, so the expected texts hold only for an
    // ASCII temp path.
    std::string ansiFolder(folder.begin(), folder.end());
    const std::string package = "\"" + ansiFolder + "vezurudedazu.inf\"";
    struct Case {
        const wchar_t* mode;
        const wchar_t* checkAnswer;
        std::vector<std::string> runs;
        DWORD installed;
    } cases[] = {
        {L"-installvd", L"1", {"-check ROOT\\VezurudeDazu ", "-install ROOT\\VezurudeDazu " + package}, 1},
        {L"-installvd", L"0", {"-check ROOT\\VezurudeDazu ", "-update ROOT\\VezurudeDazu " + package}, 1},
        {L"-uninstallvd", L"0",
         {"-uninstall ROOT\\VezurudeDazu \"You have to reboot your machine to complete uninstallation\""}, 0},
    };
    for (const auto& c : cases) {
        ::DeleteFileW((folder + L"drvinst.log").c_str());
        ::SetEnvironmentVariableW(L"CV_FAKE_TOOL_CHECK", c.checkAnswer);
        tc::Process p;
        ASSERT_TRUE(p.Start(folder + L"cvvd2021.exe", c.mode));
        EXPECT_TRUE(p.WaitExit(20000));
        EXPECT_EQ(p.ExitCode(), 0u);
        EXPECT_EQ(LogLines(folder), c.runs) << testing::PrintToString(std::wstring(c.mode));
        DWORD value = 99;
        EXPECT_TRUE(ReadDword(HKEY_LOCAL_MACHINE, L"Software\\CorvantaInt\\General", L"VDInstalled", value));
        EXPECT_EQ(value, c.installed);
    }
    ::SetEnvironmentVariableW(L"CV_FAKE_TOOL_CHECK", nullptr);
}

// The window under its fixed title, untranslated in a German run, and activated again while the tool runs: the
// work runs once.
TEST(DriverInstaller, ShowsItsFixedTitleAndASecondActivationStartsNoSecondRun)
{
    const std::wstring folder = ProgramCopy(TestFolder() + L"fake_drvinst.exe");
    ::CreateDirectoryW((folder + L"lang").c_str(), nullptr);
    ::CopyFileW((tc::ShipDir() + L"lang\\de.lng").c_str(), (folder + L"lang\\de.lng").c_str(), FALSE);
    const wchar_t* general = L"Software\\CorvantaInt\\General";
    ::RegSetKeyValueW(HKEY_CURRENT_USER, general, L"Language", REG_SZ, L"G", sizeof(L"G"));
    ::SetEnvironmentVariableW(L"CV_FAKE_TOOL_DELAY_MS", L"1500");
    tc::Process p;
    ASSERT_TRUE(p.Start(folder + L"cvvd2021.exe", L"-installvd"));
    HWND window = tc::WaitWindow(L"VDInstallForm", nullptr, p.Id());
    ::SetEnvironmentVariableW(L"CV_FAKE_TOOL_DELAY_MS", nullptr);
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, general, L"Language");
    ASSERT_NE(window, nullptr);
    // Read without asking the window, which is busy waiting for the tool.
    wchar_t title[128] = {};
    ::GetWindowTextW(window, title, 128);
    EXPECT_STREQ(title, L"Mirelda ZIP Virtual Drivers Installation");
    // Waits until the check run has written its log line, so the activations fall inside the
    // tool's run.
    ASSERT_TRUE(tc::WaitFor([&] { return !LogLines(folder).empty(); })) << "the check run began";
    // Two deactivate and activate pairs. Any of them starting the work again would add lines to
    // the log.
    for (int i = 0; i < 2; ++i) {
        ::PostMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
        ::PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    EXPECT_TRUE(p.WaitExit(20000));
    // Exactly one check line and one install line, so the activations added no runs.
    EXPECT_EQ(LogLines(folder).size(), 2u) << "one check run and one install run";
}

// Without the driver tool the check run cannot start, which reads as "present": the update run follows (and
// cannot start either), and VDInstalled still becomes 1.
TEST(DriverInstaller, AMissingToolLeadsToTheUpdateRunAndVDInstalledOne)
{
    // Running a tool that does not exist is expected to give 0, the same answer as a check that
    // finds the driver, so the update run follows.
    EXPECT_EQ(app::ExecuteAndWait(TempFolder() + L"no such tool.exe", L"-check", TempFolder(), true, L"open", SW_HIDE),
              0u);
    const std::wstring folder = ProgramCopy(TestFolder() + L"fake_drvinst.exe");
    ASSERT_TRUE(::DeleteFileW((folder + L"drvinst.exe").c_str()));
    // Written as 0 first, so the 1 read afterwards comes from this run.
    ASSERT_TRUE(app::WriteVDInstalled(0));
    tc::Process p;
    ASSERT_TRUE(p.Start(folder + L"cvvd2021.exe", L"-installvd"));
    EXPECT_TRUE(p.WaitExit(20000));
    EXPECT_EQ(p.ExitCode(), 0u);
    DWORD value = 99;
    EXPECT_TRUE(ReadDword(HKEY_LOCAL_MACHINE, L"Software\\CorvantaInt\\General", L"VDInstalled", value));
    EXPECT_EQ(value, 1u);
}

TEST(DriverInstaller, InstallsAndUninstallsTheDriverWithTheShippedTool)
{
    const std::wstring folder = ProgramCopy(tc::ShipDir() + L"drvinst.exe");
    // Marked as not installed first, so the later 1 can only come from the install run.
    SetDriverInstalled(0);
    tc::Process install;
    ASSERT_TRUE(install.Start(folder + L"cvvd2021.exe", L"-installvd"));
    EXPECT_TRUE(install.WaitExit(20000));
    EXPECT_EQ(DriverInstalled(), 1u) << "the package path reached the tool whole, blanks and all";

    tc::Process uninstall;
    ASSERT_TRUE(uninstall.Start(folder + L"cvvd2021.exe", L"-uninstallvd"));
    EXPECT_TRUE(uninstall.WaitExit(20000));
    EXPECT_EQ(DriverInstalled(), 0u);
    // Restores the state that the device tests' setup also sets.
    SetDriverInstalled(1);
}

TEST(DriverInstaller, VDInstalledIsADwordInThe32BitView)
{
    // Written as 1 and then 0, so each read sees the value change and not a value left over from
    // before.
    for (DWORD value : {1u, 0u}) {
        ASSERT_TRUE(app::WriteVDInstalled(value));
        HKEY k = nullptr;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\CorvantaInt\\General", 0,
                                  KEY_READ | KEY_WOW64_32KEY, &k),
                  ERROR_SUCCESS);
        DWORD type = 0, read = 99, size = sizeof(read);
        EXPECT_EQ(::RegQueryValueExW(k, L"VDInstalled", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size),
                  ERROR_SUCCESS);
        ::RegCloseKey(k);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(size, sizeof(DWORD));
        EXPECT_EQ(read, value);
    }
}

}  // namespace
