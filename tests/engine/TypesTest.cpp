/*
 * Checks the binding's type layout: the virtual-device list buffer against its fifteen entries,
 * one-byte enumerations, the stage set as a bit mask, and Init functions that reset only some
 * fields.
 */
#include "sbTypes2.h"

#include <gtest/gtest.h>

TEST(Types, VirtualDeviceListHoldsFifteenEntries)
{
    EXPECT_EQ(REDEZIDI_LIST_MAX_ENTRIES, 15u);
    // The buffer holds a 4-byte header and 15 entries, but not 16.
    EXPECT_LE(4 + 15 * sizeof(REDEZIDI_DEVICE_LIST_ENTRY), REDEZIDI_LIST_BUFFER_SIZE);
    EXPECT_GT(4 + 16 * sizeof(REDEZIDI_DEVICE_LIST_ENTRY), REDEZIDI_LIST_BUFFER_SIZE);
}

TEST(Types, BindingEnumerationsAreOneByte)
{
    // Each enumeration, like bool, occupies one byte.
    EXPECT_EQ(sizeof(TsbTransportType), 1u);
    EXPECT_EQ(sizeof(TsbLogItemType), 1u);
    EXPECT_EQ(sizeof(TsbTrackType), 1u);
    EXPECT_EQ(sizeof(TsbBurnMode), 1u);
    EXPECT_EQ(sizeof(TsbFileSystemType), 1u);
    EXPECT_EQ(sizeof(TsbFileImageType), 1u);
    EXPECT_EQ(sizeof(TsbSPAction), 1u);
    EXPECT_EQ(sizeof(bool), 1u);
}

TEST(Types, StagesAreOneBitEach)
{
    TsbStages s;
    s.Include(sTestUnitReady).Include(sVerify);
    // sTestUnitReady is bit 1 and sVerify bit 11; Include returns the set, so the calls chain.
    EXPECT_EQ(s.bits, (1u << 1) | (1u << 11));
    EXPECT_TRUE(s.Has(sVerify));
    EXPECT_FALSE(s.Has(sShowCache));
    s.Exclude(sVerify);
    EXPECT_FALSE(s.Has(sVerify));
}

TEST(Types, InitialisersTouchOnlyTheFieldsTheyName)
{
    TsbWriteModes w;
    w.IsTestMode = true;
    // The four write modes become true; the test mode set before stays.
    InitWriteModes(w);
    EXPECT_TRUE(w.IsTrackAtOnce && w.IsSessionAtOnce && w.IsDiscAtOncePQ && w.IsDiscAtOnceRawPW);
    EXPECT_TRUE(w.IsTestMode);

    TsbRedeZidiOptions o;
    o.DVDImageFile = "C:\\a.iso";
    o.Persistent = true;
    o.ShowTargetName = "shown";
    o.TargetName = "old";
    o.REDEZIDI_DEVICE_LIST_ENTRY.m__LONG__TargetId = 7;
    o.RedeZidiDeviceType.VendorID = "X";
    // Resets action, address, port, target name and device type; the image file, Persistent,
    // ShowTargetName and the list entry keep their values.
    InitRedeZidiOptions(o);
    EXPECT_EQ(o.Action, spaMount);
    EXPECT_EQ(o.IPAddress, "127.0.0.1");
    EXPECT_EQ(o.IPPort, 3260);
    EXPECT_EQ(o.TargetName, "");
    EXPECT_EQ(o.RedeZidiDeviceType.TargetID, -1);
    EXPECT_EQ(o.RedeZidiDeviceType.VendorID, "");
    EXPECT_EQ(o.DVDImageFile, "C:\\a.iso");
    EXPECT_TRUE(o.Persistent);
    EXPECT_EQ(o.ShowTargetName, "shown");
    EXPECT_EQ(o.REDEZIDI_DEVICE_LIST_ENTRY.m__LONG__TargetId, 7);

    TsbFileImageProgressVars v;
    v.ProcessedUCHARs = 5;
    InitFileImageProgressVars(v);
    EXPECT_EQ(v.FileHandle, INVALID_HANDLE_BITS);
    EXPECT_EQ(v.ProcessedUCHARs, 0);

    TsbActionOptions a{true, "x.iso", true};
    // The three fields set by the braces are all cleared.
    InitActionOptions(a);
    EXPECT_FALSE(a.BurnFromFile || a.NeedDiscErase);
    EXPECT_EQ(a.SourceFileImage, "");
}
