// The search for the computer's optical drives: a worker thread probes the device names "CdRom0" to "CdRom20" and
// describes every drive that answers in a TsbDeviceList (the device report, callback number 10), while the
// user-interface thread waits, handling its messages.
//
// Threads: the finder and its list belong to the user-interface thread; while a search runs, only the worker
// writes the list, and the log writer is the one object both threads write to. FindDevices returns only once the
// worker has ended, so the list is never written after it returns.
#pragma once

#include "sbCollections.h"
#include "sbThread.h"
#include "sbTypes2.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class TsbDeviceFinderThread : public TThread {
public:
    // Created suspended; Start runs it. Terminate stops it before the next device name.
    explicit TsbDeviceFinderThread(TsbDeviceList* ADeviceList);

    std::atomic<bool> threadfinished{false};  // set by the worker as its last act

protected:
    void Execute() override;

private:
    TsbDeviceList* FDeviceList;  // not owned
    TsbTransportType FTransportType;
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
    // the application terminates, or after 60 rounds of 100 ms; the worker is then told to stop and waited for.
    // AWithProgress shows the progress window ("Scanning devices", the progress caption, Cancel) for the search;
    // its search starts uncancelled.
    void FindDevices(bool AWithProgress);
    // The progress window's Cancel: reports still running or to come add no drive.
    void CancelFind();

    // Waits for the recorded worker's thread in 80 ms steps, handling messages in between.
    virtual void WaitFinderThread();
    // Frees the recorded worker (after its thread has ended) and forgets its handle.
    virtual void FinderThreadDone();

private:
    std::unique_ptr<TsbDeviceFinderThread> FFinderThread;
    std::uintptr_t FFinderThreadHandle = INVALID_HANDLE_BITS;
    std::unique_ptr<TsbDeviceList> FDeviceList;
    std::wstring FProgressCaption;
};

// The device report: describes the drive named Name (or at Address, for the engine's own search) in List.
// Installed as callback number 10 by the finder; exposed for the tests.
void DeviceReport(TsbDeviceList* List, const SCSI_DEVICE_ADDRESS* Address, const char* Name);
