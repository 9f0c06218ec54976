#include "sbCollections.h"

#include <gtest/gtest.h>

TEST(Collections, NewDeviceItemDefaults)
{
    TsbDeviceList list;
    EXPECT_EQ(list.TransportType, ttSpti);
    EXPECT_FALSE(list.CancelAddDevices);
    TsbDeviceItem* item = list.Add();
    EXPECT_EQ(item->Collection(), &list);
    EXPECT_TRUE(item->WriteModes.IsTrackAtOnce && item->WriteModes.IsSessionAtOnce &&
                item->WriteModes.IsDiscAtOncePQ && item->WriteModes.IsDiscAtOnceRawPW);
    EXPECT_FALSE(item->WriteModes.IsTestMode);
    EXPECT_EQ(item->DiscType, DISC_TYPE_UNKNOWN);
    EXPECT_EQ(item->TransportType, ttSpti);
    EXPECT_FALSE(item->ReadModes.IsCooked);
    EXPECT_FALSE(item->DVDRPC.Valid);
    EXPECT_EQ(item->BufferSize, 0u);
    EXPECT_EQ(item->TOC_INFORMATION.m__UCHAR__NumberOfTracks, 0);
}

TEST(Collections, OtherItemDefaults)
{
    TsbGrabTrackList grabs;
    TsbGrabTrack* g = grabs.Add();
    EXPECT_EQ(g->TrackNumber, 0);
    EXPECT_EQ(g->TrackType, ttData);
    EXPECT_EQ(g->FileName, "");
    TsbTrackList tracks;
    TsbTrack* t = tracks.Add();
    EXPECT_EQ(t->TrackSizeInBytes, 0);
    EXPECT_EQ(t->TrackSizeInTime, 0.0);
}

TEST(Collections, ItemsAreIndexedFromZeroAndCheckTheirRange)
{
    TsbTrackList list;
    EXPECT_THROW(list.Items(0), EListError);
    TsbTrack* a = list.Add();
    TsbTrack* b = list.Add();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), a);
    EXPECT_EQ(list.GetItems(1), b);
    for (int bad : {-1, 2, INT32_MAX, INT32_MIN})
        EXPECT_THROW(list.Items(bad), EListError) << bad;
    try {
        list.Items(5);
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// The side a track read's engine result names. A failed system call alone does not say whether the output file or
// the drive failed (the engine answers it for a drive that does not open as well); a system error that only files
// give settles it.
TEST(Collections, GrabFailureOfAnEngineResult)
{
    const struct {
        EXCEPTION_NUMBER result;
        std::uint32_t systemError;
        TsbGrabFailure side;
    } cases[] = {
        {EN_SUCCESS, 0, gfNone},
        {EN_GENERAL_READ_ERROR, 23, gfRead},
        {EN_SCSI_CDB_FAILED, 0, gfRead},
        {EN_DEVICE_SHARING_VIOLATION, 32, gfRead},
        {EN_SYSTEM_CALL_FAILED, 2, gfOther},    // CreateFile(\\.\CdRom0) failed
        {EN_SYSTEM_CALL_FAILED, 3, gfOther},
        {EN_SYSTEM_CALL_FAILED, 32, gfOther},
        {EN_SYSTEM_CALL_FAILED_EX, 5, gfOther},
        {EN_SYSTEM_CALL_FAILED, 112, gfWrite},  // the disk is full
        {EN_SYSTEM_CALL_FAILED_EX, 39, gfWrite},
        {EN_SYSTEM_CALL_FAILED, 223, gfWrite},  // the file grew too large
        {EN_PATH_TOO_LONG, 206, gfWrite},
        {EN_FILE_TOO_BIG, 0, gfWrite},
        {EN_INVALID_INPUT_PARAMETER, 87, gfOther},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GrabFailureOf(c.result, c.systemError), c.side) << c.result << ", status " << c.systemError;
}
