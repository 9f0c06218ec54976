// The main window inside the test process: page hosting, the tile dispatch, the centred message box.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <utility>
#include <stdexcept>
#include <thread>

#include "Application.h"
#include "ComboBox.h"
#include "Label.h"
#include "MainForm.h"
#include "PageOpeners.h"
#include "ProductConstants.h"
#include "SecondarySteps.h"
#include "Skins.h"
#include "ShellRoutines.h"
#include "TestClient.h"

namespace {

// A page like the real ones: a borderless form with a control on it.
class TestPage : public ui::Form {
public:
    TestPage() : Form(ui::FormArgs{L"TTestPage", L"", 600, 400}) {}
    ui::Label text;
    ui::ComboBox choice;

protected:
    void CreateComponents() override
    {
        text.Create(*this, ui::ControlArgs{{{20, 20, 300, 24}}, L"A test page"});
        choice.Create(*this, ui::ControlArgs{{{20, 60, 300, 24}}});
        choice.Add(L"one");
        choice.Add(L"two");
        choice.SetItemIndex(0);
    }
};

class MainFormTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ui::Application::Instance().Initialize();
        form = new app::TMainForm();
        form->Create();
        form->Show();
        page = new TestPage();
        page->Create(form->Handle());
    }
    static void TearDownTestSuite()
    {
        delete page;
        delete form;
    }
    void Pump() { ui::Application::Instance().ProcessMessages(); }

    static app::TMainForm* form;
    static TestPage* page;
};
app::TMainForm* MainFormTest::form = nullptr;
TestPage* MainFormTest::page = nullptr;

RECT ChildRect(HWND child)
{
    RECT r = tc::ScreenRect(child);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(MainFormTest, PageSitsUnderTheHeaderWithTenPixelMarginsAndEscReturns)
{
    form->showtab(*page, 4, L"Add Virtual Drive", L"Create Virtual Drive from ISO image.", true);
    Pump();
    EXPECT_EQ(app::CurrentTabIndex, 4);
    EXPECT_FALSE(tc::Visible(form->dxtile.Handle()));
    for (ui::Window* w : {static_cast<ui::Window*>(&form->Label1), static_cast<ui::Window*>(&form->Label2),
                          static_cast<ui::Window*>(&form->scImage1), static_cast<ui::Window*>(&form->scButton1)})
        EXPECT_TRUE(w->Visible());
    EXPECT_EQ(form->Label1.Text(), L"Add Virtual Drive");
    EXPECT_EQ(form->Label2.Text(), L"Create Virtual Drive from ISO image.");
    EXPECT_EQ(form->scImage1.ImageIndex(), 4);
    EXPECT_EQ(::GetParent(page->Handle()), form->Handle());
    EXPECT_FALSE(::GetWindowLongW(page->Handle(), GWL_STYLE) & WS_CAPTION) << "embedded borderless";
    const RECT r = ChildRect(page->Handle());
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 89 + 10);
    EXPECT_EQ(r.right, 843 - 10);
    EXPECT_EQ(r.bottom, 561 - 10);
    ::UpdateWindow(form->Handle());
    ::RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    tc::SaveScreenshot(form->Handle(), L"main-window-test-page");

    wchar_t esc = 27;
    form->FormKeyPress(esc);
    Pump();
    EXPECT_EQ(app::CurrentTabIndex, -1);
    EXPECT_EQ(app::PreviousTabIndex, -1);
    EXPECT_TRUE(tc::Visible(form->dxtile.Handle()));
    EXPECT_FALSE(form->Label1.Visible());
    EXPECT_FALSE(form->scButton1.Visible());
    EXPECT_TRUE(page->Visible()) << "the page stays embedded underneath";
    EXPECT_EQ(::GetWindow(form->dxtile.Handle(), GW_HWNDPREV), nullptr) << "the start page is in front";
    EXPECT_TRUE(form->Visible());
}

TEST_F(MainFormTest, EscOnAnOpenDropDownListClosesTheListOnly)
{
    form->showtab(*page, 4, L"Add Virtual Drive", L"", true);
    Pump();
    ::SetFocus(page->choice.Handle());
    page->choice.SendMsg(CB_SHOWDROPDOWN, TRUE);
    ASSERT_TRUE(page->choice.SendMsg(CB_GETDROPPEDSTATE));
    ::PostMessageW(page->choice.Handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    Pump();
    EXPECT_FALSE(page->choice.SendMsg(CB_GETDROPPEDSTATE));
    EXPECT_EQ(app::CurrentTabIndex, 4) << "the page stays";

    ::PostMessageW(page->choice.Handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    Pump();
    EXPECT_EQ(app::CurrentTabIndex, -1) << "with the list closed, Esc returns to the start page";
}

// The fade of a page change lets the page paint underneath; a quit that waits meanwhile (the launcher's Exit while a
// page was prepared) stays for the loop that ends on it.
TEST_F(MainFormTest, AQuitWaitingWhileThePageChangesStaysForTheMessageLoop)
{
    form->showtab(*page, 4, L"Add Virtual Drive", L"", true);
    Pump();
    ::PostQuitMessage(3);
    form->CloseTab();
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was taken";
    EXPECT_EQ(quit.wParam, 3u);
}

TEST_F(MainFormTest, EmptyTitleGivesNoHeaderAndAMissingSubtitleAnEmptyLine)
{
    form->showtab(*page, 6, L"", L"", true);
    Pump();
    EXPECT_FALSE(form->Label1.Visible());
    EXPECT_FALSE(form->scButton1.Visible());
    EXPECT_EQ(ChildRect(page->Handle()).top, 10) << "without the header the page starts at the top margin";
    form->CloseTab();

    form->showtab(*page, 1, L"Configuration", L"", true);
    Pump();
    EXPECT_TRUE(form->Label1.Visible());
    EXPECT_TRUE(form->Label2.Visible());
    EXPECT_EQ(form->Label2.Text(), L"");
    form->scButton1.Click();  // the back button
    Pump();
    EXPECT_EQ(app::CurrentTabIndex, -1);
}

void MouseButton(DWORD flag)
{
    INPUT button{};
    button.type = INPUT_MOUSE;
    button.mi.dwFlags = flag;
    ::SendInput(1, &button, sizeof(INPUT));
    ::Sleep(30);
}

RECT WorkAreaOf(HWND hwnd)
{
    MONITORINFO info{sizeof(info)};
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

TEST_F(MainFormTest, DraggedNearTheWorkAreaEdgesTheWindowSnapsOntoThem)
{
    HWND main = form->Handle();
    const RECT work = WorkAreaOf(main);
    ::SetWindowPos(main, nullptr, work.left + 120, work.top + 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    // A user drags the caption so that the window would come to rest 6 pixels right of and 4 below the work
    // area's top left corner: it snaps onto the corner.
    const RECT before = tc::ScreenRect(main);
    const POINT grab{before.left + 300, before.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
    std::atomic<bool> dragged{false};
    std::thread user([&] {
        ::SetForegroundWindow(main);
        tc::MoveMouse(grab);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        for (int step = 1; step <= 8; ++step)
            tc::MoveMouse({grab.x - (114 * step) / 8, grab.y - (86 * step) / 8});
        // A user lets go once the window has followed the pointer. On a busy machine the move loop can miss the
        // last move, and a button let go then would leave the window short of where the drag ends, so the hand
        // wavers by a pixel at the end of the drag (both points snap onto the corner) until the window is there.
        const POINT last{grab.x - 114, grab.y - 86};
        for (int wobble = 0; wobble < 20; ++wobble) {
            const bool there = tc::WaitFor([&] {
                RECT now{};
                ::GetWindowRect(main, &now);
                return now.left == work.left && now.top == work.top;
            }, 250);
            if (there)
                break;
            tc::MoveMouse({last.x + (wobble % 2 == 0 ? 1 : 0), last.y + (wobble % 2 == 0 ? 1 : 0)});
        }
        MouseButton(MOUSEEVENTF_LEFTUP);
        dragged = true;
    });
    const ULONGLONG end = ::GetTickCount64() + 10000;
    while (!dragged && ::GetTickCount64() < end) {
        Pump();
        ::Sleep(10);
    }
    user.join();
    Pump();
    const RECT after = tc::ScreenRect(main);
    EXPECT_EQ(after.left, work.left);
    EXPECT_EQ(after.top, work.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << "the size stays";

    // Moves the program makes itself land where they are put.
    ::SetWindowPos(main, nullptr, work.left + 6, work.top + 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(tc::ScreenRect(main).left, work.left + 6);
    ::SetWindowPos(main, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The application's activation reaches the main window only while it exists, and no handler's exception leaves
// the application window's procedure.
TEST(ApplicationActivation, UnboundWhenTheMainWindowGoesAndExceptionsStopAtTheWindowProcedure)
{
    auto& application = ui::Application::Instance();
    application.Initialize();
    auto activate = [&] {
        ::SendMessageW(application.Handle(), WM_ACTIVATEAPP, FALSE, 0);
        ::SendMessageW(application.Handle(), WM_ACTIVATEAPP, TRUE, 0);
    };
    {
        app::TMainForm second;
        second.Create();
        EXPECT_TRUE(application.onActivate) << "the window's creation binds its activation handler";
    }
    EXPECT_FALSE(application.onActivate) << "nothing calls into the window that went";
    activate();

    int calls = 0;
    application.onActivate = [&] {
        ++calls;
        throw std::runtime_error("handler failed");
    };
    activate();
    activate();
    EXPECT_EQ(calls, 2) << "the process goes on after the first failure";
    application.onActivate = nullptr;
}

// A registry key of the test emptied for one test and removed afterwards (the test prefix is the test's own).
class FreshKey {
public:
    FreshKey(HKEY root, const wchar_t* path) : root_(root), path_(path) { ::RegDeleteTreeW(root_, path_); }
    ~FreshKey() { ::RegDeleteTreeW(root_, path_); }
    void Set(const wchar_t* name, const wchar_t* text) const
    {
        ::RegSetKeyValueW(root_, path_, name, REG_SZ, text, DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
    }
    void SetNumber(const wchar_t* name, DWORD value) const
    {
        ::RegSetKeyValueW(root_, path_, name, REG_DWORD, &value, sizeof(value));
    }
    bool Exists() const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(root_, path_, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

private:
    HKEY root_;
    const wchar_t* path_;
};

// What Load_options leaves in the five settings it reads.
struct ReadSettings {
    std::wstring lastAdd, temp, skin, language, operDir;
    bool operator==(const ReadSettings&) const = default;
};

ReadSettings SettingsRead()
{
    return {app::LastAddDir, app::TempFolder, app::SkinFile, app::CVBStrings::LanguageSetting, app::OperationDir};
}

void PrintTo(const ReadSettings& s, std::ostream* os)
{
    *os << testing::PrintToString(std::vector<std::wstring>{s.lastAdd, s.temp, s.skin, s.language, s.operDir});
}

TEST_F(MainFormTest, LoadOptionsReadsTwoBlocksAndTheMachineLanguageWins)
{
    const FreshKey files(HKEY_CURRENT_USER, L"Software\\CorvantaInt\\Files");
    const FreshKey general(HKEY_CURRENT_USER, L"Software\\CorvantaInt\\General");
    const FreshKey machine(HKEY_LOCAL_MACHINE, L"Software\\CorvantaInt\\General");
    const std::wstring skin = app::SkinFile;

    // Nothing stored: the keys are created, the folders take their defaults, the skin stays.
    app::SkinFile = L"kept";
    form->Load_options();
    EXPECT_TRUE(files.Exists() && general.Exists() && machine.Exists()) << "the three keys are created";
    EXPECT_EQ(SettingsRead(), (ReadSettings{app::GetPersonalFolder(), app::GetWindowsTempPath(), L"kept", L"", L""}));

    // Every value stored; the machine's language wins over the user's.
    for (const auto& [name, text] : {std::pair{L"LastAddFolder", L"D:\\Images"}, {L"Temp", L"D:\\Temp"}})
        files.Set(name, text);
    for (const auto& [name, text] :
         {std::pair{L"DSkin22", L"Windows"}, {L"Language", L"FR"}, {L"OperDir", L"D:\\Work"}})
        general.Set(name, text);
    form->Load_options();
    const ReadSettings all{L"D:\\Images", L"D:\\Temp", L"Windows", L"FR", L"D:\\Work"};
    EXPECT_EQ(SettingsRead(), all);
    machine.Set(L"Language", L"G");
    form->Load_options();
    EXPECT_EQ(SettingsRead().language, L"G");

    // A value that is not text ends its block: what came before it stays read, the rest of the user's block keeps
    // the earlier values, and the machine's block still runs.
    files.Set(L"LastAddFolder", L"E:\\New");
    files.SetNumber(L"Temp", 7);
    general.Set(L"DSkin22", L"Other");
    general.Set(L"OperDir", L"E:\\Other");
    machine.Set(L"Language", L"H");
    form->Load_options();
    EXPECT_EQ(SettingsRead(), (ReadSettings{L"E:\\New", all.temp, all.skin, L"H", all.operDir}));
    app::SkinFile = skin;
}

// The user's documents folder from the shell's record: the text, empty without one, and the fixed folder (created)
// when the record is not text.
TEST(PersonalFolder, ReadsTheShellsRecordAndFallsBackOnAValueThatIsNotText)
{
    const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    wchar_t saved[MAX_PATH] = {};
    DWORD size = sizeof(saved);
    const bool had =
        ::RegGetValueW(HKEY_CURRENT_USER, key, L"Personal", RRF_RT_REG_SZ, nullptr, saved, &size) == ERROR_SUCCESS;

    ::RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Personal", REG_SZ, L"C:\\Docs", sizeof(L"C:\\Docs"));
    EXPECT_EQ(app::GetPersonalFolder(), L"C:\\Docs");
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Personal");
    EXPECT_EQ(app::GetPersonalFolder(), L"");
    const DWORD number = 5;
    ::RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Personal", REG_DWORD, &number, sizeof(number));
    ::RemoveDirectoryW(L"C:\\My Documents");
    EXPECT_EQ(app::GetPersonalFolder(), L"C:\\My Documents");
    const DWORD attributes = ::GetFileAttributesW(L"C:\\My Documents");
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    ::RemoveDirectoryW(L"C:\\My Documents");

    if (had)
        ::RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Personal", REG_SZ, saved, DWORD((wcslen(saved) + 1) * 2));
    else
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Personal");
}

// Parameter 1 counts as an image when it names a file; a link counts as what it leads to.
TEST(CommandLine, AnExistingFileIsOneThroughItsLinksToo)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"cv-links\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"film.iso", gone = folder + L"gone.iso";
    ASSERT_TRUE(tc::WriteTinyIso(file, "FILM"));
    ASSERT_TRUE(tc::WriteTinyIso(gone, "GONE"));
    EXPECT_TRUE(app::ExistingFile(file));
    EXPECT_FALSE(app::ExistingFile(folder)) << "a folder is no image";
    EXPECT_FALSE(app::ExistingFile(folder + L"missing.iso"));

    const std::wstring link = folder + L"link.iso", dangling = folder + L"dangling.iso";
    ::DeleteFileW(link.c_str());
    ::DeleteFileW(dangling.c_str());
    if (!::CreateSymbolicLinkW(link.c_str(), file.c_str(), 0) ||
        !::CreateSymbolicLinkW(dangling.c_str(), gone.c_str(), 0) ||
        ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this system makes no symbolic links";
    ASSERT_TRUE(::DeleteFileW(gone.c_str()));
    EXPECT_TRUE(app::ExistingFile(link));
    EXPECT_FALSE(app::ExistingFile(dangling)) << "its target is gone";
}

TEST_F(MainFormTest, TileDispatchIgnoresOtherIds)
{
    ht::TElement element;
    element.tag = L"a";
    element.attributes = {{L"id", L"4"}};
    app::HelpPageName = L"x";
    form->dxtileUrlClick(element);  // any other id does nothing
    EXPECT_EQ(app::HelpPageName, L"x");
}

// Runs ShowCenteredMessage while a second thread inspects the dialog and presses one of its buttons.
struct DialogSeen {
    std::wstring caption, message;
    std::vector<std::wstring> buttons;
    RECT rect{};
};

int ShowAndAnswer(const std::wstring& text, ui::MsgDlgType type, ui::MsgDlgButtons buttons,
                  const wchar_t* press, WORD key, DialogSeen& seen)
{
    std::atomic<bool> done{false};
    std::thread inspector([&] {
        HWND dlg = tc::WaitWindow(L"TMessageForm", nullptr, ::GetCurrentProcessId(), 10000);
        if (!dlg)
            return;
        seen.caption = tc::Text(dlg);
        seen.rect = tc::ScreenRect(dlg);
        for (HWND s : tc::FindChildren(dlg, L"Static", nullptr))
            if (!tc::Text(s).empty())
                seen.message = tc::Text(s);
        for (HWND b : tc::FindChildren(dlg, L"Button", nullptr))
            seen.buttons.push_back(tc::Text(b));
        if (press) {
            if (HWND b = tc::FindChild(dlg, L"Button", press))
                ::SendMessageW(b, BM_CLICK, 0, 0);
        } else {
            tc::SendKey(dlg, key);
        }
        done = true;
    });
    const int result = app::ShowCenteredMessage(text, type, buttons);
    inspector.join();
    return result;
}

TEST_F(MainFormTest, CenteredMessageIsARealDialogThatReturnsTheButtonPressed)
{
    ::SetWindowPos(form->Handle(), nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DialogSeen seen;
    EXPECT_EQ(ShowAndAnswer(L"Remove the driver too?", ui::MsgDlgType::Confirmation, ui::mbYes | ui::mbNo, L"&Yes",
                            0, seen),
              ui::mrYes);
    EXPECT_EQ(seen.caption, L"Corvanta");
    EXPECT_EQ(seen.message, L"Remove the driver too?");
    EXPECT_EQ(seen.buttons, (std::vector<std::wstring>{L"&Yes", L"&No"}));
    const RECT main = tc::ScreenRect(form->Handle());
    const int dw = seen.rect.right - seen.rect.left, dh = seen.rect.bottom - seen.rect.top;
    EXPECT_EQ(seen.rect.left, main.left + (main.right - main.left) / 2 - dw / 2);
    EXPECT_EQ(seen.rect.top, main.top + (main.bottom - main.top) / 2 - dh / 2);

    DialogSeen esc;
    EXPECT_EQ(ShowAndAnswer(L"Question", ui::MsgDlgType::Confirmation, ui::mbYes | ui::mbNo, nullptr, VK_ESCAPE, esc),
              ui::mrNo);
    DialogSeen enter;
    EXPECT_EQ(ShowAndAnswer(L"Virtual drive successfully created.", ui::MsgDlgType::Information, ui::mbOK, nullptr,
                            VK_RETURN, enter),
              ui::mrOk);
    EXPECT_EQ(enter.buttons, (std::vector<std::wstring>{L"OK"}));
}

TEST_F(MainFormTest, CenteredMessageOverAWindowOffTheTopLeftIsPlacedAtTheOrigin)
{
    ::SetWindowPos(form->Handle(), nullptr, -700, -500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DialogSeen seen;
    EXPECT_EQ(ShowAndAnswer(L"Error while creating virtual drive.", ui::MsgDlgType::Error, ui::mbOK, L"OK", 0, seen),
              ui::mrOk);
    EXPECT_EQ(seen.rect.left, 0);
    EXPECT_EQ(seen.rect.top, 0);
    ::SetWindowPos(form->Handle(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace
