// The program as a user meets it: started as its own process and driven through the test client.
#include <gtest/gtest.h>

#include "TestClient.h"

namespace {

const wchar_t kTitle[] = L"Corvanta Virtual Drive";

std::wstring Program() { return tc::ShipDir() + L"cvvd2021.exe"; }

// Ends a launcher or window left running by a failed test.
void CloseAllMainWindows()
{
    for (HWND w : tc::FindTopWindows(L"TMainForm", nullptr, 0, false))
        ::PostMessageW(w, WM_CLOSE, 0, 0);
}

TEST(Program, MainWindowShowsTitleSizeAndHiddenButtonsAndEscCloses)
{
    // Without a stored placement the window opens at the placement store's default size.
    const std::wstring placement = L"CVVDMain" + std::to_wstring(::GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                                   std::to_wstring(::GetSystemMetrics(SM_CYSCREEN));
    for (const wchar_t* value : {L"Left", L"Top", L"Width", L"Height", L"State"})
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\CorvantaInt", (placement + value).c_str());
    tc::Process p;
    ASSERT_TRUE(p.Start(Program(), L""));
    HWND main = tc::WaitWindow(L"TMainForm", kTitle, p.Id());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(tc::Text(main), kTitle);
    const RECT outer = tc::ScreenRect(main);
    EXPECT_EQ(outer.right - outer.left, 839);
    EXPECT_EQ(outer.bottom - outer.top, 639);

    HWND options = tc::FindChild(main, L"Button", L"Options");
    HWND help = tc::FindChild(main, L"Button", L"Help");
    ASSERT_NE(options, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(tc::Visible(options));
    EXPECT_FALSE(tc::Visible(help));

    tc::SendKey(main, VK_ESCAPE);
    EXPECT_TRUE(p.WaitExit(10000)) << "Esc on the start view should close the window and end the process";
    EXPECT_EQ(p.ExitCode(), 0u);
}

// The skin setting for the processes started after it; null removes it.
void SetSkin(const wchar_t* value)
{
    const wchar_t key[] = L"Software\\CorvantaInt\\General";
    if (!value) {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"DSkin22");
        return;
    }
    ::RegSetKeyValueW(HKEY_CURRENT_USER, key, L"DSkin22", REG_SZ, value,
                      static_cast<DWORD>((::lstrlenW(value) + 1) * sizeof(wchar_t)));
}

TEST(Program, PageStartButtonWearsTheSkinsButtonColours)
{
    // The skins' StartButtBack: the glyph and the caption are drawn for it (white on the light skin's deep blue,
    // dark on the dark skin's light blue), so on the form's own colours they would hardly show.
    struct Case {
        const wchar_t* skin;
        COLORREF back;
    } cases[] = {{nullptr, RGB(0x00, 0x5F, 0xB8)}, {L"Windows10 Dark", RGB(0x4C, 0xC2, 0xFF)}};
    const DWORD installed = 1;
    ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Zidedu Rededivu Software\\RedeZidi", L"DriverInstalled",
                      REG_DWORD, &installed, sizeof(installed));
    for (const Case& c : cases) {
        SetSkin(c.skin);
        tc::Process p;
        ASSERT_TRUE(p.Start(Program(), L"/add"));
        HWND main = tc::WaitWindow(L"TMainForm", kTitle, p.Id());
        ASSERT_NE(main, nullptr);
        HWND start = nullptr;
        ASSERT_TRUE(tc::WaitFor([&] { return (start = tc::FindChild(main, L"Button", L"&Start", true)) != nullptr; }));
        ::SetCursorPos(0, 0);  // not over the button, which would light it up
        ::Sleep(500);
        const RECT r = tc::ScreenRect(start);
        HDC screen = ::GetDC(nullptr);
        const COLORREF corner = ::GetPixel(screen, r.left + 3, r.top + 3);
        ::ReleaseDC(nullptr, screen);
        EXPECT_EQ(corner, c.back) << "skin " << (c.skin ? "dark" : "light");
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(p.WaitExit(10000));
    }
    SetSkin(nullptr);
}

TEST(Program, SecondLauncherEndsAtOnceWithoutAWindow)
{
    tc::Process first;
    ASSERT_TRUE(first.Start(Program(), L"-tray"));
    // The launcher's hidden main window exists once the first instance holds the mutex.
    ASSERT_TRUE(tc::WaitFor([&] { return !tc::FindTopWindows(L"TMainForm", nullptr, first.Id(), false).empty(); }));
    EXPECT_TRUE(tc::FindTopWindows(L"TMainForm", nullptr, first.Id(), true).empty()) << "launcher shows no main window";

    tc::Process second;
    ASSERT_TRUE(second.Start(Program(), L"-tray"));
    EXPECT_TRUE(second.WaitExit(10000));
    EXPECT_TRUE(tc::FindTopWindows(nullptr, nullptr, second.Id(), false).empty());
    EXPECT_TRUE(first.Running()) << "the first launcher is unaffected";
    first.Kill();
}

TEST(Program, AnyOtherCommandLineGivesTheMainWindow)
{
    // Switches in other letter case, with more parameters, unknown, empty, very long or non-ASCII.
    const std::wstring cases[] = {
        L"-TRAY",
        L"-tray x",
        L"x -installvd",
        L"/unknown --what -?",
        L"\"\"",
        std::wstring(8000, L'x'),
        L"\u65e5\u672c\u8a9e \u00e9t\u00e9 \U0001F4BF",
        L"\"unterminated",
    };
    for (const auto& args : cases) {
        tc::Process p;
        ASSERT_TRUE(p.Start(Program(), args));
        HWND main = tc::WaitWindow(L"TMainForm", kTitle, p.Id());
        EXPECT_NE(main, nullptr) << "no main window for a command line of " << args.size() << " characters";
        if (main)
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(p.WaitExit(10000));
        EXPECT_EQ(p.ExitCode(), 0u);
    }
    CloseAllMainWindows();
}

TEST(Program, InstallerModeNeverOpensTheMainWindow)
{
    for (const wchar_t* args : {L"-installvd", L"-uninstallvd", L"-installvd extra"}) {
        tc::Process p;
        ASSERT_TRUE(p.Start(Program(), args));
        EXPECT_TRUE(p.WaitExit(15000)) << "installer run should end by itself";
        EXPECT_TRUE(tc::FindTopWindows(L"TMainForm", nullptr, p.Id(), false).empty());
    }
}

}  // namespace
