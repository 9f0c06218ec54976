// The placement store against the real registry and real windows, inside the test process.
#include <gtest/gtest.h>

#include "Application.h"
#include "Form.h"
#include "SavedForm.h"
#include "TestClient.h"

namespace {

// Registry key, under the current user, where the store keeps its values. SetUp creates it when it
// is missing, and each value name is Prefix() followed by a field name.
const wchar_t kKey[] = L"Software\\CorvantaInt";
const wchar_t kName[] = L"ShellPlaceTest";

// A bare form for the store to place. Only its window handle is used.
class PlainForm : public ui::Form {
public:
    PlainForm() : Form(ui::FormArgs{L"TShellPlaceTestForm", L"Placement test", 700, 500}) {}
};

class Placement : public testing::Test {
protected:
    // Deletes the five values under this screen size's prefix, so each test starts as a first
    // start. Values under other prefixes are left in place.
    void SetUp() override
    {
        ui::Application::Instance().Initialize();
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (const wchar_t* v : {L"Left", L"Top", L"Width", L"Height", L"State"})
            ::RegDeleteValueW(key, (Prefix() + v).c_str());
    }
    // Only closes the key. Values a test wrote stay until the next SetUp deletes those of the
    // current prefix.
    void TearDown() override { ::RegCloseKey(key); }

    static std::wstring Prefix(const wchar_t* name = kName)
    {
        // The saved name followed by the primary screen's size. On 1920×1080, for example, this
        // gives kName + "1920x1080", the string s.saved.Prefix() is compared with at 408.
        return name + std::to_wstring(::GetSystemMetrics(SM_CXSCREEN)) + L"x" +
               std::to_wstring(::GetSystemMetrics(SM_CYSCREEN));
    }
    void SetDword(const std::wstring& name, DWORD v)
    {
        ::RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
    }
    // -1 when the value is missing or not a DWORD.
    long long Dword(const std::wstring& name)
    {
        // A 4-byte buffer, so a larger value such as the REG_QWORD at 496 fails the query and also
        // reads as -1.
        DWORD type = 0, v = 0, size = sizeof(v);
        if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD)
            return -1;
        // Goes through int32 so that negative positions written by the store, such as -10 at 567,
        // read back as -10 and not as 4294967286.
        return static_cast<std::int32_t>(v);
    }

    // A new hidden form with its store pointed at it.
    struct Subject {
        // Declared before saved, so the form is built first and destroyed last. saved holds only
        // its raw handle (366).
        PlainForm form;
        app::TSavedForm saved;
        Subject()
        {
            // Created but not shown, so each load and save works on a hidden window. Test 428
            // relies on this.
            form.Create();
            saved.SavedName = kName;
            saved.Fhandle = form.Handle();
        }
        RECT Normal() const
        {
            // rcNormalPosition is the restored rectangle, which stays meaningful while the window
            // is maximised or minimised. The tests compare against it instead of the current
            // window rectangle.
            WINDOWPLACEMENT wp{sizeof(wp)};
            ::GetWindowPlacement(form.Handle(), &wp);
            return wp.rcNormalPosition;
        }
        void Place(RECT r, UINT show)
        {
            WINDOWPLACEMENT wp{sizeof(wp)};
            // The show command and the restored rectangle are applied in one call. ProcessMessages
            // then lets the resulting messages run before a save reads the window.
            wp.showCmd = show;
            wp.rcNormalPosition = r;
            ::SetWindowPlacement(form.Handle(), &wp);
            ui::Application::Instance().ProcessMessages();
        }
    };

    HKEY key = nullptr;
};

// Compared edge by edge, so a failure names the edge that differs.
void ExpectRect(const RECT& got, const RECT& want)
{
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

bool OnAMonitor(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    // MONITOR_DEFAULTTONULL yields null only when the rectangle touches no monitor, so a partly
    // visible window counts as on one.
    return ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
}

TEST_F(Placement, FirstStartIsCentredAtTheDefaultSize)
{
    Subject s;
    s.saved.LoadWithRequest(true);
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    // The default is 840×640, centred, and the rectangle's right edge is left + 839, one pixel
    // short of the width. On 1920×1080 this is {540, 220, 1379, 859}.
    ExpectRect(s.Normal(), RECT{sw / 2 - 420, sh / 2 - 320, sw / 2 - 420 + 839, sh / 2 - 320 + 639});
    EXPECT_EQ(s.saved.Prefix(), Prefix());
    EXPECT_FALSE(s.saved.startingmax);
}

TEST_F(Placement, SavedRectangleAndStateComeBackInTheNextRun)
{
    const RECT rect{100, 80, 900, 700};
    {
        Subject s;
        s.Place(rect, SW_SHOWNORMAL);
        // The first argument false saves the window's own placement, and emptydata is ignored.
        // Passing true writes caller data instead (564).
        s.saved.SaveWithRequest(false, s.saved.emptydata);
        EXPECT_EQ(Dword(Prefix() + L"Left"), 100);
        EXPECT_EQ(Dword(Prefix() + L"Top"), 80);
        // Width and height count both edges: 900 − 100 + 1 = 801 and 700 − 80 + 1 = 621. State 0
        // is a normal window.
        EXPECT_EQ(Dword(Prefix() + L"Width"), 801);
        EXPECT_EQ(Dword(Prefix() + L"Height"), 621);
        EXPECT_EQ(Dword(Prefix() + L"State"), 0);
    }
    Subject next;
    next.saved.LoadWithRequest(true);
    // The load removes the added pixel again, so the saved rectangle comes back exactly.
    ExpectRect(next.Normal(), rect);
    EXPECT_FALSE(next.form.Visible()) << "a load does not show the window";
}

TEST_F(Placement, MaximisedWindowKeepsItsRestoredRectangleAndComesBackMaximised)
{
    const RECT rect{150, 120, 750, 620};
    {
        Subject s;
        s.Place(rect, SW_SHOWMAXIMIZED);
        ASSERT_TRUE(::IsZoomed(s.form.Handle()));
        s.saved.SaveWithRequest(false, s.saved.emptydata);
        // State 2 marks a maximised window. Left and Width come from the restored rectangle
        // 150..750, giving 601, not from the maximised size.
        EXPECT_EQ(Dword(Prefix() + L"State"), 2);
        EXPECT_EQ(Dword(Prefix() + L"Left"), 150);
        EXPECT_EQ(Dword(Prefix() + L"Width"), 601);
    }
    Subject next;
    next.saved.LoadWithRequest(true);
    // With setmax true the stored state 2 is applied at load, before the window is shown.
    EXPECT_TRUE(next.saved.startingmax);
    EXPECT_EQ(next.form.GetWindowState(), ui::WindowState::Maximized);
    next.form.Show();
    ui::Application::Instance().ProcessMessages();
    EXPECT_TRUE(::IsZoomed(next.form.Handle()));
    ExpectRect(next.Normal(), rect);
}

TEST_F(Placement, MinimisedWindowWritesItsRectangleButKeepsTheEarlierState)
{
    // Stores the maximised state first. A save of the minimised window writes the four bounds
    // (width 1000 − 200 + 1 = 801) but not State, so the 2 survives.
    SetDword(Prefix() + L"State", 2);
    Subject s;
    s.Place(RECT{200, 100, 1000, 700}, SW_SHOWMINIMIZED);
    s.saved.SaveWithRequest(false, s.saved.emptydata);
    EXPECT_EQ(Dword(Prefix() + L"Left"), 200);
    EXPECT_EQ(Dword(Prefix() + L"Width"), 801);
    EXPECT_EQ(Dword(Prefix() + L"State"), 2);
}

TEST_F(Placement, AStoredMinimisedStateIsNotApplied)
{
    // State 1 is the minimised state. After a load and a show the window is still not iconic.
    SetDword(Prefix() + L"State", 1);
    Subject s;
    s.saved.LoadWithRequest(true);
    s.form.Show();
    ui::Application::Instance().ProcessMessages();
    EXPECT_FALSE(::IsIconic(s.form.Handle()));
}

TEST_F(Placement, EachResolutionHasItsOwnValues)
{
    // Fills every field of the 640x480 prefix with 7, while SetUp has emptied the current prefix.
    // The load therefore gives the centred default.
    const std::wstring other = std::wstring(kName) + L"640x480";
    for (const wchar_t* v : {L"Left", L"Top", L"Width", L"Height", L"State"})
        SetDword(other + v, 7);
    Subject s;
    s.saved.LoadWithRequest(true);
    const int sw = ::GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(s.Normal().left, sw / 2 - 420) << "values of another resolution are not used";
    s.Place(RECT{10, 10, 810, 610}, SW_SHOWNORMAL);
    s.saved.SaveWithRequest(false, s.saved.emptydata);
    EXPECT_EQ(Dword(Prefix() + L"Left"), 10);
    for (const wchar_t* v : {L"Left", L"Top", L"Width", L"Height", L"State"})
        EXPECT_EQ(Dword(other + v), 7) << "the other resolution's values stay";
}

TEST_F(Placement, UnreadableValuesGiveTheCentredDefault)
{
    SetDword(Prefix() + L"Left", 5);
    SetDword(Prefix() + L"Top", 5);
    ::RegSetValueExW(key, (Prefix() + L"Width").c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(L"900"), 8);
    const unsigned long long wide = 700;
    ::RegSetValueExW(key, (Prefix() + L"Height").c_str(), 0, REG_QWORD, reinterpret_cast<const BYTE*>(&wide),
                     sizeof(wide));
    ::RegSetValueExW(key, (Prefix() + L"State").c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>("\2"), 1);
    Subject s;
    s.saved.LoadWithRequest(true);
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    // (sw − 840) / 2 equals sw / 2 − 420 (407) whenever sw is even.
    ExpectRect(s.Normal(), RECT{(sw - 840) / 2, (sh - 640) / 2, (sw - 840) / 2 + 839, (sh - 640) / 2 + 639});
    EXPECT_FALSE(s.saved.startingmax) << "an unreadable state reads as the window's own";
}

TEST_F(Placement, APlacementOffEveryMonitorIsBroughtBack)
{
    // Negative numbers are stored as their DWORD bit patterns, and the store reads them back as
    // signed 32-bit values.
    struct Case {
        DWORD left, top, width, height;
    } cases[] = {
        {30000, 20000, 800, 600},                  // a monitor that is gone
        {DWORD(-5000), DWORD(-4000), 800, 600},    // above and left of everything
        {0x7fffff00, 100, 0x7fffffff, 600},        // damaged: the right edge would overflow
        {4000, 100, DWORD(-50), DWORD(-50)},       // negative size, off screen
    };
    for (const Case& c : cases) {
        SetDword(Prefix() + L"Left", c.left);
        SetDword(Prefix() + L"Top", c.top);
        SetDword(Prefix() + L"Width", c.width);
        SetDword(Prefix() + L"Height", c.height);
        Subject s;
        s.saved.LoadWithRequest(true);
        s.form.Show();
        ui::Application::Instance().ProcessMessages();
        // long is 32 bits on Windows, so the DWORD(-5000) case prints as a negative number.
        EXPECT_TRUE(OnAMonitor(s.form.Handle())) << "left " << long(c.left) << ", top " << long(c.top);
    }
}

TEST_F(Placement, PartlyVisibleWindowStaysWhereTheUserLeftIt)
{
    const int sw = ::GetSystemMetrics(SM_CXSCREEN);
    // With width 801 only 100 pixels remain on the primary screen. That is enough for the window
    // to be left where it is.
    SetDword(Prefix() + L"Left", DWORD(sw - 100));
    SetDword(Prefix() + L"Top", 50);
    SetDword(Prefix() + L"Width", 801);
    SetDword(Prefix() + L"Height", 601);
    Subject s;
    s.saved.LoadWithRequest(true);
    EXPECT_EQ(s.Normal().left, sw - 100);
}

TEST_F(Placement, WithoutSetmaxTheBoundsAreSetAsStored)
{
    SetDword(Prefix() + L"Left", 60);
    SetDword(Prefix() + L"Top", 40);
    SetDword(Prefix() + L"Width", 640);
    SetDword(Prefix() + L"Height", 480);
    SetDword(Prefix() + L"State", 2);
    Subject s;
    // Without setmax the bounds become the window rectangle as stored, with no one-pixel
    // adjustment: 60 + 640 = 700 and 40 + 480 = 520.
    s.saved.LoadWithRequest(false);
    RECT r{};
    ::GetWindowRect(s.form.Handle(), &r);
    ExpectRect(r, RECT{60, 40, 700, 520});
    EXPECT_NE(s.form.GetWindowState(), ui::WindowState::Maximized) << "the state is applied only with setmax";
}

TEST_F(Placement, RequestHandlersCanSkipAndCustomModeWritesTheData)
{
    Subject s;
    // The handler clears execute, so nothing is written and Left reads as missing (-1).
    s.saved.OnSaveRequest = [](app::TSavedForm&, bool& execute) { execute = false; };
    s.saved.SaveWithRequest(false, s.saved.emptydata);
    EXPECT_EQ(Dword(Prefix() + L"Left"), -1);

    s.saved.OnSaveRequest = nullptr;
    // Custom data is width, height, left, top, state, written as given. Left −10 is kept, and no
    // pixel is added.
    s.saved.SaveWithRequest(true, app::tcustomdata{300, 200, -10, 20, 2});
    EXPECT_EQ(Dword(Prefix() + L"Width"), 300);
    EXPECT_EQ(Dword(Prefix() + L"Height"), 200);
    EXPECT_EQ(Dword(Prefix() + L"Left"), -10);
    EXPECT_EQ(Dword(Prefix() + L"Top"), 20);
    EXPECT_EQ(Dword(Prefix() + L"State"), 2);
}

// The program keeps its main window's placement from one run to the next under the name "CVVDMain".
TEST_F(Placement, TheProgramReopensWhereItWasClosedAndNeverOffScreen)
{
    const std::wstring program = tc::ShipDir() + L"cvvd2021.exe";
    const std::wstring prefix = Prefix(L"CVVDMain");
    // Runs the program as a separate process, lets withWindow act on its main window, then closes
    // it and waits up to 10 s for it to exit, so its save has happened before the registry is
    // read.
    auto run = [&](auto withWindow) {
        tc::Process p;
        ASSERT_TRUE(p.Start(program, L""));
        HWND main = tc::WaitWindow(L"TMainForm", nullptr, p.Id());
        ASSERT_NE(main, nullptr);
        withWindow(main);
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(p.WaitExit(10000));
    };
    RECT closedAt{};
    run([&](HWND main) {
        ::SetWindowPos(main, nullptr, 70, 45, 900, 650, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(tc::WaitFor([&] { return tc::ScreenRect(main).left == 70; }));
        closedAt = tc::ScreenRect(main);
    });
    // The program saves on close, storing the screen rectangle's width plus one, like the store at
    // 421.
    EXPECT_EQ(Dword(prefix + L"Width"), closedAt.right - closedAt.left + 1);
    run([&](HWND main) { ExpectRect(tc::ScreenRect(main), closedAt); });

    // Left and Top are moved far off screen, while Width and Height stay from the second run's
    // save.
    SetDword(prefix + L"Left", 30000);
    SetDword(prefix + L"Top", 20000);
    run([&](HWND main) { EXPECT_TRUE(OnAMonitor(main)) << "a window off every monitor comes back onto one"; });
}

}  // namespace
