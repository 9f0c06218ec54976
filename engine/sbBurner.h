// TsbBurner: the object through which the program talks to one optical drive or to the virtual-drive driver.
// Used on the user-interface thread, except while a burn or erase thread of its own runs: the thread then reads
// and writes its fields, and nothing else may use the object until the thread has ended. It owns the engine
// handles and the threads it holds, waits for the threads and closes the handles when destroyed.
#pragma once

#include "sbTypes2.h"

#include <atomic>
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
    std::string Message;  // the last failure text or information line (UTF-8)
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

    // The files a session-at-once write from files takes, one path a line.
    std::vector<std::string>& BurnFileList() { return *FBurnFileList; }

private:
    std::unique_ptr<std::vector<std::string>> FBurnFileList;

public:
    std::string DeviceName;  // such as "CdRom0"
    bool DoVerify = false;
    bool LoadAfter = false;

    // The running burn and erase threads (owned; nil when none) and their handles.
    TsbBurnThread* FBurnThread = nullptr;
    std::uintptr_t FBurnThreadHandle = INVALID_HANDLE_BITS;
    TsbEraseThread* FEraseThread = nullptr;
    std::uintptr_t FEraseThreadHandle = INVALID_HANDLE_BITS;

private:
    std::atomic<bool> FCancel{false};  // set on the user-interface thread, read by a burn thread

public:
    bool Cancel() const { return FCancel; }
    bool Success = false;  // outcome of the last burn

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

    // Opens the drive named by TransportType, DeviceName and SCSIInfo, closing an open one first. When the engine
    // refuses, Message holds the failure text, it is logged, and EsbError carrying it is raised as the drive's
    // failure (gfRead); a handler of the engine's reports that fails meanwhile raises its own error instead, and a
    // drive opened meanwhile is closed again. Either way the handle stays nil.
    void PrepareGrabber();
    // Unlocks and closes the open drive; without one, does nothing.
    void ShutDownGrabber();
    void ShutDownFileTree();
    // Asks the engine to unlock the drive; a failure is only logged, never raised.
    void UnlockDrive();
    // True when the engine's virtual-drive driver answers; otherwise Message holds the failure text.
    bool CheckRedeZidiDriver();

    // Start writing the disc as BurnOptions.Mode says, or blanking it as EraseOptions say, on a worker thread, and
    // return at once. The drive must be open and what the operation reads prepared (the file tree, DAODISCLAYOUT,
    // BurnFileList, or for an image file FIPV with its open file and sizes). A burn or erase still recorded is
    // waited for and freed first; Cancel is cleared. The thread's messages reach OnAction through DoActionEvent,
    // on the worker thread, as do the callback bridge's events: their handlers must be safe there.
    void StartBurn();
    void StartErase();
    // Asks a running burn or grab to stop; the image-file mode looks before each block, a grab before each track.
    void CancelBurn() { FCancel = true; }
    // Withdraws a stop request, so that an earlier one does not stop the next grab.
    void ClearCancel() { FCancel = false; }

    // Wait for the burn or erase thread to end, handling the user interface's messages meanwhile.
    virtual void WaitBurnThread();
    // Free the ended burn or erase thread and forget it (call after the wait).
    virtual void BurnThreadDone();
    virtual void DoActionEvent(TObject* Sender, const std::string& AMessage, TsbLogItemType AItemType);
    virtual void WaitEraseThread();
    virtual void EraseThreadDone();

    // Points the engine calls at the 32-bit system error.
    std::int32_t* SystemErrorPtr() { return reinterpret_cast<std::int32_t*>(&SystemError); }
    // Stores the failure text of an engine function in Message and logs it.
    void SetFailure(const char* FunctionName);
    // The same for a text that names the call in its own way ("<Head> failed, exception ...").
    void SetFailureAs(const std::string& Head);

private:
    // Waits for a recorded burn and erase thread and frees them.
    void EndThreads();
};
