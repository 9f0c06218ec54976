// The road of a disc grab against the stand-in engine: the device search, the table of contents, the actions and
// the grab of a simulated disc into an image file. The search cancelled by the application's termination comes
// last in this file: the termination stays for the rest of the test program.
#include "Application.h"
#include "SimExports.h"
#include "sbBurner.h"
#include "sbCallBack.h"
#include "sbClasses.h"
#include "sbDeviceFinder.h"
#include "sbErrors.h"
#include "sbLogger.h"
#include "sbMessageHandling.h"
#include "sbText.h"
#include "sbThread.h"
#include "sbTocReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "../CodePageRun.h"
#include "EngineTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <stdexcept>
#include <thread>

using namespace enginetest;
using Lines = std::vector<std::string>;

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// A file of Size bytes whose every byte tells where it is, so a copy with a slipped or lost block differs.
void WritePattern(const std::string& path, std::size_t size)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 2048) & 0xFF);
    WriteFileText(path, data);
}

struct Message {
    std::string text;
    TsbLogItemType kind;
    bool operator==(const Message&) const = default;
};

// A fresh log writer (on), callback bridge and simulated drives for every test.
class GrabRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        description = TempPath("cv-grab-test.devices.txt");
        SetEnvironmentVariableA("CVBURNER16_DEVICES", description.c_str());
        SetEnvironmentVariableA("CVBURNER16_OPEN_DELAY_MS", "");
        InjectFailures("");
        logFile = StartLogAndCallbackBridge();
        sbCallBackEventer->OnWriteProgress = [this](TObject*, std::int32_t p) { progress.push_back(p); };
        smallIso = ProgramFolder() + "small.iso";
    }
    void TearDown() override
    {
        InjectFailures("");
        SetEnvironmentVariableA("CVBURNER16_OPEN_DELAY_MS", "");
        SetEnvironmentVariableA("CVBURNER16_BAD_SECTOR", nullptr);
        // A search worker let go of still logs until it ends.
        EXPECT_TRUE(TThread::WaitLeftBehind(30000));
        DoneCallBackEventer();
        DoneLogger();
        DeleteFileA(logFile.c_str());
        DeleteFileA(description.c_str());
        for (const auto& f : scratch)
            DeleteFileA(f.c_str());
    }
    void Describe(const std::string& text) { WriteFileText(description, text); }
    std::string Scratch(const std::string& name)
    {
        scratch.push_back(TempPath(name));
        DeleteFileA(scratch.back().c_str());
        return scratch.back();
    }
    Lines Logged() const { return LogMessages(logFile); }
    bool LoggedLine(const std::string& line) const
    {
        const Lines lines = Logged();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    void Open(const char* name)
    {
        burner.TransportType = ttSpti;
        burner.DeviceName = name;
        burner.PrepareGrabber();
    }
    // The caller's protocol: every item with an action runs; what one raises is kept and the next still runs.
    // The sides the engine binding's errors carry go to raisedSides.
    std::vector<std::string> Run(TsbActionList& list)
    {
        std::vector<std::string> raised;
        raisedSides.clear();
        for (std::int32_t i = 0; i < list.Count(); ++i) {
            if (TsbAction* action = list.Items(i)->Action) {
                try {
                    action->RunAction(list.Items(i));
                } catch (const EsbError& e) {
                    raised.push_back(e.what());
                    raisedSides.push_back(e.Side);
                } catch (const std::exception& e) {
                    raised.push_back(e.what());
                }
            }
        }
        return raised;
    }
    TsbActionEvent Collect()
    {
        return [this](TObject*, const std::string& text, TsbLogItemType kind) { messages.push_back({text, kind}); };
    }

    std::string description, logFile, smallIso;
    std::vector<std::string> scratch;
    std::vector<std::int32_t> progress;
    std::vector<Message> messages;
    std::vector<TsbGrabFailure> raisedSides;
    TsbBurner burner;
};

// ---- Device search ----

TEST_F(GrabRoad, SearchDescribesEveryDriveInNameOrder)
{
    Describe("[CdRom3]\nvendor = CORVANTA\nproduct = CD-ROM SIM\nrevision = 2.00\nread = cdr cde\n"
             "[CdRom0]\nvendor = CORVANTA\nproduct = DVD-RW SIM\nrevision = 1.00\nbuffer = 2048\n"
             "read = cdr cde dvdrom dvdr dvdplusr\nwrite = cdr dvdr test dvdplusrw\ndisc = dvdrom " + smallIso + "\n");
    TsbDeviceFinder finder;
    finder.FindDevices(false);
    const TsbDeviceList& list = finder.DeviceList();
    ASSERT_EQ(list.Count(), 2);

    const TsbDeviceItem& dvd = *list.Items(0);
    EXPECT_EQ(dvd.DeviceName, "CdRom0");
    EXPECT_EQ(dvd.TransportType, ttSpti);
    EXPECT_EQ(dvd.Vendor + "|" + dvd.Product + "|" + dvd.ProductRevisionLevel, "CORVANTA|DVD-RW SIM|1.00");
    EXPECT_EQ(dvd.BufferSize, 2048u);
    EXPECT_TRUE(dvd.MediaFormats.IsDVDROMRead && dvd.MediaFormats.IsCDRWrite && dvd.MediaFormats.IsTestWrite);
    EXPECT_FALSE(dvd.MediaFormats.IsDVDRAMRead);
    EXPECT_TRUE(dvd.MediaFormatsEx.IsDVDPLUSRRead && dvd.MediaFormatsEx.IsDVDPLUSRWWrite);
    EXPECT_FALSE(dvd.MediaFormatsEx.IsDVDPLUSRWRead);
    EXPECT_TRUE(dvd.WriteModes.IsTrackAtOnce && dvd.WriteModes.IsDiscAtOncePQ && dvd.WriteModes.IsTestMode);
    EXPECT_TRUE(dvd.ReadModes.IsCooked && dvd.ReadModes.IsRaw);
    EXPECT_EQ(dvd.DiscType, DISC_TYPE_DVDROM);
    EXPECT_TRUE(dvd.DISC_INFORMATION.m__BOOLEAN__IsValid);
    EXPECT_EQ(dvd.TOC_INFORMATION.m__UCHAR__NumberOfTracks, 1);
    EXPECT_EQ(dvd.TRACK_INFORMATION.m__UCHAR__TrackNumber, 2);  // the invisible track follows the last
    EXPECT_TRUE(dvd.DVDRPC.Valid);
    EXPECT_EQ(dvd.DVDRPC.RegionMask, "254");
    EXPECT_EQ(dvd.DriveLetter, "");  // no system drive letter leads to a simulated drive
    EXPECT_EQ(dvd.DiscLabel, "");

    // A CD reader without a disc: capabilities, but no disc and no region state.
    const TsbDeviceItem& cd = *list.Items(1);
    EXPECT_EQ(cd.DeviceName, "CdRom3");
    EXPECT_TRUE(cd.MediaFormats.IsCDRRead && !cd.MediaFormats.IsDVDROMRead);
    EXPECT_FALSE(cd.WriteModes.IsTrackAtOnce);
    EXPECT_EQ(cd.DiscType, DISC_TYPE_NO_MEDIA);
    EXPECT_FALSE(cd.DISC_INFORMATION.m__BOOLEAN__IsValid);
    EXPECT_EQ(cd.TOC_INFORMATION.m__UCHAR__NumberOfTracks, 0);
    EXPECT_FALSE(cd.DVDRPC.Valid);

    // Each report closes its drive again.
    const Lines lines = Logged();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "VeraDive_Destroy: Grabber"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "VeraDive_CdvdBurnerGrabber_GetTOCInformation"), 1);

    // A second search starts from an empty list.
    Describe("[CdRom7]\n");
    finder.FindDevices(false);
    ASSERT_EQ(finder.DeviceList().Count(), 1);
    EXPECT_EQ(finder.DeviceList().Items(0)->DeviceName, "CdRom7");
}

TEST_F(GrabRoad, SearchWithoutDrivesOrWithABrokenDescriptionFindsNone)
{
    for (const char* text : {"", "[CdRom0]\nwrong line\n"}) {
        Describe(text);
        TsbDeviceFinder finder;
        finder.FindDevices(false);
        EXPECT_EQ(finder.DeviceList().Count(), 0) << text;
    }
}

TEST_F(GrabRoad, ADriveThatDoesNotOpenForItsReportGetsNoItem)
{
    Describe("[CdRom0]\n");
    TsbDeviceFinder finder;  // installs the report
    InjectFailures("VeraDive_CdvdBurnerGrabber_CreateEx=6,-2147024891,Drive not ready");
    TsbDeviceList list;
    DeviceReport(&list, nullptr, "CdRom0");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(LoggedLine("VeraDive_CdvdBurnerGrabber_CreateEx() failed, exception 6, status -2147024891, text "
                           "\"Drive not ready\""));
    EXPECT_EQ(list.ErrorMessage, "");
}

TEST_F(GrabRoad, CancelledSearchAddsNothingUntilTheProgressSearchClearsTheFlag)
{
    Describe("[CdRom0]\n[CdRom1]\n");
    TsbDeviceFinder finder;
    finder.CancelFind();
    finder.FindDevices(false);
    EXPECT_EQ(finder.DeviceList().Count(), 0);
    EXPECT_EQ(Logged(), Lines{});
    finder.FindDevices(true);
    EXPECT_EQ(finder.DeviceList().Count(), 2);
}

// Three drives that each take long to open: the search keeps its bound of 60 waiting steps and returns the drive
// whose report had ended; the worker left behind finishes on its own and what it finds later is dropped.
TEST_F(GrabRoad, SlowDrivesReturnWithinTheBoundWithTheDrivesFoundSoFar)
{
    Describe("[CdRom0]\nread = cdr\n[CdRom1]\nread = cdr\n[CdRom2]\nread = cdr\n");
    SetEnvironmentVariableA("CVBURNER16_OPEN_DELAY_MS", "2500");  // a probe and a report: 5 s a drive
    TsbDeviceFinder finder;
    const auto start = std::chrono::steady_clock::now();
    finder.FindDevices(false);
    const auto took = std::chrono::steady_clock::now() - start;
    SetEnvironmentVariableA("CVBURNER16_OPEN_DELAY_MS", "");
    // Without the bound the search would take 15 s; a busy machine stretches the 60 steps a little.
    EXPECT_LT(took, std::chrono::seconds(9));
    EXPECT_GE(took, std::chrono::seconds(6));
    ASSERT_EQ(finder.DeviceList().Count(), 1);
    EXPECT_EQ(finder.DeviceList().Items(0)->DeviceName, "CdRom0");
    EXPECT_EQ(TThread::LeftBehind(), 1);
    EXPECT_TRUE(TThread::WaitLeftBehind(15000)) << "the worker finishes on its own";
    EXPECT_EQ(finder.DeviceList().Count(), 1) << "what it found later is dropped";

    // The next search is not held up by the last one and finds every drive.
    finder.FindDevices(false);
    EXPECT_EQ(finder.DeviceList().Count(), 3);
    EXPECT_EQ(TThread::LeftBehind(), 0);
}

// A worker the system refuses to start: the search raises, lists nothing, and nothing ever waits for it.
TEST_F(GrabRoad, AWorkerThatCannotStartLeavesNothingToWaitFor)
{
    Describe("[CdRom0]\nread = cdr\n");
    {
        TsbDeviceFinder finder;
        TThread::SimulatedStartFailures = 1;
        EXPECT_THROW(finder.FindDevices(false), EsbException);
        EXPECT_EQ(finder.DeviceList().Count(), 0);
        finder.WaitFinderThread();  // returns at once
        finder.FindDevices(false);
        EXPECT_EQ(finder.DeviceList().Count(), 1);
        TThread::SimulatedStartFailures = 1;
        EXPECT_THROW(finder.FindDevices(false), EsbException);
    }  // destroyed without waiting
    EXPECT_EQ(TThread::SimulatedStartFailures, 0);
}

void ReportFailingAtCdRom1(TsbDeviceList* List, const SCSI_DEVICE_ADDRESS* Address, const char* Name)
{
    if (Name && std::string(Name) == "CdRom1")
        throw EsbException("report failed");
    DeviceReport(List, Address, Name);
}

// A report that fails ends the probing, whether the worker probes the names or the engine enumerates the drives;
// nothing unwinds through the engine.
TEST_F(GrabRoad, AFailingReportEndsTheProbing)
{
    Describe("[CdRom0]\nread = cdr\n[CdRom1]\nread = cdr\n[CdRom2]\nread = cdr\n");
    for (const TsbTransportType transport : {ttSpti, ttAspi}) {
        TsbDeviceFinder finder;
        finder.TransportType = transport;
        sbDeviceReport = &ReportFailingAtCdRom1;
        DeleteFileA(logFile.c_str());
        finder.FindDevices(false);
        sbDeviceReport = &DeviceReport;
        ASSERT_EQ(finder.DeviceList().Count(), 1) << transport;
        EXPECT_EQ(finder.DeviceList().Items(0)->DeviceName, transport == ttSpti ? "CdRom0" : "");
        const Lines lines = Logged();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "VeraDive_Destroy: Grabber"), 1) << transport;
    }
}

bool g_sawWindow = false;
void CALLBACK PressCancel(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    const HWND window = FindWindowW(nullptr, L"Scanning devices");
    g_sawWindow = window && FindWindowExW(window, nullptr, nullptr, L"Looking for drives");
    if (const HWND cancel = window ? FindWindowExW(window, nullptr, nullptr, L"Cancel") : nullptr)
        SendMessageW(cancel, BM_CLICK, 0, 0);
}

TEST_F(GrabRoad, CancelInTheProgressWindowStopsAddingDrives)
{
    Describe("[CdRom0]\n[CdRom1]\n[CdRom2]\n[CdRom3]\n[CdRom4]\n[CdRom5]\n");
    SetEnvironmentVariableA("CVBURNER16_OPEN_DELAY_MS", "60");  // about 120 ms a drive
    TsbDeviceFinder finder;
    finder.SetProgressCaption(L"Looking for drives");
    g_sawWindow = false;
    SetTimer(nullptr, 0, 250, PressCancel);
    finder.FindDevices(true);
    EXPECT_TRUE(g_sawWindow);
    EXPECT_LT(finder.DeviceList().Count(), 4);
    EXPECT_TRUE(finder.DeviceList().CancelAddDevices);
    EXPECT_EQ(FindWindowW(nullptr, L"Scanning devices"), nullptr);
}

TsbDeviceFinder* g_reentered = nullptr;
std::string g_reentryRefused;
void CALLBACK SearchAgain(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    try {
        g_reentered->FindDevices(false);
    } catch (const EsbException& e) {
        g_reentryRefused = e.what();
    }
}

// A search asked of the finder while its own search waits (a message handled in the wait starts it) is refused:
// the waiting search keeps its worker and lists every drive once.
TEST_F(GrabRoad, ASearchStartedInsideTheWaitIsRefused)
{
    Describe("[CdRom0]\nread = cdr\n[CdRom1]\nread = cdr\nopendelay = 300\n[CdRom2]\nread = cdr\n");
    TsbDeviceFinder finder;
    g_reentered = &finder;
    g_reentryRefused.clear();
    SetTimer(nullptr, 0, 1, SearchAgain);
    finder.FindDevices(false);
    EXPECT_NE(g_reentryRefused.find("running already"), std::string::npos) << "the timer came in the wait";
    ASSERT_EQ(finder.DeviceList().Count(), 3);
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(finder.DeviceList().Items(i)->DeviceName, "CdRom" + std::to_string(i));
    finder.FindDevices(false);
    EXPECT_EQ(finder.DeviceList().Count(), 3) << "the next search runs";
}

int g_ticks = 0;
void CALLBACK LogTick(HWND, UINT, UINT_PTR, DWORD)
{
    sbLog("user interface line " + std::to_string(++g_ticks) + std::string(200, '.'));
}

// The log writer is what the worker and the user-interface thread write at the same time: every line stays whole.
TEST_F(GrabRoad, LogLinesOfBothThreadsNeverInterleave)
{
    std::string text;
    for (int i = 0; i <= 20; ++i)
        text += "[CdRom" + std::to_string(i) + "]\nread = cdr dvdrom\ndisc = cdrom " + smallIso + "\n";
    Describe(text);
    SetEnvironmentVariableA("CVBURNER16_OPEN_DELAY_MS", "5");
    g_ticks = 0;
    // The user-interface thread logs from a timer while the search waits, handling messages.
    const UINT_PTR timer = SetTimer(nullptr, 0, 1, LogTick);
    TsbDeviceFinder finder;
    finder.FindDevices(false);
    KillTimer(nullptr, timer);
    EXPECT_EQ(finder.DeviceList().Count(), 21);
    ASSERT_GT(g_ticks, 0);

    const std::string raw = ReadFileText(logFile);
    const std::regex line(R"(\d\d:\d\d:\d\d\.\d\d\d: (user interface line \d+\.{200}|VeraDive_[^\r\n]*|TOC[^\r\n]*))");
    std::size_t from = 0, count = 0, uiLines = 0;
    while (from < raw.size()) {
        const std::size_t end = raw.find("\r\n", from);
        ASSERT_NE(end, std::string::npos) << "a line without its end";
        const std::string one = raw.substr(from, end - from);
        EXPECT_TRUE(std::regex_match(one, line)) << one;
        uiLines += one.find("user interface line") != std::string::npos;
        ++count;
        from = end + 2;
    }
    EXPECT_EQ(uiLines, static_cast<std::size_t>(g_ticks));
    const Lines lines = Logged();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "VeraDive_Destroy: Grabber"), 21);
}

// ---- Table of contents ----

TEST_F(GrabRoad, TableOfContentsOfADataDisc)
{
    Describe("[CdRom0]\ndisc = cdrom " + smallIso + "\n");
    Open("CdRom0");
    DeleteFileA(logFile.c_str());
    TsbTrackList tracks;
    tracks.Add();  // cleared first
    ReadTocTrackList(tracks, burner);
    ASSERT_EQ(tracks.Count(), 1);
    const TsbTrack& t = *tracks.Items(0);
    EXPECT_EQ(t.TrackSizeInLB, 20);
    EXPECT_EQ(t.TrackSizeInBytes, 40960);
    EXPECT_EQ(t.TrackSizeInTime, 0.0);
    EXPECT_EQ(t.StrInfo, "Size: 40 KB, Track Blank: No, NWA valid: No, free LBs 0, NWA 0, track number 1");
    const Lines expected = {
        "VeraDive_CdvdBurnerGrabber_GetTOCInformation",
        "VeraDive_CdvdBurnerGrabber_GetTrackInformation",
        "TOC Index 1, Track Number: 0x01, Entry Valid: Yes",
        "Starting LBA 0, Starting MSF 0:2:0, Ending LBA 20, Ending MSF 0:2:20",
        "MCN Available: No, ISRC Available: No, Four Channels Audio: No, Pre-Emphasis Audio: No",
        "Data: Yes, Audio: No, Digital Copy Prohibited: No",
        "Track Mode: 0x01, MODE2 Form: 0x00 (if Track Mode = 0x02), LB (logical block) Size In UCHARs: 2048",
    };
    EXPECT_EQ(Logged(), expected);
    EXPECT_EQ(burner.Message, expected.back());
}

TEST_F(GrabRoad, TableOfContentsOfAnAudioDisc)
{
    const std::string image = Scratch("cv-grab-audio.bin");
    WritePattern(image, 75 * 2352 + 150 * 2352 + 4 * 2048);
    Describe("[CdRom0]\ndisc = cdrom " + image + "\ntracks = audio 75, audio 150, data\n");
    Open("CdRom0");
    TsbTrackList tracks;
    ReadTocTrackList(tracks, burner);
    ASSERT_EQ(tracks.Count(), 3);
    EXPECT_EQ(tracks.Items(0)->TrackSizeInBytes, 176400);
    EXPECT_DOUBLE_EQ(tracks.Items(1)->TrackSizeInTime, 2.0 / 86400);
    EXPECT_EQ(tracks.Items(2)->TrackSizeInBytes, 8192);
    EXPECT_EQ(tracks.Items(2)->TrackSizeInTime, 0.0);
    EXPECT_EQ(+tracks.Items(2)->TOC_ENTRY.m__LONG__StartingLBA, 225);
}

TEST_F(GrabRoad, TableOfContentsFailures)
{
    struct Case {
        const char* disc;
        const char* failure;
        bool raises;
        std::size_t logLines;
        const char* refused;  // the engine's text of what the list leaves out without an error
    };
    const Case cases[] = {
        // The drive refuses the command (a blank disc, or a failure injected as such): an empty list, no error; the
        // caller who asks learns why.
        {"cdr EMPTY", "", false, 1,
         "VeraDive_CdvdBurnerGrabber_GetTOCInformation() failed, exception 8, status 0, text \"Blank disc\""},
        {"cdrom SMALL", "VeraDive_CdvdBurnerGrabber_GetTOCInformation=8,0,Illegal request", false, 1,
         "VeraDive_CdvdBurnerGrabber_GetTOCInformation() failed, exception 8, status 0, text \"Illegal request\""},
        // Any other failure is raised with its text.
        {"cdrom SMALL", "VeraDive_CdvdBurnerGrabber_GetTOCInformation=28,21,Read error", true, 2, ""},
        {"cdrom MISSING", "", true, 2, ""},
        // A track whose information cannot be read is skipped without a trace.
        {"cdrom SMALL", "VeraDive_CdvdBurnerGrabber_GetTrackInformation=28,0,x", false, 2,
         "VeraDive_CdvdBurnerGrabber_GetTrackInformation() failed, exception 28, status 0, text \"x\""},
    };
    const std::string empty = Scratch("cv-grab-empty.iso");
    WriteFileText(empty, "");
    for (const Case& c : cases) {
        std::string disc = c.disc;
        disc = ReplaceAllText(ReplaceAllText(ReplaceAllText(disc, "EMPTY", empty), "SMALL", smallIso), "MISSING",
                              TempPath("cv-no-such-image.iso"));
        Describe("[CdRom0]\ndisc = " + disc + "\n");
        Open("CdRom0");
        InjectFailures(c.failure);
        DeleteFileA(logFile.c_str());
        TsbTrackList tracks;
        bool raised = false;
        std::string refused = "left from before";
        try {
            ReadTocTrackList(tracks, burner, &refused);
        } catch (const EsbError& e) {
            raised = true;
            EXPECT_EQ(e.what(), burner.Message);
            EXPECT_EQ(burner.Message.rfind("VeraDive_CdvdBurnerGrabber_GetTOCInformation() failed, exception ", 0), 0u);
        }
        InjectFailures("");
        EXPECT_EQ(raised, c.raises) << c.disc << " " << c.failure;
        EXPECT_EQ(tracks.Count(), 0) << c.disc << " " << c.failure;
        EXPECT_EQ(Logged().size(), c.logLines) << c.disc << " " << c.failure;
        EXPECT_EQ(refused, c.refused) << c.disc << " " << c.failure;
    }
    EXPECT_TRUE(LoggedLine("VeraDive_CdvdBurnerGrabber_GetTOCInformation"));

    // A closed drive: an empty list and no log line.
    burner.ShutDownGrabber();
    DeleteFileA(logFile.c_str());
    TsbTrackList tracks;
    ReadTocTrackList(tracks, burner);
    EXPECT_EQ(tracks.Count(), 0);
    EXPECT_EQ(Logged(), Lines{});
}

// A damaged table of contents: an entry marked invalid still gives its track when the track information is valid;
// a track whose information is invalid is traced in the log but not listed.
TEST_F(GrabRoad, TableOfContentsWithInvalidRecords)
{
    const std::string image = Scratch("cv-grab-damaged.bin");
    WritePattern(image, 9 * 2048);
    Describe("[CdRom0]\ndisc = cdrom " + image + "\ntracks = data 4 badentry, data 3 badinfo, data\n");
    Open("CdRom0");
    DeleteFileA(logFile.c_str());
    TsbTrackList tracks;
    ReadTocTrackList(tracks, burner);
    ASSERT_EQ(tracks.Count(), 2);
    EXPECT_EQ(tracks.Items(0)->TrackSizeInLB, 4);
    EXPECT_EQ(tracks.Items(0)->TOC_ENTRY.m__BOOLEAN__IsValid, 0);
    EXPECT_EQ(tracks.Items(1)->TrackSizeInLB, 2);
    EXPECT_TRUE(LoggedLine("TOC Index 1, Track Number: 0x01, Entry Valid: No"));
    EXPECT_TRUE(LoggedLine("TOC Index 2, Track Number: 0x02, Entry Valid: Yes")) << "traced though not listed";
    EXPECT_TRUE(LoggedLine("Starting LBA 4, Starting MSF 0:2:4, Ending LBA 7, Ending MSF 0:2:7"));
}

// On a DVD-R or DVD+R (as the engine object's disc type says) the last two table positions are not read.
TEST_F(GrabRoad, TableOfContentsOfARecordableDvdStopsBeforeItsLastTwoPositions)
{
    const std::string image = Scratch("cv-grab-dvdr.bin");
    WritePattern(image, 9 * 2048);
    struct Case {
        const char* tracks;
        ::DISC_TYPE type;
        std::int32_t listed;
    } cases[] = {
        {"data 4, data 3, data", DISC_TYPE_DVDR, 1},     {"data 4, data 3, data", DISC_TYPE_DVDPLUSR, 1},
        {"data 4, data", DISC_TYPE_DVDR, 0},             {"data 4, data 3, data", DISC_TYPE_DVDROM, 3},
        {"data 4, data 3, data", DISC_TYPE_UNKNOWN, 3},  {"data 4, data 3, data", DISC_TYPE_DVDR_DL, 3},
    };
    for (const Case& c : cases) {
        Describe("[CdRom0]\ndisc = dvdr " + image + "\ntracks = " + c.tracks + "\n");
        Open("CdRom0");
        burner.DiscType = c.type;
        TsbTrackList tracks;
        ReadTocTrackList(tracks, burner);
        EXPECT_EQ(tracks.Count(), c.listed) << c.tracks << " as disc type " << c.type;
    }
    burner.DiscType = DISC_TYPE_UNKNOWN;
}

// ---- Action list ----

TEST_F(GrabRoad, ActionListProtocol)
{
    TsbStagedAction a, c;
    a.Stages = c.Stages = TsbStages{};
    {
        TsbActionList list;
        list.Burner = &burner;
        list.OnAction = Collect();
        list.Add()->Action = &a;
        list.Add();
        list.Add()->Action = &c;
        list.UpdateActionsEvent();
        EXPECT_TRUE(a.OnAction && c.OnAction);
        EXPECT_EQ(Run(list), std::vector<std::string>{});
        EXPECT_EQ(a.AL, &list);

        // Assign copies the action and the page number; other sources are refused.
        TsbActionItem* copy = list.Add();
        list.Items(0)->PageOwner = 7;
        copy->Assign(list.Items(0));
        EXPECT_EQ(copy->Action, &a);
        EXPECT_EQ(copy->PageOwner, 7);
        EXPECT_THROW(copy->Assign(&burner), EConvertError);
    }
    // The list is gone; its actions and the engine object are not.
    a.DoActionEvent("still here", litInfo);
    EXPECT_EQ(messages, (std::vector<Message>{{"still here", litInfo}}));

    // No item: refused before any progress.
    progress.clear();
    try {
        a.RunAction(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const EsbException& e) {
        EXPECT_STREQ(e.what(), "Invalid action");
    }
    EXPECT_EQ(progress, std::vector<std::int32_t>{});

    // An item of a collection of another class.
    TsbCollection<TsbActionItem> other;
    EXPECT_THROW(a.RunAction(other.Add()), EInvalidCast);
}

TEST_F(GrabRoad, EjectReportsAndReloadsEvenAfterAFailure)
{
    Describe("[CdRom0]\ndisc = cdrom " + smallIso + "\n");
    Open("CdRom0");
    burner.LoadAfter = true;
    TsbGrabAction action;
    action.OnAction = Collect();
    TsbActionList list;
    list.Burner = &burner;
    list.Add()->Action = &action;
    action.Eject = true;
    InjectFailures("VeraDive_CdvdBurnerGrabber_Eject=8,0,Tray locked");
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    InjectFailures("");
    const std::string failure =
        "VeraDive_CdvdBurnerGrabber_Eject() failed, exception 8, status 0, text \"Tray locked\"";
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), (Message{failure, litError}));
    EXPECT_TRUE(LoggedLine(failure));

    // The failed eject still opened the tray; the reload closed it: the disc is there for the next run.
    messages.clear();
    burner.LoadAfter = false;
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages.back(), (Message{"Eject disc", litInfo}));
    EXPECT_EQ(Run(list).size(), 1u);  // without LoadAfter it is gone: the drive test fails now

    // The same failed eject without the reload leaves the disc out.
    Open("CdRom0");
    InjectFailures("VeraDive_CdvdBurnerGrabber_Eject=8,0,Tray locked");
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    InjectFailures("");
    EXPECT_EQ(Run(list).size(), 1u);
}

std::atomic<int> g_pumped{0};
void CountingPump() { ++g_pumped; }

// A handler of the engine's reports that fails inside an engine call fails that call with its own error once the
// call has returned; meanwhile the engine's later reports in that call reach no handler but keep the window alive
// (the message pump runs). Nothing is left kept: the next call reports to the handlers again and raises nothing.
TEST_F(GrabRoad, AHandlerThatFailsInsideAnEngineCallFailsThatCallAlone)
{
    Describe("[CdRom0]\ndisc = cdrom " + smallIso + "\ntracks = data 10, data\n");
    TsbTrackList tracks;
    TsbGrabAction grab;  // its stages test the drive only; no track to read
    TsbActionList list;
    list.Burner = &burner;
    list.Add()->Action = &grab;
    const auto readToc = [&] {
        Open("CdRom0");
        tracks.Add();
        ReadTocTrackList(tracks, burner);
    };
    const auto runGrab = [&] {
        Open("CdRom0");
        grab.RunAction(list.Items(0));
    };
    // Each call of the function reports 0, 50 and 100 %: events 1 to 3 come from its first call, 4 to 6 from its
    // second; a grab run sends 0 % before its first engine call.
    struct Case {
        const char* function;  // the call the stand-in engine reports from
        int failingEvent;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"VeraDive_CdvdBurnerGrabber_GetTOCInformation", 1, readToc},
        {"VeraDive_CdvdBurnerGrabber_GetTrackInformation", 4, readToc},  // the second track's
        {"VeraDive_CdvdBurnerGrabber_CreateEx", 1, [&] { Open("CdRom0"); }},
        {"VeraDive_CdvdBurnerGrabber_TestUnitReady", 2, runGrab},
        {"VeraDive_CdvdBurnerGrabber_Eject", 2,
         [&] {
             grab.Eject = true;
             burner.LoadAfter = true;
             runGrab();
         }},
    };
    SetMessagePump(&CountingPump);
    SetKeepAlive(&sbProcessMessages);
    for (const Case& c : cases) {
        burner.ShutDownGrabber();
        const std::uint32_t openDrives = VeraDiveSim_OpenDrives();
        grab.Eject = false;
        int calls = 0;
        sbCallBackEventer->OnWriteProgress = [&](TObject*, std::int32_t) {
            if (++calls == c.failingEvent)
                throw std::runtime_error("the page failed");
        };
        SetEnvironmentVariableA("CVBURNER16_REPORT", c.function);
        sbLastPercent = 100;  // so that each report is an event
        g_pumped = 0;
        DeleteFileA(logFile.c_str());
        std::string raised;
        try {
            c.call();
        } catch (const std::exception& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, "the page failed") << c.function;
        EXPECT_EQ(calls, c.failingEvent) << c.function << ": nothing more reached the handler";
        EXPECT_EQ(g_pumped, 2) << c.function << ": the two later reports of the call handled the messages";
        EXPECT_TRUE(LoggedLine(std::string("A handler of the engine's reports failed during ") + c.function +
                               ": the page failed"))
            << c.function;
        EXPECT_EQ(tracks.Count(), 0) << c.function << ": no list read in part";
        if (std::string(c.function) == "VeraDive_CdvdBurnerGrabber_CreateEx") {
            EXPECT_EQ(burner.CdvdBurnerGrabber, nullptr);
            EXPECT_EQ(VeraDiveSim_OpenDrives(), openDrives) << "the drive opened meanwhile is closed again";
        }

        // Nothing is left for the next call: it reports to the handler again and raises nothing.
        progress.clear();
        sbCallBackEventer->OnWriteProgress = [this](TObject*, std::int32_t p) { progress.push_back(p); };
        SetEnvironmentVariableA("CVBURNER16_REPORT", "VeraDive_CdvdBurnerGrabber_TestUnitReady");
        grab.Eject = false;
        EXPECT_NO_THROW(runGrab()) << c.function;
        EXPECT_EQ(progress, (std::vector<std::int32_t>{0, 0, 50, 100})) << c.function;
        for (const std::string& line : Logged())
            EXPECT_EQ(line.find("dropped"), std::string::npos) << c.function << ": " << line;
        EXPECT_FALSE(TakeHandlerFailure()) << c.function;
    }
    SetEnvironmentVariableA("CVBURNER16_REPORT", "");
    SetKeepAlive(nullptr);
    SetMessagePump(nullptr);
    burner.LoadAfter = false;
}

// A handler fails on the calling thread, then one more report arrives with a message posted to that thread's own
// queue meanwhile: true when the report's keep-alive handled the message.
bool KeepAliveHandledItsThreadsMessage()
{
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
    std::int64_t total = 100, done = 10;
    sbLastPercent = 0;
    EngineCallback(12, nullptr, &total, &done);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    done = 20;
    EngineCallback(12, nullptr, &total, &done);
    const bool handled = !PeekMessageW(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE);
    EXPECT_TRUE(TakeHandlerFailure());
    return handled;
}

// The program's keep-alive handles messages on the thread that owns the windows only: on a worker (the device
// search's, a burn or erase thread) it leaves the worker's queue alone, which holds none of the program's windows.
TEST_F(GrabRoad, AfterAHandlerFailedOnlyTheWindowsThreadHandlesMessages)
{
    ui::Application::Instance().Initialize();
    InstallApplicationMessageHandling();
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("the page failed"); };
    bool handledOnAWorker = true;
    std::thread([&] { handledOnAWorker = KeepAliveHandledItsThreadsMessage(); }).join();
    EXPECT_FALSE(handledOnAWorker);
    EXPECT_TRUE(KeepAliveHandledItsThreadsMessage()) << "on the windows' thread";
    RemoveApplicationMessageHandling();
}

// ---- Staged action ----

class StagedRun : public GrabRoad {
protected:
    void SetUp() override
    {
        GrabRoad::SetUp();
        Describe("[CdRom0]\nread = cdr\nwrite = cdr\ndisc = cdr " + smallIso + "\n");
        Open("CdRom0");
        list.Burner = &burner;
        list.Add()->Action = &action;
        action.OnAction = Collect();
    }
    TsbActionList list;
    TsbStagedAction action;
};

TEST_F(StagedRun, EveryStageInOrderWithItsTexts)
{
    EXPECT_EQ(action.Stages.bits, 0x05FF);
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    const std::vector<Message> expected = {
        {"160 MBs of cache will be used during burn process", litInfo},
        {"Testing unit ready", litInfo},
        {"Track-At-Once: Yes, Session-At-Once: Yes, Disc-At-Once PQ: Yes, Disc-At-Once raw P-W: Yes", litInfo},
        {"Getting BUP (Buffer Underrun Protection) support", litInfo},
        {"BUP (Buffer Underrun Protection) Enabled: No, Supported: Yes", litInfo},
        {"Enabling BUP (Buffer Underrun Protection)", litInfo},
        {"Setting CD/DVD speeds", litInfo},
        {"Getting current CD/DVD speeds", litInfo},
        {"Current read speed 7040 KBps (7040 maximum)", litInfo},
        {"Current write speed 8448 KBps (8448 maximum)", litInfo},
        {"Getting track information", litInfo},
        {"Track Blank: Yes, NWA valid: Yes, free LBs 359827, track ą 2", litInfo},
        {"Getting disc information", litInfo},
        {"Disc erasable: No, Disc status: 0x02, Last session status: 0x03, Disc type: 0", litInfo},
    };
    EXPECT_EQ(messages, expected);
    EXPECT_TRUE(LoggedLine("VeraDive_CdvdBurnerGrabber_GetSpeeds: CurrentReadSpeed: 7040,MaximumReadSpeed: 7040,"
                           "CurrentWriteSpeed: 8448,MaximumWriteSpeed: 8448"));
    EXPECT_TRUE(LoggedLine("VeraDive_CdvdBurnerGrabber_GetTrackInformation: (for TRACK_NUMBER_INVISIBLE)"));
    // Result texts are logged, progress texts are not. The log is in the code page: 1252, the tests' own, has no
    // letter for the track text's, so its default character stands in.
    EXPECT_TRUE(LoggedLine(expected[4].text));
    EXPECT_TRUE(LoggedLine("Track Blank: Yes, NWA valid: Yes, free LBs 359827, track ? 2"));
    EXPECT_FALSE(LoggedLine("Testing unit ready"));

    // Without the enhanced log the texts still pass through the engine object's Message but send nothing.
    messages.clear();
    list.EnhancedLog = false;
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, std::vector<Message>{});
    EXPECT_EQ(burner.Message, expected.back().text);

    // The engine object's own messages reach the action's event.
    burner.DoActionEvent(nullptr, "from the engine object", litWarning);
    EXPECT_EQ(messages, (std::vector<Message>{{"from the engine object", litWarning}}));
}

TEST_F(StagedRun, FailingStagesRaiseOrWarn)
{
    struct Case {
        const char* failure;
        const char* function;
        bool raises;
        const char* text;  // raising: the last message of the run; warning: a later stage's text
    };
    const Case cases[] = {
        {"VeraDive_CdvdBurnerGrabber_TestUnitReady=8,0,Medium not present", "VeraDive_CdvdBurnerGrabber_TestUnitReady",
         true, "Testing unit ready"},
        {"VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes=6,5,x", "VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes",
         true, "Testing unit ready"},
        {"VeraDive_CdvdBurnerGrabber_GetBUP=6,5,x", "VeraDive_CdvdBurnerGrabber_GetBUP", true,
         "Getting BUP (Buffer Underrun Protection) support"},
        {"VeraDive_CdvdBurnerGrabber_SetBUP=6,5,x", "VeraDive_CdvdBurnerGrabber_SetBUP", true,
         "Enabling BUP (Buffer Underrun Protection)"},
        {"VeraDive_CdvdBurnerGrabber_SetSpeeds=8,0,Speed", "VeraDive_CdvdBurnerGrabber_SetSpeeds", false,
         "Getting current CD/DVD speeds"},
        {"VeraDive_CdvdBurnerGrabber_GetSpeeds=6,5,x", "VeraDive_CdvdBurnerGrabber_GetSpeeds", true,
         "Getting current CD/DVD speeds"},
        {"VeraDive_CdvdBurnerGrabber_GetTrackInformation=8,0,x", "VeraDive_CdvdBurnerGrabber_GetTrackInformation",
         false, "Getting disc information"},
        {"VeraDive_CdvdBurnerGrabber_GetDiscInformation=6,5,x", "VeraDive_CdvdBurnerGrabber_GetDiscInformation", true,
         "Getting disc information"},
    };
    for (const Case& c : cases) {
        messages.clear();
        InjectFailures(c.failure);
        const auto raised = Run(list);
        InjectFailures("");
        const std::string prefix = std::string(c.function) + "() failed, exception ";
        ASSERT_EQ(raised.size(), c.raises ? 1u : 0u) << c.failure;
        std::string failure;
        if (c.raises) {
            failure = raised[0];
            EXPECT_EQ(burner.Message, failure);
            // The failing stage is the last one that spoke: no result text and no later stage follow.
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back(), (Message{c.text, litInfo})) << c.failure;
        } else {
            const auto warning = std::find_if(messages.begin(), messages.end(),
                                              [](const Message& m) { return m.kind == litWarning; });
            ASSERT_NE(warning, messages.end()) << c.failure;
            failure = warning->text;
            EXPECT_NE(std::find(warning, messages.end(), Message{c.text, litInfo}), messages.end());
        }
        EXPECT_EQ(failure.rfind(prefix, 0), 0u) << failure;
        EXPECT_TRUE(LoggedLine(failure)) << failure;
    }
}

TEST_F(StagedRun, OptionalStages)
{
    // No stage: only the progress start and the hook on the engine object.
    action.Stages = TsbStages{};
    burner.OnAction = nullptr;
    progress.clear();
    DeleteFileA(logFile.c_str());
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, std::vector<Message>{});
    EXPECT_EQ(Logged(), Lines{});
    EXPECT_TRUE(burner.OnAction);

    // Enabling protection without asking whether it is supported does nothing.
    action.Stages = TsbStages{}.Include(sSetBUP);
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, std::vector<Message>{});

    // Power calibration only when asked for; its failure is kept quiet (a CD-ROM cannot be calibrated).
    Describe("[CdRom0]\nwrite = cdr\ndisc = cdrom " + smallIso + "\n");
    Open("CdRom0");
    action.Stages = TsbStages{}.Include(sSendOPC);
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, std::vector<Message>{});
    burner.BurnOptions.IsSOPC = true;
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, (std::vector<Message>{{"Sending OPC (Optimum Power Calibration)", litInfo}}));
    EXPECT_EQ(burner.sbException, EN_SCSI_CDB_FAILED);

    // Building an image needs a file tree, which nothing here makes: skipped without a text.
    messages.clear();
    action.Stages = TsbStages{}.Include(sBuildISO9660JolietFileTree).Include(sVerify);
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, std::vector<Message>{});
}

// Building the image of a prepared file tree: the boot image first when asked for, the start address from the
// invisible track, the disc label and the program's path, then the size to save in whole megabytes, rounded down.
TEST_F(StagedRun, BuildingAnImageSetsItsBootImageAndTellsWhatItNeeds)
{
    const std::string content = Scratch("cv-grab-tree.bin"), boot = Scratch("cv-grab-boot.img");
    WritePattern(content, 5242879);  // 5 MB less one byte: 4 MB to save
    WriteFileText(boot, std::string(2048, 'b'));
    ASSERT_EQ(VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(&burner.ISO9660JolietFileTree, content.c_str(), nullptr,
                                                               0, nullptr),
              EN_SUCCESS);
    const auto lastBuild = [&] {
        char text[4096] = {};
        VeraDiveSim_ISO9660JolietFileTree_LastBuild(burner.ISO9660JolietFileTree, text, sizeof text);
        return std::string(text);
    };
    burner.DiscLabel = "HOLIDAY";
    burner.FileSystem.EnabledEIT = true;
    burner.FileSystem.BootImage = boot;
    action.Stages = TsbStages{}.Include(sGetTrackInfo).Include(sBuildISO9660JolietFileTree);
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], (Message{"Building ISO image", litInfo}));
    EXPECT_EQ(messages.back(), (Message{"Need to save 4 MB", litInfo}));
    EXPECT_TRUE(LoggedLine("Need to save 4 MB"));
    EXPECT_TRUE(LoggedLine("VeraDive_ISO9660JolietFileTree_SetBootImage: BootImage: " + boot));
    // The writable address after the disc's one track of 20 blocks, 0 and 1, the label, the program twice.
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    EXPECT_EQ(lastBuild(), "20|0|1|HOLIDAY|" + std::string(exe) + "|" + exe + "|" + boot);

    // Without the track stage the start address is 0; without the switch no boot image is set; the "Need to save"
    // text goes out even without the enhanced log.
    messages.clear();
    list.EnhancedLog = false;
    burner.FileSystem.EnabledEIT = false;
    action.Stages = TsbStages{}.Include(sBuildISO9660JolietFileTree);
    DeleteFileA(logFile.c_str());
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, (std::vector<Message>{{"Need to save 4 MB", litInfo}}));
    EXPECT_FALSE(LoggedLine("VeraDive_ISO9660JolietFileTree_SetBootImage: BootImage: " + boot));
    EXPECT_EQ(lastBuild().substr(0, 4), "0|0|");

    // Failures raise with their own names: the build's without "Joliet".
    burner.FileSystem.EnabledEIT = true;
    for (const auto& [failure, prefix] : std::vector<std::pair<const char*, const char*>>{
             {"VeraDive_ISO9660JolietFileTree_SetBootImage=5,2,No boot image",
              "VeraDive_ISO9660JolietFileTree_SetBootImage() failed, exception 5, status 2, text \"No boot image\""},
             {"VeraDive_ISO9660JolietFileTree_BuildImage=5,112,Disc full",
              "VeraDive_ISO9660FileTree_BuildImage() failed, exception 5, status 112, text \"Disc full\""}}) {
        InjectFailures(failure);
        const auto raised = Run(list);
        InjectFailures("");
        ASSERT_EQ(raised.size(), 1u) << failure;
        EXPECT_EQ(raised[0], prefix);
    }
    burner.ShutDownFileTree();
}

TEST_F(StagedRun, AFreedActionIsNoLongerReachedThroughTheEngineObject)
{
    {
        TsbStagedAction gone;
        gone.Stages = TsbStages{};
        gone.OnAction = Collect();
        list.Items(0)->Action = &gone;
        Run(list);
    }
    burner.DoActionEvent(nullptr, "after the action", litInfo);
    EXPECT_EQ(messages, std::vector<Message>{});
}

// ---- Grab ----

class GrabRun : public GrabRoad {
protected:
    void Prepare(const std::string& disc, const std::string& extra = "")
    {
        Describe("[CdRom0]\nread = cdr dvdrom\ndisc = " + disc + "\n" + extra);
        Open("CdRom0");
        list.Burner = &burner;
        list.Add()->Action = &action;
        action.OnAction = Collect();
    }
    void AddTrack(std::int32_t number, const std::string& file, TsbTrackType type = ttData)
    {
        TsbGrabTrack* t = action.GrabTrackList().Add();
        t->TrackNumber = number;
        t->FileName = file;
        t->TrackType = type;
    }
    // The files matching a pattern in the temporary folder, where the tests' images are written.
    static std::size_t TempFiles(const std::string& pattern)
    {
        std::size_t n = 0;
        WIN32_FIND_DATAA f;
        HANDLE h = FindFirstFileA(TempPath(pattern).c_str(), &f);
        if (h != INVALID_HANDLE_VALUE) {
            do
                ++n;
            while (FindNextFileA(h, &f));
            FindClose(h);
        }
        return n;
    }
    // An image is written under a name of its own beside its target; none may stay behind.
    static std::size_t StagedImages() { return TempFiles("cvt*.tmp"); }
    TsbActionList list;
    TsbGrabAction action;
};

TEST_F(GrabRun, ADataTrackBecomesAnIdenticalImage)
{
    EXPECT_EQ(action.Stages, TsbStages{}.Include(sTestUnitReady));
    EXPECT_FALSE(action.Eject);
    const std::string image = Scratch("cv-grab-source.iso");
    WritePattern(image, 512 * 2048);  // eight reads of the engine
    Prepare("dvdrom " + image);
    const std::string out = Scratch("cv-grab-out.iso"), small = Scratch("cv-grab-small.iso");
    AddTrack(1, out);
    WriteFileText(out, "an earlier image of that name");
    EXPECT_FALSE(sbGrabbing);
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_TRUE(ReadFileText(out) == ReadFileText(image)) << "the image and its copy differ";
    EXPECT_EQ(StagedImages(), 0u);
    EXPECT_TRUE(action.FinalSuccess());
    EXPECT_TRUE(sbGrabbing);
    const std::vector<Message> expected = {
        {"Testing unit ready", litInfo}, {"Grabbing Track # 1", litInfo}, {"Grabbing complete", litInfo}};
    EXPECT_EQ(messages, expected);
    // 0 when the run starts, the engine's reads in eighths, and 100 once more for the finished track.
    EXPECT_EQ(progress, (std::vector<std::int32_t>{0, 12, 25, 37, 50, 62, 75, 87, 100, 100}));
    EXPECT_TRUE(LoggedLine("VeraDive_CdvdBurnerGrabber_GrabTrack: Track #1, Output file: " + out));

    // The committed fixture too, on another run of the same action.
    Describe("[CdRom0]\ndisc = cdrom " + smallIso + "\n");
    Open("CdRom0");
    action.GrabTrackList().Clear();
    AddTrack(1, small);
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_TRUE(ReadFileText(small) == ReadFileText(smallIso)) << "the image and its copy differ";
}

TEST_F(GrabRun, ASlowDriveReadsAtItsRateAndStillCopiesEveryByte)
{
    const std::string image = Scratch("cv-grab-slow.iso");
    WritePattern(image, 512 * 2048);  // 1 MB: half a second at 2 MB a second
    Prepare("dvdrom " + image, "readrate = 2048\n");
    const std::string out = Scratch("cv-grab-slow-out.iso");
    AddTrack(1, out);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(450));
    EXPECT_TRUE(ReadFileText(out) == ReadFileText(image)) << "the image and its copy differ";
}

TEST_F(GrabRun, EmptyGrabList)
{
    Prepare("cdrom " + smallIso);
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, (std::vector<Message>{{"Testing unit ready", litInfo}, {"Grabbing complete", litInfo}}));
    EXPECT_EQ(progress, std::vector<std::int32_t>{0});
}

TEST_F(GrabRun, ADriveThatIsNotReadyReadsNothing)
{
    Prepare("none");
    const std::string out = Scratch("cv-grab-none.iso");
    AddTrack(1, out);
    const auto raised = Run(list);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], "VeraDive_CdvdBurnerGrabber_TestUnitReady() failed, exception 8, status 0, text "
                         "\"Medium not present\"");
    EXPECT_EQ(raisedSides, std::vector<TsbGrabFailure>{gfRead}) << "the drive's failure";
    EXPECT_FALSE(action.FinalSuccess());
    EXPECT_FALSE(sbGrabbing);
    EXPECT_FALSE(FileExists(out));
    EXPECT_EQ(messages, (std::vector<Message>{{"Testing unit ready", litInfo}}));
}

TEST_F(GrabRun, FailedTracksAreLoggedAndTheNextOneIsRead)
{
    Prepare("cdrom " + smallIso);
    const std::string badPath = TempPath("cv-no-such-folder\\out.iso"), good = Scratch("cv-grab-good.iso");
    AddTrack(1, badPath);
    AddTrack(257, good);  // reaches the engine as track 1
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_FALSE(action.FinalSuccess());
    EXPECT_TRUE(ReadFileText(good) == ReadFileText(smallIso)) << "the image and its copy differ";
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 100), 2);  // the engine's and the action's, second track
    EXPECT_EQ(messages.back(), (Message{"Grabbing complete", litInfo}));
    // A folder that does not exist takes no file: the track fails before the engine reads it.
    const std::string failure = action.GrabTrackList().Items(0)->FailureText;
    EXPECT_EQ(failure.rfind("Cannot create a file in " + ExtractFilePathAnsi(badPath) + ", status ", 0), 0u) << failure;
    EXPECT_TRUE(LoggedLine(failure));

    // An injected failure: every track fails, still no exception.
    messages.clear();
    InjectFailures("VeraDive_CdvdBurnerGrabber_GrabTrack=28,23,Unrecovered read error");
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    InjectFailures("");
    EXPECT_FALSE(action.FinalSuccess());
    EXPECT_EQ(burner.Message, "VeraDive_CdvdBurnerGrabber_GrabTrack() failed, exception 28, status 23, text "
                              "\"Unrecovered read error\"");
    EXPECT_EQ(messages.back(), (Message{"Grabbing complete", litInfo}));
}

// Each track tells its outcome and which side failed. A track is written under a name of its own and takes its
// name only when it was read whole: an image of that name from an earlier grab survives a failed read, and no
// half-written file remains.
TEST_F(GrabRun, EveryTrackTellsItsOutcomeAndAFailedReadKeepsTheEarlierImage)
{
    Prepare("cdrom " + smallIso);
    const std::string missing = TempPath("cv-no-such-folder\\out.iso"), earlier = Scratch("cv-grab-earlier.iso"),
                      kept = Scratch("cv-grab-kept.iso"), good = Scratch("cv-grab-whole.iso");
    AddTrack(1, missing);
    AddTrack(1, earlier);
    WriteFileText(earlier, "the image of an earlier grab");
    // The second read meets an unreadable block after writing ten.
    SetEnvironmentVariableA("CVBURNER16_BAD_SECTOR", "10");
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    SetEnvironmentVariableA("CVBURNER16_BAD_SECTOR", "");
    const TsbGrabTrack& first = *action.GrabTrackList().Items(0);
    const TsbGrabTrack& second = *action.GrabTrackList().Items(1);
    EXPECT_FALSE(action.FinalSuccess());
    EXPECT_FALSE(first.Grabbed);
    EXPECT_EQ(first.Failure, gfWrite);
    EXPECT_TRUE(first.SystemError == ERROR_FILE_NOT_FOUND || first.SystemError == ERROR_PATH_NOT_FOUND)
        << first.SystemError << ": the folder is not there";
    EXPECT_FALSE(second.Grabbed);
    EXPECT_EQ(second.Failure, gfRead);
    EXPECT_EQ(second.SystemError, 23u);
    EXPECT_NE(second.FailureText.find("Unrecovered read error at block 10"), std::string::npos);
    EXPECT_EQ(ReadFileText(earlier), "the image of an earlier grab");
    EXPECT_EQ(StagedImages(), 0u) << "the half-written image is gone";

    // A file of the name is left alone by any failure; a new run starts every outcome afresh.
    action.GrabTrackList().Clear();
    AddTrack(1, kept);
    WriteFileText(kept, "the user's own file");
    InjectFailures("VeraDive_CdvdBurnerGrabber_GrabTrack=5,32,Sharing violation");
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    InjectFailures("");
    EXPECT_EQ(ReadFileText(kept), "the user's own file");
    EXPECT_FALSE(action.GrabTrackList().Items(0)->Grabbed);
    // A failed system call may be the drive's as well as the file's: the engine does not say which.
    EXPECT_EQ(action.GrabTrackList().Items(0)->Failure, gfOther);
    action.GrabTrackList().Items(0)->FileName = good;
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_TRUE(action.GrabTrackList().Items(0)->Grabbed);
    EXPECT_EQ(action.GrabTrackList().Items(0)->FailureText, "");
    EXPECT_EQ(action.GrabTrackList().Items(0)->Failure, gfNone);
    EXPECT_TRUE(action.FinalSuccess());
    EXPECT_TRUE(ReadFileText(good) == ReadFileText(smallIso));
    EXPECT_EQ(StagedImages(), 0u);
}

// A progress handler that fails during a read ends the grab with its own error once the engine's read has
// returned: the tracks saved before it stay, the track being read leaves its earlier file as it was, no further
// track is read and nothing says the grab completed.
TEST_F(GrabRun, AFailingProgressHandlerEndsTheGrabWithItsError)
{
    const std::string image = Scratch("cv-grab-handler.iso");
    WritePattern(image, 256 * 2048);
    Prepare("dvdrom " + image);
    const std::string one = Scratch("cv-grab-handler-1.iso"), two = Scratch("cv-grab-handler-2.iso"),
                      three = Scratch("cv-grab-handler-3.iso");
    AddTrack(1, one);
    AddTrack(1, two);
    AddTrack(1, three);
    WriteFileText(two, "an earlier image");
    int hundreds = 0;
    sbCallBackEventer->OnWriteProgress = [&](TObject*, std::int32_t p) {
        hundreds += p == 100;
        if (hundreds >= 2 && p > 0 && p < 100)  // inside the second track's read
            throw std::runtime_error("the page failed");
    };
    const auto raised = Run(list);
    EXPECT_EQ(raised, std::vector<std::string>{"the page failed"});
    EXPECT_FALSE(action.FinalSuccess());
    EXPECT_TRUE(action.GrabTrackList().Items(0)->Grabbed);
    EXPECT_TRUE(ReadFileText(one) == ReadFileText(image));
    EXPECT_FALSE(action.GrabTrackList().Items(1)->Grabbed);
    EXPECT_EQ(ReadFileText(two), "an earlier image");
    EXPECT_FALSE(FileExists(three));
    EXPECT_EQ(StagedImages(), 0u);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), Message{"Grabbing complete", litInfo}), 0);
    EXPECT_TRUE(LoggedLine("A handler of the engine's reports failed during VeraDive_CdvdBurnerGrabber_GrabTrack: "
                           "the page failed"));
    EXPECT_FALSE(TakeHandlerFailure()) << "nothing is left for a later call";
}

// A stop request reads no further track; it stays until withdrawn, so the caller clears it before the next grab.
TEST_F(GrabRun, ACancelledRunReadsNoFurtherTrack)
{
    Prepare("cdrom " + smallIso);
    const std::string first = Scratch("cv-grab-first.iso"), second = Scratch("cv-grab-second.iso");
    AddTrack(1, first);
    AddTrack(1, second);
    sbCallBackEventer->OnWriteProgress = [&](TObject*, std::int32_t p) {
        if (p == 100)
            burner.CancelBurn();  // during the first track
    };
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_TRUE(FileExists(first));
    EXPECT_FALSE(FileExists(second));
    EXPECT_TRUE(action.GrabTrackList().Items(0)->Grabbed);
    EXPECT_FALSE(action.GrabTrackList().Items(1)->Grabbed);
    EXPECT_EQ(action.GrabTrackList().Items(1)->FailureText, "") << "not tried is no failure";
    const std::vector<Message> tail(messages.end() - 2, messages.end());
    EXPECT_EQ(tail, (std::vector<Message>{{"Grabbing canceled!", litWarning}, {"Grabbing complete", litInfo}}));

    // Still asked to stop: nothing is read at all.
    sbCallBackEventer->OnWriteProgress = nullptr;
    messages.clear();
    EXPECT_TRUE(burner.Cancel());
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_EQ(messages, (std::vector<Message>{{"Testing unit ready", litInfo},
                                              {"Grabbing canceled!", litWarning},
                                              {"Grabbing complete", litInfo}}));
    burner.ClearCancel();
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    EXPECT_TRUE(FileExists(second));
}

TEST_F(GrabRun, AudioTracksPassThroughATemporaryWaveFile)
{
    const std::string image = Scratch("cv-grab-audio-src.bin");
    WritePattern(image, 75 * 2352 + 2048);
    Prepare("cdrom " + image, "tracks = audio 75, data\n");
    const auto tempFiles = [] { return TempFiles("sb*") + StagedImages(); };
    const std::size_t before = tempFiles();
    const std::string wave = Scratch("cv-grab-track1.wav");
    AddTrack(1, wave, ttAudio);
    std::vector<std::int32_t> buffer;
    sbCallBackEventer->OnBufferStatus = [&](TObject*, std::int32_t p) { buffer.push_back(p); };
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    const std::string written = ReadFileText(wave);
    ASSERT_EQ(written.size(), 44u + 176400u);
    EXPECT_EQ(written.substr(0, 4), "RIFF");
    EXPECT_TRUE(written.substr(44) == ReadFileText(image).substr(0, 176400)) << "the samples differ";
    EXPECT_EQ(buffer.front(), 0);
    EXPECT_EQ(buffer.back(), 100);
    EXPECT_EQ(tempFiles(), before);

    // A compression level: the file is the wave file as a gzip stream.
    burner.CompressOptions = 5;
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    const std::string packed = ReadFileText(wave);
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed.substr(0, 2), "\x1f\x8b");
    EXPECT_LT(packed.size(), written.size());
    std::string unpacked(written.size() + 1, '\0');
    z_stream z{};
    ASSERT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(unpacked.data());
    z.avail_out = static_cast<uInt>(unpacked.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    unpacked.resize(z.total_out);
    inflateEnd(&z);
    EXPECT_TRUE(unpacked == written) << "the compressed file does not give back the wave file";
    EXPECT_EQ(tempFiles(), before);

    // A compression the engine does not know: raised, nothing after it, and no temporary file left.
    messages.clear();
    burner.CompressOptions = 42;
    const auto raised = Run(list);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], "VeraDive_DuzeDeru_UncompressedFileCompress() failed, exception 2");
    EXPECT_EQ(raisedSides, std::vector<TsbGrabFailure>{gfOther}) << "neither the drive's nor the file's";
    EXPECT_EQ(action.GrabTrackList().Items(0)->Failure, gfOther);
    EXPECT_FALSE(action.FinalSuccess());
    EXPECT_EQ(messages.back(), (Message{"Grabbing Track # 1", litInfo}));
    EXPECT_EQ(tempFiles(), before);

    // A read that fails is still followed by its compression; the track keeps the read's failure as what ended it.
    SetEnvironmentVariableA("CVBURNER16_BAD_SECTOR", "10");
    EXPECT_EQ(Run(list), std::vector<std::string>{"VeraDive_DuzeDeru_UncompressedFileCompress() failed, exception 2"});
    SetEnvironmentVariableA("CVBURNER16_BAD_SECTOR", nullptr);
    EXPECT_EQ(action.GrabTrackList().Items(0)->Failure, gfRead);
    EXPECT_NE(action.GrabTrackList().Items(0)->FailureText.find("Unrecovered read error at block 10"),
              std::string::npos);
    EXPECT_EQ(tempFiles(), before);

    // No wave file can be made (the temporary folder is missing): the file's failure, raised before any read.
    burner.CompressOptions = 0;
    messages.clear();
    char temp[MAX_PATH] = {};
    GetEnvironmentVariableA("TMP", temp, MAX_PATH);
    SetEnvironmentVariableA("TMP", TempPath("cv-no-such-folder").c_str());
    const auto noWave = Run(list);
    SetEnvironmentVariableA("TMP", *temp ? temp : nullptr);
    EXPECT_EQ(noWave, std::vector<std::string>{"Cannot create a temporary file for track 1"});
    EXPECT_EQ(raisedSides, std::vector<TsbGrabFailure>{gfWrite});
    EXPECT_EQ(action.GrabTrackList().Items(0)->Failure, gfWrite);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), Message{"Grabbing Track # 1", litInfo}), 0);
    EXPECT_EQ(tempFiles(), before);
}

// A file of the track's name that the image could not take the place of (a folder of that name, a read-only file,
// a file another program holds open without letting it be deleted) fails its track as the file's before anything
// is read, named with the reason, and stays as it was; the next track is read.
TEST_F(GrabRun, ATargetThatCannotBeReplacedFailsItsTrackBeforeTheRead)
{
    Prepare("cdrom " + smallIso);
    const std::string blocked = Scratch("cv-grab-blocked.iso"), good = Scratch("cv-grab-unblocked.iso");
    enum Obstacle { Folder, ReadOnly, HeldOpen };
    const struct {
        Obstacle obstacle;
        const char* why;
        std::uint32_t error;
    } cases[] = {{Folder, "a folder has this name", ERROR_ACCESS_DENIED},
                 {ReadOnly, "the file is read-only", ERROR_ACCESS_DENIED},
                 {HeldOpen, "another program has the file open", ERROR_SHARING_VIOLATION}};
    for (const auto& c : cases) {
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.obstacle == Folder) {
            ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
        } else {
            WriteFileText(blocked, "the user's own file");
            if (c.obstacle == ReadOnly)
                SetFileAttributesA(blocked.c_str(), FILE_ATTRIBUTE_READONLY);
            else  // as a program that reads it and lets others read and write, not delete
                held = CreateFileA(blocked.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        }
        action.GrabTrackList().Clear();
        AddTrack(1, blocked);
        AddTrack(1, good);
        DeleteFileA(good.c_str());
        DeleteFileA(logFile.c_str());
        messages.clear();
        EXPECT_EQ(Run(list), std::vector<std::string>{}) << c.why;
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);

        const TsbGrabTrack& refused = *action.GrabTrackList().Items(0);
        EXPECT_FALSE(refused.Grabbed) << c.why;
        EXPECT_EQ(refused.Failure, gfWrite) << c.why;
        EXPECT_EQ(refused.SystemError, c.error) << c.why;
        EXPECT_EQ(refused.FailureText, "Cannot replace " + blocked + ": " + c.why + ", status " +
                                           std::to_string(c.error));
        EXPECT_TRUE(LoggedLine(refused.FailureText)) << c.why;
        EXPECT_FALSE(LoggedLine("VeraDive_CdvdBurnerGrabber_GrabTrack: Track #1, Output file: " + blocked))
            << c.why << ": nothing is read for it";
        EXPECT_EQ(std::count(messages.begin(), messages.end(), Message{"Grabbing Track # 1", litInfo}), 1) << c.why;
        EXPECT_TRUE(action.GrabTrackList().Items(1)->Grabbed) << c.why;
        EXPECT_TRUE(ReadFileText(good) == ReadFileText(smallIso)) << c.why;
        EXPECT_EQ(StagedImages(), 0u) << c.why;
        if (c.obstacle == Folder) {
            EXPECT_TRUE(RemoveDirectoryA(blocked.c_str())) << "the folder stays, empty";
        } else {
            EXPECT_EQ(ReadFileText(blocked), "the user's own file") << c.why;
            SetFileAttributesA(blocked.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(blocked.c_str());
        }
    }
}

// Under a double-byte code page the second byte of a character may be a backslash (ソ is 0x83 0x5C, 表 is
// 0x95 0x5C): such names, and a folder of such a name, take their images where the whole characters say.
TEST_F(GrabRun, NamesWithABackslashAsTrailByteUnderCodePage932)
{
    CV_REQUIRE_CODE_PAGE(932);
    Prepare("cdrom " + smallIso);
    const std::wstring temp = AnsiToWide(TempPath("")), folder = temp + L"cv-grab-\u30bd";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring targets[] = {temp + L"\u30bd\u30d5\u30c8.iso", temp + L"\u8868.iso", temp + L"a\u8868b.iso",
                                    folder + L"\\\u8868.iso"};
    for (const std::wstring& target : targets) {
        std::string ansi;
        ASSERT_TRUE(WideToAnsiExactly(target, ansi));
        ASSERT_NE(WideToAnsi(target.substr(target.rfind(L'\\') + 1)).find('\x5C'), std::string::npos)
            << "a trail byte 0x5C in the name";
        AddTrack(1, ansi);
    }
    EXPECT_EQ(Run(list), std::vector<std::string>{});
    for (std::int32_t i = 0; i < action.GrabTrackList().Count(); ++i) {
        const TsbGrabTrack& track = *action.GrabTrackList().Items(i);
        EXPECT_TRUE(track.Grabbed) << i << ": " << track.FailureText;
        EXPECT_TRUE(ReadFileText(track.FileName) == ReadFileText(smallIso)) << i;
        DeleteFileW(targets[i].c_str());
    }
    EXPECT_EQ(StagedImages(), 0u);
    EXPECT_TRUE(RemoveDirectoryW(folder.c_str())) << "nothing left in the folder";
}

// ---- Last: the application terminates while a search runs ----

class AfterEverythingElse : public GrabRoad {};

TEST_F(AfterEverythingElse, SearchStopsWhenTheApplicationTerminates)
{
    std::string text;
    for (int i = 0; i <= 20; ++i)
        text += "[CdRom" + std::to_string(i) + "]\n";
    Describe(text);
    SetEnvironmentVariableA("CVBURNER16_OPEN_DELAY_MS", "40");  // about 1.7 s for the whole search
    TsbDeviceFinder finder;
    ui::Application::Instance().Terminate();
    finder.FindDevices(false);
    const std::int32_t found = finder.DeviceList().Count();
    EXPECT_LT(found, 21);
    // The worker has ended: nothing is added after the search returned.
    Sleep(300);
    EXPECT_EQ(finder.DeviceList().Count(), found);
    SetEnvironmentVariableA("CVBURNER16_OPEN_DELAY_MS", "");
}

// Once the application counts as ending, a quit that some loop took and did not pass on is asked again by the next
// Terminate (the launcher's Exit chosen again): the message loop ends on it.
TEST_F(AfterEverythingElse, TerminateAsksAgainWhenTheQuitWasLost)
{
    auto& application = ui::Application::Instance();
    application.Terminate();
    application.ProcessMessages();
    ASSERT_TRUE(application.Terminated());
    MSG quit{};
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    application.Terminate();
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
