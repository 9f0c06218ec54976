#include "GrabRules.h"

#include <gtest/gtest.h>

using namespace app;

TEST(GrabRules, ListsDrivesThatReadCdsOrDvds)
{
    EXPECT_FALSE(ReadsCdOrDvd({}));
    TsbMediaFormats writerOnly;
    writerOnly.IsCDRWrite = writerOnly.IsDVDRWrite = writerOnly.IsTestWrite = true;
    EXPECT_FALSE(ReadsCdOrDvd(writerOnly));
    for (bool TsbMediaFormats::*flag : {&TsbMediaFormats::IsCDRRead, &TsbMediaFormats::IsCDERead,
                                        &TsbMediaFormats::IsDVDROMRead, &TsbMediaFormats::IsDVDRRead,
                                        &TsbMediaFormats::IsDVDRAMRead}) {
        TsbMediaFormats f;
        f.*flag = true;
        EXPECT_TRUE(ReadsCdOrDvd(f));
    }
    EXPECT_EQ(DriveLine("E:", "DVD-RW SIM", "DVD-ROM"), "[E:] DVD-RW SIM, DVD-ROM");
    EXPECT_EQ(DriveLine("", "", "No media"), "[] , No media");
}

TEST(GrabRules, PlansOneFilePerTrack)
{
    using T = std::vector<PlannedTrack>;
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
    for (const auto& c : cases)
        EXPECT_EQ(PlanGrab(c.index, c.count, c.folder, c.file, c.base), c.want)
            << c.index << " " << testing::PrintToString(std::wstring(c.folder));
}

TEST(GrabRules, ChosenImageNameFolderAndBaseName)
{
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
    struct Case {
        int percent, want;
    } cases[] = {{0, 0}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {250, 100}, {1 << 30, 100}, {-5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPosition(c.percent), c.want) << c.percent;
}

TEST(GrabRules, FillInReplacesNumberedMarksOnly)
{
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
