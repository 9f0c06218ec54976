// Interface of the disc engine library cvburner16.dll.
//
// Every function uses the standard calling convention and is exported by its bare name. Records are byte-packed
// and exchanged with the engine exactly as laid out here. Texts are zero-terminated ANSI (system code page) unless
// a parameter says otherwise. Results are EXCEPTION_NUMBER; 0 is success.
//
// Most drive functions start with the same five arguments: the drive handle, a 1024-character exception-text
// buffer, its size (1024), a pointer to the 32-bit system error and a pointer to a CDB_FAILURE_INFORMATION record.
// On failure the engine fills the text and the error.
//
// This header has no <windows.h>: the portable code (and the native test build) can include it.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// Both platforms declare the same names: on Windows with __stdcall to match the engine's exports,
// elsewhere with no calling convention for the native test build.
#define VDCALL __stdcall
#if defined(CVBURNER16_BUILD)
// Building the library itself defines CVBURNER16_BUILD, so the functions are exported; every other
// includer imports them.
#define VERADIVE_API extern "C" __declspec(dllexport)
#else
#define VERADIVE_API extern "C" __declspec(dllimport)
#endif
#else
#define VDCALL
// Outside Windows only C linkage remains, so the names stay unmangled.
#define VERADIVE_API extern "C"
#endif

using BOOLEAN_ = std::uint8_t;  // 0 false, 1 true
using UCHAR_ = std::uint8_t;
using USHORT_ = std::uint16_t;
using LONG_ = std::int32_t;
using ULONG_ = std::uint32_t;

// The fixed 32-bit underlying type gives a returned value the engine's size. Values 13 and 21 have
// no name here, so a switch over results needs a default.
enum EXCEPTION_NUMBER : std::int32_t {
    EN_SUCCESS = 0,
    EN_FAILURE = 1,
    EN_INVALID_INPUT_PARAMETER = 2,
    EN_INVALID_STATE = 3,
    EN_MEMORY_ALLOCATION_FAILED = 4,
    EN_SYSTEM_CALL_FAILED = 5,
    EN_SCSI_TRANSPORT_FAILED = 6,
    EN_SCSI_DEVICE_BUSY = 7,
    EN_SCSI_CDB_FAILED = 8,
    EN_SCSI_DEVICE_INVALID_TYPE = 9,
    EN_INVALID_RESPONSE = 10,
    EN_BUFFER_UNDERRUN = 11,
    EN_INVALID_EXCEPTION = 12,
    EN_USER_EXCEPTION = 14,
    EN_PATH_TOO_LONG = 15,
    EN_UNDER_CONSTRUCTION = 16,
    EN_NOT_FOUND = 17,
    EN_FILE_TOO_BIG = 18,
    EN_NOT_IMPLEMENTED = 19,
    EN_RANGE = 20,
    EN_UNSUPPORTED_AUDIO = 22,
    EN_BUFFER_TOO_SMALL = 23,
    EN_SYSTEM_CALL_FAILED_EX = 24,
    EN_ERROR_RECOVERY_FAILED = 25,
    EN_UNRECOGNIZED_MEDIA = 26,
    EN_GENERAL_SEEK_ERROR = 27,
    EN_GENERAL_READ_ERROR = 28,
    EN_ILLEGAL_OPERATION_FOR_TRACK = 29,
    EN_UNSUPPORTED_READ_MODE = 30,
    EN_REQUEST_TOO_LARGE = 31,
    EN_FULL_ERASE_REQUIRED = 32,
    EN_VERIFY_FAILED = 33,
    EN_DPM_FAILED = 34,
    EN_DEVICE_SHARING_VIOLATION = 35,
    EN_CALL_IS_OBSOLETE = 36,
};

// Returned directly by GetInsertedDiscType rather than through a result code.
enum DISC_TYPE : std::int32_t {
    DISC_TYPE_UNKNOWN = 0,
    DISC_TYPE_CDROM = 1,
    DISC_TYPE_CDR = 2,
    DISC_TYPE_CDRW = 3,
    DISC_TYPE_DVDROM = 4,
    DISC_TYPE_DVDR = 5,
    DISC_TYPE_DVDRAM = 6,
    DISC_TYPE_DVDRWRO = 7,
    DISC_TYPE_DVDRWSR = 8,
    DISC_TYPE_DVDPLUSRW = 9,
    DISC_TYPE_DDCDROM = 10,
    DISC_TYPE_DDCDR = 11,
    DISC_TYPE_DDCDRW = 12,
    DISC_TYPE_DVDPLUSR = 13,
    DISC_TYPE_NO_MEDIA = 14,
    DISC_TYPE_DVDPLUSR_DL = 15,
    DISC_TYPE_BDROM = 16,
    DISC_TYPE_DVDR_DL = 17,
    DISC_TYPE_BDR = 18,
    DISC_TYPE_BDRE = 19,
    DISC_TYPE_HDDVDROM = 20,
    DISC_TYPE_HDDVDR = 21,
    DISC_TYPE_HDDVDRW = 22,
};

// Passed to DeviceAddLocalEx and filled by GetDeviceInformation; the benches add DVD devices.
enum REDEZIDI_DEVICE_TYPE : std::int32_t {
    REDEZIDI_DEVICE_TYPE_UNKNOWN = 0,
    REDEZIDI_DEVICE_TYPE_RAM = 1,
    REDEZIDI_DEVICE_TYPE_HDD = 2,
    REDEZIDI_DEVICE_TYPE_DVD = 3,
    REDEZIDI_DEVICE_TYPE_AOE = 4,
    REDEZIDI_DEVICE_TYPE_ISCSI = 5,
};

using VERADIVE_DUZEDERU_COMPRESSION = std::int32_t;

#pragma pack(push, 1)

// Every record from here to the pop is byte-packed, so multi-byte fields can sit at odd offsets,
// such as TOC_ENTRY's StartingLBA at 3. Copying a record out with memcpy, as the device-list
// readers do, does not depend on alignment.
struct SCSI_DEVICE_ADDRESS {
    BOOLEAN_ m__BOOLEAN__IsValid;
    UCHAR_ m__UCHAR__PortID;
    UCHAR_ m__UCHAR__BusID;
    UCHAR_ m__UCHAR__TargetID;
    UCHAR_ m__UCHAR__LUN;
};

// 54 bytes in all. The CDB array at 2 holds 16 bytes and the Sense array at 19 holds 32, each
// preceded by a one-byte size field.
struct CDB_FAILURE_INFORMATION {
    BOOLEAN_ m__BOOLEAN__IsValid;
    UCHAR_ m__UCHAR__CDBSizeInUCHARs;
    UCHAR_ m__UCHAR__CDB[16];
    UCHAR_ m__UCHAR__SenseSizeInUCHARs;
    UCHAR_ m__UCHAR__Sense[32];
    UCHAR_ m__UCHAR__TransportStatus;
    UCHAR_ m__UCHAR__TargetStatus;
    UCHAR_ m__UCHAR__HostAdapterStatus;
};

// 33 bytes. The four-byte fields from offset 12 and the eight-byte one at 24 are declared as byte
// arrays, not LONG_, so the type imposes no byte order on them.
struct DISC_INFORMATION {
    BOOLEAN_ m__BOOLEAN__IsValid;
    UCHAR_ m__UCHAR__DiscStatus;
    UCHAR_ m__UCHAR__LastSessionStatus;
    BOOLEAN_ m__BOOLEAN__IsErasable;
    UCHAR_ m__UCHAR__FirstTrackNumber;
    UCHAR_ m__UCHAR__NumberOfSessions;
    UCHAR_ m__UCHAR__LastSessionFirstTrack;
    UCHAR_ m__UCHAR__LastSessionLastTrack;
    BOOLEAN_ m__BOOLEAN__IsGEN;
    BOOLEAN_ m__BOOLEAN__IsDBCValid;
    BOOLEAN_ m__BOOLEAN__IsDIDValid;
    UCHAR_ m__UCHAR__DiscType;
    UCHAR_ m__UCHAR__DiscIdentification[4];
    UCHAR_ m__UCHAR__LastSessionLeadIn[4];
    UCHAR_ m__UCHAR__LastPossibleStartTime[4];
    UCHAR_ m__UCHAR__DiscBarCode[8];
    UCHAR_ m__UCHAR__NumberOfOPCEntries;
};

// Twelve one-byte fields come first, then four LONG_ from offset 12, giving 28 bytes.
struct TRACK_INFORMATION {
    BOOLEAN_ m__BOOLEAN__IsValid;
    UCHAR_ m__UCHAR__TrackNumber;
    UCHAR_ m__UCHAR__SessionNumber;
    UCHAR_ m__UCHAR__TrackMode;
    BOOLEAN_ m__BOOLEAN__IsCopy;
    BOOLEAN_ m__BOOLEAN__IsDamage;
    UCHAR_ m__UCHAR__DataMode;
    BOOLEAN_ m__BOOLEAN__IsFixedPacket;
    BOOLEAN_ m__BOOLEAN__IsPacket;
    BOOLEAN_ m__BOOLEAN__IsBlank;
    BOOLEAN_ m__BOOLEAN__IsReserved;
    BOOLEAN_ m__BOOLEAN__IsNextWritableAddressValid;
    LONG_ m__LONG__TrackStartAddress;
    LONG_ m__LONG__NextWritableAddress;
    LONG_ m__LONG__FreeLBs;
    LONG_ m__LONG__FixedPacketSizeInUCHARs;
};

// 34 bytes per entry. Both LONG_ addresses land at unaligned offsets, 3 and 10.
struct TOC_ENTRY {
    BOOLEAN_ m__BOOLEAN__IsValid;
    UCHAR_ m__UCHAR__TrackNumber;
    UCHAR_ m__UCHAR__SessionNumber;
    LONG_ m__LONG__StartingLBA;
    UCHAR_ m__UCHAR__StartingMSF[3];  // minute, second, frame
    LONG_ m__LONG__EndingLBA;
    UCHAR_ m__UCHAR__EndingMSF[3];
    BOOLEAN_ m__BOOLEAN__IsMCNAvailable;
    BOOLEAN_ m__BOOLEAN__IsISRCAvailable;
    BOOLEAN_ m__BOOLEAN__IsFourChannelsAudio;
    BOOLEAN_ m__BOOLEAN__IsPreEmphasisAudio;
    BOOLEAN_ m__BOOLEAN__IsData;
    BOOLEAN_ m__BOOLEAN__IsAudio;
    BOOLEAN_ m__BOOLEAN__IsDigitalCopyProhibited;
    UCHAR_ m__UCHAR__TrackMode;
    UCHAR_ m__UCHAR__MODE2Form;
    ULONG_ m__ULONG__LBSizeInUCHARs;  // bytes per logical block
    LONG_ m__LONG__Index00;
};

// 100 entries of 34 bytes fill 3400 bytes of TOC_INFORMATION.
constexpr int TOC_ENTRY_COUNT = 100;
constexpr int FULL_TOC_RAW_SIZE = 5213;

// 13,838 bytes: 12 header bytes, 3400 bytes of entries, then two raw blocks of FULL_TOC_RAW_SIZE
// each.
struct TOC_INFORMATION {
    BOOLEAN_ m__BOOLEAN__IsValid;
    BOOLEAN_ m__BOOLEAN__IsDVD;
    USHORT_ m__USHORT__ProtectedDVDRegions;
    UCHAR_ m__UCHAR__BusKeyForDiscKey[5];
    UCHAR_ m__UCHAR__NumberOfSessions;
    UCHAR_ m__UCHAR__NumberOfTracks;
    UCHAR_ m__UCHAR__NumberOfUnsortedEntries;
    TOC_ENTRY m__TOC_ENTRY[TOC_ENTRY_COUNT];  // [0] is table position 1
    // Starts at 12 + 3400 = 3412. The unsorted copy follows at 3412 + 5213 = 8625.
    UCHAR_ m__FULL_TOC_ENTRY_RAW[FULL_TOC_RAW_SIZE];
    UCHAR_ m__FULL_TOC_ENTRY_RAW__Unsorted[FULL_TOC_RAW_SIZE];
};

// The name field holds at most 1023 characters, because its terminator must also fit.
constexpr int REDEZIDI_NAME_SIZE = 1024;

// 1032 bytes: two LONG_ followed by the 1024-byte name.
struct REDEZIDI_DEVICE_LIST_ENTRY {
    LONG_ m__LONG__Index;
    LONG_ m__LONG__TargetId;  // identifies the device in every other virtual-drive call
    char m__CHAR__Name[REDEZIDI_NAME_SIZE];  // ANSI, zero-terminated within the field
};

// The local device list: a 32-bit count, then the entries back to back.
constexpr std::size_t REDEZIDI_LIST_BUFFER_SIZE = 16384;
// (16384 - 4) / 1032 is 15.87, truncated to 15; a 16th entry would need 4 + 16 × 1032 = 16,516
// bytes. Entry i starts at 4 + 1032 × i, so the last, i = 14, ends at 15,484.
constexpr std::size_t REDEZIDI_LIST_MAX_ENTRIES =
    (REDEZIDI_LIST_BUFFER_SIZE - sizeof(std::uint32_t)) / sizeof(REDEZIDI_DEVICE_LIST_ENTRY);

// A layout holds 100 entries of 796 bytes after its 4-byte count: 4 + 79,600 = 79,604 bytes.
constexpr int DAO_DISC_LAYOUT_ENTRY_SIZE = 796;
constexpr int DAO_DISC_LAYOUT_ENTRY_COUNT = 100;

// One track of a disc layout. Only the file name is the binding's business: the track-at-once call takes its
// address; the rest is the engine's own.
constexpr int DAO_ENTRY_FILE_NAME_OFFSET = 9;
// Also the name size in session entries. A name must be 259 bytes or shorter to keep its
// terminator inside the field.
constexpr int LAYOUT_FILE_NAME_SIZE = 260;  // ANSI, zero-terminated within the field

struct DAO_DISC_LAYOUT_ENTRY {
    // Opaque bytes before the name, sized so the name starts at offset 9.
    UCHAR_ m__Head[DAO_ENTRY_FILE_NAME_OFFSET];
    char m__CHAR__FileName[LAYOUT_FILE_NAME_SIZE];
    // 796 - 9 - 260 = 527 opaque bytes, which keeps the entry at 796.
    UCHAR_ m__Tail[DAO_DISC_LAYOUT_ENTRY_SIZE - DAO_ENTRY_FILE_NAME_OFFSET - LAYOUT_FILE_NAME_SIZE];
};

struct DAO_DISC_LAYOUT {
    // Entries beyond this count still occupy the record, whose size never changes.
    LONG_ m__LONG__NumberOfEntries;
    DAO_DISC_LAYOUT_ENTRY m__DAO_DISC_LAYOUT_ENTRY[DAO_DISC_LAYOUT_ENTRY_COUNT];
};

// The session layout handed to the session-at-once call: up to 100 files (or, written from a file tree, the tree
// in the first entry), zero-filled before use.
constexpr int SESSION_LAYOUT_SIZE = 29108;
constexpr int SESSION_LAYOUT_ENTRY_COUNT = 100;

// 287 bytes: 15 opaque, 260 of name, 4 reserved, the 4-byte tree handle and 4 more.
struct SESSION_LAYOUT_ENTRY {
    UCHAR_ m__Head[15];
    char m__CHAR__FileName[LAYOUT_FILE_NAME_SIZE];  // ANSI, zero-terminated within the field
    UCHAR_ m__Reserved[4];
    ULONG_ m__ULONG__FileTree;  // the file-tree handle, read in the first entry when writing from a tree
    UCHAR_ m__Tail[4];
};

// Padding of 29,108 - 4 - 100 × 287 = 404 bytes makes the record exactly SESSION_LAYOUT_SIZE. The
// literal 287 must match sizeof(SESSION_LAYOUT_ENTRY), and an assertion below checks that.
struct SESSION_LAYOUT {
    LONG_ m__LONG__NumberOfEntries;
    SESSION_LAYOUT_ENTRY m__SESSION_LAYOUT_ENTRY[SESSION_LAYOUT_ENTRY_COUNT];
    UCHAR_ m__Tail[SESSION_LAYOUT_SIZE - 4 - SESSION_LAYOUT_ENTRY_COUNT * 287];
};

#pragma pack(pop)

// These size checks fail the build if an edit changes any record. The records pass to the engine
// byte for byte, so a silent shift would corrupt every call that uses them.
static_assert(sizeof(SCSI_DEVICE_ADDRESS) == 5);
static_assert(sizeof(CDB_FAILURE_INFORMATION) == 54);
static_assert(sizeof(DISC_INFORMATION) == 33);
static_assert(sizeof(TRACK_INFORMATION) == 28);
static_assert(sizeof(TOC_ENTRY) == 34);
static_assert(sizeof(TOC_INFORMATION) == 13838);
static_assert(sizeof(REDEZIDI_DEVICE_LIST_ENTRY) == 1032);
// Ties the list-buffer arithmetic to the entry size, so a change to either shows here.
static_assert(REDEZIDI_LIST_MAX_ENTRIES == 15);
static_assert(sizeof(DAO_DISC_LAYOUT) == 79604);

// Every field offset the engine's records are documented with.
#define VD_AT(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "." #field)
// Each check names the record and field in its message, for example
// "SCSI_DEVICE_ADDRESS.m__UCHAR__LUN".
VD_AT(SCSI_DEVICE_ADDRESS, m__BOOLEAN__IsValid, 0);
VD_AT(SCSI_DEVICE_ADDRESS, m__UCHAR__PortID, 1);
VD_AT(SCSI_DEVICE_ADDRESS, m__UCHAR__BusID, 2);
VD_AT(SCSI_DEVICE_ADDRESS, m__UCHAR__TargetID, 3);
VD_AT(SCSI_DEVICE_ADDRESS, m__UCHAR__LUN, 4);

VD_AT(CDB_FAILURE_INFORMATION, m__BOOLEAN__IsValid, 0);
VD_AT(CDB_FAILURE_INFORMATION, m__UCHAR__CDBSizeInUCHARs, 1);
// The 16-byte CDB runs from 2 to 17, which puts its size field at 18.
VD_AT(CDB_FAILURE_INFORMATION, m__UCHAR__CDB, 2);
VD_AT(CDB_FAILURE_INFORMATION, m__UCHAR__SenseSizeInUCHARs, 18);
// Sense runs from 19 to 50; the three status bytes follow at 51 to 53.
VD_AT(CDB_FAILURE_INFORMATION, m__UCHAR__Sense, 19);
VD_AT(CDB_FAILURE_INFORMATION, m__UCHAR__TransportStatus, 51);
VD_AT(CDB_FAILURE_INFORMATION, m__UCHAR__TargetStatus, 52);
VD_AT(CDB_FAILURE_INFORMATION, m__UCHAR__HostAdapterStatus, 53);

VD_AT(DISC_INFORMATION, m__BOOLEAN__IsValid, 0);
VD_AT(DISC_INFORMATION, m__UCHAR__DiscStatus, 1);
VD_AT(DISC_INFORMATION, m__UCHAR__LastSessionStatus, 2);
VD_AT(DISC_INFORMATION, m__BOOLEAN__IsErasable, 3);
VD_AT(DISC_INFORMATION, m__UCHAR__FirstTrackNumber, 4);
VD_AT(DISC_INFORMATION, m__UCHAR__NumberOfSessions, 5);
VD_AT(DISC_INFORMATION, m__UCHAR__LastSessionFirstTrack, 6);
VD_AT(DISC_INFORMATION, m__UCHAR__LastSessionLastTrack, 7);
VD_AT(DISC_INFORMATION, m__BOOLEAN__IsGEN, 8);
VD_AT(DISC_INFORMATION, m__BOOLEAN__IsDBCValid, 9);
VD_AT(DISC_INFORMATION, m__BOOLEAN__IsDIDValid, 10);
VD_AT(DISC_INFORMATION, m__UCHAR__DiscType, 11);
// The four-byte arrays at 12, 16 and 20 and the eight-byte array at 24 fill offsets 12 to 31, so
// the OPC count is the last byte, at 32.
VD_AT(DISC_INFORMATION, m__UCHAR__DiscIdentification, 12);
VD_AT(DISC_INFORMATION, m__UCHAR__LastSessionLeadIn, 16);
VD_AT(DISC_INFORMATION, m__UCHAR__LastPossibleStartTime, 20);
VD_AT(DISC_INFORMATION, m__UCHAR__DiscBarCode, 24);
VD_AT(DISC_INFORMATION, m__UCHAR__NumberOfOPCEntries, 32);

VD_AT(TRACK_INFORMATION, m__BOOLEAN__IsValid, 0);
VD_AT(TRACK_INFORMATION, m__UCHAR__TrackNumber, 1);
VD_AT(TRACK_INFORMATION, m__UCHAR__SessionNumber, 2);
VD_AT(TRACK_INFORMATION, m__UCHAR__TrackMode, 3);
VD_AT(TRACK_INFORMATION, m__BOOLEAN__IsCopy, 4);
VD_AT(TRACK_INFORMATION, m__BOOLEAN__IsDamage, 5);
VD_AT(TRACK_INFORMATION, m__UCHAR__DataMode, 6);
VD_AT(TRACK_INFORMATION, m__BOOLEAN__IsFixedPacket, 7);
VD_AT(TRACK_INFORMATION, m__BOOLEAN__IsPacket, 8);
VD_AT(TRACK_INFORMATION, m__BOOLEAN__IsBlank, 9);
VD_AT(TRACK_INFORMATION, m__BOOLEAN__IsReserved, 10);
VD_AT(TRACK_INFORMATION, m__BOOLEAN__IsNextWritableAddressValid, 11);
// The first field after the twelve single bytes.
VD_AT(TRACK_INFORMATION, m__LONG__TrackStartAddress, 12);
VD_AT(TRACK_INFORMATION, m__LONG__NextWritableAddress, 16);
VD_AT(TRACK_INFORMATION, m__LONG__FreeLBs, 20);
VD_AT(TRACK_INFORMATION, m__LONG__FixedPacketSizeInUCHARs, 24);

VD_AT(TOC_ENTRY, m__BOOLEAN__IsValid, 0);
VD_AT(TOC_ENTRY, m__UCHAR__TrackNumber, 1);
VD_AT(TOC_ENTRY, m__UCHAR__SessionNumber, 2);
// Unaligned, because three single bytes precede it.
VD_AT(TOC_ENTRY, m__LONG__StartingLBA, 3);
VD_AT(TOC_ENTRY, m__UCHAR__StartingMSF, 7);
// 3 + 4 + 3 = 10: the start address and the three MSF bytes come before it.
VD_AT(TOC_ENTRY, m__LONG__EndingLBA, 10);
VD_AT(TOC_ENTRY, m__UCHAR__EndingMSF, 14);
VD_AT(TOC_ENTRY, m__BOOLEAN__IsMCNAvailable, 17);
VD_AT(TOC_ENTRY, m__BOOLEAN__IsISRCAvailable, 18);
VD_AT(TOC_ENTRY, m__BOOLEAN__IsFourChannelsAudio, 19);
VD_AT(TOC_ENTRY, m__BOOLEAN__IsPreEmphasisAudio, 20);
VD_AT(TOC_ENTRY, m__BOOLEAN__IsData, 21);
VD_AT(TOC_ENTRY, m__BOOLEAN__IsAudio, 22);
VD_AT(TOC_ENTRY, m__BOOLEAN__IsDigitalCopyProhibited, 23);
VD_AT(TOC_ENTRY, m__UCHAR__TrackMode, 24);
VD_AT(TOC_ENTRY, m__UCHAR__MODE2Form, 25);
// Seven flags at 17 to 23 and two mode bytes put this at 26 and Index00 at 30, ending the entry at
// 34.
VD_AT(TOC_ENTRY, m__ULONG__LBSizeInUCHARs, 26);
VD_AT(TOC_ENTRY, m__LONG__Index00, 30);

VD_AT(TOC_INFORMATION, m__BOOLEAN__IsValid, 0);
VD_AT(TOC_INFORMATION, m__BOOLEAN__IsDVD, 1);
VD_AT(TOC_INFORMATION, m__USHORT__ProtectedDVDRegions, 2);
VD_AT(TOC_INFORMATION, m__UCHAR__BusKeyForDiscKey, 4);
VD_AT(TOC_INFORMATION, m__UCHAR__NumberOfSessions, 9);
VD_AT(TOC_INFORMATION, m__UCHAR__NumberOfTracks, 10);
VD_AT(TOC_INFORMATION, m__UCHAR__NumberOfUnsortedEntries, 11);
VD_AT(TOC_INFORMATION, m__TOC_ENTRY, 12);
VD_AT(TOC_INFORMATION, m__FULL_TOC_ENTRY_RAW, 3412);
VD_AT(TOC_INFORMATION, m__FULL_TOC_ENTRY_RAW__Unsorted, 8625);
// 100 × 34, the span that puts the first raw block at 3412.
static_assert(sizeof(TOC_INFORMATION::m__TOC_ENTRY) == 3400);

VD_AT(REDEZIDI_DEVICE_LIST_ENTRY, m__LONG__Index, 0);
VD_AT(REDEZIDI_DEVICE_LIST_ENTRY, m__LONG__TargetId, 4);
// Follows the two LONG_ fields at 0 and 4.
VD_AT(REDEZIDI_DEVICE_LIST_ENTRY, m__CHAR__Name, 8);

VD_AT(DAO_DISC_LAYOUT, m__LONG__NumberOfEntries, 0);
// Entry i of a disc layout starts at 4 + 796 × i. Entry 2, for instance, starts at 1596, with its
// file name at 1605.
VD_AT(DAO_DISC_LAYOUT, m__DAO_DISC_LAYOUT_ENTRY, 4);
static_assert(sizeof(DAO_DISC_LAYOUT_ENTRY) == 796);
VD_AT(DAO_DISC_LAYOUT_ENTRY, m__CHAR__FileName, 9);

// Ties the 287 used in SESSION_LAYOUT's padding to the real entry size.
static_assert(sizeof(SESSION_LAYOUT_ENTRY) == 287);
static_assert(sizeof(SESSION_LAYOUT) == SESSION_LAYOUT_SIZE);
VD_AT(SESSION_LAYOUT, m__LONG__NumberOfEntries, 0);
// Entry i's file name at 19 + 287 i; the tree handle at 283, inside the first entry.
static_assert(offsetof(SESSION_LAYOUT, m__SESSION_LAYOUT_ENTRY) + offsetof(SESSION_LAYOUT_ENTRY, m__CHAR__FileName) ==
              19);
// 4 + 15 + 260 + 4 = 283: the count, the head, the name and the reserved bytes come before the
// handle.
static_assert(offsetof(SESSION_LAYOUT, m__SESSION_LAYOUT_ENTRY) + offsetof(SESSION_LAYOUT_ENTRY, m__ULONG__FileTree) ==
              283);
#undef VD_AT

// Callbacks. The engine calls them from inside its own calls, on the calling thread.
//   number: what happened; context: the caller's value; p1, p2: depend on the number.
typedef void(VDCALL* VERADIVE_CALLBACK)(std::uint32_t number, void* context, void* p1, void* p2);
// Progress of the audio compressor: kind 1 is a percentage. Always returns 0.
typedef std::int32_t(VDCALL* VERADIVE_DUZEDERU_CALLBACK)(std::int32_t kind, std::int32_t percent, void* context);

using VERADIVE_HANDLE = void*;  // a drive or a file tree
using EXCEPTION_TEXT = char;    // a 1024-character buffer of the caller's

// The five leading parameters shared by most drive calls. LoadEx spells out only four of them, and
// the file-tree calls put the text buffer after the tree, so not every call takes the macro.
#define VD_STD_ARGS                                                                                     \
    VERADIVE_HANDLE handle, EXCEPTION_TEXT *exceptionText, std::uint32_t exceptionTextSize,            \
        std::int32_t *systemError, CDB_FAILURE_INFORMATION *cdbFailure

// Start-up: once, before any other call.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_UpStartEx(std::uint32_t flags, void* reserved);

// Drive handles.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Create(
    VERADIVE_HANDLE* handle, EXCEPTION_TEXT* exceptionText, std::uint32_t exceptionTextSize,
    std::int32_t* systemError, CDB_FAILURE_INFORMATION* cdbFailure, VERADIVE_CALLBACK callback, void* context,
    UCHAR_ portId, UCHAR_ busId, UCHAR_ targetId, UCHAR_ lun, std::uint32_t flags);
// Names the drive by an ANSI device name instead of four address bytes.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_CreateEx(
    VERADIVE_HANDLE* handle, EXCEPTION_TEXT* exceptionText, std::uint32_t exceptionTextSize,
    std::int32_t* systemError, CDB_FAILURE_INFORMATION* cdbFailure, VERADIVE_CALLBACK callback, void* context,
    const char* deviceName, std::uint32_t flags);
// Wide-character form of CreateEx, with one more argument, a reserved one.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_CreateExEx(
    VERADIVE_HANDLE* handle, EXCEPTION_TEXT* exceptionText, std::uint32_t exceptionTextSize,
    std::int32_t* systemError, CDB_FAILURE_INFORMATION* cdbFailure, VERADIVE_CALLBACK callback, void* context,
    const wchar_t* deviceName, std::uint32_t flags, std::uint32_t reserved);
// Takes the handle's address, not the handle itself.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_Destroy(VERADIVE_HANDLE* handle);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Release(VD_STD_ARGS);
// Reports devices through the callback, which runs inside this call on the calling thread with the
// caller's context.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_FindDevice(std::uint32_t kind, std::uint32_t flags,
                                                          VERADIVE_CALLBACK callback, void* context);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_GetDeviceNameByDeviceAddress(UCHAR_ portId, UCHAR_ busId,
                                                                            UCHAR_ targetId, UCHAR_ lun,
                                                                            char* name);  // 1024 characters

// Drive and disc.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetDeviceInformation(
    VERADIVE_HANDLE handle, char* vendor, char* product, char* revision,  // 1024 characters each
    std::int32_t* bufferSize);
// Each capability is written through its own BOOLEAN_ pointer; the ExEx form covers the plus
// formats separately.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormats(
    VERADIVE_HANDLE handle, BOOLEAN_* cdrRead, BOOLEAN_* cdeRead, BOOLEAN_* dvdromRead, BOOLEAN_* dvdrRead,
    BOOLEAN_* dvdramRead, BOOLEAN_* testWrite, BOOLEAN_* cdrWrite, BOOLEAN_* cdeWrite, BOOLEAN_* dvdrWrite,
    BOOLEAN_* dvdramWrite);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(
    VERADIVE_HANDLE handle, BOOLEAN_* dvdPlusRwRead, BOOLEAN_* dvdPlusRRead, BOOLEAN_* dvdPlusRDlRead,
    BOOLEAN_* dvdPlusRwWrite, BOOLEAN_* dvdPlusRWrite, BOOLEAN_* dvdPlusRDlWrite);
// Uses the standard five arguments, so a failure also fills the caller's text and error.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes(
    VD_STD_ARGS, BOOLEAN_* trackAtOnce, BOOLEAN_* sessionAtOnce, BOOLEAN_* discAtOncePQ, BOOLEAN_* discAtOnceRawPW);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_ProbeSupportedReadModes(
    VD_STD_ARGS, BOOLEAN_* cooked, BOOLEAN_* raw, BOOLEAN_* rawPQ, BOOLEAN_* rawRawPW, BOOLEAN_* pq,
    BOOLEAN_* rawPW);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TestUnitReady(VD_STD_ARGS);
// Returns a DISC_TYPE, not a result code, so there is no exception text or system error to read.
VERADIVE_API DISC_TYPE VDCALL VeraDive_CdvdBurnerGrabber_GetInsertedDiscType(VERADIVE_HANDLE handle);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetDiscInformation(VD_STD_ARGS,
                                                                                    DISC_INFORMATION* info);
// 255, the largest value a UCHAR_ track number can hold.
constexpr std::uint8_t TRACK_NUMBER_INVISIBLE = 255;
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetTrackInformation(VD_STD_ARGS,
                                                                                     UCHAR_ trackNumber,
                                                                                     TRACK_INFORMATION* info);
// The caller supplies the whole 13,838-byte record.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetTOCInformation(VD_STD_ARGS,
                                                                                   TOC_INFORMATION* toc);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetRPC(VD_STD_ARGS, UCHAR_* typeCode,
                                                                        UCHAR_* vendorResets, UCHAR_* userChanges,
                                                                        UCHAR_* regionMask,
                                                                        UCHAR_* rpcScheme);  // 260 bytes each
// Takes no handle; GetFastReadTOC reads the setting back.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_SetFastReadTOC(BOOLEAN_ fast);
VERADIVE_API BOOLEAN_ VDCALL VeraDive_GetFastReadTOC();

// Reading.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GrabTrack(VD_STD_ARGS, UCHAR_ trackNumber,
                                                                           const char* fileName,
                                                                           std::uint32_t a, std::uint32_t b,
                                                                           std::uint32_t c, std::uint32_t d);
// Not a drive call: it takes source and target file names and reports progress through the
// compressor callback, whose kind 1 carries a percentage.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_DuzeDeru_UncompressedFileCompress(
    const char* sourceFile, const char* targetFile, std::uint32_t bytesPerSecond, VERADIVE_DUZEDERU_CALLBACK callback,
    void* context, VERADIVE_DUZEDERU_COMPRESSION compression);

// Writing, blanking, ejecting.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetBUP(VD_STD_ARGS, BOOLEAN_* enabled,
                                                                        BOOLEAN_* supported);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SetBUP(VD_STD_ARGS, BOOLEAN_ enable);
// Both speeds go in as 32-bit values; GetSpeeds reads the current and maximum speed for each
// direction.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SetSpeeds(VD_STD_ARGS, std::int32_t readSpeed,
                                                                           std::int32_t writeSpeed);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSpeeds(VD_STD_ARGS, std::int32_t* currentRead,
                                                                           std::int32_t* maximumRead,
                                                                           std::int32_t* currentWrite,
                                                                           std::int32_t* maximumWrite);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SendOPC(VD_STD_ARGS);
// Track-at-once from a file-tree handle; the FromFile form takes a layout file name instead.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree(
    VD_STD_ARGS, VERADIVE_HANDLE tree, BOOLEAN_ a, BOOLEAN_ testMode, BOOLEAN_ multiSession, BOOLEAN_ b,
    std::uint32_t c);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile(
    VD_STD_ARGS, const char* layoutFileName, BOOLEAN_ a, BOOLEAN_ testMode, BOOLEAN_ multiSession, BOOLEAN_ b,
    std::uint32_t c);
// Takes the session layout by pointer, while the track-at-once calls take a tree handle or a
// layout file name.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SessionAtOnce(
    VD_STD_ARGS, SESSION_LAYOUT* sessionLayout, BOOLEAN_ fromTree, BOOLEAN_ testMode, BOOLEAN_ a, BOOLEAN_ b,
    std::uint32_t c);
// Disc-at-once comes in PQ and raw PW forms, each taking a tree or a DAO_DISC_LAYOUT. The FromFile
// forms take one more BOOLEAN_.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree(
    VD_STD_ARGS, VERADIVE_HANDLE tree, BOOLEAN_ a, BOOLEAN_ testMode, BOOLEAN_ b, BOOLEAN_ c, std::uint32_t d);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromTree(
    VD_STD_ARGS, VERADIVE_HANDLE tree, BOOLEAN_ a, BOOLEAN_ testMode, BOOLEAN_ b, BOOLEAN_ c, std::uint32_t d);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile(
    VD_STD_ARGS, DAO_DISC_LAYOUT* layout, BOOLEAN_ a, BOOLEAN_ testMode, BOOLEAN_ b, BOOLEAN_ c, BOOLEAN_ d,
    std::uint32_t e);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile(
    VD_STD_ARGS, DAO_DISC_LAYOUT* layout, BOOLEAN_ a, BOOLEAN_ testMode, BOOLEAN_ b, BOOLEAN_ c, BOOLEAN_ d,
    std::uint32_t e);
// 32-bit, to match Blank's eraseType argument, which takes these values.
enum ERASE_TYPE : std::uint32_t { ERASE_TYPE_BLANK_DISC_FULL = 0, ERASE_TYPE_BLANK_DISC_FAST = 1 };
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Blank(VD_STD_ARGS, std::uint32_t eraseType);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Eject(VD_STD_ARGS);
// Lacks the CDB-failure pointer that the standard five arguments carry.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_LoadEx(VERADIVE_HANDLE handle,
                                                                        EXCEPTION_TEXT* exceptionText,
                                                                        std::uint32_t exceptionTextSize,
                                                                        std::int32_t* systemError, BOOLEAN_ a,
                                                                        BOOLEAN_ b);

// Image file trees.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_SetBootImage(
    VERADIVE_HANDLE tree, const char* bootImage, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
    EXCEPTION_TEXT* exceptionText, std::uint32_t exceptionTextSize, std::int32_t* systemError);
// Here the text buffer, its size and the error pointer come after the tree, not as the VD_STD_ARGS
// macro orders them.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_BuildImage(
    VERADIVE_HANDLE tree, EXCEPTION_TEXT* exceptionText, std::uint32_t exceptionTextSize, std::int32_t* systemError,
    std::int32_t startAddress, std::uint32_t a, std::uint32_t b, const char* volumeLabel, const char* application,
    const char* preparer);
// Returns the size directly, with a second 32-bit part through sizeHigh, rather than a result
// code.
VERADIVE_API std::uint32_t VDCALL VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(VERADIVE_HANDLE tree,
                                                                                  std::uint32_t* sizeHigh);
// Reads size bytes into the caller's buffer.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_Read(VERADIVE_HANDLE tree,
                                                                          EXCEPTION_TEXT* exceptionText,
                                                                          std::uint32_t exceptionTextSize,
                                                                          std::int32_t* systemError,
                                                                          std::uint32_t size, void* buffer);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_UDF2_VolumeDestroy(VERADIVE_HANDLE volume);

// Virtual drives: no exception text; a 32-bit status through the last argument.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetVersion(std::uint32_t* major, std::uint32_t* minor,
                                                                   std::int32_t* status);
// Readers take entry i from offset 4 + 1032 × i and stop at REDEZIDI_LIST_MAX_ENTRIES even when
// count is larger.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceListQueryLocal(void* buffer, std::uint32_t bufferSize,
                                                                             std::uint32_t* count,
                                                                             std::int32_t* status);
// Writes the new device's target id through targetId; the image file name is ANSI.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE type,
                                                                         const char* imageFile,
                                                                         std::int32_t* targetId,
                                                                         BOOLEAN_ persistent, std::int32_t* status);
// Takes a target id from a list entry or from a previous add.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceRemove(std::int32_t targetId, std::int32_t* status);
// Unlike the drive calls, each text buffer here comes with its own size.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetDeviceInformation(
    std::int32_t targetId, REDEZIDI_DEVICE_TYPE* type, char* vendor, std::uint32_t vendorSize, char* product,
    std::uint32_t productSize, char* revision, std::uint32_t revisionSize, std::int32_t* status);
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetDeviceLetter(std::int32_t targetId, char* letter,
                                                                        std::int32_t* status);  // 1024 characters
