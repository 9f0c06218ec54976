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
