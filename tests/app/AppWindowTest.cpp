// The program as a user meets it: started as its own process and driven through the test client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The libraries named in a program file's import table, lower case, read from the file itself.
std::vector<std::string> LoadTimeImports(const std::wstring& file)
{
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    const auto at = [&](std::size_t offset, std::size_t size) {
        return offset + size <= bytes.size() ? bytes.data() + offset : nullptr;
    };
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    if (!at(0, sizeof dos))
        return names;
    std::memcpy(&dos, bytes.data(), sizeof dos);
    if (!at(std::size_t(dos.e_lfanew), sizeof nt))
        return names;
    std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
    const std::size_t sections = std::size_t(dos.e_lfanew) + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                 nt.FileHeader.SizeOfOptionalHeader;
    // A relative address as a file offset, through the section that holds it.
    const auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            IMAGE_SECTION_HEADER sec;
            if (!at(sections + i * sizeof sec, sizeof sec))
                break;
            std::memcpy(&sec, bytes.data() + sections + i * sizeof sec, sizeof sec);
            if (rva >= sec.VirtualAddress && rva < sec.VirtualAddress + sec.SizeOfRawData)
                return rva - sec.VirtualAddress + sec.PointerToRawData;
        }
        return bytes.size();
    };
    std::size_t d = offsetOf(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);
    for (IMAGE_IMPORT_DESCRIPTOR desc; at(d, sizeof desc); d += sizeof desc) {
        std::memcpy(&desc, bytes.data() + d, sizeof desc);
        if (!desc.Name)
            break;
        const std::size_t name = offsetOf(desc.Name);
        std::string text;
        for (std::size_t i = name; i < bytes.size() && bytes[i]; ++i)
            text += char(std::tolower(static_cast<unsigned char>(bytes[i])));
        names.push_back(text);
    }
    return names;
}

// The program loads at start only what its first window needs, and the engine and language libraries; the shell,
// COM, the common dialogs and msimg32 load when something first calls them.
TEST(Program, StartsWithTheLibrariesItsFirstWindowNeeds)
{
    const std::vector<std::string> imports = LoadTimeImports(Program());
    ASSERT_FALSE(imports.empty());
    const auto has = [&](const char* dll) { return std::find(imports.begin(), imports.end(), dll) != imports.end(); };
    for (const char* dll : {"cvburner16.dll", "cv_lang2.dll", "comctl32.dll", "user32.dll"})
        EXPECT_TRUE(has(dll)) << dll;
    for (const char* dll : {"shell32.dll", "ole32.dll", "comdlg32.dll", "msimg32.dll", "oleaut32.dll", "shlwapi.dll"})
        EXPECT_FALSE(has(dll)) << dll << " is loaded with the program";
}

}  // namespace
