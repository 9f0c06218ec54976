// The disc-to-ISO page inside the test process, opened from the main window's tile, against the stand-in
// engine's simulated drives: what it lists, what Start refuses, and the image files a grab writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../CodePageRun.h"
#include "Application.h"
#include "EntrySequence.h"
#include "GrabPageFixture.h"
#include "GrabUnit.h"
#include "MainForm.h"
#include "SimExports.h"
#include "TestClient.h"
#include "TileCentre.h"
#include "sbCallBack.h"
#include "sbMessageHandling.h"
#include "sbThread.h"

namespace {

using namespace grabtest;

TEST_F(GrabPage, TheButtonsColumnHoldsTheGermanRefreshCaptionWithAMargin)
{
    Describe("");
    app::TGrabForm& page = Open();
    page.cxButton1.SetText(L"&Aktualisieren");
    HDC dc = ::GetDC(page.cxButton1.Handle());
    HGDIOBJ old = ::SelectObject(dc, page.cxButton1.Font());
    RECT text{};
    ::DrawTextW(dc, L"&Aktualisieren", -1, &text, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(page.cxButton1.Handle(), dc);
    const RECT button = page.cxButton1.ClientRect();
    EXPECT_GE(button.right - (text.right - text.left), 2 * page.ScaleValue(10))
        << "at least ten pixels (at 96 per inch) on either side of the caption";
}

TEST_F(GrabPage, WithoutADriveThatReadsDiscsTheListIsDisabledAndStartDoesNothing)
{
    std::ofstream(description) << "[CdRom0]\nproduct = WRITER ONLY\nwrite = cdr\n";
    app::TGrabForm& page = Open();
    EXPECT_EQ(app::CurrentTabIndex, 6);
    EXPECT_FALSE(page.lvdevices2.Enabled());
    EXPECT_EQ(page.lvdevices2.Text(), L"No burner or media available");
    EXPECT_EQ(page.ComboBox2.Count(), 0);
    EXPECT_EQ(Start(page), L"");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "nothing written beside the description";
}

// A drive that takes 5 s at each of its two opens (10 s in all) between two quick ones: the search gives up after
// its bound of about 6 s with the drive found before it, and the page is usable then, long before the slow drive
// would have let a search without a bound end.
TEST_F(GrabPage, ASlowSearchGivesThePageBackWithinItsBound)
{
    std::ofstream(description) << "[CdRom0]\nproduct = QUICK ONE\nread = cdr dvdrom\n"
                                  "[CdRom1]\nproduct = SLOW TWO\nread = cdr dvdrom\nopendelay = 5000\n"
                                  "[CdRom2]\nproduct = QUICK THREE\nread = cdr dvdrom\n";
    const auto start = std::chrono::steady_clock::now();
    app::TGrabForm& page = Open();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(9500));
    EXPECT_EQ(app::CurrentTabIndex, 6);
    ASSERT_EQ(page.lvdevices2.Count(), 1);
    EXPECT_NE(page.lvdevices2.Text().find(L"QUICK ONE"), std::wstring::npos) << page.lvdevices2.Text();
    EXPECT_TRUE(page.cxButton1.Enabled() && page.cxButton6.Enabled()) << "the page is usable";
    ::RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_ERASE);
    tc::SaveScreenshot(form->Handle(), L"grab-page-after-a-slow-search");
    EXPECT_TRUE(TThread::WaitLeftBehind(10000)) << "the search left behind ends on its own";
}

TEST_F(GrabPage, StartRefusesADriveThatWasEmptyAtTheSearchUntilRefresh)
{
    Describe("disc = none\n");
    app::TGrabForm& page = Open();
    ASSERT_TRUE(page.lvdevices2.Enabled());
    EXPECT_EQ(page.lvdevices2.Text(), L"[R:] DVD-RW SIM, Empty");
    ASSERT_EQ(page.ComboBox2.Count(), 1);
    EXPECT_EQ(page.ComboBox2.Item(0), L"All tracks");
    EXPECT_EQ(Start(page), L"No media inserted.");

    DescribeThreeTracks();
    EXPECT_EQ(Start(page), L"No media inserted.") << "a disc inserted since counts after Refresh";
    page.cxButton1.Click();
    EXPECT_EQ(page.lvdevices2.Text(), L"[R:] DVD-RW SIM, DVD-ROM");
    EXPECT_EQ(Start(page), L"Image grabbing finished.");
}

TEST_F(GrabPage, AllTracksOfAThreeTrackDiscBecomeNumberedImages)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    EXPECT_EQ(form->Label1.Text(), L"DVD to ISO");
    EXPECT_EQ(form->Label2.Text(), L"Grab DVD and save as ISO image.");
    EXPECT_EQ(page.cxLabel1.Text(), L"&Drives:");
    EXPECT_EQ(page.cxLabel2.Text(), L"Select &Track:");
    EXPECT_EQ(page.cxLabel3.Text(), L"Destination &Folder:");
    EXPECT_EQ(page.cxLabel4.Text(), L"Destination File &name:");
    EXPECT_EQ(page.cxButton1.Text(), L"&Refresh");
    EXPECT_EQ(page.cxButton5.Text(), L"&Start");
    EXPECT_EQ(page.cxButton6.Text(), L"&Close");
    EXPECT_FALSE(page.cxButton2.Visible());
    EXPECT_EQ(page.edit6.Text(), L"CVTrack1.iso");
    EXPECT_EQ(page.lvdevices2.Text(), L"[R:] DVD-RW SIM, DVD-ROM");
    ASSERT_EQ(page.ComboBox2.Count(), 4);
    EXPECT_EQ(page.ComboBox2.Text(), L"All tracks");
    EXPECT_EQ(page.ComboBox2.Item(1).rfind(L"Size: 8 KB, ", 0), 0u) << testing::PrintToString(page.ComboBox2.Item(1));
    ::RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_ERASE);
    tc::SaveScreenshot(form->Handle(), L"grab-page");

    // Clicks that arrive while the grab runs (its progress handles them) find a busy page: no second search
    // closes the drive under the grab, no second grab starts.
    for (ui::Window* button : {static_cast<ui::Window*>(&page.cxButton1), static_cast<ui::Window*>(&page.cxButton5)})
        ::PostMessageW(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Start(page), L"Image grabbing finished.");
    EXPECT_EQ(page.cxProgressBar1.Position(), 100);
    EXPECT_EQ(page.ComboBox2.Count(), 4);
    EXPECT_TRUE(ReadAll(folder / "CVTrack1.iso") == Track(0, 4));
    EXPECT_TRUE(ReadAll(folder / "CVTrack2.iso") == Track(4, 3));
    EXPECT_TRUE(ReadAll(folder / "CVTrack3.iso") == Track(7, 2));
    EXPECT_FALSE(fs::exists(folder / "CVTrack1.iso.iso"));
    EXPECT_TRUE(page.cxButton5.Enabled() && page.lvdevices2.Enabled()) << "the page is usable again";
}

TEST_F(GrabPage, OneChosenTrackGoesToTheNamedFileOnly)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    page.ComboBox2.SetItemIndex(2);
    page.edit5.SetText((folder / "").wstring());  // with its backslash: none is added
    page.edit6.SetText(L"image.iso");
    EXPECT_EQ(Start(page), L"Image grabbing finished.");
    EXPECT_TRUE(ReadAll(folder / "image.iso") == Track(4, 3));
    EXPECT_FALSE(fs::exists(folder / "CVTrack1.iso"));
    EXPECT_FALSE(fs::exists(folder / "CVTrack2.iso"));
}

// Every way a grab can fail shows an error box that names what failed and why, never the finished text, claims no
// progress and leaves no file that looks like an image.
TEST_F(GrabPage, AGrabThatFailsSaysWhatFailedAndLeavesNoImage)
{
    struct Case {
        const char* what;
        int trackLine;              // the track list's line; 0 is all tracks
        std::wstring folder;        // empty: the test's folder
        std::wstring fileName;
        const wchar_t* failure;     // the stand-in engine's injected failure, or null
        std::vector<std::wstring> saying;  // what the box says, each somewhere
        std::vector<std::wstring> notSaying = {};
    };
    const std::wstring missing = (folder / "no such folder").wstring();
    const Case cases[] = {
        {"a folder that does not exist", 0, missing, L"", nullptr,
         {L"Image grabbing failed.", L"Track 1 could not be written to " + missing + L"\\CVTrack1.iso.",
          L"Track 3 could not be written to", L"Cannot create a file in " + missing + L"\\"}},
        {"a read error", 2, L"", L"image.iso", L"VeraDive_CdvdBurnerGrabber_GrabTrack=28,23,Unrecovered read error",
         {L"Image grabbing failed.",
          L"Track 2 could not be read from the disc; " + (folder / "image.iso").wstring() + L" was not saved.",
          L"\"Unrecovered read error\""}},
        {"a file the engine cannot write", 2, L"", L"image.iso", L"VeraDive_CdvdBurnerGrabber_GrabTrack=5,112,Disk full",
         {L"Image grabbing failed.", L"Track 2 could not be written to " + (folder / "image.iso").wstring() + L".",
          L"\"Disk full\""}},
        // A failed system call of the read says neither the drive nor the file: here the drive did not open.
        {"a drive the read cannot open", 2, L"", L"image.iso",
         L"VeraDive_CdvdBurnerGrabber_GrabTrack=5,2,CreateFile(\\\\.\\CdRom0) failed",
         {L"Image grabbing failed.", L"Track 2 could not be copied to " + (folder / "image.iso").wstring() + L".",
          L"\"CreateFile(\\\\.\\CdRom0) failed\""},
         {L"could not be written", L"The drive could not be read."}},
        {"a drive that does not open", 1, L"", L"image.iso",
         L"VeraDive_CdvdBurnerGrabber_CreateEx=5,2,CreateFile(\\\\.\\CdRom0) failed",
         {L"Image grabbing failed.", L"The drive could not be read.",
          L"VeraDive_CdvdBurnerGrabber_Create() failed, exception 5, status 2"},
         {L"could not be written", L"could not be copied"}},
        {"a name the code page cannot hold", 1, L"", L"\uff44isc.iso", nullptr,
         {L"Image grabbing failed.", L"The file name " + (folder / L"\uff44isc.iso").wstring() + L" cannot be used"}},
        {"a name in another script", 0, L"", L"", nullptr, {L"\u65e5\u672c1.iso cannot be used"}},
        {"a drive that is not ready", 1, L"", L"image.iso", L"VeraDive_CdvdBurnerGrabber_TestUnitReady=8,0,Not ready",
         {L"Image grabbing failed.", L"The drive could not be read.", L"\"Not ready\""}},
    };
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    for (const Case& c : cases) {
        page.edit5.SetText(c.folder.empty() ? folder.wstring() : c.folder);
        page.ComboBox2.SetItemIndex(c.trackLine);
        page.edit6.SetText(c.fileName);
        app::grabUnit::GrabTrackBaseName = c.trackLine == 0 && c.fileName.empty() && c.folder.empty()
                                               ? L"\u65e5\u672c"
                                               : L"CVTrack";
        if (c.failure)
            ::SetEnvironmentVariableW(L"CVBURNER16_FAIL", c.failure);
        const std::wstring said = Start(page);
        ::SetEnvironmentVariableW(L"CVBURNER16_FAIL", nullptr);
        for (const std::wstring& part : c.saying)
            EXPECT_NE(said.find(part), std::wstring::npos) << c.what << ": " << testing::PrintToString(said);
        for (const std::wstring& part : c.notSaying)
            EXPECT_EQ(said.find(part), std::wstring::npos) << c.what << ": " << testing::PrintToString(said);
        EXPECT_EQ(said.find(L"finished"), std::wstring::npos) << c.what;
        EXPECT_EQ(said.find(L"could not be read from the disc") != std::wstring::npos,
                  said.find(L"Unrecovered") != std::wstring::npos)
            << c.what << ": only the disc's failure says the track could not be read";
        EXPECT_NE(page.cxProgressBar1.Position(), 100) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << c.what << ": only the description and the image";
        EXPECT_TRUE(page.cxButton5.Enabled() && page.cxButton6.Enabled() && form->scButton1.Enabled()) << c.what;
    }
    app::grabUnit::GrabTrackBaseName = L"CVTrack";

    // Six tracks failing: four are named, the rest counted, so the box fits the screen.
    std::ofstream(image, std::ios::binary) << std::string(6 * kSector, 'x');
    Describe("disc = dvdrom " + image.string() + "\ntracks = data 1, data 1, data 1, data 1, data 1, data\n");
    page.cxButton1.Click();
    ASSERT_EQ(page.ComboBox2.Count(), 7);
    page.ComboBox2.SetItemIndex(0);
    page.edit5.SetText(missing);
    const std::wstring said = Start(page);
    EXPECT_NE(said.find(L"Track 4 could not be written"), std::wstring::npos);
    EXPECT_EQ(said.find(L"Track 5 could not be written"), std::wstring::npos);
    EXPECT_NE(said.find(L"2 more tracks were not saved either."), std::wstring::npos) << testing::PrintToString(said);
}

// A disc whose table of contents cannot be read plans no track: Start says so with the engine's words from when
// the drive was chosen (a refusal of the drive's too, which reads as a disc without tracks), or that the table
// lists no track, and never that the grab finished.
TEST_F(GrabPage, AGrabThatPlansNoTrackSaysTheDiscCouldNotBeRead)
{
    enum Disc { ThreeTracks, Blank, NoValidTrack };
    const struct {
        Disc disc;
        const wchar_t* failure;  // injected while the drive is chosen
        std::wstring why;        // the box's last line
    } cases[] = {
        {ThreeTracks, L"VeraDive_CdvdBurnerGrabber_GetTOCInformation=28,23,TOC unreadable",
         L"VeraDive_CdvdBurnerGrabber_GetTOCInformation() failed, exception 28, status 23, text \"TOC unreadable\""},
        {ThreeTracks, L"VeraDive_CdvdBurnerGrabber_GetTOCInformation=8,0,Medium error",
         L"VeraDive_CdvdBurnerGrabber_GetTOCInformation() failed, exception 8, status 0, text \"Medium error\""},
        {Blank, nullptr,
         L"VeraDive_CdvdBurnerGrabber_GetTOCInformation() failed, exception 8, status 0, text \"Blank disc\""},
        {NoValidTrack, nullptr, L"The disc's table of contents lists no track."},
    };
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    for (const auto& c : cases) {
        if (c.disc == Blank) {
            std::ofstream(image, std::ios::trunc | std::ios::binary).flush();
            Describe("disc = dvdr " + image.string() + "\n");
        } else if (c.disc == NoValidTrack) {
            std::ofstream(image, std::ios::trunc | std::ios::binary) << std::string(4 * kSector, 'x');
            Describe("disc = dvdrom " + image.string() + "\ntracks = data badinfo\n");
        } else {
            DescribeThreeTracks();
        }
        ::SetEnvironmentVariableW(L"CVBURNER16_FAIL", c.failure);
        page.cxButton1.Click();
        ::SetEnvironmentVariableW(L"CVBURNER16_FAIL", nullptr);
        ASSERT_EQ(page.ComboBox2.Count(), 1) << "only \"All tracks\"";
        EXPECT_EQ(Start(page), L"Image grabbing failed.\n\nThe disc's contents could not be read.\n" + c.why);
        EXPECT_EQ(page.cxProgressBar1.Position(), 0);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "nothing written";
    }
}

// A file of a track's name that its image could not replace (read-only, held open by another program without
// letting it be deleted, or a folder) is refused before the track is read: the box names the file and the
// system's reason, and the file stays as it was.
TEST_F(GrabPage, ATargetThatCannotBeReplacedIsRefusedBeforeTheRead)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    const fs::path readOnly = folder / "CVTrack1.iso", held = folder / "CVTrack2.iso", aFolder = folder / "CVTrack3.iso";
    std::ofstream(readOnly, std::ios::binary) << "the user's own file";
    std::ofstream(held, std::ios::binary) << "a file in use";
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    fs::create_directories(aFolder);
    // As a program that reads the file and lets others read and write it, not delete it.
    const HANDLE holder = ::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const std::wstring said = Start(page);
    ::CloseHandle(holder);
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);

    const auto systemWords = [](DWORD code) {
        wchar_t text[512] = {};
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 512,
                         nullptr);
        std::wstring words = text;
        while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
            words.pop_back();
        return words;
    };
    const struct {
        fs::path file;
        const wchar_t* why;
        DWORD error;
    } refusals[] = {{readOnly, L"the file is read-only", ERROR_ACCESS_DENIED},
                    {held, L"another program has the file open", ERROR_SHARING_VIOLATION},
                    {aFolder, L"a folder has this name", ERROR_ACCESS_DENIED}};
    EXPECT_EQ(said.rfind(L"Image grabbing failed.\n\n", 0), 0u) << testing::PrintToString(said);
    int track = 0;
    for (const auto& r : refusals) {
        const std::wstring name = r.file.wstring();
        ASSERT_FALSE(systemWords(r.error).empty());
        EXPECT_NE(said.find(L"Track " + std::to_wstring(++track) + L" could not be written to " + name + L".\n" +
                            systemWords(r.error) + L"\nCannot replace " + name + L": " + r.why),
                  std::wstring::npos)
            << testing::PrintToString(said);
    }
    EXPECT_EQ(said.find(L"These images were saved"), std::wstring::npos);
    EXPECT_EQ(ReadAll(readOnly), "the user's own file");
    EXPECT_TRUE(ReadAll(held) == "a file in use");
    EXPECT_TRUE(fs::is_directory(aFolder) && fs::is_empty(aFolder));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 5) << "no staged file left beside them";
}

// Under a double-byte code page the second byte of a character may be a backslash (ソ is 0x83 0x5C, 表 is
// 0x95 0x5C): images of such names, in a folder of such a name too, are written with the track's bytes. The folder
// ソ is made only for the last image: a path cut at the backslash byte of ソフト.iso's first character would name
// that folder, and must find nothing there.
TEST_F(GrabPage, NamesWithABackslashAsTrailByteAreWrittenUnderCodePage932)
{
    CV_REQUIRE_CODE_PAGE(932);
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    const fs::path sub = folder / L"\u30bd";
    const struct {
        fs::path folder;
        const wchar_t* name;
    } targets[] = {{folder, L"\u30bd\u30d5\u30c8.iso"}, {folder, L"\u8868.iso"}, {folder, L"a\u8868b.iso"},
                   {sub, L"\u8868.iso"}};
    for (const auto& t : targets) {
        fs::create_directories(t.folder);
        page.edit5.SetText(t.folder.wstring());
        page.ComboBox2.SetItemIndex(2);
        page.edit6.SetText(t.name);
        EXPECT_EQ(Start(page), L"Image grabbing finished.") << testing::PrintToString(std::wstring(t.name));
        EXPECT_TRUE(ReadAll(t.folder / t.name) == Track(4, 3)) << testing::PrintToString(std::wstring(t.name));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 6) << "the description, the disc, three images and a folder";
    EXPECT_EQ(std::distance(fs::directory_iterator(sub), {}), 1);
}

// A handler of the engine's reports that fails while the chosen drive's table of contents is read: the page lists
// no track, and Start tells that failure as the reason nothing could be read; nothing of it reaches a later call.
TEST_F(GrabPage, AHandlerFailingWhileTheTracksAreReadIsToldByStart)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("the page failed"); };
    ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", L"VeraDive_CdvdBurnerGrabber_GetTOCInformation");
    page.cxButton1.Click();
    ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", nullptr);
    EXPECT_EQ(page.ComboBox2.Count(), 1) << "only \"All tracks\"";
    EXPECT_EQ(Start(page), L"Image grabbing failed.\n\nThe disc's contents could not be read.\nthe page failed");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "nothing written";

    page.cxButton1.Click();
    EXPECT_EQ(Start(page), L"Image grabbing finished.");
}

// An unreadable sector in track 2 of an "All tracks" grab over the images of an earlier one: track 2 keeps its
// earlier image, no half-written file remains, and the box names the disc as what failed and the images saved.
TEST_F(GrabPage, AFailedReadKeepsTheEarlierImageAndTheBoxNamesTheSavedOnes)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    std::ofstream(folder / "CVTrack2.iso", std::ios::binary) << "the image of an earlier grab";
    ::SetEnvironmentVariableW(L"CVBURNER16_BAD_SECTOR", L"5");  // the second sector of track 2
    const std::wstring said = Start(page);
    ::SetEnvironmentVariableW(L"CVBURNER16_BAD_SECTOR", nullptr);
    const std::wstring f = folder.wstring() + L"\\";
    // Between the two: the system's words for the data error, on a line of their own.
    const std::wstring head = L"Image grabbing failed.\n\nTrack 2 could not be read from the disc; " + f +
                              L"CVTrack2.iso was not saved.\n";
    const std::wstring tail = L"\nVeraDive_CdvdBurnerGrabber_GrabTrack() failed, exception 28, status 23, text "
                              L"\"Unrecovered read error at block 5\"\n\nThese images were saved:\n" +
                              f + L"CVTrack1.iso\n" + f + L"CVTrack3.iso";
    EXPECT_EQ(said.rfind(head, 0), 0u) << testing::PrintToString(said);
    EXPECT_TRUE(said.size() > head.size() + tail.size() && said.ends_with(tail)) << testing::PrintToString(said);
    EXPECT_EQ(ReadAll(folder / "CVTrack2.iso"), "the image of an earlier grab");
    EXPECT_TRUE(ReadAll(folder / "CVTrack1.iso") == Track(0, 4));
    EXPECT_TRUE(ReadAll(folder / "CVTrack3.iso") == Track(7, 2));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 5) << "the description, the disc and three images";
}

// A progress handler that fails ends the grab with its error, once the engine's read has returned; the page says
// the grab failed and why, never that it finished.
bool g_handlerFails = false;
void CALLBACK MakeTheProgressHandlerFail(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    g_handlerFails = true;
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("the page failed"); };
}

TEST_F(GrabPage, AFailingProgressHandlerFailsTheGrab)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    g_handlerFails = false;
    ::SetTimer(nullptr, 0, 1, MakeTheProgressHandlerFail);  // fires in the grab's first message handling
    ::Sleep(20);
    const std::wstring said = Start(page);
    ASSERT_TRUE(g_handlerFails);
    EXPECT_EQ(said, L"Image grabbing failed.\n\nThe grab was stopped by an error:\nthe page failed");
    EXPECT_EQ(page.cxProgressBar1.Position(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "the first track's image was not saved";
    EXPECT_EQ(Start(page), L"Image grabbing finished.") << "the next Start attaches the page's own handler again";
}

// The progress handler fails once, at the page's third progress event of the grab.
std::atomic<bool> g_progressFailed{false};
std::atomic<int> g_eventsAfterTheFailure{0};
void CALLBACK FailTheThirdProgress(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    sbCallBackEventer->OnWriteProgress = [events = 1](TObject* sender, std::int32_t percent) mutable {
        if (g_progressFailed) {
            ++g_eventsAfterTheFailure;
            return;
        }
        if (++events == 3) {
            g_progressFailed = true;
            throw std::runtime_error("the page failed");
        }
        app::GrabForm->WriteProgressHandler(sender, percent);
    };
}

// A progress handler that fails early in a slow track: while the rest of the track is read, the window answers,
// paints and takes Esc or Alt+F4 from the keyboard of a second process; no handler hears of the read any more. Once
// the read returns, the grab stops with the program's error (not as finished or cancelled), no further track is
// read, and the page is usable again, or the window closes when that was asked.
TEST_F(GrabPage, AFailedProgressHandlerLeavesTheWindowAliveUntilTheReadReturns)
{
    // Track 1: 75 blocks of 64 sectors at 1 MB a second, about nine seconds with a progress report every 125 ms,
    // long enough for the second process to start, look and press its key.
    std::string data(4804 * kSector, '\0');
    for (std::size_t i = 0; i < data.size(); i += kSector)
        data[i] = static_cast<char>(i / kSector);
    std::ofstream(image, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    Describe("disc = dvdrom " + image.string() + "\ntracks = data 4800, data 2, data\nreadrate = 1024\n");
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring probe = (fs::path(self).parent_path() / L"window_probe.exe").wstring();
    // The program's own start of its application object, which installs the message handling of the binding's waits
    // and its keep-alive (key preview, dialog keys).
    app::InitializeApplication();
    for (const wchar_t* action : {L"esc", L"close"}) {
        const std::wstring what(action);
        app::TGrabForm& page = Open();
        ASSERT_EQ(page.ComboBox2.Count(), 4) << what;
        g_progressFailed = false;
        g_eventsAfterTheFailure = 0;
        ::SetTimer(nullptr, 0, 1, FailTheThirdProgress);  // fires in the grab's first message handling
        ::Sleep(20);

        std::atomic<bool> grabEnded{false};
        DWORD probed = 99;
        bool stopAskedDuringTheRead = false;
        std::thread user([&] {
            if (!tc::WaitFor([] { return g_progressFailed.load(); }, 30000))
                return;
            tc::Process p;
            if (p.Start(probe, std::to_wstring(reinterpret_cast<UINT_PTR>(form->Handle())) + L" " + what +
                                   L" grab-page-after-a-failed-handler-" + what) &&
                p.WaitExit(15000))
                probed = p.ExitCode();
            stopAskedDuringTheRead =
                tc::WaitFor([&] { return page.Burner()->Cancel() || grabEnded; }, 5000) && !grabEnded;
        });
        // As after a click on Start: the button has the focus, which waits on the page while the grab runs.
        ::SetForegroundWindow(form->Handle());
        ::SetFocus(page.cxButton5.Handle());
        const std::wstring said = Start(page);
        grabEnded = true;
        user.join();

        ASSERT_TRUE(g_progressFailed) << what;
        EXPECT_EQ(probed, 0u) << what << ": 1 the window did not answer, 2 it did not paint, 3 neither";
        EXPECT_TRUE(stopAskedDuringTheRead) << what << ": the key was handled while the track was read";
        EXPECT_EQ(g_eventsAfterTheFailure, 0) << what;
        EXPECT_EQ(said, L"Image grabbing failed.\n\nThe grab was stopped by an error:\nthe page failed") << what;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << what << ": no track saved or read after";
        EXPECT_TRUE(page.cxButton5.Enabled() && page.cxButton6.Enabled() && form->scButton1.Enabled()) << what;
        MSG msg{};
        EXPECT_EQ(::PeekMessageW(&msg, form->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE, what == L"close")
            << what << ": the close asked during the grab comes again once it has stopped";
        EXPECT_EQ(app::CurrentTabIndex, 6) << what;
    }
    RemoveApplicationMessageHandling();
}

bool g_heldDuringGrab = false;
void CALLBACK SeeWhetherThePageHolds(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    const app::TGrabForm& page = *app::GrabForm;
    g_heldDuringGrab = page.Grabbing() && !page.cxButton6.Enabled() && !app::MainForm->scButton1.Enabled();
}

// Esc while the grab runs stops it before the next track (here the first: the key arrives with the grab's first
// progress), nothing speaks of success, and the next Start reads everything again.
TEST_F(GrabPage, EscStopsTheGrabBeforeTheNextTrack)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    // The page holds while the grab runs; the key arrives through the grab's message handling.
    g_heldDuringGrab = false;
    ::SetTimer(nullptr, 0, 1, SeeWhetherThePageHolds);
    ::Sleep(20);
    ::PostMessageW(page.edit5.Handle(), WM_CHAR, 27, 1);
    EXPECT_EQ(Start(page), L"Image grabbing cancelled.");
    EXPECT_TRUE(g_heldDuringGrab);
    EXPECT_EQ(app::CurrentTabIndex, 6) << "the page stays";
    EXPECT_EQ(page.cxProgressBar1.Position(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "only the description and the image";

    EXPECT_EQ(Start(page), L"Image grabbing finished.") << "the last grab's stop request is gone";
    EXPECT_TRUE(ReadAll(folder / "CVTrack3.iso") == Track(7, 2));
}

// Closing the main window during a grab stops the grab, then closes the window; no message holds it up.
TEST_F(GrabPage, ClosingTheWindowDuringAGrabStopsItThenCloses)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    ::PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Start(page), L"");
    EXPECT_TRUE(form->Visible()) << "not while the grab ran";
    EXPECT_FALSE(fs::exists(folder / "CVTrack2.iso"));
    MSG msg{};
    EXPECT_TRUE(::PeekMessageW(&msg, form->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the close comes again";
}

HWND g_closeOnceSaved = nullptr;
fs::path g_firstImage;
void CALLBACK CloseOnceTheFirstImageIsSaved(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!fs::exists(g_firstImage))
        return;
    ::KillTimer(nullptr, timer);
    ::PostMessageW(g_closeOnceSaved, WM_CLOSE, 0, 0);
}

// Closed once the first image is saved (on a drive slow enough for that to fall inside the grab): the grab stops
// before its next track, the box names the images saved, and then the window closes.
TEST_F(GrabPage, ClosingTheWindowAfterAnImageWasSavedNamesItThenCloses)
{
    DescribeThreeTracks("readrate = 4\n");  // about two seconds a track
    app::TGrabForm& page = Open();
    g_closeOnceSaved = form->Handle();
    g_firstImage = folder / "CVTrack1.iso";
    ::SetTimer(nullptr, 0, 20, CloseOnceTheFirstImageIsSaved);
    const std::wstring said = Start(page);
    const std::wstring f = folder.wstring() + L"\\";
    EXPECT_EQ(said.rfind(L"Image grabbing cancelled.\n\nThese images were saved:\n" + f + L"CVTrack1.iso", 0), 0u)
        << testing::PrintToString(said);
    EXPECT_FALSE(fs::exists(folder / "CVTrack3.iso"));
    MSG msg{};
    EXPECT_TRUE(::PeekMessageW(&msg, form->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the close comes again";
}

TEST_F(GrabPage, InvalidDiscInformationSearchesAgainBeforeStartGivesUp)
{
    DescribeThreeTracks();
    ::SetEnvironmentVariableW(L"CVBURNER16_FAIL", L"VeraDive_CdvdBurnerGrabber_GetDiscInformation=8,0,Not ready");
    app::TGrabForm& page = Open();
    EXPECT_EQ(Start(page), L"Media not writeable.") << "the search again finds the disc information invalid";

    // The search again finds no drive at all: nothing is chosen, so nothing is read.
    std::ofstream(description, std::ios::trunc) << "; no drives\n";
    EXPECT_EQ(Start(page), L"No media inserted.");
    EXPECT_FALSE(page.lvdevices2.Enabled());
    EXPECT_FALSE(fs::exists(folder / "CVTrack1.iso"));
}

// Input that a user gives while one of the page's engine calls runs, delivered as real input at the first report of
// the call in progress, so that it waits in the queue when the page's own progress handler handles messages.
std::function<void()> g_inputAtReport;
void AttachThePagesHandlerWithInput()
{
    sbCallBackEventer->OnWriteProgress = [](TObject* sender, std::int32_t percent) {
        if (const auto input = std::exchange(g_inputAtReport, nullptr)) {
            input();
            WaitUntilTheInputIsQueued();
        }
        app::GrabForm->WriteProgressHandler(sender, percent);
    };
}

// Clicks and keys that arrive while the drive opens (for Refresh, for a drive chosen, for Start) find the page
// holding: no second search or open closes the drive under the first, no grab starts inside Start, the page is
// neither left nor opened again. Esc and the window's close ask Start to begin no grab, and the close comes again
// once the page is free.
TEST_F(GrabPage, InputWhileTheDriveOpensRunsNothingOfThePage)
{
    enum Road { Refresh, DriveChosen, StartClicked, TileClicked };
    const struct {
        const char* what;
        Road road;
        std::function<void()> input;
        std::wstring said;  // Start's box
        int images;         // written by the road
        bool closes = false;
    } cases[] = {
        // The page is prepared while the start page still shows: its tile clicked again would prepare it anew.
        {"the tile clicked again", TileClicked,
         [] {
             const POINT tile = TileCentre(*app::MainForm, L"3");
             tc::Click(app::MainForm->dxtile.Handle(), tile.x, tile.y);
         },
         L"", 0},
        {"Refresh clicked", Refresh, [] { tc::Click(app::GrabForm->cxButton1.Handle()); }, L"", 0},
        {"Refresh clicked after a drive was chosen", DriveChosen,
         [] { tc::Click(app::GrabForm->cxButton1.Handle()); }, L"", 0},
        {"the back button clicked", Refresh, [] { tc::Click(app::MainForm->scButton1.Handle()); }, L"", 0},
        {"Start clicked", StartClicked, [] { tc::Click(app::GrabForm->cxButton5.Handle()); }, L"Image grabbing finished.", 3},
        {"Close clicked", StartClicked, [] { tc::Click(app::GrabForm->cxButton6.Handle()); }, L"Image grabbing finished.", 3},
        {"Esc", StartClicked, [] { tc::SendKey(app::MainForm->Handle(), VK_ESCAPE); }, L"Image grabbing cancelled.", 0},
        {"Alt+F4", StartClicked, [] { tc::SendChord(app::MainForm->Handle(), {VK_MENU, VK_F4}); }, L"", 0, true},
    };
    DescribeThreeTracks();
    for (const auto& c : cases) {
        app::TGrabForm& page = Open();
        if (c.road == TileClicked)
            form->CloseTab();
        ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", L"VeraDive_CdvdBurnerGrabber_CreateEx");
        AttachThePagesHandlerWithInput();  // a grab attaches the page's own
        g_inputAtReport = c.input;
        std::wstring said;
        if (c.road == TileClicked)
            Open();
        else if (c.road == Refresh)
            page.cxButton1.Click();
        else if (c.road == DriveChosen)
            page.lvdevices2PropertiesChange();
        else
            said = Start(page);
        MSG msg{};
        EXPECT_EQ(::PeekMessageW(&msg, form->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE, c.closes)
            << c.what << ": a close asked meanwhile comes again once the page is free";
        ui::Application::Instance().ProcessMessages();
        ASSERT_FALSE(ui::Application::Instance().Terminated()) << c.what << ": nothing else closed the window";
        EXPECT_FALSE(g_inputAtReport) << c.what << ": the drive's open reported";
        EXPECT_EQ(said, c.said) << c.what;
        EXPECT_EQ(app::CurrentTabIndex, 6) << c.what << ": the page stays";
        EXPECT_EQ(page.lvdevices2.Text(), L"[R:] DVD-RW SIM, DVD-ROM") << c.what;
        EXPECT_EQ(page.ComboBox2.Count(), 4) << c.what << ": the chosen drive's tracks are listed";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2 + c.images) << c.what;
        EXPECT_TRUE(page.cxButton5.Enabled() && page.cxButton6.Enabled() && form->scButton1.Enabled()) << c.what;
        for (const char* image : {"CVTrack1.iso", "CVTrack2.iso", "CVTrack3.iso"})
            fs::remove(folder / image);
        ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", nullptr);
    }
}

// A handler of the engine's reports that fails while Start opens the drive is the program's failure, not the
// drive's: Start ends there with that error, reads nothing, and the drive is closed again.
TEST_F(GrabPage, AHandlerFailingWhileStartOpensTheDriveEndsStartWithItsError)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("the page failed"); };
    ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", L"VeraDive_CdvdBurnerGrabber_CreateEx");
    const std::wstring said = Start(page);
    ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", nullptr);
    EXPECT_EQ(said, L"Image grabbing failed.\n\nThe grab was stopped by an error:\nthe page failed");
    EXPECT_EQ(page.Burner()->CdvdBurnerGrabber, nullptr);
    EXPECT_EQ(VeraDiveSim_OpenDrives(), 0u) << "the drive opened meanwhile is closed again";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "nothing read";
    EXPECT_EQ(Start(page), L"Image grabbing finished.");
}

// After a handler failed while a track's information was read, the window is kept alive until the read returns:
// Close clicked then, and the tile of this page clicked should the start page show, run nothing (the page opened
// again would free the track list being read).
bool g_clickTheTile = false;
void ClickTheTileOnceTheStartPageShows()
{
    ui::Application::Instance().ProcessMessages();
    app::TMainForm& main = *app::MainForm;
    if (!g_clickTheTile || !main.dxtile.Visible())
        return;
    g_clickTheTile = false;
    const POINT tile = TileCentre(main, L"3");
    tc::Click(main.dxtile.Handle(), tile.x, tile.y);
    WaitUntilTheInputIsQueued();
    ui::Application::Instance().ProcessMessages();
}

TEST_F(GrabPage, CloseAndTheTileAfterAHandlerFailedDuringATrackReadRunNothing)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    // The program's keep-alive, its message handling followed by the tile's click.
    InstallApplicationMessageHandling();
    SetMessagePump(&ClickTheTileOnceTheStartPageShows);
    g_clickTheTile = true;
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) {
        tc::Click(app::GrabForm->cxButton6.Handle());
        WaitUntilTheInputIsQueued();
        throw std::runtime_error("the page failed");
    };
    ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", L"VeraDive_CdvdBurnerGrabber_GetTrackInformation");
    page.cxButton1.Click();
    ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", nullptr);
    RemoveApplicationMessageHandling();
    ui::Application::Instance().ProcessMessages();
    EXPECT_EQ(app::CurrentTabIndex, 6) << "the page stays";
    EXPECT_TRUE(g_clickTheTile) << "the start page never showed";
    EXPECT_EQ(page.ComboBox2.Count(), 1) << "only \"All tracks\"";
    EXPECT_EQ(Start(page), L"Image grabbing failed.\n\nThe disc's contents could not be read.\nthe page failed");
}

// The program as its own process, driven as a user would: a click on tile 3, the folder typed in, a click on Start.
// A described disc becomes identical images and the page says so; a folder that does not exist gets an error box
// and nothing else; a read-only image of an earlier grab is refused and named in the box, and stays.
TEST_F(GrabPage, FromASecondProcessTheDiscBecomesImagesOrTheFailureIsNamed)
{
    DescribeThreeTracks();
    tc::Process p;
    ASSERT_TRUE(p.Start(tc::ShipDir() + L"cvvd2021.exe", L""));
    HWND main = tc::WaitWindow(L"TMainForm", nullptr, p.Id());
    ASSERT_NE(main, nullptr);
    HWND page = OpenGrabPageOf(main, *form);
    ASSERT_NE(page, nullptr) << "the page lists the described drive";
    const std::vector<HWND> edits = FolderAndFileEdits(page);
    ASSERT_EQ(edits.size(), 2u);
    HWND start = tc::FindChild(page, nullptr, L"&Start");
    ASSERT_NE(start, nullptr);

    ::SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.wstring().c_str()));
    tc::Click(start);
    EXPECT_EQ(AnswerBox(p.Id()), L"Image grabbing finished.");
    EXPECT_TRUE(ReadAll(folder / "CVTrack1.iso") == Track(0, 4));
    EXPECT_TRUE(ReadAll(folder / "CVTrack2.iso") == Track(4, 3));
    EXPECT_TRUE(ReadAll(folder / "CVTrack3.iso") == Track(7, 2));

    const fs::path missing = folder / "missing";
    ::SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(missing.wstring().c_str()));
    tc::Click(start);
    const std::wstring said = AnswerBox(p.Id());
    EXPECT_EQ(said.rfind(L"Image grabbing failed.", 0), 0u) << testing::PrintToString(said);
    EXPECT_NE(said.find(L"Track 1 could not be written to " + (missing / "CVTrack1.iso").wstring()), std::wstring::npos);
    EXPECT_FALSE(fs::exists(missing));
    tc::SaveScreenshot(main, L"grab-page-after-a-failure");

    // The image of track 2 made read-only: it is refused, named with the reason, and stays; the others are saved.
    const fs::path kept = folder / "CVTrack2.iso";
    ::SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY);
    ::DeleteFileW((folder / "CVTrack1.iso").c_str());
    ::SendMessageW(edits[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.wstring().c_str()));
    tc::Click(start);
    const std::wstring refused = AnswerBox(p.Id(), L"grab-box-target-refused");
    ::SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(refused.find(L"Track 2 could not be written to " + kept.wstring() + L"."), std::wstring::npos)
        << testing::PrintToString(refused);
    EXPECT_NE(refused.find(L"Cannot replace " + kept.wstring() + L": the file is read-only"), std::wstring::npos);
    EXPECT_TRUE(ReadAll(kept) == Track(4, 3));
    EXPECT_TRUE(ReadAll(folder / "CVTrack1.iso") == Track(0, 4));

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(p.WaitExit(15000));
}

// The program as its own process, in English and in German, driven with the mouse and the keyboard: an unreadable
// sector in track 2 over the images of an earlier grab. The box names the disc as what failed and the images
// saved, and track 2's earlier image is still there.
TEST_F(GrabPage, FromASecondProcessAFailedReadKeepsTheEarlierImageInEitherLanguage)
{
    DescribeThreeTracks();
    struct Language {
        const wchar_t* code;  // the user's language setting; empty: the system's
        const wchar_t* start;
        std::vector<std::wstring> saying;
        const wchar_t* screenshot;
    };
    const std::wstring f = folder.wstring() + L"\\";
    const Language languages[] = {
        {L"", L"&Start",
         {L"Image grabbing failed.\n\nTrack 2 could not be read from the disc; " + f + L"CVTrack2.iso was not saved.",
          L"\"Unrecovered read error at block 5\"\n\nThese images were saved:\n" + f + L"CVTrack1.iso\n" + f +
              L"CVTrack3.iso"},
         L"grab-box-read-error-en"},
        {L"G", L"&Starten",
         {L"Auslesen des Abbilds fehlgeschlagen.\n\nSpur 2 konnte nicht vom Medium gelesen werden; " + f +
              L"CVTrack2.iso wurde nicht gespeichert.",
          L"\n\nDiese Abbilder wurden gespeichert:\n" + f + L"CVTrack1.iso\n" + f + L"CVTrack3.iso"},
         L"grab-box-read-error-de"},
    };
    const wchar_t* general = L"Software\\CorvantaInt\\General";
    ::SetEnvironmentVariableW(L"CVBURNER16_BAD_SECTOR", L"5");  // the second sector of track 2
    for (const Language& language : languages) {
        std::ofstream(folder / "CVTrack2.iso", std::ios::binary | std::ios::trunc) << "the image of an earlier grab";
        if (*language.code)
            ::RegSetKeyValueW(HKEY_CURRENT_USER, general, L"Language", REG_SZ, language.code,
                              static_cast<DWORD>((wcslen(language.code) + 1) * sizeof(wchar_t)));
        tc::Process p;
        ASSERT_TRUE(p.Start(tc::ShipDir() + L"cvvd2021.exe", L""));
        HWND main = tc::WaitWindow(L"TMainForm", nullptr, p.Id());
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, general, L"Language");
        ASSERT_NE(main, nullptr);
        HWND page = OpenGrabPageOf(main, *form);
        ASSERT_NE(page, nullptr) << "the page lists the described drive";
        ::SendMessageW(FolderAndFileEdits(page).front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.wstring().c_str()));
        HWND start = tc::FindChild(page, nullptr, language.start);
        ASSERT_NE(start, nullptr) << testing::PrintToString(std::wstring(language.start));
        tc::Click(start);
        const std::wstring said = AnswerBox(p.Id(), language.screenshot);
        for (const std::wstring& part : language.saying)
            EXPECT_NE(said.find(part), std::wstring::npos) << testing::PrintToString(said);
        EXPECT_EQ(ReadAll(folder / "CVTrack2.iso"), "the image of an earlier grab");
        EXPECT_TRUE(ReadAll(folder / "CVTrack3.iso") == Track(7, 2));
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(p.WaitExit(15000));
    }
    ::SetEnvironmentVariableW(L"CVBURNER16_BAD_SECTOR", nullptr);
}

// The program as its own process, on a drive slow to open whose open reports progress, after one grab (which left
// the page's progress handlers attached, so the open's reports handle messages): Refresh clicked again while the
// chosen drive opens does nothing, and the drive's tracks are listed. When the open begins is read from the
// program's log.
TEST_F(GrabPage, FromASecondProcessRefreshClickedWhileTheDriveOpensDoesNothing)
{
    DescribeThreeTracks("opendelay = 1500\n");
    LoggedProgram program;
    HWND main = program.Start(L"VeraDive_CdvdBurnerGrabber_CreateEx");
    ASSERT_NE(main, nullptr);
    HWND page = OpenGrabPageOf(main, *form);
    ASSERT_NE(page, nullptr) << "the page lists the described drive";
    ::SendMessageW(FolderAndFileEdits(page).front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.wstring().c_str()));
    tc::Click(tc::FindChild(page, nullptr, L"&Start"));
    EXPECT_EQ(AnswerBox(program.process.Id()), L"Image grabbing finished.");

    // What the program logged since the grab: how often a drive began to open, whether one was open.
    program.Mark();
    const auto logged = [&](const char* line) { return program.Logged(line); };
    const char* opening = LoggedProgram::kOpening;
    const char* opened = LoggedProgram::kOpened;
    HWND refresh = tc::FindChild(page, nullptr, L"&Refresh");
    ASSERT_NE(refresh, nullptr);
    tc::Click(refresh);
    ASSERT_TRUE(tc::WaitFor([&] { return logged(opening) == 1; }, 15000)) << "the search ended, the drive opens";
    tc::SaveScreenshot(main, L"grab-page-held-while-the-drive-opens");
    // Every input rests, yet a window of the program holds the focus, so that Esc and Alt+F4 still reach it.
    const HWND focus = tc::FocusOf(main);
    EXPECT_TRUE(focus == main || ::IsChild(main, focus)) << "the focus is on " << focus;
    tc::Click(refresh);
    // A Refresh run inside the open would open the drive again before this open returned.
    ASSERT_TRUE(tc::WaitFor([&] { return logged(opened) > 0; }, 30000));
    EXPECT_EQ(logged(opening), 1u) << "no second search and open inside the first";
    EXPECT_TRUE(tc::WaitFor([&] { return ::IsWindowEnabled(refresh) != FALSE; }, 15000)) << "the page is free";
    const std::vector<HWND> lists = FromTheTop(page, L"ComboBox");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(::SendMessageW(lists[1], CB_GETCOUNT, 0, 0), 4) << "\"All tracks\" and the drive's three";
    ::RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    tc::SaveScreenshot(main, L"grab-page-after-refresh-clicked-twice");

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.process.WaitExit(15000));
}

TEST_F(GrabPage, DialogsSetTheFolderFileAndBaseName)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    const fs::path other = folder / "other";
    fs::create_directories(other);

    // The user types a name into the save dialog and saves, once with the ISO filter reported as chosen.
    const auto save = [&](const std::wstring& typed) {
        std::wstring title;
        std::thread user([&] {
            HWND dialog = tc::WaitWindow(L"#32770", nullptr, ::GetCurrentProcessId());
            if (!dialog)
                return;
            title = tc::Text(dialog);
            ::SetWindowTextW(tc::FindChild(dialog, L"Edit", nullptr, true), typed.c_str());
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        page.cxButton4.Click();
        user.join();
        return title;
    };
    EXPECT_EQ(save((other / "disc.ISO").wstring()), L"Select image filename");
    EXPECT_EQ(page.edit5.Text(), (other / "").wstring());
    EXPECT_EQ(page.edit6.Text(), L"disc.ISO");
    EXPECT_EQ(app::grabUnit::GrabTrackBaseName, L"disc");

    page.SaveDialog1TypeChange(1);
    save((other / "disc.ISO").wstring());
    EXPECT_EQ(page.edit6.Text(), L"disc.ISO.iso");
    EXPECT_EQ(app::grabUnit::GrabTrackBaseName, L"disc.ISO");
    app::grabUnit::GrabFilterIndex = 0;

    EXPECT_EQ(Start(page), L"Image grabbing finished.");
    EXPECT_TRUE(ReadAll(other / "disc.ISO1.iso") == Track(0, 4)) << "all tracks, named by the chosen base name";

    // The folder browser, opened at a folder, confirmed.
    page.SelDirForm.path = folder.wstring();
    std::thread user([] {
        if (HWND browser = tc::WaitWindow(L"#32770", nullptr, ::GetCurrentProcessId()))
            ::PostMessageW(browser, WM_COMMAND, IDOK, 0);
    });
    page.cxButton3.Click();
    user.join();
    EXPECT_EQ(page.edit5.Text(), folder.wstring());
}

}  // namespace
