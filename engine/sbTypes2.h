// The binding's own enumerations, records and event types, shared by every engine class, and the record
// initialisers. The engine's records themselves are in VeraDive.h.
//
// Texts are ANSI byte strings in the system code page (std::string), empty when unset. Flags are one-byte bools.
#pragma once

#include "VeraDive.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// Base of the binding's objects: event handlers receive the raising object as Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

// The persistent-object base of the engine object, the log writer and the callback bridge; nothing of it is used
// beyond being a base class.
class TPersistent : public TObject {};

enum TsbTransportType : std::uint8_t { ttSpti = 0, ttAspi = 1, ttsptd = 2 };
enum TsbLogItemType : std::uint8_t { litInfo = 0, litError = 1, litWarning = 2 };
enum TsbTrackType : std::uint8_t { ttData = 0, ttAudio = 1 };
enum TsbStage : std::uint8_t {
    sShowCache = 0,
    sTestUnitReady = 1,
    sProbeSupportedWriteModes = 2,
    sGettingBUP = 3,
    sSetBUP = 4,
    sSetSpeed = 5,
    sGetSpeed = 6,
    sGetTrackInfo = 7,
    sGetDiscInfo = 8,
    sBuildISO9660JolietFileTree = 9,
    sSendOPC = 10,
    sVerify = 11,
};
enum TsbBurnMode : std::uint8_t {
    bmTrackAtOnce = 0,
    bmSessionAtOnce = 1,
    bmDiscAtOncePQFromTree = 2,
    bmDiscAtOnceRawPWFromTree = 3,
    bmImageFile = 4,
    bmDiscAtOncePQFromFile = 5,
    bmDiscAtOnceRawPWFromFile = 6,
    bmTrackAtOnceFromFile = 7,
    bmSessionAtOnceFromFile = 8,
};
enum TsbFileSystemType : std::uint8_t { fstISO9660 = 0, fstISO9660Joilet = 1, fstUDF = 2 };
enum TsbFileImageType : std::uint8_t { fitIso = 0, fitMds = 1 };
enum TsbSPAction : std::uint8_t { spaMount = 0, spaUnmount = 1, spaVirtualDVD = 2 };

static_assert(sizeof(TsbTransportType) == 1 && sizeof(TsbStage) == 1 && sizeof(TsbSPAction) == 1);

// A set of stages: bit n for the stage of value n.
struct TsbStages {
    std::uint16_t bits = 0;

    bool Has(TsbStage s) const { return (bits >> s) & 1u; }
    TsbStages& Include(TsbStage s)
    {
        bits = static_cast<std::uint16_t>(bits | (1u << s));
        return *this;
    }
    TsbStages& Exclude(TsbStage s)
    {
        bits = static_cast<std::uint16_t>(bits & ~(1u << s));
        return *this;
    }
    bool operator==(const TsbStages&) const = default;
};

constexpr std::size_t EXCEPTION_TEXT_SIZE = 1024;
using TsbPackedArray = std::array<char, EXCEPTION_TEXT_SIZE>;

struct TsbMediaFormats {
    bool IsCDRRead = false;
    bool IsCDERead = false;
    bool IsDVDROMRead = false;
    bool IsDVDRRead = false;
    bool IsDVDRAMRead = false;
    bool IsCDRWrite = false;
    bool IsCDEWrite = false;
    bool IsDVDRWrite = false;
    bool IsDVDRAMWrite = false;
    bool IsTestWrite = false;  // the engine reports it sixth; the record keeps it last
};

struct TsbMediaFormatsEx {
    bool IsDVDPLUSRWRead = false;
    bool IsDVDPLUSRRead = false;
    bool IsDVDPLUSRDLRead = false;
    bool IsDVDPLUSRWWrite = false;
    bool IsDVDPLUSRWrite = false;
    bool IsDVDPLUSRDLWrite = false;
};

struct TsbDeviceInfo {
    std::string VendorID;
    std::string ProductID;
    std::string ProductRevisionLevel;
    std::int64_t BufferSize = 0;
    TsbMediaFormats SupportedMediaFormats;
    TsbMediaFormatsEx SupportedMediaFormatsEx;
};

struct TsbBurnOptions {
    TsbBurnMode Mode = bmTrackAtOnce;
    bool TestMode = false;
    bool IsMultiSession = false;
    bool IsSOPC = false;
    bool EjectAfter = false;
    bool LoadAfter = false;
    std::int32_t SpeedInPoint = 0;
    std::int32_t SpeedInSize = 0;
};

struct TsbActionOptions {
    bool BurnFromFile = false;
    std::string SourceFileImage;
    bool NeedDiscErase = false;
};

struct TsbFileSystem {
    TsbFileSystemType SystemType = fstISO9660;
    bool ISO9660Level2 = false;
    bool EnabledEIT = false;
    std::string BootImage;
};

struct TsbEraseOptions {
    bool IsFull = false;
    std::int32_t SpeedInPoint = 0;
    std::int32_t SpeedInSize = 0;
    bool EjectAfter = false;
    bool ShowProgress = false;
};

struct TsbTrackOptions {
    bool IsNewSession = false;
    std::int32_t TrackNum = 0;
};

struct TsbDiscSizeInfo {
    std::int64_t FreeOnDisc = 0;
    std::int64_t TotalDiscSize = 0;
    std::int64_t OccupDiscSize = 0;
    std::int64_t TotalFreeSectors = 0;
};

struct TsbReadModes {
    bool IsCooked = false;
    bool IsRaw = false;
    bool IsRawPQ = false;
    bool IsRawRawPW = false;
    bool IsPQ = false;
    bool IsRawPW = false;
};

struct TsbWriteModes {
    bool IsTrackAtOnce = false;
    bool IsSessionAtOnce = false;
    bool IsDiscAtOncePQ = false;
    bool IsDiscAtOnceRawPW = false;
    bool IsTestMode = false;
};

struct TsbFileImageFormat {
    TsbFileImageType FileImageType = fitIso;
    std::int64_t VolumeSize = 0;
};

struct TsbFileImageProgressVars {
    std::uintptr_t FileHandle = 0;  // a Windows file handle
    std::int64_t FreeUCHARs = 0;
    std::int64_t TotalUCHARs = 0;
    std::int64_t CurrentUnstoredSizeInUCHARs = 0;
    std::int64_t FreeTotalUCHARs = 0;
    std::int64_t TotalSizeInUCHARs = 0;
    std::int64_t IoTransferSizeInUCHARs = 0;
    std::int64_t LastPrintedPercent = 0;
    std::int64_t ProcessedUCHARs = 0;
    std::int64_t CurrentPercent = 0;
};

struct TsbDVDRPC {
    bool Valid = false;
    std::string TypeCode;
    std::string NumberOfVendorResetsAvailable;
    std::string NumberOfUserControlledChangesAvailable;
    std::string RegionMask;
    std::string RPCScheme;
};

struct TsbRedeZidiDeviceType {
    std::int32_t TargetID = 0;  // -1 when none, once initialised
    ::REDEZIDI_DEVICE_TYPE REDEZIDI_DEVICE_TYPE = REDEZIDI_DEVICE_TYPE_UNKNOWN;
    std::string VendorID;
    std::string ProductID;
    std::string Revision;
    std::string DeviceLetter;
    std::string DriveLabel;
};

struct TsbRedeZidiOptions {
    TsbSPAction Action = spaMount;
    std::string IPAddress;
    bool Persistent = false;
    std::int32_t IPPort = 0;
    std::string TargetName;
    std::string ShowTargetName;
    ::REDEZIDI_DEVICE_LIST_ENTRY REDEZIDI_DEVICE_LIST_ENTRY{};
    TsbRedeZidiDeviceType RedeZidiDeviceType;
    std::string DVDImageFile;  // the image a new virtual drive serves
};

// The "all bits set" handle value.
constexpr std::uintptr_t INVALID_HANDLE_BITS = ~static_cast<std::uintptr_t>(0);

// Initialisers: each sets only the fields it names; the others keep their values.
void InitActionOptions(TsbActionOptions& r);
void InitDiscSizeInfo(TsbDiscSizeInfo& r);
void InitReadModes(TsbReadModes& r);
void InitWriteModes(TsbWriteModes& r);
void InitFileImageFormat(TsbFileImageFormat& r);
void InitFileImageProgressVars(TsbFileImageProgressVars& r);
void InitDVDRPC(TsbDVDRPC& r);
void InitRedeZidiDeviceType(TsbRedeZidiDeviceType& r);
void InitRedeZidiOptions(TsbRedeZidiOptions& r);

// Event types: a handler bound to an object, called with the object that fires the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TsbFileTreeNodeActionEvent = std::function<void(TObject* Sender, const std::string& AName, void* ANode)>;
using TsbWriteProgressEvent = std::function<void(TObject* Sender, std::int32_t APercent)>;
using TsbBufferStatusEvent = std::function<void(TObject* Sender, std::int32_t ABufferStatusPercent)>;
using TsbAllowCancelWriteEvent = std::function<void(TObject* Sender, bool Allow)>;
using TsbFoundDeviceEvent = std::function<void(TObject* Sender, const std::string& AProduct)>;
// AMessage is UTF-8, as every message of the binding.
using TsbActionEvent = std::function<void(TObject* Sender, const std::string& AMessage, TsbLogItemType AItemType)>;
