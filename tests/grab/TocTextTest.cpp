/*
 * Checks that FillTocTrack turns a TOC entry and the track information into sizes in blocks, bytes
 * and time plus a long and a short description, and that TocEntryLines renders one entry as five
 * trace lines. Entry builds a valid track-one entry, either audio or data, that each case then
 * varies.
 */
#include "sbTocReader.h"

#include <gtest/gtest.h>

namespace {

// Sets every flag a valid track needs: audio gives the audio flag and track mode 0, data gives the
// data flag and track mode 1.
TOC_ENTRY Entry(std::int32_t start, std::int32_t end, std::uint32_t blockSize, bool audio)
{
    TOC_ENTRY e{};
    e.m__BOOLEAN__IsValid = 1;
    e.m__UCHAR__TrackNumber = 1;
    e.m__LONG__StartingLBA = start;
    e.m__LONG__EndingLBA = end;
    e.m__ULONG__LBSizeInUCHARs = blockSize;
    e.m__BOOLEAN__IsAudio = audio ? 1 : 0;
    e.m__BOOLEAN__IsData = audio ? 0 : 1;
    e.m__UCHAR__TrackMode = audio ? 0 : 1;
    return e;
}

}  // namespace

TEST(TocText, TrackSizesAndDescriptions)
{
    TRACK_INFORMATION info{};
    info.m__BOOLEAN__IsValid = 1;
    info.m__UCHAR__TrackNumber = 1;
    // The negative free count and the address reach the message exactly as stored, so the same
    // message is expected for every case.
    info.m__LONG__FreeLBs = -5;
    info.m__LONG__NextWritableAddress = 1000;
    struct Case {
        TOC_ENTRY entry;
        std::int64_t blocks, bytes;
        const char* size;
        bool hasTime;
    };
    // Blocks are end minus start and bytes are blocks times block size, e.g. 512 × 2048 = 1048576.
    // That is 1024 KB and is still shown in KB, while 2048000 bytes show as "1 MB". Audio 75 ×
    // 2352 = 176400 bytes gives "172 KB".
    const Case cases[] = {
        {Entry(0, 1000, 2048, false), 1000, 2048000, "1 MB", false},
        {Entry(0, 512, 2048, false), 512, 1048576, "1024 KB", false},  // 1,024 KB is not yet a megabyte
        {Entry(0, 75, 2352, true), 75, 176400, "172 KB", true},
        // A table whose end lies before its start gives a negative size, not a huge one.
        {Entry(10, 0, 2048, false), -10, -20480, "20 KB", false},
    };
    for (const Case& c : cases) {
        TsbTrack track(nullptr);
        std::string message;
        FillTocTrack(track, info, c.entry, message);
        EXPECT_EQ(track.TrackSizeInLB, c.blocks);
        EXPECT_EQ(track.TrackSizeInBytes, c.bytes);
        EXPECT_EQ(message, "Track Blank: No, NWA valid: No, free LBs -5, NWA 1000, track number 1");
        EXPECT_EQ(track.StrInfo, std::string("Size: ") + c.size + ", " + message);
        EXPECT_EQ(track.ShortStrInfo, std::string("Size: ") + c.size + ", Track Blank: No, free LBs -5, track number 1");
        // Only the audio case expects a time: 75 blocks, one second at 75 CD frames a second,
        // stored as a fraction of a day (1/86400).
        if (c.hasTime)
            EXPECT_DOUBLE_EQ(track.TrackSizeInTime, 1.0 / 86400);
        else
            EXPECT_EQ(track.TrackSizeInTime, 0.0);
    }
}

TEST(TocText, EntryTraceLines)
{
    TOC_ENTRY e = Entry(0, 20, 2048, false);
    // The track number is printed in hex, so 0xAA appears as "0xAA" in the first line.
    e.m__UCHAR__TrackNumber = 0xAA;
    // Each MSF prints its first three bytes joined by colons, so index 1 is the middle field:
    // "0:2:0" and "0:2:20".
    e.m__UCHAR__StartingMSF[1] = 2;
    e.m__UCHAR__EndingMSF[1] = 2;
    e.m__UCHAR__EndingMSF[2] = 20;
    const auto lines = TocEntryLines(1, e);
    EXPECT_EQ(lines[0], "TOC Index 1, Track Number: 0xAA, Entry Valid: Yes");
    EXPECT_EQ(lines[1], "Starting LBA 0, Starting MSF 0:2:0, Ending LBA 20, Ending MSF 0:2:20");
    EXPECT_EQ(lines[2], "MCN Available: No, ISRC Available: No, Four Channels Audio: No, Pre-Emphasis Audio: No");
    EXPECT_EQ(lines[3], "Data: Yes, Audio: No, Digital Copy Prohibited: No");
    // The track mode prints as two hex digits; the data entry from Entry has mode 1.
    EXPECT_EQ(lines[4],
              "Track Mode: 0x01, MODE2 Form: 0x00 (if Track Mode = 0x02), LB (logical block) Size In UCHARs: 2048");
}
