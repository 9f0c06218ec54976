// The keyboard as a user meets it: the program started as its own process, driven with real key presses into the
// window in front, in English and in German. A window the user sees always holds the focus, also while a page is
// busy and after another program's window went; nothing covered takes a key.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestClient.h"
#include "VeraDive.h"
#include "VirtualDeviceList.h"

namespace {

const wchar_t kEngineKey[] = L"Software\\Zidedu Rededivu Software\\RedeZidi";
const wchar_t kGeneralKey[] = L"Software\\CorvantaInt\\General";

std::wstring Program() { return tc::ShipDir() + L"cvvd2021.exe"; }

void SetDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value)
{
    HKEY k = nullptr;
    ::RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &k, nullptr);
    ::RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(k);
}

// The user's language setting for the processes started after it; empty removes it.
void SetLanguage(const std::wstring& code)
{
    if (code.empty()) {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kGeneralKey, L"Language");
        return;
    }
    HKEY k = nullptr;
    ::RegCreateKeyExW(HKEY_CURRENT_USER, kGeneralKey, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr);
    ::RegSetValueExW(k, L"Language", 0, REG_SZ, reinterpret_cast<const BYTE*>(code.c_str()),
                     static_cast<DWORD>((code.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(k);
}

struct Texts {
    const wchar_t* language;
    const wchar_t* start;
    const wchar_t* close;
    const wchar_t* error;
};
const Texts kEnglish{L"", L"&Start", L"&Close", L"Error while creating virtual drive."};
const Texts kGerman{L"G", L"&Starten", L"S&chlie\u00dfen", L"Fehler beim Erstellen des virtuellen Laufwerks."};

// The program with the add-drive page open from the command line ("/add" alone: an empty path, nothing started).
class Keyboard : public testing::Test {
protected:
    void SetUp() override { SetDword(HKEY_LOCAL_MACHINE, kEngineKey, L"DriverInstalled", 1); }
    void TearDown() override
    {
        SetLanguage(L"");
        if (main && ::IsWindow(main))
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        if (process)
            process->WaitExit(10000);
    }

    // The program with the tile page (no parameters) or with the add-drive page from the command line.
    void Start(const Texts& texts, const wchar_t* parameters)
    {
        SetLanguage(texts.language);
        process = std::make_unique<tc::Process>();
        ASSERT_TRUE(process->Start(Program(), parameters));
        main = tc::WaitWindow(L"TMainForm", nullptr, process->Id());
        ASSERT_NE(main, nullptr);
        panel = tc::FindChild(main, L"CvHtPanel", nullptr);
        ASSERT_NE(panel, nullptr);
    }
    void Open(const Texts& texts)
    {
        ASSERT_NO_FATAL_FAILURE(Start(texts, L"/add"));
        ASSERT_TRUE(tc::WaitFor([&] { return (path = tc::FindChild(main, L"Edit", nullptr, true)) != nullptr; }));
        start = tc::FindChild(main, L"Button", texts.start, true);
        ASSERT_NE(start, nullptr) << "the page's Start button";
    }
    bool FocusIs(HWND w)
    {
        return tc::WaitFor([&] { return tc::FocusOf(main) == w; }, 5000);
    }
    // From the tiles, with the focus on them: the tile `n` (1 add, 2 remove, 3 disc to ISO) chosen with the arrow
    // keys and opened with `key`.
    void OpenTile(int n, WORD key = VK_RETURN)
    {
        tc::SendKey(main, VK_HOME);
        for (int i = 1; i < n; ++i)
            tc::SendKey(main, VK_DOWN);
        tc::SendKey(main, key);
    }
    // The add-drive page's path field once the page is in front with the focus on that field.
    bool AddPageFocused()
    {
        return tc::WaitFor([&] { return (path = tc::FindChild(main, L"Edit", nullptr, true)) != nullptr; }, 30000) &&
               FocusIs(path);
    }

    std::unique_ptr<tc::Process> process;
    HWND main = nullptr, path = nullptr, start = nullptr, panel = nullptr;
};

TEST_F(Keyboard, PageOpensFocusedAltCReturnsToTheTilesAndTypingThereNeverReachesThePage)
{
    ASSERT_NO_FATAL_FAILURE(Open(kEnglish));
    EXPECT_TRUE(FocusIs(path)) << "the page opens with the focus on its first control, the path field";

    tc::SendChord(main, {VK_MENU, 'C'});
    EXPECT_TRUE(FocusIs(panel)) << "Alt+C presses Close and the tile page takes the focus";
    EXPECT_EQ(::GetWindow(panel, GW_HWNDPREV), nullptr) << "the tile page is in front";

    tc::SendKey(main, VK_TAB);
    tc::TypeText(main, L"xyz");
    tc::SendChord(main, {VK_SHIFT, VK_TAB});
    tc::TypeText(main, L"abc");
    ::Sleep(500);
    EXPECT_EQ(tc::Text(path), L"") << "nothing typed on the tile page lands in the page beneath it";
    const HWND focus = tc::FocusOf(main);
    EXPECT_FALSE(::IsChild(::GetParent(path), focus)) << "the focus stays out of the hidden page";

    tc::SendKey(main, VK_ESCAPE);
    EXPECT_TRUE(process->WaitExit(10000)) << "Esc on the tile page still closes the window";
}

TEST_F(Keyboard, TilesOpenFromTheKeyboardWithTheFocusInThePageAndEscGoesBack)
{
    ASSERT_NO_FATAL_FAILURE(Start(kEnglish, L""));
    EXPECT_TRUE(FocusIs(panel)) << "the tile page has the focus at start";
    tc::SendKey(main, VK_DOWN);  // the first tile: add a virtual drive
    tc::SendKey(main, VK_RETURN);
    ASSERT_TRUE(tc::WaitFor([&] { return (path = tc::FindChild(main, L"Edit", nullptr, true)) != nullptr; }));
    EXPECT_TRUE(FocusIs(path)) << "the page opened from its tile has the focus on its path field";

    tc::SendKey(main, VK_ESCAPE);
    EXPECT_TRUE(FocusIs(panel)) << "Esc on the page returns to the tiles, which take the focus back";
    tc::TypeText(main, L"xyz");
    ::Sleep(300);
    EXPECT_EQ(tc::Text(path), L"");
    EXPECT_TRUE(process->Running()) << "one Esc only left the page";
}

TEST_F(Keyboard, EnterOnAFocusedStartPressesItAndAccessKeysWorkInBothLanguages)
{
    for (const Texts* texts : {&kEnglish, &kGerman}) {
        SCOPED_TRACE(testing::Message() << "language \"" << texts->language << "\"");
        ASSERT_NO_FATAL_FAILURE(Open(*texts));
        ASSERT_TRUE(FocusIs(path));
        // Path field, "...", the restart box, Start.
        for (int i = 0; i < 3; ++i)
            tc::SendKey(main, VK_TAB);
        ASSERT_TRUE(FocusIs(start)) << "three Tabs reach Start";
        tc::SendKey(main, VK_RETURN);
        HWND box = tc::WaitWindow(L"TMessageForm", L"Corvanta", process->Id());
        ASSERT_NE(box, nullptr) << "Enter pressed Start: the empty path gives the engine's error";
        EXPECT_NE(tc::FindChild(box, L"Static", texts->error), nullptr);
        tc::SendKey(box, VK_RETURN);
        ASSERT_TRUE(tc::WaitGone(box));
        EXPECT_TRUE(FocusIs(start)) << "the page gets its focus back when the message goes";

        // The letter alone is an access key where no field takes typed text: the Start key again.
        tc::TypeText(main, std::wstring(1, texts->start[1]));
        box = tc::WaitWindow(L"TMessageForm", L"Corvanta", process->Id());
        ASSERT_NE(box, nullptr) << "the Start key pressed Start";
        tc::SendKey(box, VK_RETURN);
        ASSERT_TRUE(tc::WaitGone(box));

        const wchar_t closeKey = texts->close[std::wstring(texts->close).find(L'&') + 1];
        tc::SendChord(main, {VK_MENU, static_cast<WORD>(::towupper(closeKey))});
        EXPECT_TRUE(FocusIs(panel)) << "Alt and the Close key return to the tiles";
        tc::SendKey(main, VK_ESCAPE);
        EXPECT_TRUE(process->WaitExit(10000));
    }
}

// Space and Enter open the chosen tile; the character that key makes never reaches the page it opened.
TEST_F(Keyboard, ATileOpenedWithSpaceOrEnterTypesNothingIntoItsPage)
{
    ASSERT_NO_FATAL_FAILURE(Start(kEnglish, L""));
    ASSERT_TRUE(FocusIs(panel));
    for (const WORD key : {WORD(VK_SPACE), WORD(VK_RETURN)}) {
        SCOPED_TRACE(key == VK_SPACE ? "Space" : "Enter");
        OpenTile(1, key);
        ASSERT_TRUE(AddPageFocused()) << "the add-drive page opens with the focus on its path field";
        ::Sleep(500);
        EXPECT_EQ(tc::Text(path), L"") << "the path field stays empty";
        tc::SaveScreenshot(main, key == VK_SPACE ? L"keyboard-tile-opened-with-space"
                                                 : L"keyboard-tile-opened-with-enter");
        tc::TypeText(main, L"d");
        EXPECT_TRUE(tc::WaitFor([&] { return tc::Text(path) == L"d"; }, 5000)) << "what is typed next lands there";
        tc::SendKey(main, VK_BACK);
        tc::SendKey(main, VK_ESCAPE);
        ASSERT_TRUE(FocusIs(panel)) << "Esc returns to the tiles";
    }
}

bool Within(HWND ancestor, HWND w) { return w && (w == ancestor || ::IsChild(ancestor, w)); }

// A virtual drive of the machine for the remove page to list, serving a tiny image of its own; both go with it.
class ListedDrive {
public:
    ListedDrive()
    {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        image_ = std::string(temp) + "KEYBOARD.iso";
        if (!tc::WriteTinyIso(std::wstring(image_.begin(), image_.end()), "KEYBOARD"))
            return;
        std::int32_t status = 0;
        VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, image_.c_str(), &id_, 0, &status);
    }
    ~ListedDrive()
    {
        std::int32_t status = 0;
        if (id_ >= 0)
            VeraDive_RedeZidi_DeviceRemove(id_, &status);
        ::DeleteFileA(image_.c_str());
    }
    std::int32_t Id() const { return id_; }

private:
    std::string image_;
    std::int32_t id_ = -1;
};

// "/remove" shows the remove-drive page without margins; a page opened later from its tile lies over it without
// covering it whole. The earlier page goes out of sight: nothing of it shows round the page in front, Tab never
// reaches its list, and Alt+C closes the page in front.
TEST_F(Keyboard, APageFromTheCommandLineIsOutOfReachBeneathALaterPage)
{
    const ListedDrive drive;
    ASSERT_GE(drive.Id(), 0) << "a virtual drive for the remove page to list";

    ASSERT_NO_FATAL_FAILURE(Start(kEnglish, L"/remove"));
    HWND list = nullptr;
    ASSERT_TRUE(tc::WaitFor([&] { return (list = tc::FindChild(main, L"SysListView32", nullptr, true)) != nullptr; }));
    const HWND removePage = ::GetParent(list);
    tc::SendChord(main, {VK_MENU, 'C'});
    ASSERT_TRUE(FocusIs(panel)) << "Alt+C on the command-line page returns to the tiles";
    OpenTile(1);
    ASSERT_TRUE(AddPageFocused());
    const HWND addPage = ::GetParent(path);
    for (int i = 1; i <= 5; ++i) {
        tc::SendKey(main, VK_TAB);
        ::Sleep(150);
        const HWND focus = tc::FocusOf(main);
        EXPECT_FALSE(Within(removePage, focus)) << "Tab " << i << " reached the page beneath";
        EXPECT_TRUE(Within(addPage, focus) || ::GetParent(focus) == main) << "Tab " << i << " left the page in front";
    }
    EXPECT_FALSE(::IsWindowVisible(removePage)) << "the page beneath shows round the edges of the page in front";
    tc::SaveScreenshot(main, L"keyboard-add-page-over-the-command-line-page");
    tc::SendChord(main, {VK_MENU, 'C'});
    EXPECT_TRUE(FocusIs(panel)) << "Alt+C closes the page in front";
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_TRUE(process->Running());
    const std::vector<std::int32_t> drives = VirtualDeviceIds();
    EXPECT_NE(std::find(drives.begin(), drives.end(), drive.Id()), drives.end()) << "nothing removed the drive";
}

// Another program's window, as a user has them about: shown, with a message loop in a thread of its own.
class OtherProgramWindow {
public:
    OtherProgramWindow()
        : thread_([this] {
              HWND w = ::CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240,
                                         120, nullptr, nullptr, nullptr, nullptr);
              threadId_ = ::GetCurrentThreadId();
              hwnd_ = w;
              MSG msg;
              while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
                  ::DispatchMessageW(&msg);
              ::DestroyWindow(w);
          })
    {
        tc::WaitFor([&] { return hwnd_ != nullptr; });
    }
    ~OtherProgramWindow()
    {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND Handle() const { return hwnd_; }

private:
    std::atomic<DWORD> threadId_{0};
    std::atomic<HWND> hwnd_{nullptr};
    std::thread thread_;
};

// The first add with the driver missing runs the installer, a window of its own that takes the foreground and goes;
// the system may then hand the foreground elsewhere (here to another program's window next in line). The page opens
// in front with the focus on its path field, and the keys work at once.
TEST_F(Keyboard, AfterTheInstallerWentTheAddPageHasTheFocus)
{
    SetDword(HKEY_LOCAL_MACHINE, kEngineKey, L"DriverInstalled", 0);
    ASSERT_NO_FATAL_FAILURE(Start(kEnglish, L""));
    ASSERT_TRUE(FocusIs(panel));
    OtherProgramWindow other;
    OpenTile(1);
    const HWND installer = tc::WaitWindow(L"VDInstallForm", nullptr, 0, 15000);
    ASSERT_NE(installer, nullptr) << "the installer's window";
    ::SetWindowPos(other.Handle(), installer, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(AddPageFocused()) << "the installer ran and went; the page has the focus";
    EXPECT_EQ(::GetForegroundWindow(), main);
    tc::TypeText(main, L"x");
    EXPECT_TRUE(tc::WaitFor([&] { return tc::Text(path) == L"x"; }, 5000)) << "typing reaches the path field";
    ::Sleep(500);  // the page's fade-in is over
    tc::SaveScreenshot(main, L"keyboard-add-page-after-the-installer");
    tc::SendKey(main, VK_TAB);
    EXPECT_TRUE(FocusIs(tc::FindChild(::GetParent(path), L"Button", L"...")));
    tc::SendKey(main, VK_ESCAPE);
    EXPECT_TRUE(FocusIs(panel)) << "Esc returns to the tiles";
}

namespace fs = std::filesystem;

// The disc-to-ISO page of the program, opened from its tile by the keyboard, over one drive R: that reads discs.
class KeyboardOnTheDiscPage : public Keyboard {
protected:
    void SetUp() override
    {
        Keyboard::SetUp();
        folder = fs::temp_directory_path() / "cv keyboard disc page";
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::create_directories(folder / "images");
        description = folder / "devices.txt";
        ::SetEnvironmentVariableW(L"CVBURNER16_DEVICES", description.wstring().c_str());
        // The search finds a drive's letter among the system's DOS device names, where nothing puts a simulated
        // drive: this test does.
        ::DefineDosDeviceW(DDD_RAW_TARGET_PATH, L"R:", L"\\Device\\CdRom0");
    }
    void TearDown() override
    {
        Keyboard::TearDown();
        ::DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, L"R:",
                           L"\\Device\\CdRom0");
        ::SetEnvironmentVariableW(L"CVBURNER16_DEVICES", nullptr);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A DVD of `tracks` data tracks of 64 sectors (one block of the stand-in's reading each); `settings` are more
    // lines of the drive's section.
    void Describe(int tracks, const std::string& settings)
    {
        const fs::path image = folder / "disc.img";
        std::ofstream(image, std::ios::binary) << std::string(std::size_t(tracks) * 64 * 2048, 'x');
        std::string layout;
        for (int i = 0; i < tracks; ++i)
            layout += (i ? ", data 64" : "data 64");
        std::ofstream(description, std::ios::binary)
            << "[CdRom0]\nvendor = CORVANTA\nproduct = DVD-RW SIM\nread = cdr cde dvdrom dvdr\nwrite = cdr dvdr\n"
            << settings << "disc = dvdrom " << image.string() << "\ntracks = " << layout << "\n";
    }
    // The page from its tile, with the focus on its first control, the drive list.
    void OpenDiscPage()
    {
        ASSERT_NO_FATAL_FAILURE(Start(kEnglish, L""));
        ASSERT_TRUE(FocusIs(panel));
        OpenTile(3);
        ASSERT_TRUE(tc::WaitFor([&] {
            page = tc::FindChild(main, L"TGrabForm", nullptr, true);
            drives = page ? tc::FindChild(page, L"ComboBox", nullptr) : nullptr;
            return drives && tc::Text(drives) == L"[R:] DVD-RW SIM, DVD-ROM";
        })) << "the page lists the described drive";
        ASSERT_TRUE(FocusIs(drives)) << "the page opens with the focus on the drive list";
    }

    fs::path folder, description;
    HWND page = nullptr, drives = nullptr;
};

// Refresh (Alt+R, which presses the button and so gives it the focus) searches again; meanwhile the page holds the
// focus, then Refresh has it back and the keys work as before.
TEST_F(KeyboardOnTheDiscPage, AfterRefreshTheFocusIsBack)
{
    Describe(1, "opendelay = 1500\n");
    ASSERT_NO_FATAL_FAILURE(OpenDiscPage());
    const HWND refresh = tc::FindChild(page, L"Button", L"&Refresh");
    ASSERT_NE(refresh, nullptr);
    tc::SendChord(main, {VK_MENU, 'R'});
    // Seen together: on a busy machine the search may be over between two separate looks.
    EXPECT_TRUE(tc::WaitFor([&] { return tc::FocusOf(main) == page && !::IsWindowEnabled(refresh); }, 5000))
        << "while the search runs, the page holds the focus and Refresh rests";
    EXPECT_TRUE(tc::WaitFor([&] { return tc::FocusOf(main) == refresh; }, 15000))
        << "after the search Refresh has the focus again";
    EXPECT_TRUE(::IsWindowEnabled(refresh));
    EXPECT_TRUE(tc::WaitFor([&] { return tc::Text(drives) == L"[R:] DVD-RW SIM, DVD-ROM"; }))
        << "the drive is listed again";
    ::Sleep(500);  // its tracks are read
    tc::SaveScreenshot(main, L"keyboard-disc-page-after-refresh");
    tc::SendChord(main, {VK_SHIFT, VK_TAB});
    EXPECT_TRUE(FocusIs(drives)) << "Shift+Tab moves back to the drive list";
    tc::SendKey(main, VK_ESCAPE);
    EXPECT_TRUE(FocusIs(panel)) << "Esc returns to the tiles";
}

// The darkest grey on the screen inside the window (0 black, 255 white).
int DarkestIn(HWND window)
{
    const RECT r = tc::ScreenRect(window);
    HDC screen = ::GetDC(nullptr);
    int darkest = 255;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) {
            const COLORREF c = ::GetPixel(screen, x, y);
            darkest = std::min(darkest, (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3);
        }
    ::ReleaseDC(nullptr, screen);
    return darkest;
}

// Start (Alt+S) on ten slow tracks: the page's controls rest while the grab runs and the page holds the focus, so
// a typed Esc stops the grab before its next track; afterwards Start has the focus back.
TEST_F(KeyboardOnTheDiscPage, EscTypedDuringAGrabStopsIt)
{
    Describe(10, "readrate = 64\n");  // two seconds a track
    ASSERT_NO_FATAL_FAILURE(OpenDiscPage());
    std::vector<HWND> edits = tc::FindChildren(page, L"Edit", nullptr, true);
    ASSERT_EQ(edits.size(), 2u);
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) { return tc::ScreenRect(a).top < tc::ScreenRect(b).top; });
    const fs::path images = folder / "images";
    ::SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(images.wstring().c_str()));

    start = tc::FindChild(page, nullptr, L"&Start");
    ASSERT_NE(start, nullptr);
    tc::SendChord(main, {VK_MENU, 'S'});
    ASSERT_TRUE(tc::WaitFor([&] { return !fs::is_empty(images); })) << "the grab writes its first track";
    EXPECT_TRUE(FocusIs(page)) << "the page holds the focus while its controls rest";
    EXPECT_FALSE(::IsWindowEnabled(drives));
    tc::SaveScreenshot(main, L"keyboard-disc-page-during-a-grab");
    // The header's back arrow rests too, and looks it: its picture fades.
    HWND back = nullptr;
    for (HWND b : tc::FindChildren(main, L"Button", nullptr, true))
        if (::GetParent(b) == main && (!back || tc::ScreenRect(b).left < tc::ScreenRect(back).left))
            back = b;
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(::IsWindowEnabled(back));
    const int restingArrow = DarkestIn(back);
    tc::SendKey(main, VK_ESCAPE);

    const HWND box = tc::WaitWindow(L"TMessageForm", L"Corvanta", process->Id(), 30000);
    ASSERT_NE(box, nullptr);
    const std::wstring said = tc::MessageText(box);
    EXPECT_EQ(said.rfind(L"Image grabbing cancelled.", 0), 0u) << testing::PrintToString(said);
    int written = 0;
    for (int i = 1; i <= 10; ++i)
        written += fs::exists(images / ("CVTrack" + std::to_string(i) + ".iso")) ? 1 : 0;
    EXPECT_LE(written, 3) << "the grab stopped before the next track, not after all ten";
    tc::SendKey(box, VK_RETURN);
    ASSERT_TRUE(tc::WaitGone(box));
    EXPECT_TRUE(FocusIs(start)) << "the focus is back on Start, which had it";
    EXPECT_TRUE(::IsWindowEnabled(drives));
    EXPECT_TRUE(::IsWindowEnabled(back));
    EXPECT_GT(restingArrow, DarkestIn(back) + 40) << "the resting back arrow looked as it does when it works";
    tc::SaveScreenshot(main, L"keyboard-disc-page-after-the-stopped-grab");
    tc::SendKey(main, VK_ESCAPE);
    EXPECT_TRUE(FocusIs(panel)) << "Esc after the grab returns to the tiles";
    EXPECT_TRUE(process->Running());
}

}  // namespace
