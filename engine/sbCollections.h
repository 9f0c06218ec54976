// The binding's owning lists: found drives, the tracks of the inserted disc, and the tracks a grab reads.
// A list creates its items itself (Add), owns them and frees them with itself or Clear.
#pragma once

#include "sbErrors.h"
#include "sbTypes2.h"

#include <atomic>
#include <memory>
#include <vector>

template <class TItem>
class TsbCollection : public TPersistent {
public:
    TsbCollection() = default;
    TsbCollection(const TsbCollection&) = delete;
    TsbCollection& operator=(const TsbCollection&) = delete;

    // A new item with its defaults, appended; the list owns it.
    TItem* Add()
    {
        FItems.push_back(std::make_unique<TItem>(this));
        return FItems.back().get();
    }
    // The item at a 0-based position; outside 0 to Count - 1 raises EListError.
    TItem* GetItems(std::int32_t Index) const
    {
        if (Index < 0 || static_cast<std::size_t>(Index) >= FItems.size())
            throw EListError(Index);
        return FItems[static_cast<std::size_t>(Index)].get();
    }
    TItem* Items(std::int32_t Index) const { return GetItems(Index); }
    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    void Clear() { FItems.clear(); }
    // Frees the item at a 0-based position; outside 0 to Count - 1 raises EListError.
    void Delete(std::int32_t Index)
    {
        GetItems(Index);
        FItems.erase(FItems.begin() + Index);
    }

private:
    std::vector<std::unique_ptr<TItem>> FItems;
};

// One optical drive found by the device search.
class TsbDeviceItem : public TObject {
public:
    explicit TsbDeviceItem(TObject* Collection);

    std::string Vendor;
    std::string Product;
    std::string ProductRevisionLevel;
    std::string DiscLabel;
    std::uint32_t BufferSize = 0;
    SCSI_DEVICE_ADDRESS SCSIInfo{};
    std::string DeviceName;  // "CdRom" followed by a number
    TsbTransportType TransportType = ttSpti;
    TsbMediaFormats MediaFormats;
    TsbMediaFormatsEx MediaFormatsEx;
    ::DISC_TYPE DiscType = DISC_TYPE_UNKNOWN;
    std::string DriveLetter;
    ::DISC_INFORMATION DISC_INFORMATION{};
    ::TRACK_INFORMATION TRACK_INFORMATION{};  // the invisible track
    ::TOC_INFORMATION TOC_INFORMATION{};
    TsbDiscSizeInfo DiscSizeInfo;
    TsbReadModes ReadModes;
    TsbWriteModes WriteModes;
    TsbDVDRPC DVDRPC;
    bool Audio = false;

    // Copies the description of another item; this item stays in its own list.
    void Assign(const TsbDeviceItem& Source)
    {
        TObject* const keep = FCollection;
        *this = Source;
        FCollection = keep;
    }
    TObject* Collection() const { return FCollection; }

private:
    TObject* FCollection;
};

class TsbDeviceList : public TsbCollection<TsbDeviceItem> {
public:
    std::string ErrorMessage;
    TsbTransportType TransportType = ttSpti;
    // Set by the search's cancel handler on the user-interface thread while the search's worker reads it.
    std::atomic<bool> CancelAddDevices{false};
    // Set when a report failed: the probing ends there, and reports still to come add nothing.
    std::atomic<bool> ProbingEnded{false};
};

// One track of the inserted disc.
class TsbTrack : public TObject {
public:
    explicit TsbTrack(TObject* Collection) : FCollection(Collection) {}

    ::TRACK_INFORMATION TRACK_INFORMATION{};
    ::TOC_ENTRY TOC_ENTRY{};
    std::string ShortStrInfo;
    std::string StrInfo;  // shown in the disc-to-image page's track list
    std::int64_t TrackSizeInLB = 0;
    std::int64_t TrackSizeInBytes = 0;
    double TrackSizeInTime = 0;  // playing time as a fraction of a day

    TObject* Collection() const { return FCollection; }

private:
    TObject* FCollection;
};

class TsbTrackList : public TsbCollection<TsbTrack> {};

// The side an engine result of a track read names (TsbGrabFailure, sbErrors.h): the drive's and the disc's
// failures are the read's, a path or file the engine cannot take is the file's. A failed system call says neither
// by itself (it may be the output file or the drive that did not open): only a system error that belongs to files
// alone, such as a full disk, makes it the file's.
TsbGrabFailure GrabFailureOf(EXCEPTION_NUMBER Result, std::uint32_t SystemError);

// One track a grab reads into a file.
class TsbGrabTrack : public TObject {
public:
    explicit TsbGrabTrack(TObject* Collection) : FCollection(Collection) {}

    std::int32_t TrackNumber = 0;
    std::string FileName;
    TsbTrackType TrackType = ttData;

    // The outcome of the last grab run: Grabbed once FileName holds the whole track. A track that failed has its
    // failure text (UTF-8), the system's error code and the side that failed here; a track the run never reached
    // (cancelled, or the drive not ready) has none of them.
    bool Grabbed = false;
    std::string FailureText;
    std::uint32_t SystemError = 0;
    TsbGrabFailure Failure = gfNone;

    TObject* Collection() const { return FCollection; }

private:
    TObject* FCollection;
};

class TsbGrabTrackList : public TsbCollection<TsbGrabTrack> {};
