// The stand-in engine itself, called as the binding calls it.
#include "SimExports.h"
#include "VeraDive.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace enginetest;

namespace {

// Points the engine's drive description at a temporary file through CVBURNER16_DEVICES and clears
// injected failures before and after each test, so no test inherits another's failures or drives.
class EngineSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = TempPath("cv-engine-sim.devices.txt");
        SetEnvironmentVariableA("CVBURNER16_DEVICES", path.c_str());
        InjectFailures("");
    }
    void TearDown() override
    {
        InjectFailures("");
        DeleteFileA(path.c_str());
    }
    // Opens a drive by name with no callback or context, filling the fixture's text, error and CDB
    // fields on failure.
    EXCEPTION_NUMBER Open(const char* name, VERADIVE_HANDLE& h)
    {
        return VeraDive_CdvdBurnerGrabber_CreateEx(&h, text, sizeof text, &error, &cdb, nullptr, nullptr, name, 0);
    }

    std::string path;
    char text[1024] = {};
    std::int32_t error = 0;
    CDB_FAILURE_INFORMATION cdb{};
};

// One drive found, as Collect receives it through message 10: the calling thread, the address
// copied out of p1, the name from p2 and the caller's context.
struct Report {
    DWORD thread;
    SCSI_DEVICE_ADDRESS address;
    std::string name;
    void* context;
};
std::vector<Report> g_reports;

// Only message 10 is recorded; every other message number is ignored.
void VDCALL Collect(std::uint32_t number, void* context, void* p1, void* p2)
{
    if (number == 10)
        g_reports.push_back({GetCurrentThreadId(), *static_cast<SCSI_DEVICE_ADDRESS*>(p1),
                             static_cast<const char*>(p2), context});
}

}  // namespace

// The third line cannot be parsed, so opening fails, the handle (set to 1 beforehand) comes back
// null, and the text names the file and line as "path(3): ". FindDevice refuses the same file.
// Once mended, "cdrom0" opens "CdRom0", so the file is read again on each call and names match
// regardless of case.
TEST_F(EngineSim, ABrokenDescriptionIsReportedWithItsLine)
{
    WriteFileText(path, "[CdRom0]\nvendor = X\nwrong line\n");
    VERADIVE_HANDLE h = reinterpret_cast<VERADIVE_HANDLE>(1);
    EXPECT_EQ(Open("CdRom0", h), EN_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(h, nullptr);
    EXPECT_NE(std::string(text).find(path + "(3): "), std::string::npos) << text;
    EXPECT_EQ(VeraDive_FindDevice(5, 0, Collect, nullptr), EN_INVALID_INPUT_PARAMETER);

    // Mended, it is read again.
    WriteFileText(path, "[CdRom0]\nvendor = X\n");
    EXPECT_EQ(Open("cdrom0", h), EN_SUCCESS);
    EXPECT_EQ(VeraDive_Destroy(&h), EN_SUCCESS);
    EXPECT_EQ(h, nullptr);
}

TEST_F(EngineSim, WithoutADescriptionThereAreNoDrives)
{
    VERADIVE_HANDLE h = nullptr;
    // With no description file, the open fails as a system call, with ERROR_FILE_NOT_FOUND as its
    // error.
    EXPECT_EQ(Open("CdRom0", h), EN_SYSTEM_CALL_FAILED);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(h, nullptr);
}

// Reports arrive in the file's section order, during the call, on the calling thread. From
// "address = 3 0 2 1" the port is the first number and the LUN the last.
TEST_F(EngineSim, FindDeviceReportsEachDriveOnTheCallingThread)
{
    WriteFileText(path, "[CdRom0]\n[CdRom1]\naddress = 3 0 2 1\n");
    g_reports.clear();
    int list = 0;
    EXPECT_EQ(VeraDive_FindDevice(5, 0, Collect, &list), EN_SUCCESS);
    ASSERT_EQ(g_reports.size(), 2u);
    for (const Report& r : g_reports) {
        EXPECT_EQ(r.thread, GetCurrentThreadId());
        EXPECT_EQ(r.context, &list);
        EXPECT_EQ(r.address.m__BOOLEAN__IsValid, 1);
    }
    EXPECT_EQ(g_reports[0].name, "CdRom0");
    EXPECT_EQ(g_reports[1].address.m__UCHAR__PortID, 3);
    EXPECT_EQ(g_reports[1].address.m__UCHAR__LUN, 1);
}

// The open-drive count rises by one per open and falls only when the handle is destroyed, not on
// Release. A second Destroy through the now-null handle succeeds, while a stale copy or a null
// pointer is rejected.
TEST_F(EngineSim, HandlesAreCheckedAndReleasedOnce)
{
    WriteFileText(path, "[CdRom0]\n");
    const std::uint32_t open = VeraDiveSim_OpenDrives();
    VERADIVE_HANDLE h = nullptr;
    ASSERT_EQ(Open("CdRom0", h), EN_SUCCESS);
    EXPECT_EQ(VeraDiveSim_OpenDrives(), open + 1);
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_Release(h, text, sizeof text, &error, &cdb), EN_SUCCESS);
    VERADIVE_HANDLE copy = h;
    EXPECT_EQ(VeraDive_Destroy(&h), EN_SUCCESS);
    EXPECT_EQ(VeraDive_Destroy(&h), EN_SUCCESS);  // already nil: nothing to do
    EXPECT_EQ(VeraDive_Destroy(&copy), EN_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(VeraDive_Destroy(nullptr), EN_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(VeraDiveSim_OpenDrives(), open);
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_Release(copy, text, sizeof text, &error, &cdb), EN_INVALID_INPUT_PARAMETER);
}

TEST_F(EngineSim, InjectedFailuresFillTheCallersBuffersWithinTheirSize)
{
    // A rule for every export ("*"): a result number, -7 as the system error and a text. The text
    // must be cut to fit the caller's buffer.
    InjectFailures("*=24,-7,a rather long exception text");
    char small[8];
    std::memset(small, 'x', sizeof small);
    VERADIVE_HANDLE h = nullptr;
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_CreateEx(&h, small, 6, &error, &cdb, nullptr, nullptr, "CdRom0", 0),
              EN_SYSTEM_CALL_FAILED_EX);
    // Size 6 holds five characters and the terminator, so byte 6 keeps its 'x'.
    EXPECT_STREQ(small, "a rat");
    EXPECT_EQ(small[6], 'x');
    EXPECT_EQ(error, -7);
    // The injected failure comes before any handle check, so even a null handle gets it.
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_TestUnitReady(nullptr, text, sizeof text, &error, &cdb),
              EN_SYSTEM_CALL_FAILED_EX);
    EXPECT_STREQ(text, "a rather long exception text");
}

// Only a null volume destroys successfully; any other pointer is rejected.
TEST_F(EngineSim, ThereAreNoUdfVolumesToDestroy)
{
    EXPECT_EQ(VeraDive_UDF2_VolumeDestroy(nullptr), EN_SUCCESS);
    int notAVolume = 0;
    EXPECT_EQ(VeraDive_UDF2_VolumeDestroy(&notAVolume), EN_INVALID_INPUT_PARAMETER);
}

// ---- Writing, blanking and file trees ----

namespace {

// One progress report from message 12: total and done bytes read through p1 and p2.
struct Progress {
    DWORD thread;
    std::int64_t total, done;
};
std::vector<Progress> g_progress;

void VDCALL CollectProgress(std::uint32_t number, void*, void* p1, void* p2)
{
    if (number == 12)
        g_progress.push_back({GetCurrentThreadId(), *static_cast<std::int64_t*>(p1), *static_cast<std::int64_t*>(p2)});
}

// Byte i is (i*13 + seed + i/2048) & 0xFF; the i/2048 term shifts each sector. With seed 1, byte 0
// is 1 and byte 2048 is (26624+1+1)&0xFF = 2, so misplaced sectors show.
std::string Pattern(std::size_t size, int seed)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 13 + seed + i / 2048) & 0xFF);
    return data;
}

// What a disc holds after a file is written to it: whole 2,048-byte sectors.
std::string Sectors(std::string data)
{
    // Rounds up to whole sectors with zero bytes: 5,000 becomes 6,144 and 70,000 becomes 71,680
    // (35 sectors).
    data.resize((data.size() + 2047) / 2048 * 2048, '\0');
    return data;
}

// A writer with a disc over its own image file, and files to write.
class EngineWrite : public EngineSim {
protected:
    // Starts from an empty image and two pattern files of 5,000 and 70,000 bytes. Each is listed
    // in files so TearDown deletes it.
    void SetUp() override
    {
        EngineSim::SetUp();
        g_progress.clear();
        image = Scratch("cv-write-disc.img", "");
        first = Scratch("cv-write-first.bin", Pattern(5000, 1));
        second = Scratch("cv-write-second.bin", Pattern(70000, 2));
        Describe("cdrw");
    }
    void TearDown() override
    {
        // Destroys any tree or drive still held before the base class clears the description and
        // failures.
        for (VERADIVE_HANDLE* h : {&tree, &drive})
            if (*h)
                VeraDive_Destroy(h);
        for (const auto& f : files)
            DeleteFileA(f.c_str());
        EngineSim::TearDown();
    }
    std::string Scratch(const char* name, const std::string& content)
    {
        files.push_back(TempPath(name));
        WriteFileText(files.back(), content);
        return files.back();
    }
    // Writes one CdRom0 section. The disc "none" leaves out the image path. The default write list
    // includes "test", which the test-mode checks rely on.
    void Describe(const std::string& disc, const std::string& write = "cdr cde dvdplusrw test")
    {
        const std::string behind = disc == "none" ? "" : " " + image;
        WriteFileText(path, "[CdRom0]\nwrite = " + write + "\ndisc = " + disc + behind + "\n");
    }
    // Destroys any earlier handle first, so each call gives a fresh drive whose progress goes to
    // CollectProgress.
    void OpenDrive()
    {
        if (drive)
            VeraDive_Destroy(&drive);
        ASSERT_EQ(VeraDive_CdvdBurnerGrabber_CreateEx(&drive, text, sizeof text, &error, &cdb, CollectProgress,
                                                      nullptr, "CdRom0", 0),
                  EN_SUCCESS);
    }
    // Replaces any previous tree, which leaves older copies of its handle stale, then builds the
    // new tree's image.
    void BuildTree(const std::string& file)
    {
        if (tree)
            VeraDive_Destroy(&tree);
        ASSERT_EQ(VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(&tree, file.c_str(), text, sizeof text, &error),
                  EN_SUCCESS);
        ASSERT_EQ(VeraDive_ISO9660JolietFileTree_BuildImage(tree, text, sizeof text, &error, 0, 0, 1, "NEW", "a", "b"),
                  EN_SUCCESS);
    }
    EXCEPTION_NUMBER TrackFromTree(BOOLEAN_ testMode = 0)
    {
        return VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree(drive, text, sizeof text, &error, &cdb, tree, 1,
                                                              testMode, 0, 1, 5);
    }
    // The entry is zeroed and the copy stops one byte short of the field, so the name always ends
    // within it; longer names are truncated.
    EXCEPTION_NUMBER TrackFromFile(const std::string& name)
    {
        DAO_DISC_LAYOUT_ENTRY entry{};
        name.copy(entry.m__CHAR__FileName, sizeof entry.m__CHAR__FileName - 1);
        return VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile(drive, text, sizeof text, &error, &cdb,
                                                              entry.m__CHAR__FileName, 1, 0, 0, 1, 5);
    }
    // The count is set apart from the names, so a layout can claim more or fewer entries than it
    // fills. Copying the full field width leaves a name of exactly that length unterminated, which
    // the too-long case needs.
    EXCEPTION_NUMBER DiscFromFiles(const std::vector<std::string>& names, LONG_ count)
    {
        auto layout = std::make_unique<DAO_DISC_LAYOUT>();
        layout->m__LONG__NumberOfEntries = count;
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i].copy(layout->m__DAO_DISC_LAYOUT_ENTRY[i].m__CHAR__FileName, LAYOUT_FILE_NAME_SIZE);
        return VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile(drive, text, sizeof text, &error, &cdb, layout.get(),
                                                               0, 0, 0, 0, 1, 5);
    }
    // Unlike DiscFromFiles, the count always equals the number of names.
    EXCEPTION_NUMBER SessionFromFiles(const std::vector<std::string>& names)
    {
        auto layout = std::make_unique<SESSION_LAYOUT>();
        layout->m__LONG__NumberOfEntries = static_cast<LONG_>(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i].copy(layout->m__SESSION_LAYOUT_ENTRY[i].m__CHAR__FileName, LAYOUT_FILE_NAME_SIZE);
        return VeraDive_CdvdBurnerGrabber_SessionAtOnce(drive, text, sizeof text, &error, &cdb, layout.get(), 0, 0,
                                                        1, 1, 5);
    }
    // The image file's bytes are everything written to the disc so far.
    std::string Disc() const { return ReadFileText(image); }

    std::string image, first, second;
    std::vector<std::string> files;
    VERADIVE_HANDLE drive = nullptr;
    VERADIVE_HANDLE tree = nullptr;
};

}  // namespace

// Progress totals the padded size, 71,680 bytes, and starts at 0 done. A second track through the
// same handle lands right after the first track's last sector.
TEST_F(EngineWrite, TracksAppendToTheDiscWithProgressOnTheCallingThread)
{
    OpenDrive();
    BuildTree(second);
    ASSERT_EQ(TrackFromTree(), EN_SUCCESS) << text;
    EXPECT_EQ(Disc(), Sectors(Pattern(70000, 2)));
    ASSERT_GE(g_progress.size(), 3u);  // before the first block and after each of two
    EXPECT_EQ(g_progress.front().done, 0);
    EXPECT_EQ(g_progress.back().done, g_progress.back().total);
    EXPECT_EQ(g_progress.back().total, 71680);
    for (const Progress& p : g_progress)
        EXPECT_EQ(p.thread, GetCurrentThreadId());

    // The disc stays open for the next track through this handle.
    ASSERT_EQ(TrackFromFile(first), EN_SUCCESS) << text;
    EXPECT_EQ(Disc(), Sectors(Pattern(70000, 2)) + Sectors(Pattern(5000, 1)));

    // Another handle finds a written disc.
    OpenDrive();
    // A new handle sees written sectors and refuses to write, recording the failed command's
    // opcode in the CDB.
    EXPECT_EQ(TrackFromFile(first), EN_SCSI_CDB_FAILED);
    EXPECT_STREQ(text, "Disc is not blank");
    EXPECT_EQ(cdb.m__UCHAR__CDB[0], 0x2A);
}

TEST_F(EngineWrite, AWriteBeyondTheDiscsCapacityIsRefused)
{
    OpenDrive();
    ASSERT_EQ(TrackFromFile(first), EN_SUCCESS) << text;
    // The open disc filled up to one sector short of an 80-minute CD (a sparse file: nothing is written).
    {
        // Sets the image's length rather than writing data. This replaces the three sectors
        // written before with 359,846 sectors' worth of length.
        const HANDLE f = CreateFileA(image.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        // 359,846 × 2,048 = 736,964,608 bytes, one sector below the capacity the engine allows.
        end.QuadPart = (359847LL - 1) * 2048;
        SetFilePointerEx(f, end, nullptr, FILE_BEGIN);
        SetEndOfFile(f);
        CloseHandle(f);
    }
    // 70,000 bytes need 35 sectors, but only one is left.
    EXPECT_EQ(TrackFromFile(second), EN_SCSI_CDB_FAILED);
    EXPECT_STREQ(text, "Not enough room on the disc");
    WriteFileText(second, std::string(2048, 'x'));
    EXPECT_EQ(TrackFromFile(second), EN_SUCCESS) << text;  // the last sector still fits
}

// A session writes its files in layout order and then closes the disc, so a later track is
// refused. Emptying the image and reopening gives a blank disc again.
TEST_F(EngineWrite, SessionsAndDiscsAtOnceWriteTheirFilesInOrderAndCloseTheDisc)
{
    OpenDrive();
    ASSERT_EQ(SessionFromFiles({second, first}), EN_SUCCESS) << text;
    EXPECT_EQ(Disc(), Sectors(Pattern(70000, 2)) + Sectors(Pattern(5000, 1)));
    EXPECT_EQ(TrackFromFile(first), EN_SCSI_CDB_FAILED);  // closed

    WriteFileText(image, "");
    OpenDrive();
    ASSERT_EQ(DiscFromFiles({first, second}, 2), EN_SUCCESS) << text;
    EXPECT_EQ(Disc(), Sectors(Pattern(5000, 1)) + Sectors(Pattern(70000, 2)));

    // From a tree, the session takes the tree in its first entry.
    WriteFileText(image, "");
    OpenDrive();
    BuildTree(first);
    auto layout = std::make_unique<SESSION_LAYOUT>();
    layout->m__LONG__NumberOfEntries = 1;
    // The entry carries the tree's handle as its number, and the call's first flag after the
    // layout is set, unlike SessionFromFiles.
    layout->m__SESSION_LAYOUT_ENTRY[0].m__ULONG__FileTree = static_cast<ULONG_>(reinterpret_cast<std::uintptr_t>(tree));
    ASSERT_EQ(VeraDive_CdvdBurnerGrabber_SessionAtOnce(drive, text, sizeof text, &error, &cdb, layout.get(), 1, 0, 1,
                                                       1, 5),
              EN_SUCCESS)
        << text;
    EXPECT_EQ(Disc(), Sectors(Pattern(5000, 1)));
}

// With test mode on, the whole source is read (progress reaches 71,680), but the image stays
// empty.
TEST_F(EngineWrite, TestModeReadsEverythingAndWritesNothing)
{
    OpenDrive();
    BuildTree(second);
    ASSERT_EQ(TrackFromTree(1), EN_SUCCESS) << text;
    EXPECT_EQ(Disc(), "");
    EXPECT_EQ(g_progress.back().done, 71680);

    Describe("cdrw", "cde");  // a writer without test writes
    OpenDrive();
    EXPECT_EQ(TrackFromTree(1), EN_SCSI_CDB_FAILED);
    EXPECT_STREQ(text, "The drive cannot write in test mode");
}

// Each case first clears injections, empties the image, rewrites the description and opens a new
// drive. It then checks the result, the exact text, and that nothing reached the disc.
TEST_F(EngineWrite, WritesARealDriveWouldRefuse)
{
    struct Case {
        const char* what;
        std::string disc, write;
        std::function<EXCEPTION_NUMBER()> call;
        EXCEPTION_NUMBER result;
        std::string text;
    };
    const std::string missing = TempPath("cv-write-missing.bin");
    const std::string tooLong(LAYOUT_FILE_NAME_SIZE, 'x');
    const Case cases[] = {
        {"no disc", "none", "cdr", [this] { return TrackFromFile(first); }, EN_SCSI_CDB_FAILED,
         "Medium not present"},
        {"a pressed disc", "cdrom", "cdr", [this] { return TrackFromFile(first); },
         EN_SCSI_CDB_FAILED, "The drive cannot write this disc"},
        {"a reader", "cdr", "", [this] { return TrackFromFile(first); }, EN_SCSI_CDB_FAILED,
         "The drive cannot write this disc"},
        {"a missing file", "cdr", "cdr", [&] { return TrackFromFile(missing); },
         EN_SYSTEM_CALL_FAILED, "CreateFile(" + missing + ") failed"},
        {"a file name not ended in its field", "cdr", "cdr",
         [&] { return DiscFromFiles({tooLong}, 1); }, EN_INVALID_INPUT_PARAMETER,
         "entry 0 has no file name ended within its field"},
        {"an empty disc layout", "cdr", "cdr", [this] { return DiscFromFiles({}, 0); },
         EN_INVALID_INPUT_PARAMETER, "the layout counts 0 entries, not 1 to 100"},
        {"a disc layout counting more than it holds", "cdr", "cdr",
         [this] { return DiscFromFiles({first}, 101); }, EN_INVALID_INPUT_PARAMETER,
         "the layout counts 101 entries, not 1 to 100"},
        {"an empty session", "cdr", "cdr", [this] { return SessionFromFiles({}); },
         EN_INVALID_INPUT_PARAMETER, "the layout counts 0 entries, not 1 to 100"},
        {"a tree not built", "cdr", "cdr",
         [this] {
             VeraDive_Destroy(&tree);
             // A tree created without BuildImage, and with no text or error buffers.
             VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(&tree, first.c_str(), nullptr, 0, nullptr);
             return TrackFromTree();
         },
         EN_INVALID_STATE, "the file tree's image is not built"},
        {"a handle that is no tree", "cdr", "cdr",
         [this] {
             // The drive handle is passed as a tree. Resetting tree afterwards keeps TearDown from
             // destroying the drive twice.
             tree = drive;
             const auto r = TrackFromTree();
             tree = nullptr;
             return r;
         },
         EN_INVALID_INPUT_PARAMETER, "not a file tree"},
        {"an injected failure", "cdr", "cdr",
         [this] {
             // A rule naming one export affects only that call.
             InjectFailures("VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile=11,31,Buffer underrun");
             return TrackFromFile(first);
         },
         EN_BUFFER_UNDERRUN, "Buffer underrun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InjectFailures("");
        WriteFileText(image, "");
        Describe(c.disc, c.write);
        OpenDrive();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(std::string(text), c.text);
        EXPECT_EQ(Disc(), "");
    }

}

TEST_F(EngineWrite, BlankEmptiesARewritableDisc)
{
    struct Case {
        std::uint32_t type;
        std::size_t reports;  // progress reports, from 0 done to all done
    };
    // A full blank reports 11 times and a fast one twice, each from 0 done to all done. Either way
    // the blanked disc takes a new track.
    for (const Case c : {Case{ERASE_TYPE_BLANK_DISC_FULL, 11}, Case{ERASE_TYPE_BLANK_DISC_FAST, 2}}) {
        g_progress.clear();
        WriteFileText(image, Pattern(4096, 3));
        OpenDrive();
        ASSERT_EQ(VeraDive_CdvdBurnerGrabber_Blank(drive, text, sizeof text, &error, &cdb, c.type), EN_SUCCESS);
        EXPECT_EQ(Disc(), "");
        ASSERT_EQ(g_progress.size(), c.reports);
        EXPECT_EQ(g_progress.back().done, g_progress.back().total);
        // Blank again: the disc takes a new write.
        EXPECT_EQ(TrackFromFile(first), EN_SUCCESS);
    }

    // Only the two known erase types are accepted.
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_Blank(drive, text, sizeof text, &error, &cdb, 2), EN_INVALID_INPUT_PARAMETER);
    EXPECT_STREQ(text, "unknown erase type 2");

    // A CD-R cannot be blanked; the refusal records its command's opcode and leaves the image
    // untouched.
    WriteFileText(image, Pattern(4096, 3));
    Describe("cdr");
    OpenDrive();
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_Blank(drive, text, sizeof text, &error, &cdb, 1), EN_SCSI_CDB_FAILED);
    EXPECT_STREQ(text, "Disc is not rewritable");
    EXPECT_EQ(cdb.m__UCHAR__CDB[0], 0xA1);
    EXPECT_EQ(Disc(), Pattern(4096, 3));
}

// Covers a tree's life: empty before building, refusing reads until built, then reading its image
// sequentially. It also covers injected failures, and refusing handles that are null or destroyed.
TEST_F(EngineWrite, FileTreesReadTheirImageOnce)
{
    VERADIVE_HANDLE t = nullptr;
    ASSERT_EQ(VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(&t, first.c_str(), text, sizeof text, &error),
              EN_SUCCESS);
    tree = t;
    std::uint32_t high = 7;
    // Before the build the size is 0 and the high word is cleared, overwriting the 7.
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(tree, &high), 0u);  // not built yet
    EXPECT_EQ(high, 0u);
    char buffer[4096];
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_Read(tree, text, sizeof text, &error, 10, buffer), EN_INVALID_STATE);

    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_SetBootImage(tree, first.c_str(), 6, 2, 1, 0, text, sizeof text, &error),
              EN_SUCCESS);
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_SetBootImage(tree, "C:\\no-such-boot.img", 6, 2, 1, 0, text,
                                                          sizeof text, &error),
              EN_SYSTEM_CALL_FAILED);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    BuildTree(first);
    // The tree's size is the file's 5,000 bytes, not padded to sectors.
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(tree, &high), 5000u);
    ASSERT_EQ(VeraDive_ISO9660JolietFileTree_Read(tree, text, sizeof text, &error, 4096, buffer), EN_SUCCESS);
    std::string read(buffer, 4096);
    // Reads continue from where the last one ended: 4,096 + 1,000 passes 5,000. The refused read
    // does not move the position, so exactly 904 bytes remain.
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_Read(tree, text, sizeof text, &error, 1000, buffer),
              EN_INVALID_INPUT_PARAMETER);
    EXPECT_STREQ(text, "read past the end of the image");
    ASSERT_EQ(VeraDive_ISO9660JolietFileTree_Read(tree, text, sizeof text, &error, 904, buffer), EN_SUCCESS);
    read.append(buffer, 904);
    EXPECT_EQ(read, Pattern(5000, 1));

    // Rules are separated by ';'. A rule with only a number makes GetSizeInUCHARs return that
    // number; the Read rule gives a result, system error 5 and the text "x".
    InjectFailures("VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs=77;VeraDive_ISO9660JolietFileTree_Read=28,5,x");
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(tree, &high), 77u);
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_Read(tree, text, sizeof text, &error, 0, buffer), EN_GENERAL_READ_ERROR);
    EXPECT_EQ(error, 5);

    // A drive handle is not a tree, and a destroyed tree is gone.
    InjectFailures("");
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(nullptr, &high), 0u);
    // The tree built last (BuildTree replaced the first one, whose handle is stale).
    const VERADIVE_HANDLE gone = tree;
    EXPECT_EQ(VeraDive_Destroy(&tree), EN_SUCCESS);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(VeraDive_ISO9660JolietFileTree_Read(gone, text, sizeof text, &error, 0, buffer),
              EN_INVALID_INPUT_PARAMETER);
    // A failed create leaves the handle null, even though t held a handle before.
    EXPECT_EQ(VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(&t, "C:\\no-such-image.iso", text, sizeof text,
                                                               &error),
              EN_SYSTEM_CALL_FAILED);
    EXPECT_EQ(t, nullptr);
}
