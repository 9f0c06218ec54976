// The search for the computer's optical drives: a worker thread probes the device names "CdRom0" to "CdRom20" and
// describes every drive that answers in a TsbDeviceList (the device report, callback number 10), while the
// user-interface thread waits, handling its messages.
//
// Threads: the finder and its list belong to the user-interface thread. The worker fills a list of its own and
// hands over the drives whose report has ended, under a lock; the finder copies them into its list once the
// worker has finished or the wait is over. A worker still probing then is let go of: it finishes on its own, frees
// itself, and what it finds later is dropped. The log writer is the one object both threads write to.
#pragma once

#include "sbCollections.h"
#include "sbThread.h"
#include "sbTypes2.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TsbDeviceFinderThread : public TThread {
public:
    // Created suspended with a list of its own that takes ADeviceList's transport and cancel request; Start runs
    // it. Terminate stops it before the next device name.
    explicit TsbDeviceFinderThread(TsbDeviceList* ADeviceList);
    ~TsbDeviceFinderThread() override { WaitFor(); }

    std::atomic<bool> threadfinished{false};  // set by the worker as its last act

    // Appends copies of the drives whose report has ended to List; safe while the worker runs.
    void TakeReported(TsbDeviceList& List);
    // The search's Cancel: reports running or to come add no drive.
    void CancelAddDevices() { FDeviceList->CancelAddDevices = true; }

protected:
    void Execute() override;

private:
    // Hands over the drives whose report has ended (worker only).
    void Publish();

    std::unique_ptr<TsbDeviceList> FDeviceList;  // the reports' list, the worker's alone
    TsbTransportType FTransportType;
    std::mutex FLock;
    std::vector<TsbDeviceItem> FReported;  // under FLock
};

class TsbDeviceFinder : public TPersistent {
public:
    TsbDeviceFinder();
    ~TsbDeviceFinder() override;
    TsbDeviceFinder(const TsbDeviceFinder&) = delete;
    TsbDeviceFinder& operator=(const TsbDeviceFinder&) = delete;

    TsbTransportType TransportType = ttSpti;
    void SetProgressCaption(const std::wstring& Value) { FProgressCaption = Value; }
    TsbDeviceList& DeviceList() const { return *FDeviceList; }

    // One search: the list is cleared and refilled. The wait ends when the worker reports that it finished, when
    // the application terminates, or after 60 rounds of 100 ms; the list then holds the drives whose report had
    // ended, and a worker still probing is told to stop and let go of. AWithProgress shows the progress window
    // ("Scanning devices", the progress caption, Cancel) for the search; its search starts uncancelled. A worker
    // that cannot be started raises EsbException and leaves the list empty. A search asked for while this finder's
    // search waits (from a message handled in the wait) raises EsbException and changes nothing.
    void FindDevices(bool AWithProgress);
    // The progress window's Cancel: reports still running or to come add no drive.
    void CancelFind();

    // Waits for the recorded worker's thread in 80 ms steps, handling messages in between. The recorded worker is
    // one that has finished (a search lets go of one that has not), so the wait is short.
    virtual void WaitFinderThread();
    // Frees the recorded worker (after its thread has ended) and forgets its handle.
    virtual void FinderThreadDone();

private:
    std::unique_ptr<TsbDeviceFinderThread> FFinderThread;
    std::uintptr_t FFinderThreadHandle = INVALID_HANDLE_BITS;
    std::unique_ptr<TsbDeviceList> FDeviceList;
    std::wstring FProgressCaption;
    bool FSearching = false;
};

// The program's end: waits a little for workers that were let go of, then, should one still hang in a drive, ends
// the process at once rather than free what the worker still uses.
void EndLeftBehindDeviceSearches();

// The device report: describes the drive named Name (or at Address, for the engine's own search) in List.
// Installed as callback number 10 by the finder; exposed for the tests.
void DeviceReport(TsbDeviceList* List, const SCSI_DEVICE_ADDRESS* Address, const char* Name);
