// The notification-area launcher: the program started with "-tray" and driven from here as the shell and a user
// would, and the launcher form inside the test process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../app/TileCentre.h"
#include "Application.h"
#include "MainForm.h"
#include "TestClient.h"
#include "TrayIcon.h"
#include "TrayUnit.h"

namespace {

const wchar_t kTitle[] = L"Corvanta Virtual Drive";

std::wstring Program() { return tc::ShipDir() + L"cvvd2021.exe"; }

// The icons the notification area shows. Wine's shell shows each as a window of its standalone tray; -1 where the
// shell keeps them elsewhere.
int TrayIconCount()
{
    HWND tray = ::FindWindowW(L"__winex11_standalone_tray", nullptr);
    if (!tray)
        return ::FindWindowW(L"Shell_TrayWnd", nullptr) ? 0 : -1;
    if (!::IsWindowVisible(tray))
        return 0;
    return static_cast<int>(tc::FindChildren(tray, L"__winex11_tray_icon", nullptr, true).size());
}

// What the shell sends to the icon's window for a mouse message over the icon.
void IconMouse(HWND iconWindow, UINT mouseMessage)
{
    ::PostMessageW(iconWindow, ui::TrayIcon::kCallbackMessage, 1, mouseMessage);
}

HWND MainWindowOf(DWORD pid) { return tc::FindTopWindows(L"TMainForm", kTitle, pid, false).front(); }

// The popup menu of a process, once it is open.
HWND WaitMenu(DWORD pid) { return tc::WaitWindow(L"#32768", nullptr, pid, 10000); }

// Clicks item `index` of `count` equal items of an open menu.
void ClickMenuItem(HWND menu, int index, int count)
{
    const SIZE size = tc::ClientSize(menu);
    tc::Click(menu, size.cx / 2, size.cy * (2 * index + 1) / (2 * count));
}

class Launcher : public testing::Test {
protected:
    void SetUp() override
    {
        iconsBefore = TrayIconCount();
        ASSERT_TRUE(launcher.Start(Program(), L"-tray"));
        iconWindow = Hidden(ui::TrayIcon::kClassName);
        ASSERT_NE(iconWindow, nullptr);
        ASSERT_TRUE(tc::WaitFor([&] { return !tc::FindTopWindows(L"TMainForm", nullptr, launcher.Id(), false).empty(); }));
    }
    // Ends the launcher as its own Exit does, so its icon goes too; a killed process would leave the icon behind.
    void TearDown() override
    {
        for (HWND w : tc::FindTopWindows(L"TTrayForm", nullptr, launcher.Id(), false))
            ::PostMessageW(w, WM_CLOSE, 0, 0);
        if (!launcher.WaitExit(10000))
            launcher.Kill();
    }
    HWND Hidden(const wchar_t* className)
    {
        HWND found = nullptr;
        tc::WaitFor([&] {
            auto w = tc::FindTopWindows(className, nullptr, launcher.Id(), false);
            found = w.empty() ? nullptr : w.front();
            return found != nullptr;
        });
        return found;
    }

    tc::Process launcher;
    HWND iconWindow = nullptr;
    int iconsBefore = -1;
};

TEST_F(Launcher, ShowsAnIconAndNoWindowAndASecondLauncherEndsAtOnce)
{
    if (iconsBefore >= 0) {
        EXPECT_TRUE(tc::WaitFor([&] { return TrayIconCount() > iconsBefore; })) << "one more icon";
    }
    EXPECT_TRUE(tc::FindTopWindows(nullptr, nullptr, launcher.Id(), true).empty()) << "no window shown";
    EXPECT_FALSE(tc::Visible(MainWindowOf(launcher.Id())));
    // No taskbar button either: the application's own window is a hidden tool window.
    HWND application = Hidden(L"TApplication");
    ASSERT_NE(application, nullptr);
    EXPECT_FALSE(tc::Visible(application));
    EXPECT_TRUE(::GetWindowLongW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

    tc::Process second;
    ASSERT_TRUE(second.Start(Program(), L"-tray"));
    EXPECT_TRUE(second.WaitExit(10000));
    EXPECT_TRUE(tc::FindTopWindows(nullptr, nullptr, second.Id(), false).empty());
    if (iconsBefore >= 0) {
        EXPECT_LE(TrayIconCount(), iconsBefore + 1) << "the second launcher adds no icon";
    }
    EXPECT_TRUE(launcher.Running());
}

TEST_F(Launcher, DoubleClickShowsTheMainWindowAgainAndAgainInNormalState)
{
    HWND main = MainWindowOf(launcher.Id());
    IconMouse(iconWindow, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(tc::WaitFor([&] { return tc::Visible(main); })) << "the double-click shows the main window";

    // A second double-click while it is open brings it forward and opens no second window.
    IconMouse(iconWindow, WM_LBUTTONDBLCLK);
    ::Sleep(300);
    EXPECT_EQ(tc::FindTopWindows(L"TMainForm", nullptr, launcher.Id(), true).size(), 1u);

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(tc::WaitGone(main));
    EXPECT_TRUE(launcher.Running()) << "closing the main window leaves the launcher running";

    // Minimised when closed, it comes back in normal state.
    IconMouse(iconWindow, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(tc::WaitFor([&] { return tc::Visible(main); }));
    ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(tc::WaitFor([&] { return ::IsIconic(main) != FALSE; }));
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(tc::WaitGone(main));
    IconMouse(iconWindow, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(tc::WaitFor([&] { return tc::Visible(main); }));
    EXPECT_FALSE(::IsIconic(main));
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(tc::WaitGone(main));
    EXPECT_TRUE(launcher.Running());
}

TEST_F(Launcher, MenuOffersWizardAndExitAndExitEndsTheProcess)
{
    int iconsRunning = -1;
    if (iconsBefore >= 0) {
        ASSERT_TRUE(tc::WaitFor([&] { return TrayIconCount() > iconsBefore; }));
        iconsRunning = TrayIconCount();
    }
    IconMouse(iconWindow, WM_RBUTTONUP);
    HWND menu = WaitMenu(launcher.Id());
    ASSERT_NE(menu, nullptr) << "the right button opens the menu";
    ::Sleep(300);
    tc::SaveScreenshot(menu, L"launcher-menu");
    ClickMenuItem(menu, 1, 2);
    EXPECT_TRUE(launcher.WaitExit(10000)) << "Exit ends the launcher";
    EXPECT_EQ(launcher.ExitCode(), 0u);
    if (iconsRunning >= 0) {
        EXPECT_TRUE(tc::WaitFor([&] { return TrayIconCount() < iconsRunning; })) << "the icon goes with it";
    }
}

TEST_F(Launcher, WizardStartsTheProgramAgainInMainWindowMode)
{
    const auto before = tc::FindTopWindows(L"TMainForm", kTitle, 0, true);
    IconMouse(iconWindow, WM_RBUTTONUP);
    HWND menu = WaitMenu(launcher.Id());
    ASSERT_NE(menu, nullptr);
    ::Sleep(300);
    ClickMenuItem(menu, 0, 2);
    HWND started = nullptr;
    EXPECT_TRUE(tc::WaitFor(
        [&] {
            for (HWND w : tc::FindTopWindows(L"TMainForm", kTitle, 0, true)) {
                DWORD pid = 0;
                ::GetWindowThreadProcessId(w, &pid);
                if (pid != launcher.Id() && std::find(before.begin(), before.end(), w) == before.end())
                    started = w;
            }
            return started != nullptr;
        },
        15000))
        << "a new process shows the main window";
    EXPECT_TRUE(launcher.Running()) << "the launcher keeps running";
    if (started) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(started, &pid);
        ::PostMessageW(started, WM_CLOSE, 0, 0);
        HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (process) {
            EXPECT_EQ(::WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
            ::CloseHandle(process);
        }
    }
}

namespace fs = std::filesystem;

// A folder of its own for the images and the stand-in engine's drives, gone afterwards.
class LauncherExit : public testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        ::SetEnvironmentVariableW(L"CVBURNER16_DEVICES", nullptr);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Starts the launcher on the drives of `devices` (a description) and shows its main window with a double-click
    // on the icon; then clicks tile 3 where a main window of the same size shows it. The icon's window.
    HWND StartShowAndClickTile3(tc::Process& launcher, const std::string& devices, HWND& main)
    {
        std::ofstream(description) << devices;
        ::SetEnvironmentVariableW(L"CVBURNER16_DEVICES", description.wstring().c_str());
        if (!launcher.Start(Program(), L"-tray"))
            return nullptr;
        HWND iconWindow = nullptr;
        if (!tc::WaitFor([&] {
                const auto w = tc::FindTopWindows(ui::TrayIcon::kClassName, nullptr, launcher.Id(), false);
                iconWindow = w.empty() ? nullptr : w.front();
                return iconWindow && !tc::FindTopWindows(L"TMainForm", nullptr, launcher.Id(), false).empty();
            }))
            return nullptr;
        main = MainWindowOf(launcher.Id());
        IconMouse(iconWindow, WM_LBUTTONDBLCLK);
        if (!tc::WaitFor([&] { return tc::Visible(main); }))
            return nullptr;
        ui::Application::Instance().Initialize();
        auto layout = std::make_unique<app::TMainForm>();
        layout->Create();
        layout->Show();
        const bool clicked = ClickTileOf(main, *layout, L"3");
        return clicked ? iconWindow : nullptr;
    }
    // Chooses Exit in the icon's menu.
    static bool ChooseExit(tc::Process& launcher, HWND iconWindow)
    {
        IconMouse(iconWindow, WM_RBUTTONUP);
        HWND menu = WaitMenu(launcher.Id());
        if (!menu)
            return false;
        ::Sleep(300);
        ClickMenuItem(menu, 1, 2);
        return true;
    }

    const fs::path folder = fs::temp_directory_path() / "cv launcher grab test";
    const fs::path description = folder / "devices.txt";
};

// Exit from the launcher's menu while the main window it showed reads a slow disc: the grab stops before its next
// track, the box tells which images were saved (answered with the keyboard), and then the program ends.
TEST_F(LauncherExit, DuringASlowGrabStopsTheGrabThenEnds)
{
    constexpr std::size_t kTrack = 1024 * 2048;  // 2 MB: four seconds at 512 KB a second
    const fs::path image = folder / "disc.img";
    std::string data(3 * kTrack, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i / 2048 * 13 + i % 241);
    std::ofstream(image, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    tc::Process launcher;
    HWND main = nullptr;
    const HWND iconWindow = StartShowAndClickTile3(
        launcher,
        "[CdRom0]\nproduct = SLOW SIM\nread = cdr dvdrom\nreadrate = 512\ndisc = dvdrom " + image.string() +
            "\ntracks = data 1024, data 1024, data 1024\n",
        main);
    ASSERT_NE(iconWindow, nullptr);
    HWND page = nullptr;
    ASSERT_TRUE(tc::WaitFor([&] {
        page = tc::FindChild(main, L"TGrabForm", nullptr, true);
        HWND drives = page ? tc::FindChild(page, L"ComboBox", nullptr) : nullptr;
        return drives && tc::Text(drives).find(L"SLOW SIM") != std::wstring::npos;
    })) << "the page lists the slow drive";
    std::vector<HWND> edits = tc::FindChildren(page, L"Edit", nullptr, true);
    ASSERT_EQ(edits.size(), 2u);
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) { return tc::ScreenRect(a).top < tc::ScreenRect(b).top; });
    ::SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.wstring().c_str()));
    tc::Click(tc::FindChild(page, nullptr, L"&Start"));

    // Exit once the first image is saved, while the second track is read.
    ASSERT_TRUE(tc::WaitFor([&] { return fs::exists(folder / "CVTrack1.iso"); }, 20000));
    ASSERT_TRUE(ChooseExit(launcher, iconWindow)) << "the menu opens during the grab";

    HWND box = tc::WaitWindow(L"TMessageForm", nullptr, launcher.Id(), 20000);
    ASSERT_NE(box, nullptr) << "the saved images are named before the program ends";
    const std::wstring said = tc::MessageText(box);
    ::Sleep(200);
    tc::SaveScreenshot(box, L"launcher-exit-during-grab");
    tc::SendKey(box, VK_RETURN);
    EXPECT_TRUE(launcher.WaitExit(20000)) << "the program ends once the box is answered";
    EXPECT_EQ(launcher.ExitCode(), 0u);

    const std::wstring f = folder.wstring() + L"\\";
    EXPECT_EQ(said.rfind(L"Image grabbing cancelled.\n\nThese images were saved:\n" + f + L"CVTrack1.iso\n", 0), 0u)
        << testing::PrintToString(said);
    EXPECT_FALSE(fs::exists(folder / "CVTrack3.iso")) << "no track is read after the one the Exit came in";
    std::ifstream first(folder / "CVTrack1.iso", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(first), {}) == data.substr(0, kTrack));
    first.close();
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << "a staged image left behind";
}

// Exit from the launcher's menu while the main window it showed prepares the disc-to-ISO page, during the page's
// first search on a drive slow to open: the page is not shown, and the program ends once the page is free.
TEST_F(LauncherExit, DuringTheFirstSearchOfThePageEndsTheProgram)
{
    tc::Process launcher;
    HWND main = nullptr;
    const HWND iconWindow =
        StartShowAndClickTile3(launcher, "[CdRom0]\nproduct = SLOW SIM\nread = cdr dvdrom\nopendelay = 2500\n", main);
    ASSERT_NE(iconWindow, nullptr);
    ::Sleep(500);
    EXPECT_EQ(tc::FindChild(main, L"TGrabForm", nullptr, true), nullptr) << "still searching";
    ASSERT_TRUE(ChooseExit(launcher, iconWindow)) << "the menu opens during the search";
    bool pageShown = false;
    EXPECT_TRUE(tc::WaitFor(
        [&] {
            pageShown = pageShown || tc::FindChild(main, L"TGrabForm", nullptr, true);
            return !launcher.Running();
        },
        20000))
        << "the program ends once the page is free";
    EXPECT_FALSE(pageShown) << "a page prepared while the program was asked to end is not shown";
    EXPECT_EQ(launcher.ExitCode(), 0u);
}

TEST(LauncherForm, CreatedFirstItBecomesTheMainFormWithItsIconAndHint)
{
    auto& application = ui::Application::Instance();
    application.Initialize();
    {
        app::TTrayForm tray;
        tray.Create();
        EXPECT_EQ(app::TrayForm, &tray);
        EXPECT_EQ(application.MainForm(), &tray);
        EXPECT_FALSE(tray.Visible());
        EXPECT_TRUE(tray.TrayIcon1.Shown()) << "the shell took the icon";
        EXPECT_EQ(tray.TrayIcon1.Hint(), L"Mirelda Virtual Drive");
        EXPECT_EQ(tc::Text(tray.Handle()), L"TrayForm");

        // The icon's menu as it opens: two fixed captions, the same in every language.
        std::vector<std::wstring> captions;
        std::thread reader([&] {
            HWND menu = tc::WaitWindow(L"#32768", nullptr, ::GetCurrentProcessId(), 5000);
            if (!menu)
                return;
            HMENU items = reinterpret_cast<HMENU>(::SendMessageW(menu, MN_GETHMENU, 0, 0));
            for (int i = 0; items && i < ::GetMenuItemCount(items); ++i) {
                wchar_t text[64] = {};
                ::GetMenuStringW(items, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                captions.push_back(text);
            }
            ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        tray.TrayIcon1.PopupMenu();
        reader.join();
        EXPECT_EQ(captions, (std::vector<std::wstring>{L"Wizard", L"Exit"}));
        EXPECT_EQ(app::TrayForm, &tray) << "closing the menu chose nothing";
    }
    EXPECT_EQ(app::TrayForm, nullptr);
}

}  // namespace
