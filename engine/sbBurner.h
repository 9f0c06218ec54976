// TsbBurner: the object through which the program talks to one optical drive or to the virtual-drive driver.
// Used on the user-interface thread only. It owns the engine handles it holds and closes them when destroyed.
#pragma once

#include "sbTypes2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TsbBurnThread;
class TsbEraseThread;

class TsbBurner : public TPersistent {
public:
    TsbBurner();
    ~TsbBurner() override;
    TsbBurner(const TsbBurner&) = delete;
    TsbBurner& operator=(const TsbBurner&) = delete;

    // Fields read and written directly (the properties of the same names).
    std::string Message;  // the last failure text or information line
    SCSI_DEVICE_ADDRESS SCSIInfo{};
    TsbFileSystem FileSystem;
    TsbTransportType TransportType = ttSpti;
    TsbEraseOptions EraseOptions;
    TsbTrackOptions TrackOptions;
    TsbBurnOptions BurnOptions;
    TsbDiscSizeInfo DiscSizeInfo;
    std::string DiscLabel;
    TsbWriteModes WriteModes;
    ::DISC_TYPE DiscType = DISC_TYPE_UNKNOWN;
    TsbFileImageFormat FileImageFormat;
    TsbDeviceInfo DeviceInfo;
    TsbActionEvent OnAction;
    VERADIVE_DUZEDERU_COMPRESSION CompressOptions = 0;

    std::vector<std::string>& BurnFileList() { return *FBurnFileList; }

    std::string DeviceName;  // such as "CdRom0"
    bool DoVerify = false;
    bool LoadAfter = false;

    bool Cancel() const { return FCancel; }
    bool Success = false;

    bool VerifyOk = false;
    VERADIVE_HANDLE CdvdBurnerGrabber = nullptr;      // the open drive, nil when none
    VERADIVE_HANDLE ISO9660JolietFileTree = nullptr;  // an image tree, nil when none
    VERADIVE_HANDLE mp_UDFVolume = nullptr;
    EXCEPTION_NUMBER sbException = EN_SUCCESS;
    std::uint32_t SystemError = 0;
    TsbPackedArray ExceptionText{};
    CDB_FAILURE_INFORMATION CDBFailureInformation{};
    std::int32_t sbTreeNodes = 0;
    TsbFileImageProgressVars FIPV;
    DAO_DISC_LAYOUT DAODISCLAYOUT{};
    TsbRedeZidiOptions RedeZidiOptions;

    // Opens the drive named by TransportType, DeviceName and SCSIInfo, closing an open one first. On failure
    // Message holds the failure text, it is logged, and EsbError carrying it is raised; the handle stays nil.
    void PrepareGrabber();
    // Unlocks and closes the open drive; without one, does nothing.
    void ShutDownGrabber();
    void ShutDownFileTree();
    // Asks the engine to unlock the drive; a failure is only logged, never raised.
    void UnlockDrive();
    // True when the engine's virtual-drive driver answers; otherwise Message holds the failure text.
    bool CheckRedeZidiDriver();

    virtual void WaitBurnThread();
    virtual void BurnThreadDone();
    virtual void DoActionEvent(TObject* Sender, const std::string& AMessage, TsbLogItemType AItemType);
    virtual void WaitEraseThread();
    virtual void EraseThreadDone();

    // The thread references: the burn and erase threads set them when they start.
    TsbBurnThread* FBurnThread = nullptr;
    std::uintptr_t FBurnThreadHandle = INVALID_HANDLE_BITS;
    TsbEraseThread* FEraseThread = nullptr;
    std::uintptr_t FEraseThreadHandle = INVALID_HANDLE_BITS;

    // Points the engine calls at the 32-bit system error.
    std::int32_t* SystemErrorPtr() { return reinterpret_cast<std::int32_t*>(&SystemError); }
    // Stores the failure text of an engine function in Message and logs it.
    void SetFailure(const char* FunctionName);

private:
    std::unique_ptr<std::vector<std::string>> FBurnFileList;
    bool FCancel = false;
};
