// The keyboard as a user meets it: the program started as its own process with the add-drive page open, driven
// with real key presses into the window in front, in English and in German.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <memory>
#include <string>

#include "TestClient.h"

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

}  // namespace
