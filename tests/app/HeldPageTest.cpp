// The disc-to-ISO page while it holds for its engine calls, on drives slow to open that report nothing meanwhile: a
// click or key given then is not done after the hold, the drive list takes a drive chosen with the keyboard and
// nothing else, the held page looks held and the pointer says wait, and the page's handlers refuse whatever reaches
// them while it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Application.h"
#include "GrabPageFixture.h"
#include "GrabUnit.h"
#include "MainForm.h"
#include "SimExports.h"
#include "TestClient.h"
#include "TileCentre.h"
#include "sbCallBack.h"

namespace {

using namespace grabtest;

// Handles this thread's messages as the program's loop would, for a while.
void HandleMessagesFor(DWORD ms)
{
    const ULONGLONG end = ::GetTickCount64() + ms;
    do {
        ui::Application::Instance().ProcessMessages();
        ::Sleep(10);
    } while (::GetTickCount64() < end);
}

std::size_t FilesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

std::size_t Colours(std::vector<COLORREF> pixels)
{
    std::sort(pixels.begin(), pixels.end());
    return static_cast<std::size_t>(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
}

HCURSOR Pointer()
{
    CURSORINFO info{sizeof(info)};
    return ::GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// The page on a drive that takes a while at every open and reports nothing then: while the page's own open blocks
// this thread, none of its messages is handled, and what the user gives waits in the queue.
class HeldGrabPage : public GrabPage {
protected:
    static constexpr DWORD kOpenDelayMs = 800;

    void TearDown() override
    {
        if (secondDrive_)
            ::DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, L"S:",
                               L"\\Device\\CdRom1");
        GrabPage::TearDown();
    }

    void DescribeSlowThreeTracks() { DescribeThreeTracks("opendelay = " + std::to_string(kOpenDelayMs) + "\n"); }
    // Beside R: and its three tracks, a drive S: holding a disc of two tracks; `more`: further settings of both.
    void DescribeTwoDrives(const std::string& more = "")
    {
        DescribeThreeTracks(more);
        const fs::path second = folder / "second.img";
        std::ofstream(second, std::ios::binary) << std::string(3 * kSector, 'y');
        std::ofstream(description, std::ios::app | std::ios::binary)
            << "[CdRom1]\nvendor = CORVANTA\nproduct = DVD-ROM TWO\nread = cdr dvdrom\ndisc = dvdrom "
            << second.string() << "\ntracks = data 1, data\n"
            << more;
        ::DefineDosDeviceW(DDD_RAW_TARGET_PATH, L"S:", L"\\Device\\CdRom1");
        secondDrive_ = true;
    }

    // Runs `road` on this thread while a second thread, as the user, gives `input` once `opens` more opens of a
    // drive have begun. Then whatever waits in the queue is handled as the program's loop would, for a while: what
    // the old page did with input given during the hold, it does then. The boxes shown meanwhile; `closeCame` tells
    // whether the main window's close came again once the road was done, `givenAfterMs` how long after that open
    // began the input was given.
    std::vector<std::wstring> GiveDuringOpen(std::uint32_t opens, const std::function<void()>& input,
                                  const std::function<void()>& road, bool& closeCame, ULONGLONG& givenAfterMs)
    {
        const std::uint32_t target = VeraDiveSim_OpensBegun() + opens;
        std::atomic<ULONGLONG> givenAfter{~0ull};
        std::thread user([&] {
            if (!tc::WaitFor([&] { return VeraDiveSim_OpensBegun() >= target; }, 20000))
                return;
            const ULONGLONG began = ::GetTickCount64();
            input();
            givenAfter = ::GetTickCount64() - began;
        });
        const std::vector<std::wstring> boxes = Answered([&] {
            road();
            user.join();
            MSG msg{};
            closeCame = ::PeekMessageW(&msg, form->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
            HandleMessagesFor(300);
        });
        givenAfterMs = givenAfter;
        return boxes;
    }
    void InFront()
    {
        ::SetForegroundWindow(form->Handle());
        HandleMessagesFor(100);
    }

private:
    bool secondDrive_ = false;
};

// A click or key that reaches the page, its back button or the start page while the page holds for an open that
// handles no message does nothing, then or later: no grab, no search or open, the page neither left nor shown
// again. Esc and the window's close keep their meaning: on the page Esc stops what it does (nothing to stop in an
// open), on the start page it closes the window once the page is free, as the close does everywhere.
TEST_F(HeldGrabPage, WhatTheUserGivesWhileTheDriveOpensIsNotDoneAfterTheHold)
{
    enum Road { Refresh, DriveChosen, TileClicked };
    enum When { AtThePagesOpen, AtTheSearch };
    const struct Case {
        const char* what;
        Road road;
        When when;
        std::function<void()> prepare;  // before the road
        std::function<void()> input;
        bool closes = false;
    } cases[] = {
        {"Start clicked while greyed", DriveChosen, AtThePagesOpen, nullptr,
         [] { tc::Click(app::GrabForm->cxButton5.Handle()); }},
        {"Refresh clicked while greyed", Refresh, AtThePagesOpen, nullptr,
         [] { tc::Click(app::GrabForm->cxButton1.Handle()); }},
        {"Close clicked while greyed", DriveChosen, AtThePagesOpen, nullptr,
         [] { tc::Click(app::GrabForm->cxButton6.Handle()); }},
        {"the back button clicked while greyed", DriveChosen, AtThePagesOpen, nullptr,
         [] { tc::Click(app::MainForm->scButton1.Handle()); }},
        {"Alt+S", DriveChosen, AtThePagesOpen, nullptr, [this] { tc::SendChord(form->Handle(), {VK_MENU, 'S'}); }},
        {"Space on the focused Refresh", Refresh, AtThePagesOpen, [] { ::SetFocus(app::GrabForm->cxButton1.Handle()); },
         [this] { tc::SendKey(form->Handle(), VK_SPACE); }},
        {"Enter in the folder field", DriveChosen, AtThePagesOpen, [] { ::SetFocus(app::GrabForm->edit5.Handle()); },
         [this] { tc::SendKey(form->Handle(), VK_RETURN); }},
        {"Esc", DriveChosen, AtThePagesOpen, nullptr, [this] { tc::SendKey(form->Handle(), VK_ESCAPE); }},
        {"Alt+F4", DriveChosen, AtThePagesOpen, nullptr,
         [this] { tc::SendChord(form->Handle(), {VK_MENU, VK_F4}); }, true},
        {"Alt+F4 during the search", Refresh, AtTheSearch, nullptr,
         [this] { tc::SendChord(form->Handle(), {VK_MENU, VK_F4}); }, true},
        // The page is prepared while the start page still shows.
        {"the tile clicked again", TileClicked, AtThePagesOpen, nullptr,
         [this] {
             const POINT tile = TileCentre(*form, L"3");
             tc::Click(form->dxtile.Handle(), tile.x, tile.y);
         }},
        {"Enter on the start page", TileClicked, AtThePagesOpen, nullptr,
         [this] { tc::SendKey(form->Handle(), VK_RETURN); }},
        {"Alt+S on the start page", TileClicked, AtThePagesOpen, nullptr,
         [this] { tc::SendChord(form->Handle(), {VK_MENU, 'S'}); }},
        {"Esc on the start page", TileClicked, AtThePagesOpen, nullptr,
         [this] { tc::SendKey(form->Handle(), VK_ESCAPE); }, true},
        {"Esc on the start page during the search", TileClicked, AtTheSearch, nullptr,
         [this] { tc::SendKey(form->Handle(), VK_ESCAPE); }, true},
    };
    DescribeSlowThreeTracks();
    app::TGrabForm& page = Open();
    // The opens of a search and of the first drive's tracks: the last is the page's own, on this thread.
    const std::uint32_t before = VeraDiveSim_OpensBegun();
    page.cxButton1.Click();
    const std::uint32_t searchOpens = VeraDiveSim_OpensBegun() - before;
    ASSERT_GE(searchOpens, 2u);
    for (const Case& c : cases) {
        if (c.road == TileClicked && app::CurrentTabIndex != -1)
            form->CloseTab();
        InFront();
        if (c.prepare)
            c.prepare();
        const std::uint32_t roadOpens = c.road == DriveChosen ? 1 : searchOpens;
        const std::uint32_t start = VeraDiveSim_OpensBegun();
        bool closeCame = false;
        ULONGLONG givenAfter = 0;
        const std::vector<std::wstring> boxes = GiveDuringOpen(
            c.when == AtTheSearch ? 1 : roadOpens, c.input,
            [&] {
                if (c.road == Refresh)
                    page.cxButton1.Click();
                else if (c.road == DriveChosen)
                    page.lvdevices2PropertiesChange();
                else
                    form->MakeIsoButtActivateDetail();
            },
            closeCame, givenAfter);
        ASSERT_FALSE(ui::Application::Instance().Terminated()) << c.what << ": nothing ended the application";
        if (c.when == AtThePagesOpen)
            EXPECT_LT(givenAfter, kOpenDelayMs - 200) << c.what << ": given while the page's open blocked";
        EXPECT_TRUE(boxes.empty()) << c.what << ": " << testing::PrintToString(boxes);
        EXPECT_EQ(closeCame, c.closes) << c.what << ": a close asked meanwhile comes again once the page is free";
        EXPECT_EQ(VeraDiveSim_OpensBegun() - start, roadOpens) << c.what << ": no search or open but the road's";
        EXPECT_EQ(app::CurrentTabIndex, c.road == TileClicked && c.closes ? -1 : 6)
            << c.what << ": the page stays, or is not shown when the window closes";
        EXPECT_EQ(page.lvdevices2.Text(), L"[R:] DVD-RW SIM, DVD-ROM") << c.what;
        EXPECT_EQ(page.ComboBox2.Count(), 4) << c.what << ": the chosen drive's tracks are listed";
        EXPECT_EQ(FilesIn(folder), 2u) << c.what << ": nothing written";
        EXPECT_TRUE(page.cxButton5.Enabled() && page.cxButton1.Enabled() && form->scButton1.Enabled()) << c.what;
        EXPECT_FALSE(page.Busy()) << c.what;
        // Each case on its own, whatever the last one did.
        for (const char* image : {"CVTrack1.iso", "CVTrack2.iso", "CVTrack3.iso"})
            fs::remove(folder / image);
        if (app::CurrentTabIndex != 6 && c.road != TileClicked)
            Open();
    }
}

// The page painted as held before its open blocks: the lists and the buttons greyed; and the pointer over the window
// is the wait pointer until the page is free. (The program's back arrow, which needs the skin's pictures, is looked at
// from a second process.)
TEST_F(HeldGrabPage, TheHeldPageLooksHeldAndThePointerSaysWait)
{
    DescribeSlowThreeTracks();
    app::TGrabForm& page = Open();
    InFront();
    // The pointer rests on the page, clear of its controls.
    POINT over{page.ScaleValue(300), page.ScaleValue(300)};
    ::ClientToScreen(page.Handle(), &over);
    tc::MoveMouse(over);
    HandleMessagesFor(200);

    struct Look {
        std::vector<COLORREF> drives, tracks, start;
        HCURSOR pointer = nullptr;
    };
    const auto look = [&] {
        return Look{tc::ScreenPixels(page.lvdevices2.Handle()), tc::ScreenPixels(page.ComboBox2.Handle()),
                    tc::ScreenPixels(page.cxButton5.Handle()), Pointer()};
    };
    Look held;
    const std::uint32_t target = VeraDiveSim_OpensBegun() + 1;
    std::thread user([&] {
        if (!tc::WaitFor([&] { return VeraDiveSim_OpensBegun() >= target; }, 20000))
            return;
        ::Sleep(300);
        held = look();
        tc::SaveScreenshot(form->Handle(), L"grab-page-held-without-skin");
    });
    page.lvdevices2PropertiesChange();
    user.join();
    HandleMessagesFor(300);
    const Look free = look();

    EXPECT_EQ(held.pointer, ::LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(free.pointer, ::LoadCursorW(nullptr, IDC_ARROW)) << "the page's own pointer once it is free";
    EXPECT_NE(held.drives, free.drives) << "the drive list greyed";
    EXPECT_NE(held.tracks, free.tracks) << "the track list greyed";
    EXPECT_NE(held.start, free.start) << "Start greyed";
}

// Two drives; the drive list is opened with a click. Down and then Enter close the list on the second drive, whose
// tracks are read, and start nothing; passing a line in the open list reads nothing. Esc in the open list only
// closes it. An arrow on the closed list reads the drive it moves to at once.
TEST_F(HeldGrabPage, TheDriveListActsOnTheDriveChosenAndEnterInItStartsNothing)
{
    DescribeTwoDrives();
    app::TGrabForm& page = Open();
    ASSERT_EQ(page.lvdevices2.Count(), 2);
    InFront();
    const auto openTheList = [&] {
        tc::Click(page.lvdevices2.Handle());
        return tc::WaitFor([&] {
            HandleMessagesFor(20);
            return page.lvdevices2.DroppedDown();
        });
    };
    const auto key = [&](WORD vk) {
        tc::SendKey(form->Handle(), vk);
        HandleMessagesFor(300);
    };

    std::uint32_t opens = VeraDiveSim_OpensBegun();
    std::vector<std::wstring> boxes = Answered([&] {
        ASSERT_TRUE(openTheList());
        key(VK_DOWN);
        EXPECT_TRUE(page.lvdevices2.DroppedDown()) << "the list stays open";
        EXPECT_EQ(VeraDiveSim_OpensBegun(), opens) << "a line passed is not read";
        key(VK_RETURN);
        HandleMessagesFor(300);
    });
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    EXPECT_FALSE(page.lvdevices2.DroppedDown());
    EXPECT_EQ(page.lvdevices2.ItemIndex(), 1);
    EXPECT_EQ(VeraDiveSim_OpensBegun() - opens, 1u) << "the drive chosen is read once";
    EXPECT_EQ(page.ComboBox2.Count(), 3) << "\"All tracks\" and the second drive's two";
    EXPECT_EQ(FilesIn(folder), 3u) << "nothing written";

    opens = VeraDiveSim_OpensBegun();
    boxes = Answered([&] {
        ASSERT_TRUE(openTheList());
        key(VK_ESCAPE);
        HandleMessagesFor(300);
    });
    MSG msg{};
    EXPECT_FALSE(::PeekMessageW(&msg, form->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "Esc only closed the list";
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    EXPECT_FALSE(page.lvdevices2.DroppedDown());
    EXPECT_EQ(app::CurrentTabIndex, 6) << "the page stays";
    EXPECT_EQ(VeraDiveSim_OpensBegun(), opens) << "closed on the drive it was on";

    // The list closed, the focus on it: Up reads the first drive.
    ::SetFocus(page.lvdevices2.Handle());
    key(VK_UP);
    EXPECT_EQ(page.lvdevices2.ItemIndex(), 0);
    EXPECT_EQ(VeraDiveSim_OpensBegun() - opens, 1u);
    EXPECT_EQ(page.ComboBox2.Count(), 4);
}

// Each of the page's handlers, and those of the main window that lead into the page or away from it, refuses while
// the page holds: called at a report of the drive's open, as for a click already queued to its control, none
// searches, opens, grabs, shows a dialog or leaves the page.
std::function<void()> g_atReport;
TEST_F(HeldGrabPage, EveryHandlerRefusesWhileThePageHolds)
{
    ht::TElement options;
    options.tag = L"a";
    options.attributes = {{L"id", L"100"}};
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"Refresh", [] { app::GrabForm->cxButton1Click(); }},
        {"a drive chosen", [] { app::GrabForm->lvdevices2PropertiesChange(); }},
        {"the folder button", [] { app::GrabForm->cxButton3Click(); }},
        {"the file button", [] { app::GrabForm->cxButton4Click(); }},
        {"Start", [] { app::GrabForm->cxButton5Click(); }},
        {"Close", [] { app::GrabForm->cxButton6Click(); }},
        {"the page prepared again", [] { app::GrabForm->formcreate(); }},
        {"the back button", [] { app::MainForm->scButton1Click(); }},
        {"a link of the start page", [&options] { app::MainForm->dxtileUrlClick(options); }},
        {"Esc", [] {
             wchar_t esc = 27;
             app::MainForm->FormKeyPress(esc);
         }},
    };
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    // The opens of a search and of the first drive's tracks.
    std::uint32_t before = VeraDiveSim_OpensBegun();
    page.cxButton1.Click();
    const std::uint32_t searchOpens = VeraDiveSim_OpensBegun() - before;

    ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", L"VeraDive_CdvdBurnerGrabber_CreateEx");
    for (const auto& c : cases) {
        // The page's own handler, after the call, at each report of an open on this thread (the search's workers
        // open drives too). A grab attaches the page's handler in its place.
        sbCallBackEventer->OnWriteProgress = [](TObject* sender, std::int32_t percent) {
            if (!ui::Application::Instance().OnWindowsThread())
                return;
            if (const auto call = std::exchange(g_atReport, nullptr))
                call();
            app::GrabForm->WriteProgressHandler(sender, percent);
        };
        // A dialog or box that opens is answered, and counted.
        std::atomic<bool> done{false};
        std::atomic<int> shown{0};
        std::thread watcher([&] {
            while (!done) {
                for (const wchar_t* kind : {L"#32770", L"TMessageForm"})
                    for (HWND w : tc::FindTopWindows(kind, nullptr, ::GetCurrentProcessId())) {
                        ++shown;
                        ::PostMessageW(w, WM_CLOSE, 0, 0);
                        tc::WaitGone(w, 5000);
                    }
                ::Sleep(20);
            }
        });
        g_atReport = c.call;
        before = VeraDiveSim_OpensBegun();
        page.cxButton1.Click();
        HandleMessagesFor(200);
        done = true;
        watcher.join();
        EXPECT_FALSE(g_atReport) << c.what << ": the open reported";
        g_atReport = nullptr;
        EXPECT_EQ(VeraDiveSim_OpensBegun() - before, searchOpens) << c.what << ": no search or open of its own";
        EXPECT_EQ(shown, 0) << c.what << ": no dialog or box";
        EXPECT_EQ(app::CurrentTabIndex, 6) << c.what << ": the page stays";
        EXPECT_EQ(page.ComboBox2.Count(), 4) << c.what;
        EXPECT_EQ(FilesIn(folder), 2u) << c.what << ": nothing written";
        // Each case on its own, whatever the last one did.
        for (const char* image : {"CVTrack1.iso", "CVTrack2.iso", "CVTrack3.iso"})
            fs::remove(folder / image);
        if (app::CurrentTabIndex != 6)
            Open();
    }
    ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", nullptr);
    sbCallBackEventer->OnWriteProgress = nullptr;
}

// The program as its own process, on drives slow to open that report nothing meanwhile: the second drive chosen with
// Down and Enter in the open drive list is read and nothing else happens; Start clicked while greyed, its access key
// and Close clicked while that drive opens do nothing, then or later; the lists and the back arrow are painted
// greyed meanwhile (the arrow not erased). When the page's open begins is read from the program's log.
TEST_F(HeldGrabPage, FromASecondProcessWhatIsGivenWhileTheDriveOpensIsNotDoneAfterTheHold)
{
    DescribeTwoDrives("opendelay = 1500\n");
    LoggedProgram program;
    HWND main = program.Start();
    ASSERT_NE(main, nullptr);
    HWND page = OpenGrabPageOf(main, *form);
    ASSERT_NE(page, nullptr) << "the page lists the described drive";
    ::SendMessageW(FolderAndFileEdits(page).front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.wstring().c_str()));
    program.Mark();
    const auto opensLogged = [&] { return program.Logged(LoggedProgram::kOpening); };
    const std::vector<HWND> lists = FromTheTop(page, L"ComboBox");
    HWND start = tc::FindChild(page, nullptr, L"&Start");
    HWND close = tc::FindChild(page, nullptr, L"&Close");
    ASSERT_TRUE(lists.size() == 2 && start && close);
    // The back button: the main window's own button nearest its left edge.
    HWND back = nullptr;
    for (HWND w = ::GetWindow(main, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (tc::ClassName(w) == L"Button" && tc::Visible(w) &&
            (!back || tc::ScreenRect(w).left < tc::ScreenRect(back).left))
            back = w;
    ASSERT_NE(back, nullptr);
    const std::vector<COLORREF> backFree = tc::ScreenPixels(back);

    // The second drive chosen with the keyboard in the open list.
    tc::Click(lists[0]);
    ASSERT_TRUE(tc::WaitFor([&] { return ::SendMessageW(lists[0], CB_GETDROPPEDSTATE, 0, 0) != FALSE; }));
    tc::SendKey(main, VK_DOWN);
    ::Sleep(300);
    EXPECT_EQ(opensLogged(), 0u) << "a line passed in the open list is not read";
    tc::SendKey(main, VK_RETURN);
    ASSERT_TRUE(tc::WaitFor([&] { return opensLogged() == 1; }, 15000)) << "the drive chosen opens";
    const std::vector<COLORREF> backHeld = tc::ScreenPixels(back), drivesHeld = tc::ScreenPixels(lists[0]),
                                tracksHeld = tc::ScreenPixels(lists[1]);
    tc::SaveScreenshot(main, L"grab-page-held-while-a-quiet-drive-opens");
    // Every input rests, yet a window of the program holds the focus, so that Esc and Alt+F4 still reach it.
    const HWND focus = tc::FocusOf(main);
    EXPECT_TRUE(focus == main || ::IsChild(main, focus)) << "the focus is on " << focus;
    tc::Click(start);
    tc::SendChord(main, {VK_MENU, 'S'});
    tc::Click(close);
    EXPECT_EQ(::IsWindowEnabled(start), FALSE) << "all of it given while the page held";
    ASSERT_TRUE(tc::WaitFor([&] { return ::IsWindowEnabled(start) != FALSE; }, 15000)) << "the page is free";
    // A grab would have begun by now, and its box come.
    EXPECT_EQ(tc::WaitWindow(L"TMessageForm", nullptr, program.process.Id(), 2000), nullptr);
    EXPECT_EQ(FilesIn(folder), 3u) << "nothing written";
    EXPECT_EQ(opensLogged(), 1u) << "no open after the page's own";
    EXPECT_TRUE(tc::Visible(page)) << "the page stays";
    EXPECT_EQ(tc::Text(lists[0]), L"[S:] DVD-ROM TWO, DVD-ROM");
    EXPECT_EQ(::SendMessageW(lists[1], CB_GETCOUNT, 0, 0), 3) << "\"All tracks\" and the second drive's two";
    ::Sleep(300);
    EXPECT_NE(drivesHeld, tc::ScreenPixels(lists[0])) << "the drive list greyed while the page held";
    EXPECT_NE(tracksHeld, tc::ScreenPixels(lists[1])) << "the track list greyed while the page held";
    EXPECT_GT(Colours(backHeld), 2u) << "the back arrow drawn while the page held, not erased";
    EXPECT_NE(backHeld, backFree) << "the back arrow greyed while the page held";
    EXPECT_EQ(tc::ScreenPixels(back), backFree);

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.process.WaitExit(15000));
}

}  // namespace
