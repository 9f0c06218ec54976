// The burn and erase threads against the stand-in engine: the nine burn modes, the image file copy, the erase,
// failures of the engine and of event handlers, and the engine object's own threads.
#include "SimExports.h"
#include "sbBurner.h"
#include "sbCallBack.h"
#include "sbClasses.h"
#include "sbLogger.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <numeric>
#include <stdexcept>

using namespace enginetest;
using Lines = std::vector<std::string>;

namespace {

// Byte i is (7i + i/65536) mod 256, so each 64 KiB block is shifted by one from the block before.
// For example, byte 0 is 0 and byte 65536 is (458752+1)&0xFF = 1.
std::string Pattern(std::size_t size)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 65536) & 0xFF);
    return data;
}

// What a disc holds after a file is written to it: whole 2,048-byte sectors.
std::string Sectors(std::string data)
{
    // Rounds up to whole sectors with zero padding: 70000 bytes become 35 sectors, 71680 bytes.
    data.resize((data.size() + 2047) / 2048 * 2048, '\0');
    return data;
}

// One OnAction call: its text and kind. The defaulted equality lets whole vectors of messages be
// compared.
struct Message {
    std::string text;
    TsbLogItemType kind;
    bool operator==(const Message&) const = default;
};

// An open writer (CdRom0) with a blank rewritable disc, a log writer that is on and the callback bridge's events
// recorded. The events arrive on the worker thread; the tests read them once the thread has ended.
class BurnThread : public ::testing::Test {
protected:
    // The device description is written and CVBURNER16_DEVICES is set before Open prepares the
    // grabber. Handlers are attached to sbCallBackEventer only after StartLogAndCallbackBridge has
    // run.
    void SetUp() override
    {
        description = Scratch("cv-burn-test.devices.txt", "");
        image = Scratch("cv-burn-disc.img", "");
        data = Scratch("cv-burn-data.bin", Pattern(70000));
        SetEnvironmentVariableA("CVBURNER16_DEVICES", description.c_str());
        Describe("cdrw");
        // Clears any failures a previous test left injected.
        InjectFailures("");
        logFile = StartLogAndCallbackBridge();
        sbCallBackEventer->OnAllowCancelWrite = [this](TObject*, bool allow) { allowCancel.push_back(allow); };
        sbCallBackEventer->OnWriteProgress = [this](TObject*, std::int32_t p) { progress.push_back(p); };
        sbCallBackEventer->OnBufferDisable = [this](TObject*) { ++bufferDisabled; };
        Open();
    }
    void TearDown() override
    {
        // Releases the tree and the grabber and clears injected failures. It then ends the bridge
        // and the logger before deleting the log and every scratch file.
        burner.ShutDownFileTree();
        burner.ShutDownGrabber();
        InjectFailures("");
        DoneCallBackEventer();
        DoneLogger();
        DeleteFileA(logFile.c_str());
        for (const auto& f : files)
            DeleteFileA(f.c_str());
    }
    std::string Scratch(const char* name, const std::string& content)
    {
        // Each scratch file is recorded in files, so TearDown deletes it even when an assertion
        // ends the test early.
        files.push_back(TempPath(name));
        WriteFileText(files.back(), content);
        return files.back();
    }
    void Describe(const char* disc)
    {
        // CdRom0 gets its write modes and a disc line naming the kind and the image file. Disc()
        // later reads that image file to see what was written.
        WriteFileText(description, std::string("[CdRom0]\nwrite = cdr cde test\ndisc = ") + disc + " " + image + "\n");
    }
    // A new handle: a disc left open by an earlier track is closed for it.
    void Open()
    {
        burner.TransportType = ttSpti;
        burner.DeviceName = "CdRom0";
        burner.PrepareGrabber();
    }
    void Tree(const std::string& file)
    {
        burner.ShutDownFileTree();
        // Replaces any earlier tree. ASSERT in a void helper returns only from the helper, so the
        // calling test carries on after a failure here.
        ASSERT_EQ(VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(&burner.ISO9660JolietFileTree, file.c_str(),
                                                                   nullptr, 0, nullptr),
                  EN_SUCCESS);
        ASSERT_EQ(VeraDive_ISO9660JolietFileTree_BuildImage(burner.ISO9660JolietFileTree, nullptr, 0, nullptr, 0, 0,
                                                            1, "NEW", "", ""),
                  EN_SUCCESS);
    }
    void Layout(const std::vector<std::string>& names, LONG_ count)
    {
        // The whole record is cleared first so no name from an earlier layout remains. The count
        // is stored as given, even when it differs from the number of names, which the 101 and 0
        // cases rely on.
        burner.DAODISCLAYOUT = {};
        burner.DAODISCLAYOUT.m__LONG__NumberOfEntries = count;
        // copy adds no zero; the cleared record supplies it after at most LAYOUT_FILE_NAME_SIZE -
        // 1 characters.
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i].copy(burner.DAODISCLAYOUT.m__DAO_DISC_LAYOUT_ENTRY[i].m__CHAR__FileName,
                          LAYOUT_FILE_NAME_SIZE - 1);
    }
    // Runs one thread of the engine object to its end, as its owner would; returns what left Execute.
    template <class Thread>
    std::exception_ptr Run(const std::function<void(Thread&)>& prepare = {})
    {
        // The thread is made, started and awaited inside this call, so every recorded event is
        // complete when the test reads it. OnAction also checks that the sender is the thread
        // object.
        Thread thread(&burner);
        thread.OnAction = [this](TObject* sender, const std::string& text, TsbLogItemType kind) {
            EXPECT_NE(dynamic_cast<TsbCustomThread*>(sender), nullptr);
            messages.push_back({text, kind});
        };
        if (prepare)
            prepare(thread);
        thread.Start();
        thread.WaitFor();
        EXPECT_TRUE(thread.Terminated());
        // After the run, the thread holds no pointer to the engine object.
        EXPECT_EQ(thread.Burner(), nullptr);
        // Whatever the thread caught, or null when it ended normally.
        return thread.FatalException();
    }
    std::exception_ptr Burn() { return Run<TsbBurnThread>(); }
    Lines Logged() const { return LogMessages(logFile); }
    std::size_t LoggedCount(const std::string& line) const
    {
        const Lines lines = Logged();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    std::string Disc() const { return ReadFileText(image); }

    // files lists every scratch file for TearDown. allowCancel, progress and bufferDisabled record
    // the bridge's events; messages records the thread's OnAction calls.
    std::string description, image, data, logFile;
    std::vector<std::string> files;
    std::vector<bool> allowCancel;
    std::vector<std::int32_t> progress;
    int bufferDisabled = 0;
    std::vector<Message> messages;
    TsbBurner burner;
};

const std::string kStarted = "Burning started";

}  // namespace

// ---- The writing modes ----

TEST_F(BurnThread, EveryWritingModeCallsItsFunctionAndNamesItInItsFailure)
{
    // function is the engine entry that receives the injected failure and is logged on entry.
    // failure is the name in the resulting message; for raw P-W from tree it differs from
    // function.
    struct Case {
        TsbBurnMode mode;
        const char* text;
        const char* function;
        const char* failure;
    };
    const Case cases[] = {
        {bmTrackAtOnce, "Track-At-Once (from tree)", "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree",
         "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree"},
        {bmSessionAtOnce, "Session-At-Once (from tree)", "VeraDive_CdvdBurnerGrabber_SessionAtOnce",
         "VeraDive_CdvdBurnerGrabber_SessionAtOnce"},
        {bmDiscAtOncePQFromTree, "Disc-At-Once PQ (from tree)", "VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree",
         "VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree"},
        {bmDiscAtOnceRawPWFromTree, "Disc-At-Once raw P-W (from tree)",
         "VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromTree",
         "VeraDive_CdvdBurnerGrabber_DiscAtOncePQ[RawPW]FromTree"},
        {bmDiscAtOncePQFromFile, "Disc-At-Once PQ (from file)", "VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile",
         "VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile"},
        {bmDiscAtOnceRawPWFromFile, "Disc-At-Once raw P-W (from file)",
         "VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile", "VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile"},
        {bmTrackAtOnceFromFile, "Track-At-Once (from file)", "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile",
         "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile"},
        {bmSessionAtOnceFromFile, "Session-At-Once (from file)", "VeraDive_CdvdBurnerGrabber_SessionAtOnce",
         "VeraDive_CdvdBurnerGrabber_SessionAtOnce"},
    };
    // Every mode finds what it writes: the tree, the layout and the file list all name the same data.
    Tree(data);
    // One layout entry and a one-file list, both naming the 70000-byte data file.
    Layout({data}, 1);
    burner.BurnFileList() = {data};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        burner.BurnOptions.Mode = c.mode;
        const std::vector<Message> expected = {{"Burning mode: " + std::string(c.text), litInfo}, {kStarted, litInfo}};
        // Each mode runs for real and in test mode. Test mode leaves the image empty; the real run
        // writes 70000 bytes padded to 71680.
        for (const bool testMode : {false, true}) {
            // Each run starts from a blank image and a fresh handle.
            WriteFileText(image, "");
            Open();
            messages.clear();
            allowCancel.clear();
            burner.BurnOptions.TestMode = testMode;
            // Stale values show that a successful run clears Message and sets Success.
            burner.Message = "from before";
            burner.Success = false;
            EXPECT_FALSE(Burn());
            EXPECT_TRUE(burner.Success) << burner.Message;
            EXPECT_EQ(burner.Message, "");
            EXPECT_EQ(Disc(), testMode ? "" : Sectors(Pattern(70000)));
            EXPECT_EQ(messages, expected);
            EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
        }

        // The engine call then fails with exception 8, status 5 and the text Medium error, all of
        // which appear in the expected message.
        InjectFailures((std::string(c.function) + "=8,5,Medium error").c_str());
        WriteFileText(image, "");
        Open();
        // Deleting the log leaves Logged with only this run's two lines: the function name on
        // entry, then the failure.
        DeleteFileA(logFile.c_str());
        messages.clear();
        allowCancel.clear();
        EXPECT_FALSE(Burn());
        // Cleared right after the run so the next case starts without the failure.
        InjectFailures("");
        const std::string failure = std::string(c.failure) + "() failed, exception 8, status 5, text \"Medium error\"";
        EXPECT_FALSE(burner.Success);
        EXPECT_EQ(burner.Message, failure);
        EXPECT_EQ(burner.sbException, 8);
        EXPECT_EQ(Logged(), (Lines{c.function, failure}));
        EXPECT_EQ(messages, expected);  // no message for the failure
        EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
        EXPECT_EQ(Disc(), "");
    }
}

TEST_F(BurnThread, AModeBeyondTheLastDoesNothingButAllowAndForbidCancelling)
{
    // An unknown mode still allows and then forbids cancelling and clears Message. The log keeps
    // only the two lines from Open in SetUp.
    burner.BurnOptions.Mode = static_cast<TsbBurnMode>(9);
    burner.Message = "from before";
    burner.Success = true;
    EXPECT_FALSE(Burn());
    EXPECT_EQ(burner.Message, "");
    EXPECT_TRUE(burner.Success);
    EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(bufferDisabled, 0);
    EXPECT_EQ(Logged(), (Lines{"VeraDive_CdvdBurnerGrabber_Create (before create)",
                               "VeraDive_CdvdBurnerGrabber_Create (after create): PortID:0,BusID:0,TargetID:0,LUN:0"}));
}

TEST_F(BurnThread, TrackAtOnceFromFileStopsAtTheFirstFailingEntry)
{
    // missing is never written, so the second entry fails to open. third is a scratch file so that
    // TearDown removes it.
    const std::string missing = TempPath("cv-burn-missing.bin");
    const std::string third = Scratch("cv-burn-third.bin", Pattern(3000));
    burner.BurnOptions.Mode = bmTrackAtOnceFromFile;
    Layout({data, missing, third}, 3);
    EXPECT_FALSE(Burn());
    EXPECT_FALSE(burner.Success);
    // The engine reports exception 5 and status 2 for the failed open, naming the missing path.
    EXPECT_EQ(burner.Message, "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile() failed, exception 5, status 2, text "
                              "\"CreateFile(" + missing + ") failed\"");
    // One engine call covers the whole layout and stops at the second entry.
    EXPECT_EQ(LoggedCount("VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile"), 1u);
    EXPECT_EQ(Disc(), Sectors(Pattern(70000)));  // the first entry; the third is not written

    // A count beyond the layout's 100 entries is not handed on; no entries, no call.
    for (const LONG_ count : {101, 0}) {
        WriteFileText(image, "");
        Open();
        DeleteFileA(logFile.c_str());
        Layout({data}, count);
        EXPECT_FALSE(Burn());
        EXPECT_EQ(Disc(), "");
        EXPECT_EQ(burner.Success, count == 0);
        EXPECT_EQ(burner.Message, count == 0 ? "" : "The disc layout counts 101 tracks, more than the 100 it holds");
        EXPECT_EQ(LoggedCount("VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile"), count == 0 ? 1u : 0u);
    }
}

TEST_F(BurnThread, SessionAtOnceFromFileKeepsEveryNameWithinTheRecord)
{
    burner.BurnOptions.Mode = bmSessionAtOnceFromFile;
    const std::string small = Scratch("cv-burn-small.bin", Pattern(5000));
    // A file whose path is the longest the field holds, 259 characters and the zero.
    const std::string folder = TempPath("");
    // The name's length is computed from the folder's length so the full path is exactly the
    // field's limit. The path is pushed into files so TearDown removes it.
    files.push_back(folder + std::string(LAYOUT_FILE_NAME_SIZE - 1 - folder.size(), 'n'));
    const std::string longest = files.back();
    WriteFileText(longest, Pattern(5000));

    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool engineCalled;
        std::string message;
        std::size_t written;
    };
    // Each 5000-byte file takes three 2048-byte sectors, 6144 bytes, so 100 files give 614400.
    const Case cases[] = {
        {"no files: the engine refuses an empty session", {}, true,
         "VeraDive_CdvdBurnerGrabber_SessionAtOnce() failed, exception 2, status 87, text \"the layout counts 0 "
         "entries, not 1 to 100\"",
         0},
        {"every entry of the record used", std::vector<std::string>(100, small), true, "", 100 * 6144},
        {"one file more than the record holds", std::vector<std::string>(101, small), false,
         "Too many files for one session: 101, at most 100", 0},
        {"the longest name its field holds reaches the engine whole", {longest}, true, "", 6144},
        {"a name one character longer", {longest + "n"}, false, "File name too long for a session: " + longest + "n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileText(image, "");
        Open();
        DeleteFileA(logFile.c_str());
        // The list is replaced wholesale for each case.
        burner.BurnFileList() = c.files;
        EXPECT_FALSE(Burn());
        EXPECT_EQ(burner.Message, c.message);
        EXPECT_EQ(burner.Success, c.message.empty());
        EXPECT_EQ(LoggedCount("VeraDive_CdvdBurnerGrabber_SessionAtOnce"), c.engineCalled ? 1u : 0u);
        EXPECT_EQ(Disc().size(), c.written);
    }
}

// ---- The image file ----

namespace {

// For bmImageFile the thread copies the tree into a file the test has already opened, with the
// handle and sizes set in FIPV. TearDown closes that handle before the base class deletes the
// files.
class ImageFile : public BurnThread {
protected:
    void TearDown() override
    {
        CloseOutput();
        BurnThread::TearDown();
    }
    // The tree over Size bytes, the output file open and both sizes set, as the caller prepares them.
    void Prepare(std::size_t size, DWORD access = GENERIC_WRITE)
    {
        // Each call makes new source and output entries in files.
        source = Scratch("cv-burn-image.iso", Pattern(size));
        output = Scratch("cv-burn-output.iso", "");
        Tree(source);
        // A handle from an earlier Prepare is closed before the new output is opened.
        CloseOutput();
        // OPEN_EXISTING because Scratch has already created the empty file. access lets a test
        // open it read-only so that writes fail.
        const HANDLE h = CreateFileA(output.c_str(), access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        burner.FIPV.FileHandle = reinterpret_cast<std::uintptr_t>(h);
        // Both sizes start at the full size; the copy counts the unstored size down.
        burner.FIPV.TotalSizeInUCHARs = burner.FIPV.CurrentUnstoredSizeInUCHARs = static_cast<std::int64_t>(size);
        burner.BurnOptions.Mode = bmImageFile;
    }
    void CloseOutput()
    {
        // INVALID_HANDLE_BITS marks no open handle, so CloseOutput can run any number of times.
        if (burner.FIPV.FileHandle != INVALID_HANDLE_BITS)
            CloseHandle(reinterpret_cast<HANDLE>(burner.FIPV.FileHandle));
        burner.FIPV.FileHandle = INVALID_HANDLE_BITS;
    }
    std::string Output()
    {
        // The output was opened without sharing, so it is closed before ReadFileText opens it.
        CloseOutput();
        return ReadFileText(output);
    }

    std::string source, output;
};

}  // namespace

TEST_F(ImageFile, CopiesTheTreeInBlocksReportingEachNewPercentageButNeither0Nor100)
{
    std::vector<std::int32_t> oneToNinetyNine(99);
    std::iota(oneToNinetyNine.begin(), oneToNinetyNine.end(), 1);
    struct Case {
        std::size_t size;
        std::vector<std::int32_t> progress;
    };
    // The expected lists follow from a percentage taken after each 65536-byte block, truncated,
    // reported only when it changes, never 0 or 100. 132072 bytes give 49 after 65536 and 99 after
    // 131072. For 150 blocks, block k gives 2k/3 truncated, so 1 to 99 each once.
    const Case cases[] = {
        {4 * 65536, {25, 50, 75}},
        {2 * 65536 + 1000, {49, 99}},  // a short last block
        {150 * 65536, oneToNinetyNine},  // the first block still makes 0 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        progress.clear();
        allowCancel.clear();
        bufferDisabled = 0;
        DeleteFileA(logFile.c_str());
        Prepare(c.size);
        burner.Success = false;
        EXPECT_FALSE(Burn());
        EXPECT_TRUE(burner.Success) << burner.Message;
        EXPECT_EQ(burner.Message, "");
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
        // The buffer-disable event fires once per copy.
        EXPECT_EQ(bufferDisabled, 1);
        EXPECT_TRUE(messages.empty());
        // One tree read per block, rounding up: 132072 bytes take three reads.
        EXPECT_EQ(LoggedCount("VeraDive_ISO9660JolietFileTree_Read"), (c.size + 65535) / 65536);
        EXPECT_EQ(burner.FIPV.CurrentUnstoredSizeInUCHARs, 0);
        EXPECT_TRUE(Output() == Pattern(c.size));
    }
}

TEST_F(ImageFile, CancelStopsBeforeTheNextBlockAndIsNoFailure)
{
    Prepare(4 * 65536);
    // Cancelling from inside the 50 % event stops before the third block is read.
    sbCallBackEventer->OnWriteProgress = [this](TObject*, std::int32_t p) {
        progress.push_back(p);
        if (p >= 50)
            burner.CancelBurn();
    };
    EXPECT_FALSE(Burn());
    EXPECT_TRUE(burner.Success);
    EXPECT_EQ(burner.Message, "");
    EXPECT_EQ(progress, (std::vector<std::int32_t>{25, 50}));
    EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
    // Two of the four blocks remain unstored.
    EXPECT_EQ(burner.FIPV.CurrentUnstoredSizeInUCHARs, 2 * 65536);
    EXPECT_TRUE(Output() == Pattern(4 * 65536).substr(0, 2 * 65536));
}

TEST_F(ImageFile, ReadAndWriteFailuresEndTheCopy)
{
    Prepare(3 * 65536);
    // The first read fails, so nothing reaches the output. The message names
    // VeraDive_ISO9660FileTree_Read(loop), not the injected function.
    InjectFailures("VeraDive_ISO9660JolietFileTree_Read=28,38,bad sector");
    EXPECT_FALSE(Burn());
    const std::string readFailure =
        "VeraDive_ISO9660FileTree_Read(loop) failed, exception 28, status 38, text \"bad sector\"";
    EXPECT_FALSE(burner.Success);
    EXPECT_EQ(burner.Message, readFailure);
    EXPECT_EQ(LoggedCount(readFailure), 1u);
    EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
    EXPECT_EQ(Output(), "");

    // A file opened for reading only: the system's error, not logged.
    InjectFailures("");
    allowCancel.clear();
    // A read-only handle makes the first WriteFile fail with ERROR_ACCESS_DENIED (5).
    Prepare(3 * 65536, GENERIC_READ);
    EXPECT_FALSE(Burn());
    EXPECT_FALSE(burner.Success);
    EXPECT_EQ(burner.Message, "WriteFile( 65536 ) failed, status 5");
    EXPECT_EQ(burner.SystemError, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    // The write failure sets Message and SystemError but adds no log line.
    EXPECT_EQ(LoggedCount(burner.Message), 0u);
    EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
}

TEST_F(ImageFile, AFailingProgressHandlerEndsTheCopyLikeAFailingRead)
{
    Prepare(2 * 65536);
    // The throw comes after the first block is written, so exactly one block is in the output, and
    // the exception's text becomes Message.
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("progress failed"); };
    EXPECT_FALSE(Burn());
    EXPECT_EQ(burner.Message, "progress failed");
    EXPECT_FALSE(burner.Success);
    EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Output() == Pattern(65536));
}

TEST_F(ImageFile, SizesLeftAtZeroOrBelowCopyNothing)
{
    struct Case {
        std::int64_t total, unstored;
    };
    // Only the unstored size decides whether anything is read: 65536 unstored reads once even with
    // a total of 0. A total of 0 with 0 unstored, or -1 unstored, reads nothing. Every case counts
    // as success.
    for (const Case c : {Case{0, 0}, Case{0, 65536}, Case{65536, -1}}) {
        Prepare(65536);
        burner.FIPV.TotalSizeInUCHARs = c.total;
        burner.FIPV.CurrentUnstoredSizeInUCHARs = c.unstored;
        DeleteFileA(logFile.c_str());
        EXPECT_FALSE(Burn());
        EXPECT_EQ(LoggedCount("VeraDive_ISO9660JolietFileTree_Read"), c.unstored > 0 ? 1u : 0u);
        EXPECT_TRUE(burner.Success) << burner.Message;
    }
}

// ---- Erasing ----

TEST_F(BurnThread, EraseBlanksFullyOrFast)
{
    struct Case {
        bool full;
        const char* logged;
        std::vector<std::int32_t> progress;  // the engine's, through the callback bridge
    };
    // A full blank reports progress in steps of ten through the callback bridge; a fast blank
    // reports only 100.
    const Case cases[] = {
        {true, "VeraDive_CdvdBurnerGrabber_Blank: EraseType: ERASE_TYPE_BLANK_DISC_FULL",
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {false, "VeraDive_CdvdBurnerGrabber_Blank: EraseType: ERASE_TYPE_BLANK_DISC_FAST", {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        WriteFileText(image, Pattern(8192));
        progress.clear();
        // Reset so each case starts with the bridge's last percentage at zero.
        sbLastPercent = 0;
        burner.EraseOptions.IsFull = c.full;
        burner.Message = "from before";
        EXPECT_FALSE(Run<TsbEraseThread>());
        EXPECT_EQ(burner.Message, "");
        EXPECT_EQ(Logged().back(), c.logged);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(Disc(), "");
        EXPECT_TRUE(messages.empty());
        // The erase thread sends no allow-cancel events and no messages.
        EXPECT_TRUE(allowCancel.empty());
    }
}

TEST_F(BurnThread, AFailedEraseBecomesTheThreadsFatalException)
{
    // A cdr disc is not rewritable, so the blank fails and the image keeps its 8192 bytes.
    Describe("cdr");
    Open();
    WriteFileText(image, Pattern(8192));
    burner.Success = true;
    const std::exception_ptr fatal = Run<TsbEraseThread>();
    const std::string failure =
        "VeraDive_CdvdBurnerGrabber_Blank failed, exception 8, status 0, text \"Disc is not rewritable\"";
    EXPECT_EQ(ExceptionMessage(fatal), failure);
    EXPECT_EQ(burner.Message, failure);
    EXPECT_EQ(Logged().back(), failure);
    EXPECT_TRUE(burner.Success);  // the erase leaves it alone
    EXPECT_EQ(Disc(), Pattern(8192));
}

// ---- Handlers that fail ----

TEST_F(BurnThread, ExceptionsFromHandlersStayInsideTheThread)
{
    const auto fail = [](const char* text) { throw std::runtime_error(text); };
    const auto recordAllowCancel = [this](TObject*, bool allow) { allowCancel.push_back(allow); };
    struct Case {
        const char* what;
        std::function<void(TsbBurnThread&)> install;
        std::string message;  // the engine object's, afterwards
        std::string fatal;    // the thread's
    };
    // One from a message handler becomes Message, with no fatal exception. The allow-cancel
    // handler's first throw sets Message and its second, at the end, becomes fatal. The
    // termination handler's throw is only fatal.
    const Case cases[] = {
        {"a message handler",
         [&](TsbBurnThread& t) {
             t.OnAction = [&](TObject*, const std::string&, TsbLogItemType) { fail("message handler failed"); };
         },
         "message handler failed", ""},
        {"the allow-cancel handler, at the start and at the end",
         [&](TsbBurnThread&) {
             sbCallBackEventer->OnAllowCancelWrite = [&](TObject* sender, bool allow) {
                 recordAllowCancel(sender, allow);
                 fail(allow ? "allowed" : "forbidden");
             };
         },
         "allowed", "forbidden"},
        {"the termination handler", [&](TsbBurnThread& t) { t.OnTerminate = [&](TObject*) { fail("terminated"); }; },
         "", "terminated"},
    };
    Tree(data);
    burner.BurnOptions.Mode = bmTrackAtOnce;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileText(image, "");
        Open();
        allowCancel.clear();
        EXPECT_EQ(ExceptionMessage(Run<TsbBurnThread>(c.install)), c.fatal);
        EXPECT_EQ(burner.Message, c.message);
        EXPECT_EQ(burner.Success, c.message.empty());
        EXPECT_EQ(allowCancel, (std::vector<bool>{true, false}));
        // Restores the recording handler that the second case replaced, since sbCallBackEventer
        // outlives each run.
        sbCallBackEventer->OnAllowCancelWrite = recordAllowCancel;
    }
}

// ---- The engine object's threads ----

TEST_F(BurnThread, TheEngineObjectStartsItsThreadsAndSendsTheirMessagesAsItsOwn)
{
    Tree(data);
    burner.BurnOptions.Mode = bmDiscAtOncePQFromTree;
    std::vector<TObject*> senders;
    burner.OnAction = [&](TObject* sender, const std::string& text, TsbLogItemType kind) {
        senders.push_back(sender);
        messages.push_back({text, kind});
    };
    // Cancelling before the start: Cancel() reads false afterwards because starting a burn clears
    // it.
    burner.CancelBurn();
    burner.StartBurn();
    EXPECT_FALSE(burner.Cancel());
    ASSERT_NE(burner.FBurnThread, nullptr);
    EXPECT_EQ(burner.FBurnThreadHandle, burner.FBurnThread->Handle());
    burner.WaitBurnThread();
    EXPECT_TRUE(burner.FBurnThread->Finished());
    // Frees the thread and resets both the pointer and the handle bits.
    burner.BurnThreadDone();
    EXPECT_EQ(burner.FBurnThread, nullptr);
    EXPECT_EQ(burner.FBurnThreadHandle, INVALID_HANDLE_BITS);
    EXPECT_TRUE(burner.Success) << burner.Message;
    // Both messages, the mode and the start, arrive with the engine object as sender rather than
    // the thread.
    EXPECT_EQ(senders, (std::vector<TObject*>{&burner, &burner}));
    EXPECT_EQ(messages.back(), (Message{kStarted, litInfo}));

    // An erase started next waits for nothing and blanks the disc.
    burner.StartErase();
    // The erase thread object still exists after the wait, so its fatal exception can be read.
    burner.WaitEraseThread();
    ASSERT_NE(burner.FEraseThread, nullptr);
    EXPECT_FALSE(burner.FEraseThread->FatalException());
    EXPECT_EQ(Disc(), "");
}

TEST_F(BurnThread, DestroyingTheEngineObjectWaitsForItsBurnBeforeFreeingTheFileList)
{
    const std::string small = Scratch("cv-burn-small.bin", Pattern(5000));
    bool ended = false;
    {
        // A separate engine object whose destructor runs at the closing brace while its 100-file
        // burn is still going.
        TsbBurner b;
        b.TransportType = ttSpti;
        b.DeviceName = "CdRom0";
        b.PrepareGrabber();
        b.BurnOptions.Mode = bmSessionAtOnceFromFile;
        b.BurnFileList() = std::vector<std::string>(100, small);
        // Holds the thread before it reads the list, while the engine object is being destroyed.
        b.OnAction = [](TObject*, const std::string&, TsbLogItemType) { Sleep(100); };
        // ended becomes true only on the final forbid-cancel event, sent at the end of the burn.
        sbCallBackEventer->OnAllowCancelWrite = [&](TObject*, bool allow) { ended = !allow; };
        b.StartBurn();
    }
    // The destructor waited for the burn: the last event was seen and all 100 files, 614400 bytes,
    // are on the disc.
    EXPECT_TRUE(ended);
    EXPECT_EQ(Disc().size(), 100u * 6144u);
}

namespace {

// The engine object's wait keeps the window alive; a quit request that arrives meanwhile stays for the outer loop.
TEST_F(BurnThread, WaitingForAThreadKeepsTheQuitRequest)
{
    Tree(data);
    burner.BurnOptions.Mode = bmDiscAtOncePQFromTree;
    burner.OnAction = [](TObject*, const std::string&, TsbLogItemType) { Sleep(150); };  // outlasts a wait step
    burner.StartBurn();
    // The quit request is posted to this thread's queue while the wait runs, and must still be
    // there afterwards.
    PostQuitMessage(7);
    burner.WaitBurnThread();
    burner.BurnThreadDone();
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request was lost";
    EXPECT_EQ(msg.wParam, 7u);
}

// A thread object destroyed while its thread runs waits for it while its message handler still exists.
TEST_F(BurnThread, AThreadIsWaitedForBeforeItsHandlerGoes)
{
    Tree(data);
    burner.BurnOptions.Mode = bmDiscAtOncePQFromTree;
    std::atomic<int> calls{0};
    {
        // Destroyed at the closing brace while its thread is still inside the sleeping handler.
        TsbBurnThread thread(&burner);
        thread.OnAction = [&](TObject*, const std::string&, TsbLogItemType) {
            Sleep(100);
            ++calls;
        };
        thread.Start();
    }
    EXPECT_EQ(calls, 2) << "both messages reached the handler before the object went";
}

}  // namespace
