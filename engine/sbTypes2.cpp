/*
 * Initialisers for the binding's records. Some assign a new value-initialised record, which resets
 * every field to its member default. The others set only the fields they name and leave the rest
 * as they were.
 */
#include "sbTypes2.h"

void InitActionOptions(TsbActionOptions& r)
{
    r.BurnFromFile = false;
    r.SourceFileImage.clear();
    r.NeedDiscErase = false;
}

void InitDiscSizeInfo(TsbDiscSizeInfo& r)
{
    r.FreeOnDisc = 0;
    r.TotalDiscSize = 0;
    r.OccupDiscSize = 0;
    r.TotalFreeSectors = 0;
}

void InitReadModes(TsbReadModes& r) { r = TsbReadModes{}; }

// Marks the four burn modes as supported; IsTestMode is left as it was.
void InitWriteModes(TsbWriteModes& r)
{
    r.IsTrackAtOnce = true;
    r.IsSessionAtOnce = true;
    r.IsDiscAtOncePQ = true;
    r.IsDiscAtOnceRawPW = true;
}

void InitFileImageFormat(TsbFileImageFormat& r)
{
    r.FileImageType = fitIso;
    r.VolumeSize = 0;
}

void InitFileImageProgressVars(TsbFileImageProgressVars& r)
{
    r = TsbFileImageProgressVars{};
    // After the reset, FileHandle gets all bits set instead of the member default 0.
    r.FileHandle = INVALID_HANDLE_BITS;
}

void InitDVDRPC(TsbDVDRPC& r) { r = TsbDVDRPC{}; }

void InitRedeZidiDeviceType(TsbRedeZidiDeviceType& r)
{
    r.TargetID = -1;
    r.REDEZIDI_DEVICE_TYPE = REDEZIDI_DEVICE_TYPE_UNKNOWN;
    r.VendorID.clear();
    r.ProductID.clear();
    r.Revision.clear();
    r.DeviceLetter.clear();
    r.DriveLabel.clear();
}

void InitRedeZidiOptions(TsbRedeZidiOptions& r)
{
    r.Action = spaMount;
    // Persistent, ShowTargetName, DVDImageFile and the device list entry keep their values.
    r.IPAddress = "127.0.0.1";
    r.IPPort = 3260;
    r.TargetName.clear();
    InitRedeZidiDeviceType(r.RedeZidiDeviceType);
}
