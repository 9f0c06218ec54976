/*
 * Checks the rules behind the virtual-drive pages without an engine or a window: how command-line
 * parameters choose the add or remove page, how a drive given to /remove is spelled and matched,
 * how a device-list buffer is read and which records are trimmed, how listed names are shown, and
 * which parameter texts the driver tool gets. ListBuffer lays out list buffers the way the
 * engine's list call fills them. That lets reading and trimming be tested at exact byte offsets,
 * including counts and buffer lengths that cannot back the records they claim.
 */
#include "VirtualDriveRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "VeraDive.h"

using namespace app;

namespace {

using Params = std::vector<std::wstring>;

// A device-list buffer as the engine fills it: the count, then `records` records with target ids 100, 101, ...
// and names "Disk1", "Disk2", ... Records past `records` stay zero.
struct ListBuffer {
    // Zeroed first, so any record past `records` and any byte past the last record stays zero.
    unsigned char bytes[REDEZIDI_LIST_BUFFER_SIZE] = {};

    // The count and the number of records written are separate, so a buffer can claim more records
    // than it holds. For example, ListBuffer(16, 15) claims 16 but writes only 15.
    ListBuffer(std::uint32_t count, std::uint32_t records)
    {
        // The count fills the first 4 bytes in host byte order, and the records start right after
        // it at offset 4.
        std::memcpy(bytes, &count, sizeof(count));
        for (std::uint32_t i = 0; i < records; ++i) {
            REDEZIDI_DEVICE_LIST_ENTRY e{};
            e.m__LONG__Index = static_cast<std::int32_t>(i);
            e.m__LONG__TargetId = static_cast<std::int32_t>(100 + i);
            // snprintf is bounded by the field, so every name stays terminated. Names are 1-based
            // ("Disk1") while the index is 0-based.
            std::snprintf(e.m__CHAR__Name, sizeof(e.m__CHAR__Name), "Disk%u", i + 1);
            // Record i starts at 4 + i * sizeof(e). With the 1032-byte records the tests below
            // assume, the second record starts at byte 1036.
            std::memcpy(bytes + 4 + i * sizeof(e), &e, sizeof(e));
        }
    }
};

}  // namespace

TEST(CommandLineRequest, AddRemoveAndFileParameters)
{
    // Only these two paths count as existing, so the test decides which bare parameter is an image
    // file without touching the disk.
    const auto exists = [](const std::wstring& p) { return p == L"C:\\images\\film.iso" || p == L"/ADD"; };
    struct Case {
        Params params;
        std::wstring image, drive;
        bool removePage, addPage;
    } cases[] = {
        {{}, L"", L"", false, false},
        {{L"/add"}, L"", L"", false, true},                                   // the empty page, no Start
        {{L"/add", L"D:\\missing.iso"}, L"D:\\missing.iso", L"", false, true},  // no existence test
        {{L"/add", L"a.iso", L"b.iso"}, L"", L"", false, true},                // three parameters: empty page
        {{L"/add", L""}, L"", L"", false, true},
        {{L"/remove"}, L"", L"", true, false},                                 // the page without Start
        {{L"/remove", L"E"}, L"", L"E:\\", true, false},
        {{L"/remove", L"e:"}, L"", L"e:\\", true, false},
        {{L"/remove", L"E:\\"}, L"", L"E:\\", true, false},
        {{L"/remove", L"E", L"F"}, L"", L"", true, false},
        {{L"C:\\images\\film.iso"}, L"C:\\images\\film.iso", L"", false, true},
        {{L"C:\\images\\none.iso"}, L"", L"", false, false},
        {{L"/ADD"}, L"/ADD", L"", false, true},                                 // a file of that name
        {{L"/Remove", L"E"}, L"", L"", false, false},                           // switches are case-sensitive
        {{L"-tray"}, L"", L"", false, false},
    };
    // Each case runs the parser with the same existence test, and the printed parameters name any
    // failing case.
    for (const auto& c : cases) {
        const CommandLineRequest r = InterpretCommandLine(c.params, exists);
        const std::string what = testing::PrintToString(c.params);
        EXPECT_EQ(r.imageFile, c.image) << what;
        EXPECT_EQ(r.removeDrive, c.drive) << what;
        EXPECT_EQ(r.openRemovePage, c.removePage) << what;
        EXPECT_EQ(r.openAddPage, c.addPage) << what;
        // Whatever the input, the parser never asks for both pages at once.
        EXPECT_FALSE(r.openAddPage && r.openRemovePage) << what;
    }
}

TEST(CommandLineRequest, RemoveDriveNormalisationAndMatching)
{
    // Every spelling of drive E reaches the page as a root that matches the listed "E:\".
    for (const wchar_t* spelling : {L"E", L"E:", L"E:\\", L"e", L"e:", L"e:\\"}) {
        // Each spelling is first turned into a root and then compared, as the remove page does
        // with the listed drive roots.
        const std::wstring root = NormaliseRemoveDrive(spelling);
        EXPECT_TRUE(SameDriveRoot(root, L"E:\\")) << testing::PrintToString(std::wstring(spelling));
    }
    // Bad input keeps its shape and matches no drive root.
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } bad[] = {{L"", L""}, {L"5", L"5:\\"}, {L"ZZ", L"ZZ\\"}, {L"E:\\x", L"E:\\x"}, {L"\u00c9", L"\u00c9:\\"}};
    for (const auto& c : bad) {
        // The expected forms are: a single character such as "5" gains ":\", "ZZ" gains only "\",
        // and "E:\x" and "" stay as they are. None of them equals "E:\", even ignoring case.
        EXPECT_EQ(NormaliseRemoveDrive(c.in), c.out);
        EXPECT_FALSE(SameDriveRoot(NormaliseRemoveDrive(c.in), L"E:\\"));
    }
    // Only A to Z are folded.
    EXPECT_FALSE(SameDriveRoot(L"\u00e9:\\", L"\u00c9:\\"));
    // Apart from the A to Z case folding the comparison is exact, so a root missing its backslash
    // matches nothing.
    EXPECT_FALSE(SameDriveRoot(L"E:", L"E:\\"));
}

TEST(DeviceList, TrimPositionsFromTheSixthOn)
{
    constexpr std::size_t size = REDEZIDI_LIST_BUFFER_SIZE;
    using V = std::vector<std::uint32_t>;
    // Trimming starts at position 6, so counts 0 to 5 name no positions.
    EXPECT_EQ(TrimPositions(true, 0, size, 6), V{});
    EXPECT_EQ(TrimPositions(true, 5, size, 6), V{});
    EXPECT_EQ(TrimPositions(true, 6, size, 6), (V{6}));
    // Positions are 1-based and run up to the count: a count of 8 gives 6, 7 and 8.
    EXPECT_EQ(TrimPositions(true, 8, size, 6), (V{6, 7, 8}));
    EXPECT_EQ(TrimPositions(true, 15, size, 6), (V{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // A count the buffer cannot hold, or a failed query, names no readable records: no trim.
    EXPECT_EQ(TrimPositions(true, 16, size, 6), V{});
    // The largest 32-bit count is refused like 16, rather than being read as records.
    EXPECT_EQ(TrimPositions(true, 0xFFFFFFFFu, size, 6), V{});
    EXPECT_EQ(TrimPositions(false, 8, size, 6), V{});
}

TEST(DeviceList, TrimmedPositionsNameTheRecordsAtTheirOffsets)
{
    const ListBuffer list(8, 8);
    const auto devices = ReadDeviceList(list.bytes, sizeof(list.bytes), 8);
    ASSERT_EQ(devices.size(), 8u);
    std::vector<std::int32_t> removed;
    // The positions are 1-based, so p - 1 indexes the list. 6, 7 and 8 become indices 5, 6 and 7,
    // whose target ids are 100 + index, that is 105, 106 and 107.
    for (std::uint32_t p : TrimPositions(true, 8, sizeof(list.bytes), 6))
        removed.push_back(devices[p - 1].targetId);
    EXPECT_EQ(removed, (std::vector<std::int32_t>{105, 106, 107}));
}

TEST(DeviceList, ReadsRecordsWithinTheBufferOnly)
{
    const ListBuffer full(15, 15);
    EXPECT_EQ(ListCountInBuffer(full.bytes, sizeof(full.bytes)), 15u);
    auto devices = ReadDeviceList(full.bytes, sizeof(full.bytes), 15);
    ASSERT_EQ(devices.size(), 15u);
    EXPECT_EQ(devices[14].targetId, 114);
    EXPECT_EQ(devices[14].name, "Disk15");
    EXPECT_EQ(devices[0].index, 0);

    // The engine reports 16 devices but only 15 fit: the 15 are read, nothing beyond.
    const ListBuffer over(16, 15);
    EXPECT_FALSE(ListCountValid(16, sizeof(over.bytes)));
    EXPECT_TRUE(ListCountValid(15, sizeof(over.bytes)));
    EXPECT_EQ(ReadDeviceList(over.bytes, sizeof(over.bytes), 16).size(), 15u);
    // Even the largest count reads only the 15 records the buffer holds.
    EXPECT_EQ(ReadDeviceList(over.bytes, sizeof(over.bytes), 0xFFFFFFFFu).size(), 15u);

    // Short and missing buffers.
    EXPECT_TRUE(ReadDeviceList(nullptr, 0, 3).empty());
    // Three bytes cannot hold the 4-byte count, so nothing is read and the count reads as 0.
    EXPECT_TRUE(ReadDeviceList(full.bytes, 3, 3).empty());
    EXPECT_EQ(ListCountInBuffer(full.bytes, 3), 0u);
    // 4 + 1032 + 1031 = 2067 bytes hold one whole record and all but the last byte of a second, so
    // only one record is read.
    EXPECT_EQ(ReadDeviceList(full.bytes, 4 + 1032 + 1031, 3).size(), 1u);
}

TEST(DeviceList, NameWithoutTerminatorIsCutAtTheField)
{
    // The count is 1 with no record written, so the record stays zero until the name field is
    // filled below.
    ListBuffer list(1, 0);
    // The name starts 8 bytes into the record, after its index and target id, hence 4 + 8 from the
    // buffer's start.
    std::memset(list.bytes + 4 + 8, 'x', REDEZIDI_NAME_SIZE);  // no zero inside the name field
    // If the reader ran past the name field, this 'y' would end up in the name.
    list.bytes[4 + 1032] = 'y';                               // the next record's first byte
    const auto devices = ReadDeviceList(list.bytes, sizeof(list.bytes), 1);
    ASSERT_EQ(devices.size(), 1u);
    // The name is cut at exactly the field's length.
    EXPECT_EQ(devices[0].name, std::string(REDEZIDI_NAME_SIZE, 'x'));
}

TEST(DeviceList, DisplayName)
{
    // Only a leading "TargetName=", in any letter case, is dropped. Text containing it elsewhere,
    // or missing its "=", is shown unchanged.
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {
        {"TargetName=Disk1", "Disk1"},
        {"targetname=Disk1", "Disk1"},  // the prefix in any letter case
        {"TargetName=", ""},
        {"TargetName=a=b", "a=b"},      // the text after the first "="
        {"TargetName Disk1", "TargetName Disk1"},
        {"TargetNam", "TargetNam"},
        {"Disk1", "Disk1"},
        {"", ""},
        {"C:\\images\\TargetName=film.iso", "C:\\images\\TargetName=film.iso"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowTargetNameOf(c.name), c.shown) << c.name;
}

// The folder ends in a backslash and holds blanks. The install and update texts quote the whole
// package path, the check text carries no package and ends in a blank, and the uninstall text
// carries a quoted message instead.
TEST(DriverTool, ParameterTextsForAFolderWithBlanks)
{
    const std::wstring folder = L"C:\\Program Files (x86)\\Corvanta Virtual Drive\\";
    EXPECT_EQ(DriverToolParameters(DriverToolRun::Check, folder), L"-check ROOT\\VezurudeDazu ");
    EXPECT_EQ(DriverToolParameters(DriverToolRun::Install, folder),
              L"-install ROOT\\VezurudeDazu \"C:\\Program Files (x86)\\Corvanta Virtual Drive\\vezurudedazu.inf\"");
    EXPECT_EQ(DriverToolParameters(DriverToolRun::Update, folder),
              L"-update ROOT\\VezurudeDazu \"C:\\Program Files (x86)\\Corvanta Virtual Drive\\vezurudedazu.inf\"");
    EXPECT_EQ(DriverToolParameters(DriverToolRun::Uninstall, folder),
              L"-uninstall ROOT\\VezurudeDazu \"You have to reboot your machine to complete uninstallation\"");
}
