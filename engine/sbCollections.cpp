/*
 * Sets up a new drive item's size, read-mode, write-mode and region records through their Init
 * functions. It also maps an engine result of a track read to the side that failed. The system
 * error is used only to split failed system calls between the file and neither side.
 */
#include "sbCollections.h"

TsbDeviceItem::TsbDeviceItem(TObject* Collection) : FCollection(Collection)
{
    InitDiscSizeInfo(DiscSizeInfo);
    InitReadModes(ReadModes);
    InitWriteModes(WriteModes);
    InitDVDRPC(DVDRPC);
}

namespace {

// System errors that only a file can give: its disk or quota is full, or it grew past what the file system holds.
bool FileOnlyError(std::uint32_t SystemError)
{
    constexpr std::uint32_t kHandleDiskFull = 39, kDiskFull = 112, kFileTooLarge = 223, kQuotaExceeded = 1295;
    return SystemError == kHandleDiskFull || SystemError == kDiskFull || SystemError == kFileTooLarge ||
           SystemError == kQuotaExceeded;
}

}  // namespace

TsbGrabFailure GrabFailureOf(EXCEPTION_NUMBER Result, std::uint32_t SystemError)
{
    switch (Result) {
    case EN_SUCCESS:
        return gfNone;
    case EN_SCSI_TRANSPORT_FAILED:
    case EN_SCSI_DEVICE_BUSY:
    case EN_SCSI_CDB_FAILED:
    case EN_SCSI_DEVICE_INVALID_TYPE:
    case EN_INVALID_RESPONSE:
    case EN_ERROR_RECOVERY_FAILED:
    case EN_UNRECOGNIZED_MEDIA:
    case EN_GENERAL_SEEK_ERROR:
    case EN_GENERAL_READ_ERROR:
    case EN_ILLEGAL_OPERATION_FOR_TRACK:
    case EN_UNSUPPORTED_READ_MODE:
    case EN_DEVICE_SHARING_VIOLATION:
        return gfRead;
    case EN_SYSTEM_CALL_FAILED:
    case EN_SYSTEM_CALL_FAILED_EX:
        // A failed system call counts as the file's only for one of the four file-only errors. Any
        // other system error, zero included, gives gfOther.
        return FileOnlyError(SystemError) ? gfWrite : gfOther;
    case EN_PATH_TOO_LONG:
    case EN_FILE_TOO_BIG:
        return gfWrite;
    // A result not listed above counts as neither side.
    default:
        return gfOther;
    }
}
