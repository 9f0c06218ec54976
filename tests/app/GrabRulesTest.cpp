/*
 * Checks the plain helpers behind grabbing tracks from a drive into image files, each through a
 * table of rows run in a loop: which drives are listed and how each is labelled, which files a
 * grab plans, how a chosen image path splits into names, how progress is clamped, how numbered
 * marks are filled in, and how a run's outcome and ending are worded. A failing row prints its
 * input so it can be found. The tests share no state, so their order does not matter.
 */
#include "GrabRules.h"

#include <gtest/gtest.h>

using namespace app;

TEST(GrabRules, ListsDrivesThatReadCdsOrDvds)
{
    // Nothing set, or only write flags, keeps a drive off the list: only a read flag counts.
    EXPECT_FALSE(ReadsCdOrDvd({}));
    TsbMediaFormats writerOnly;
    writerOnly.IsCDRWrite = writerOnly.IsDVDRWrite = writerOnly.IsTestWrite = true;
    EXPECT_FALSE(ReadsCdOrDvd(writerOnly));
    // A fresh default object on each pass, with one read flag set through a pointer to member,
    // proves that each of these five flags alone is enough.
    for (bool TsbMediaFormats::*flag : {&TsbMediaFormats::IsCDRRead, &TsbMediaFormats::IsCDERead,
                                        &TsbMediaFormats::IsDVDROMRead, &TsbMediaFormats::IsDVDRRead,
                                        &TsbMediaFormats::IsDVDRAMRead}) {
        TsbMediaFormats f;
        f.*flag = true;
        EXPECT_TRUE(ReadsCdOrDvd(f));
    }
    // The label is the drive in brackets, its name, a comma and its media text; as the second row
    // shows, empty parts leave the brackets and comma in place.
    EXPECT_EQ(DriveLine("E:", "DVD-RW SIM", "DVD-ROM"), "[E:] DVD-RW SIM, DVD-ROM");
    EXPECT_EQ(DriveLine("", "", "No media"), "[] , No media");
}

TEST(GrabRules, PlansOneFilePerTrack)
{
    using T = std::vector<PlannedTrack>;
    // Index 0 plans one file per track, named base plus number plus ".iso", and ignores the file
    // name. A positive index plans only that track under the chosen file name, even past the
    // count. An index of -1 plans nothing, and so does a count of zero under index 0.
    struct Case {
        int index, count;
        const wchar_t *folder, *file, *base;
        T want;
    } cases[] = {
        {0, 3, L"C:\\Images", L"ignored.iso", L"CVTrack",
         {{1, L"C:\\Images\\CVTrack1.iso"}, {2, L"C:\\Images\\CVTrack2.iso"}, {3, L"C:\\Images\\CVTrack3.iso"}}},
        {0, 1, L"C:\\Images\\", L"x", L"disc.ISO", {{1, L"C:\\Images\\disc.ISO1.iso"}}},  // one backslash only
        {0, 0, L"C:\\Images", L"x", L"CVTrack", {}},  // no tracks: nothing to write
        {2, 3, L"C:\\Images", L"image.iso", L"CVTrack", {{2, L"C:\\Images\\image.iso"}}},
        {2, 3, L"", L"image.iso", L"CVTrack", {{2, L"image.iso"}}},  // an empty folder: a bare name
        {5, 0, L"D:", L"t.iso", L"b", {{5, L"D:\\t.iso"}}},           // the line's number, whatever the list
        {-1, 3, L"C:\\Images", L"image.iso", L"CVTrack", {}},         // no line chosen
    };
    // On failure the message gives the row's index and folder, since the other fields repeat
    // across rows.
    for (const auto& c : cases)
        EXPECT_EQ(PlanGrab(c.index, c.count, c.folder, c.file, c.base), c.want)
            << c.index << " " << testing::PrintToString(std::wstring(c.folder));
}

TEST(GrabRules, ChosenImageNameFolderAndBaseName)
{
    // The filter index picks the extension: index 1 appends ".iso" unless the name already ends in
    // lowercase ".iso", so "disc.ISO" gains one, while 0, 2 and 3 keep the name as typed. The
    // folder ends at the last backslash or colon, and the base name drops the last four
    // characters, which leaves nothing for "abc".
    struct Case {
        const wchar_t* chosen;
        int filterIndex;
        ChosenImage want;
    } cases[] = {
        {L"C:\\Images\\disc.ISO", 1, {L"C:\\Images\\disc.ISO.iso", L"C:\\Images\\", L"disc.ISO.iso", L"disc.ISO"}},
        {L"C:\\Images\\disc.ISO", 0, {L"C:\\Images\\disc.ISO", L"C:\\Images\\", L"disc.ISO", L"disc"}},
        {L"C:\\Images\\disc.iso", 1, {L"C:\\Images\\disc.iso", L"C:\\Images\\", L"disc.iso", L"disc"}},
        {L"C:\\Images\\disc", 1, {L"C:\\Images\\disc.iso", L"C:\\Images\\", L"disc.iso", L"disc"}},
        {L"C:\\Images\\disc.img", 2, {L"C:\\Images\\disc.img", L"C:\\Images\\", L"disc.img", L"disc"}},
        {L"C:\\a.b\\film", 1, {L"C:\\a.b\\film.iso", L"C:\\a.b\\", L"film.iso", L"film"}},  // a dot in the folder
        {L"C:\\Images\\my.film.isox", 1,
         {L"C:\\Images\\my.film.isox.iso", L"C:\\Images\\", L"my.film.isox.iso", L"my.film.isox"}},
        {L"C:\\Images\\cd.bin", 3, {L"C:\\Images\\cd.bin", L"C:\\Images\\", L"cd.bin", L"cd"}},
        {L"C:\\Images\\abc", 0, {L"C:\\Images\\abc", L"C:\\Images\\", L"abc", L""}},  // shorter than four
        {L"C:x.iso", 1, {L"C:x.iso", L"C:", L"x.iso", L"x"}},                          // drive-relative
        {L"\\\\srv\\share\\\u65e5\u672c.iso", 1,
         {L"\\\\srv\\share\\\u65e5\u672c.iso", L"\\\\srv\\share\\", L"\u65e5\u672c.iso", L"\u65e5\u672c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InterpretChosenImage(c.chosen, c.filterIndex), c.want)
            << testing::PrintToString(std::wstring(c.chosen)) << " index " << c.filterIndex;
}

TEST(GrabRules, ProgressStaysBetweenNoneAndAll)
{
    // Out-of-range values, from negatives to 1 << 30, clamp to 0 or 100 instead of wrapping.
    struct Case {
        int percent, want;
    } cases[] = {{0, 0}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {250, 100}, {1 << 30, 100}, {-5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPosition(c.percent), c.want) << c.percent;
}

TEST(GrabRules, FillInReplacesNumberedMarksOnly)
{
    // A mark %N takes the Nth value, counting from one, in any order. Values are not scanned
    // again, and a mark with no value or a lone % stays as written.
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> values;
        const wchar_t* want;
    } cases[] = {
        {L"Track %1 could not be written to %2.", {L"3", L"C:\\x.iso"}, L"Track 3 could not be written to C:\\x.iso."},
        {L"%2 before %1", {L"a", L"b"}, L"b before a"},
        {L"%1 and %1", {L"%2"}, L"%2 and %2"},  // a value is not filled in again
        {L"100% of %3, %", {L"a"}, L"100% of %3, %"},
        {L"", {L"a"}, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillIn(c.text, c.values), c.want) << testing::PrintToString(std::wstring(c.text));
}

// The box after a grab that did not save every track: the side that failed in its words, what ended the run, the
// images saved; a few of each named and the rest counted.
TEST(GrabRules, OutcomeTextNamesTheFailedSideAndTheSavedImages)
{
    // The eight texts fill the struct's leading members in order; in the three per-track texts, %1
    // is the track's number and %2 its name.
    const GrabOutcomeTexts texts{L"FAILED",         L"CANCELLED",        L"read %1 for %2", L"write %1 to %2",
                                 L"copy %1 to %2",  L"%1 more failed",   L"SAVED:",         L"%1 more saved"};
    // A saved track has no failure side and no reason. A track the run never reached is unsaved
    // with no side, and no expected text mentions it.
    const auto saved = [](int n) { return TrackOutcome{n, L"T" + std::to_wstring(n), true, gfNone, L""}; };
    const auto failed = [](int n, TsbGrabFailure side, const wchar_t* reason = L"") {
        return TrackOutcome{n, L"T" + std::to_wstring(n), false, side, reason};
    };
    const TrackOutcome notReached{9, L"T9", false, gfNone, L""};
    // The heading is FAILED when any track failed or endedBy is set, even after a stop, and
    // CANCELLED only for a stop with no failure. Each failure is its own block, with its reason on
    // the next line when given; endedBy comes after the failures, and the saved names follow. Five
    // of a kind are all named, while six name four and count the other two.
    struct Case {
        const char* what;
        std::vector<TrackOutcome> tracks;
        bool cancelled;
        const wchar_t* endedBy;
        const wchar_t* want;
    } cases[] = {
        {"a read error between saved tracks",
         {saved(1), failed(2, gfRead, L"CRC\nengine text"), saved(3)}, false, L"",
         L"FAILED\n\nread 2 for T2\nCRC\nengine text\n\nSAVED:\nT1\nT3"},
        {"the file failed, then the rest", {failed(1, gfWrite, L"why"), failed(2, gfOther)}, false, L"",
         L"FAILED\n\nwrite 1 to T1\nwhy\n\ncopy 2 to T2"},
        {"stopped by the user after one image", {saved(1), notReached}, true, L"", L"CANCELLED\n\nSAVED:\nT1"},
        {"stopped by the user before any", {notReached}, true, L"", L"CANCELLED"},
        {"a stop after a failure is a failure", {failed(1, gfRead), notReached}, true, L"", L"FAILED\n\nread 1 for T1"},
        {"ended by an error", {saved(1), notReached}, false, L"STOPPED:\nbad", L"FAILED\n\nSTOPPED:\nbad\n\nSAVED:\nT1"},
        {"five of each are all named",
         {failed(1, gfRead), failed(2, gfRead), failed(3, gfRead), failed(4, gfRead), failed(5, gfRead), saved(6),
          saved(7), saved(8), saved(9), saved(10)},
         false, L"",
         L"FAILED\n\nread 1 for T1\n\nread 2 for T2\n\nread 3 for T3\n\nread 4 for T4\n\nread 5 for T5"
         L"\n\nSAVED:\nT6\nT7\nT8\nT9\nT10"},
        {"six of each: four named, two counted",
         {saved(1), saved(2), saved(3), saved(4), saved(5), saved(6), failed(7, gfWrite), failed(8, gfWrite),
          failed(9, gfWrite), failed(10, gfWrite), failed(11, gfWrite), failed(12, gfWrite)},
         false, L"",
         L"FAILED\n\nwrite 7 to T7\n\nwrite 8 to T8\n\nwrite 9 to T9\n\nwrite 10 to T10\n\n2 more failed"
         L"\n\nSAVED:\nT1\nT2\nT3\nT4\n2 more saved"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrabOutcomeText(texts, c.tracks, c.cancelled, c.endedBy), c.want) << c.what;
}

// What ended a grab run is worded by the side its failure carries, never by what kind of error it is: only the
// drive's failure says the drive could not be read (with the opening's text when the drive did not open); a
// failure of a track's own (the file's, or a compression's) is told by the track's line.
TEST(GrabRules, EndedByWordsTheSideTheRaisedFailureCarries)
{
    // Only these two texts are set; the texts left at their defaults appear in none of the
    // expected results.
    GrabOutcomeTexts texts;
    texts.driveFailed = L"DRIVE";
    texts.stoppedByError = L"STOPPED:";
    // A read-side failure gives DRIVE with its message, or with the opening's text when that is
    // not empty. The file's failure in the flagged row gives nothing, since its track's line tells
    // it. The other and no-side rows give STOPPED with the message, and there the opening's text
    // is ignored.
    const struct {
        const char* what;
        RaisedFailure raised;
        const wchar_t* openFailure;
        const wchar_t* want;
    } cases[] = {
        {"nothing raised", {}, L"", L""},
        {"the drive not ready", {L"not ready", gfRead}, L"", L"DRIVE\nnot ready"},
        {"the drive did not open", {L"not an open drive", gfRead}, L"cannot open", L"DRIVE\ncannot open"},
        {"the wave file, told by its track", {L"no temporary file", gfWrite, true}, L"", L""},
        {"a compression after a failed read", {L"compression failed", gfOther, false}, L"", L"STOPPED:\ncompression failed"},
        {"a handler of the program", {L"the page failed", gfNone}, L"cannot open", L"STOPPED:\nthe page failed"},
    };
    // Each row runs alone, so what a row expects depends only on its own raised failure and
    // opening text.
    for (const auto& c : cases)
        EXPECT_EQ(GrabEndedBy(texts, c.raised, c.openFailure), c.want) << c.what;
}
