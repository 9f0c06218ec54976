/*
 * Tests drive descriptions for simulated disc drives: parsing settings into drives with per-line
 * errors, laying tracks over an image of a given size, and filling the table-of-contents, track
 * and disc records from that layout. The helper parses a description and hands back its first
 * drive, so most tests start from text and check the records built from it. The last tests check
 * which media kinds a drive's write setting covers, disc capacities, and how file names are read
 * out of disc-at-once and session layout records.
 */
#include "SimDisc.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cvsim;

namespace {

// Parses the description, fails the current test with the first error's text if parsing reported
// any, and returns the first drive, or a default Drive when none was parsed.
Drive DriveWith(const char* description)
{
    const auto d = ParseDescription(description);
    EXPECT_TRUE(d.errors.empty()) << (d.errors.empty() ? "" : d.errors[0].text);
    return d.drives.empty() ? Drive{} : d.drives[0];
}

}  // namespace

TEST(SimDisc, TracksSettingIsCheckedLineByLine)
{
    const auto d = ParseDescription("[CdRom0]\n"
                                    "tracks = audio 300, audio 450 , data\n"  // 2
                                    "tracks = data, audio 3\n"                // 3: only the last may be open
                                    "tracks = video 3\n"                      // 4
                                    "tracks = audio 0\n"                      // 5
                                    "tracks = audio 3 4\n"                    // 6
                                    "tracks =\n"                              // 7
                                    "tracks = data 3 badentry badinfo, data badinfo\n"  // 8
                                    "tracks = data badentry 3\n"              // 9: the count comes first
                                    "tracks = data 3 broken\n");              // 10
    // Asserted so that indexing errors[0] to errors[6] below stays in range.
    ASSERT_EQ(d.errors.size(), 7u);
    EXPECT_EQ(d.errors[0].line, 3);
    EXPECT_EQ(d.errors[1].line, 4);
    EXPECT_EQ(d.errors[2].line, 5);
    EXPECT_EQ(d.errors[3].line, 6);
    EXPECT_EQ(d.errors[4].line, 7);
    EXPECT_EQ(d.errors[5].line, 9);
    EXPECT_EQ(d.errors[6].line, 10);
}

TEST(SimDisc, LayoutOverTheImage)
{
    struct Case {
        const char* description;
        std::uint64_t imageBytes;
        bool readable;
        std::vector<std::pair<bool, std::uint32_t>> tracks;  // audio, sectors
    };
    // Data sectors are 2048 bytes and audio sectors 2352. In the fourth case the two audio tracks
    // take 225 * 2352 bytes, so the open data track gets 4096 / 2048 = 2 sectors. The last case is
    // one byte short of its single audio track, so nothing is laid out.
    const Case cases[] = {
        {"[CdRom0]\ndisc = cdrom a.iso\n", 40960, true, {{false, 20}}},
        // The last sector of an image that ends inside it still counts.
        {"[CdRom0]\ndisc = cdrom a.iso\n", 40961, true, {{false, 21}}},
        {"[CdRom0]\ndisc = cdr a.iso\n", 0, true, {}},
        {"[CdRom0]\ndisc = cdrom a.bin\ntracks = audio 75, audio 150, data\n", 225 * 2352 + 4096, true,
         {{true, 75}, {true, 150}, {false, 2}}},
        // An open last track with nothing left is no track.
        {"[CdRom0]\ndisc = cdrom a.bin\ntracks = audio 75, data\n", 75 * 2352, true, {{true, 75}}},
        {"[CdRom0]\ndisc = cdrom a.bin\ntracks = audio 75\n", 75 * 2352 - 1, false, {}},
    };
    for (const Case& c : cases) {
        const DiscLayout layout = LayoutOf(DriveWith(c.description), c.imageBytes);
        EXPECT_EQ(layout.readable, c.readable) << c.description << c.imageBytes;
        ASSERT_EQ(layout.tracks.size(), c.tracks.size()) << c.description << c.imageBytes;
        // Each track should start where the previous ones end and be numbered from 1, so the
        // expected start is the running sum of sector counts.
        std::uint32_t lba = 0;
        for (std::size_t i = 0; i < c.tracks.size(); ++i) {
            EXPECT_EQ(layout.tracks[i].number, i + 1);
            EXPECT_EQ(layout.tracks[i].audio, c.tracks[i].first);
            EXPECT_EQ(layout.tracks[i].sectors, c.tracks[i].second);
            EXPECT_EQ(layout.tracks[i].start, lba);
            lba += c.tracks[i].second;
        }
    }
}

TEST(SimDisc, RecordsOfAMixedDisc)
{
    const Drive drive = DriveWith("[CdRom0]\ndisc = cdr a.bin\ntracks = audio 75, data\n");
    // 75 audio sectors, then 10 data sectors of 2048 bytes, so the data track runs from block 75
    // to 85.
    const DiscLayout layout = LayoutOf(drive, 75 * 2352 + 2048 * 10);
    TOC_INFORMATION toc;
    FillToc(drive, layout, toc);
    EXPECT_EQ(toc.m__UCHAR__NumberOfTracks, 2);
    EXPECT_EQ(toc.m__BOOLEAN__IsDVD, 0);
    const TOC_ENTRY audio = toc.m__TOC_ENTRY[0], data = toc.m__TOC_ENTRY[1];
    EXPECT_TRUE(audio.m__BOOLEAN__IsAudio && !audio.m__BOOLEAN__IsData);
    EXPECT_EQ(+audio.m__ULONG__LBSizeInUCHARs, 2352u);
    // The ending address equals start plus sector count, 0 + 75, so it is the first block after
    // the track.
    EXPECT_EQ(+audio.m__LONG__EndingLBA, 75);
    // Addresses count from the two-second lead-in: block 75 is 0:3:0.
    EXPECT_EQ(audio.m__UCHAR__EndingMSF[1], 3);
    EXPECT_EQ(+data.m__LONG__StartingLBA, 75);
    EXPECT_EQ(+data.m__LONG__EndingLBA, 85);
    EXPECT_TRUE(data.m__BOOLEAN__IsData);

    TRACK_INFORMATION info;
    EXPECT_TRUE(FillTrackInformation(drive, layout, 2, info));
    EXPECT_EQ(+info.m__LONG__TrackStartAddress, 75);
    // Track 3 does not exist, and numbering starts at 1, so both lookups fail.
    EXPECT_FALSE(FillTrackInformation(drive, layout, 3, info));
    EXPECT_FALSE(FillTrackInformation(drive, layout, 0, info));
    // The invisible track of a recordable disc: where writing would go on.
    ASSERT_TRUE(FillTrackInformation(drive, layout, TRACK_NUMBER_INVISIBLE, info));
    // The invisible track takes the number after the last real track, 2 + 1.
    EXPECT_EQ(info.m__UCHAR__TrackNumber, 3);
    EXPECT_TRUE(info.m__BOOLEAN__IsBlank && info.m__BOOLEAN__IsNextWritableAddressValid);
    EXPECT_EQ(+info.m__LONG__NextWritableAddress, 85);
    // 359847 is the block capacity that CapacityBytes gives for CD-RW (see below). Free blocks are
    // that figure less the 85 already used.
    EXPECT_EQ(+info.m__LONG__FreeLBs, 359847 - 85);

    DISC_INFORMATION disc;
    FillDiscInformation(drive, layout, disc);
    EXPECT_TRUE(disc.m__BOOLEAN__IsValid);
    EXPECT_EQ(disc.m__UCHAR__DiscStatus, 2);
    EXPECT_EQ(disc.m__UCHAR__LastSessionLastTrack, 2);
    // 176400 bytes equals 75 audio sectors of 2352. The header stays 44 bytes whatever length it
    // is given.
    EXPECT_EQ(WaveHeader(176400).size(), 44u);
}

TEST(SimDisc, WritersWriteTheKindsTheirWriteMediaName)
{
    // Together the two names cover CD-R and CD-RW but neither DVD-R nor pressed CD-ROM.
    const Drive cd = DriveWith("[CdRom0]\nwrite = cdr cde\n");
    EXPECT_TRUE(WritesKind(cd.write, DISC_TYPE_CDR));
    EXPECT_TRUE(WritesKind(cd.write, DISC_TYPE_CDRW));
    EXPECT_FALSE(WritesKind(cd.write, DISC_TYPE_DVDR));
    EXPECT_FALSE(WritesKind(cd.write, DISC_TYPE_CDROM));
    // These names cover DVD-RW and DVD+RW, but not DVD+R, and no Blu-ray kind.
    const Drive dvd = DriveWith("[CdRom0]\nwrite = dvdr dvdplusrw\n");
    EXPECT_TRUE(WritesKind(dvd.write, DISC_TYPE_DVDRWSR));
    EXPECT_TRUE(WritesKind(dvd.write, DISC_TYPE_DVDPLUSRW));
    EXPECT_FALSE(WritesKind(dvd.write, DISC_TYPE_DVDPLUSR));
    EXPECT_FALSE(WritesKind(dvd.write, DISC_TYPE_BDRE));
    EXPECT_EQ(CapacityBytes(DISC_TYPE_CDRW), 359847ull * 2048);
    EXPECT_EQ(CapacityBytes(DISC_TYPE_DVDPLUSRW), 2295104ull * 2048);
}

TEST(SimDisc, LayoutFileNamesAreReadWithinTheirFieldsAndCounts)
{
    // make_unique value-initialises the record, so the entry count is 0 and every name field is
    // all zeros.
    auto layout = std::make_unique<DAO_DISC_LAYOUT>();
    std::vector<std::string> files;
    std::string error;
    EXPECT_FALSE(LayoutFiles(*layout, files, error));
    EXPECT_EQ(error, "the layout counts 0 entries, not 1 to 100");

    // Every entry used; the last name fills its field but for the zero.
    layout->m__LONG__NumberOfEntries = DAO_DISC_LAYOUT_ENTRY_COUNT;
    // Only the first byte is set, so each name is "a" ended by the zero that was already there.
    for (auto& entry : layout->m__DAO_DISC_LAYOUT_ENTRY)
        entry.m__CHAR__FileName[0] = 'a';
    // One byte short of the field, so the field's last byte stays zero and ends the name.
    const std::string longest(LAYOUT_FILE_NAME_SIZE - 1, 'z');
    longest.copy(layout->m__DAO_DISC_LAYOUT_ENTRY[99].m__CHAR__FileName, longest.size());
    ASSERT_TRUE(LayoutFiles(*layout, files, error)) << error;
    ASSERT_EQ(files.size(), 100u);
    EXPECT_EQ(files[0], "a");
    EXPECT_EQ(files[99], longest);

    // A name without its zero, an empty name, a count beyond the record.
    layout->m__DAO_DISC_LAYOUT_ENTRY[99].m__CHAR__FileName[LAYOUT_FILE_NAME_SIZE - 1] = 'z';
    EXPECT_FALSE(LayoutFiles(*layout, files, error));
    EXPECT_EQ(error, "entry 99 has no file name ended within its field");
    // Entry 5 is reported while entry 99 is still bad, so the first bad entry in order is the one
    // named.
    layout->m__DAO_DISC_LAYOUT_ENTRY[5].m__CHAR__FileName[0] = 0;
    EXPECT_FALSE(LayoutFiles(*layout, files, error));
    EXPECT_EQ(error, "entry 5 has no file name ended within its field");
    layout->m__LONG__NumberOfEntries = -1;
    EXPECT_FALSE(LayoutFiles(*layout, files, error));

    auto session = std::make_unique<SESSION_LAYOUT>();
    // One past the entry limit; session layouts use the same 1 to 100 range and message as
    // disc-at-once layouts.
    session->m__LONG__NumberOfEntries = SESSION_LAYOUT_ENTRY_COUNT + 1;
    EXPECT_FALSE(SessionFiles(*session, files, error));
    EXPECT_EQ(error, "the layout counts 101 entries, not 1 to 100");
}
