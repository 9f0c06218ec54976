/*
 * Finds the computer's optical drives and describes each one in a list. FindDevices runs on the
 * user-interface thread: it clears the list, starts a TsbDeviceFinderThread and handles messages
 * while it waits. The worker's Execute probes device names, or runs the engine's own ASPI search,
 * and for each drive that opens it calls the engine callback with number 10. That callback reaches
 * DeviceReport through the pointer the finder's constructor installs. DeviceReport opens the
 * drive, DescribeDrive fills its item, and the release step closes it. The worker publishes ended
 * reports under its lock, and FindDevices copies them and then either waits for the worker or lets
 * it go.
 */
#include "sbDeviceFinder.h"

#include "Application.h"
#include "sbCallBack.h"
#include "sbDeviceTexts.h"
#include "sbEngineCall.h"
#include "sbLogger.h"
#include "sbStringIds.h"
#include "sbText.h"
#include "ufrmOperationProgress.h"

#include <windows.h>


namespace {

// 60 rounds of 100 ms: FindDevices waits about 6 seconds at most for the worker, plus whatever
// time message handling takes.
constexpr int kWaitRounds = 60;
constexpr DWORD kWaitRoundMs = 100;
constexpr DWORD kThreadWaitStepMs = 80;
// Probed names run from CdRom0 to CdRom20 inclusive, which is 21 names.
constexpr int kLastDeviceNumber = 20;
constexpr std::uint32_t kLeftBehindWaitMs = 2000;

// Any non-zero engine flag counts as true, not only 1.
bool On(BOOLEAN_ v) { return v != 0; }

// What the report asks the drive once it is open: capabilities, then the inserted disc.
void DescribeDrive(TsbDeviceList& List, TsbDeviceItem*& Item, VERADIVE_HANDLE Handle,
                   const SCSI_DEVICE_ADDRESS* Address, const char* Name, char* Text, std::int32_t& Status,
                   CDB_FAILURE_INFORMATION& Cdb)
{
// These are the five trailing arguments each report call below takes: the handle, the failure text
// buffer and its size, the status and the CDB failure record. The macro is undefined at the end of
// the function.
#define SB_REPORT_STD Handle, Text, EXCEPTION_TEXT_SIZE, &Status, &Cdb
    char vendor[1024] = {}, product[1024] = {}, revision[1024] = {};
    std::int32_t bufferSize = 0;
    // Under ASPI the letter is looked up by address; otherwise only by Name, which
    // DriveLetterOfDevice prefers whenever it is given.
    const std::string letter = DriveLetterOfDevice(List.TransportType == ttAspi ? Address : nullptr, Name);
    sbLog("VeraDive_CdvdBurnerGrabber_GetDeviceInformation");
    VeraDive_CdvdBurnerGrabber_GetDeviceInformation(Handle, vendor, product, revision, &bufferSize);
    // If the caller passed no item, one is appended here so the fields below have somewhere to go.
    if (!Item)
        Item = List.Add();
    Item->Vendor = CharArrayToText(vendor);
    Item->Product = CharArrayToText(product);
    Item->ProductRevisionLevel = CharArrayToText(revision);
    Item->BufferSize = static_cast<std::uint32_t>(bufferSize);
    Item->DriveLetter = letter;

    BOOLEAN_ cdrR = 0, cdeR = 0, dvdromR = 0, dvdrR = 0, dvdramR = 0, test = 0, cdrW = 0, cdeW = 0, dvdrW = 0,
             dvdramW = 0;
    sbLog("VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormats");
    VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormats(Handle, &cdrR, &cdeR, &dvdromR, &dvdrR, &dvdramR, &test,
                                                        &cdrW, &cdeW, &dvdrW, &dvdramW);
    // The engine reports the test-write flag between the read and the write flags. It is moved to
    // the end of MediaFormats and reused for WriteModes below.
    Item->MediaFormats = {On(cdrR), On(cdeR), On(dvdromR), On(dvdrR), On(dvdramR),
                          On(cdrW), On(cdeW), On(dvdrW),   On(dvdramW), On(test)};

    BOOLEAN_ x[6] = {};
    sbLog("VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx");
    VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(Handle, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5]);
    Item->MediaFormatsEx = {On(x[0]), On(x[1]), On(x[2]), On(x[3]), On(x[4]), On(x[5])};

    BOOLEAN_ w[4] = {};
    sbLog("VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes");
    // WriteModes and ReadModes are replaced only when their probe succeeds. A failing probe leaves
    // the values the item's constructor set.
    if (VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes(SB_REPORT_STD, &w[0], &w[1], &w[2], &w[3]) == EN_SUCCESS)
        Item->WriteModes = {On(w[0]), On(w[1]), On(w[2]), On(w[3]), On(test)};

    sbLog("VeraDive_CdvdBurnerGrabber_ProbeSupportedReadModes");
    // A throw from the read-mode probe is swallowed so that the readiness and disc part of the
    // report still runs; ReadModes then keep their initial values.
    try {
        BOOLEAN_ r[6] = {};
        if (VeraDive_CdvdBurnerGrabber_ProbeSupportedReadModes(SB_REPORT_STD, &r[0], &r[1], &r[2], &r[3], &r[4],
                                                               &r[5]) == EN_SUCCESS)
            Item->ReadModes = {On(r[0]), On(r[1]), On(r[2]), On(r[3]), On(r[4]), On(r[5])};
    } catch (...) {
    }

    sbLog("VeraDive_CdvdBurnerGrabber_TestUnitReady");
    const EXCEPTION_NUMBER ready = VeraDive_CdvdBurnerGrabber_TestUnitReady(SB_REPORT_STD);
    // The disc type defaults to no media. Only a ready unit in a search that is not cancelled gets
    // its disc type, label and disc, track and TOC records.
    Item->DiscType = DISC_TYPE_NO_MEDIA;
    if (ready == EN_SUCCESS && !List.CancelAddDevices) {
        sbLog("VeraDive_CdvdBurnerGrabber_GetInsertedDiscType");
        Item->DiscType = VeraDive_CdvdBurnerGrabber_GetInsertedDiscType(Handle);
        if (!letter.empty()) {
            // The volume label needs a drive letter; without one, DiscLabel stays as it was.
            char label[256] = {}, fileSystem[256] = {};
            DWORD serial = 0, maxName = 0, flags = 0;
            GetVolumeInformationA((letter + "\\").c_str(), label, sizeof label, &serial, &maxName, &flags,
                                  fileSystem, sizeof fileSystem);
            Item->DiscLabel = CharArrayToText(label);
        }
        ::DISC_INFORMATION disc{};
        sbLog("VeraDive_CdvdBurnerGrabber_GetDiscInformation");
        // Track and TOC information are read only after the disc information succeeded. Their
        // records are copied into the item whatever those two calls return.
        if (VeraDive_CdvdBurnerGrabber_GetDiscInformation(SB_REPORT_STD, &disc) == EN_SUCCESS) {
            Item->DISC_INFORMATION = disc;
            ::TRACK_INFORMATION track{};
            sbLog("VeraDive_CdvdBurnerGrabber_GetTrackInformation");
            VeraDive_CdvdBurnerGrabber_GetTrackInformation(SB_REPORT_STD, TRACK_NUMBER_INVISIBLE, &track);
            Item->TRACK_INFORMATION = track;
            VeraDive_SetFastReadTOC(1);
            const auto toc = std::make_unique<::TOC_INFORMATION>();
            sbLog("VeraDive_CdvdBurnerGrabber_GetTOCInformation");
            VeraDive_CdvdBurnerGrabber_GetTOCInformation(SB_REPORT_STD, toc.get());
            Item->TOC_INFORMATION = *toc;
        }
    }

    // Region data is asked for only from drives that read DVD-ROM. Each of the five fields keeps
    // only the first byte of its buffer, written in decimal: a first byte of 3 gives "3". Valid is
    // set whatever GetRPC returns.
    if (Item->MediaFormats.IsDVDROMRead) {
        UCHAR_ rpc[5][260] = {};
        sbLog("VeraDive_CdvdBurnerGrabber_GetRPC");
        VeraDive_CdvdBurnerGrabber_GetRPC(SB_REPORT_STD, rpc[0], rpc[1], rpc[2], rpc[3], rpc[4]);
        Item->DVDRPC.Valid = true;
        Item->DVDRPC.TypeCode = std::to_string(rpc[0][0]);
        Item->DVDRPC.NumberOfVendorResetsAvailable = std::to_string(rpc[1][0]);
        Item->DVDRPC.NumberOfUserControlledChangesAvailable = std::to_string(rpc[2][0]);
        Item->DVDRPC.RegionMask = std::to_string(rpc[3][0]);
        Item->DVDRPC.RPCScheme = std::to_string(rpc[4][0]);
    }
#undef SB_REPORT_STD
}

}  // namespace

void DeviceReport(TsbDeviceList* List, const SCSI_DEVICE_ADDRESS* Address, const char* Name)
{
    // With no list there is nowhere to report, and a cancelled search adds nothing, so both cases
    // return before any drive is opened.
    if (!List)
        return;
    TsbDeviceItem* item = nullptr;
    VERADIVE_HANDLE handle = nullptr;
    std::int32_t status = 31;
    char text[EXCEPTION_TEXT_SIZE] = {};
    CDB_FAILURE_INFORMATION cdb{};
    if (List->CancelAddDevices)
        return;
    // The final part, also after a failure: the drive is closed, and a cancelled search keeps no item for it.
    const auto release = [&] {
        if (!handle)
            return;
        sbLog("VeraDive_Destroy: Grabber");
        VeraDive_Destroy(&handle);
        handle = nullptr;
        // After a cancel, the list's last item is dropped: it is the one the open step below
        // appended for this drive.
        if (List->CancelAddDevices && List->Count() > 0)
            List->Delete(List->Count() - 1);
    };
    try {
        if (List->TransportType == ttAspi) {
            // A null Address opens with a value-initialized address, so no item is added before
            // the open.
            const SCSI_DEVICE_ADDRESS a = Address ? *Address : SCSI_DEVICE_ADDRESS{};
            if (a.m__BOOLEAN__IsValid) {
                // A valid address gets its item before the open, so the drive stays listed by its
                // address even when the open fails.
                item = List->Add();
                item->SCSIInfo = a;
            }
            sbLog("VeraDive_CdvdBurnerGrabber_Create (before create)");
            const EXCEPTION_NUMBER r = VeraDive_CdvdBurnerGrabber_Create(
                &handle, text, EXCEPTION_TEXT_SIZE, &status, &cdb, nullptr, nullptr, a.m__UCHAR__PortID,
                a.m__UCHAR__BusID, a.m__UCHAR__TargetID, a.m__UCHAR__LUN, 1);
            if (r == EN_SUCCESS) {
                sbLog("VeraDive_CdvdBurnerGrabber_Create (after create): PortID:" + std::to_string(a.m__UCHAR__PortID) +
                      ",BusID:" + std::to_string(a.m__UCHAR__BusID) + ",TargetID:" +
                      std::to_string(a.m__UCHAR__TargetID) + ",LUN:" + std::to_string(a.m__UCHAR__LUN));
                if (!item)
                    item = List->Add();
                item->TransportType = ttAspi;
            } else {
                // The handle is cleared after a failed open so that neither DescribeDrive nor
                // release touches whatever the engine left in it.
                handle = nullptr;
                sbLog(EngineFailureText("VeraDive_CdvdBurnerGrabber_Create", r, static_cast<std::uint32_t>(status),
                                        text, sizeof text));
            }
        } else {
            const EXCEPTION_NUMBER r = VeraDive_CdvdBurnerGrabber_CreateEx(&handle, text, EXCEPTION_TEXT_SIZE, &status,
                                                                           &cdb, nullptr, nullptr, Name, 1);
            if (r == EN_SUCCESS) {
                item = List->Add();
                item->DeviceName = Name ? Name : "";
                item->TransportType = ttSpti;
            } else {
                handle = nullptr;
                sbLog(EngineFailureText("VeraDive_CdvdBurnerGrabber_CreateEx", r, static_cast<std::uint32_t>(status),
                                        text, sizeof text));
            }
        }
        // Only an opened drive is described; a failed open ends the report once the failure is
        // logged.
        if (handle)
            DescribeDrive(*List, item, handle, Address, Name, text, status, cdb);
    } catch (...) {
        // On a throw the drive is still closed, and its item dropped if the search was cancelled,
        // before the exception goes on to the caller.
        release();
        throw;
    }
    release();
}

void EndLeftBehindDeviceSearches()
{
    // Workers that were let go of get up to 2000 ms to end. If any remains, the process exits at
    // once with code 0.
    if (!TThread::WaitLeftBehind(kLeftBehindWaitMs))
        ExitProcess(0);
}

// ---- TsbDeviceFinderThread ----

TsbDeviceFinderThread::TsbDeviceFinderThread(TsbDeviceList* ADeviceList)
    : FDeviceList(std::make_unique<TsbDeviceList>()),
      FTransportType(ADeviceList ? ADeviceList->TransportType : ttSpti)
{
    FDeviceList->TransportType = FTransportType;
    // The worker's list copies the caller's transport and cancel request once, at creation; a
    // later cancel reaches it only through CancelAddDevices.
    FDeviceList->CancelAddDevices = ADeviceList && ADeviceList->CancelAddDevices;
}

void TsbDeviceFinderThread::Publish()
{
    std::lock_guard<std::mutex> hold(FLock);
    // Items are matched by position, so only those past the ones already copied are added. With 3
    // copied and 5 in the list, items 3 and 4 are appended.
    for (auto i = static_cast<std::int32_t>(FReported.size()); i < FDeviceList->Count(); ++i)
        FReported.push_back(*FDeviceList->Items(i));
}

void TsbDeviceFinderThread::TakeReported(TsbDeviceList& List)
{
    std::lock_guard<std::mutex> hold(FLock);
    // Copies are appended, so the finder's list never shares an item with the worker. FReported is
    // not emptied, so each call copies every published drive again.
    for (const TsbDeviceItem& item : FReported)
        List.Add()->Assign(item);
}

void TsbDeviceFinderThread::Execute()
{
    TsbDeviceList* const list = FDeviceList.get();
    try {
        // SPTI and SPTD probe the names themselves. ASPI passes EngineCallback and the list to the
        // engine's own search.
        if (FTransportType == ttSpti || FTransportType == ttsptd) {
            // A report that failed ends the probing.
            for (int i = 0; i <= kLastDeviceNumber && !Terminated() && !list->ProbingEnded; ++i) {
                const std::string name = "CdRom" + std::to_string(i);
                VERADIVE_HANDLE handle = nullptr;
                char text[EXCEPTION_TEXT_SIZE] = {};
                std::int32_t status = 0;
                CDB_FAILURE_INFORMATION cdb{};
                EXCEPTION_NUMBER r;
                if (FTransportType == ttSpti) {
                    r = VeraDive_CdvdBurnerGrabber_CreateEx(&handle, text, EXCEPTION_TEXT_SIZE, &status, &cdb,
                                                            GrabberCallback, nullptr, name.c_str(), 0);
                } else {
                    // SPTD opens take a wide-character name.
                    const std::wstring wide = AnsiToWide(name);
                    r = VeraDive_CdvdBurnerGrabber_CreateExEx(&handle, text, EXCEPTION_TEXT_SIZE, &status, &cdb,
                                                              GrabberCallback, nullptr, wide.c_str(), 0, 0);
                }
                // A name that does not open is skipped. An opened handle only serves as a probe
                // and is closed at once, because the report opens the drive again by name.
                if (r != EN_SUCCESS)
                    continue;
                if (handle)
                    VeraDive_Destroy(&handle);
                EngineCallback(10, list, nullptr, const_cast<char*>(name.c_str()));
                // Publishing after each drive lets a search whose wait runs out still take the
                // drives reported so far.
                Publish();
            }
        } else if (FTransportType == ttAspi) {
            sbLog("VeraDive_FindDevice");
            // The device reports keep no failure (the list remembers it); the engine's other reports might.
            sbCallEngine("VeraDive_FindDevice", [&] { VeraDive_FindDevice(5, 0, EngineCallback, list); });
        }
        // This final Publish also covers the ASPI search, which publishes nothing inside the loop.
        Publish();
    } catch (...) {
    }
    // threadfinished is set only after the last Publish, so a finder that sees it set takes every
    // reported drive. This also happens after a failure swallowed above.
    threadfinished = true;
    Terminate();
}

// ---- TsbDeviceFinder ----

TsbDeviceFinder::TsbDeviceFinder() : FDeviceList(std::make_unique<TsbDeviceList>())
{
    sbDeviceReport = &DeviceReport;
}

TsbDeviceFinder::~TsbDeviceFinder()
{
    try {
        // A recorded worker is waited for before it is freed; the worker's own destructor also
        // waits for its thread. Throws are swallowed because a destructor must not raise.
        WaitFinderThread();
        FFinderThread.reset();
        auto list = std::move(FDeviceList);
        list.reset();
    } catch (...) {
    }
}

void TsbDeviceFinder::CancelFind()
{
    // The finder's own flag is what the next worker copies at creation. FindDevices clears it only
    // when it shows the window.
    FDeviceList->CancelAddDevices = true;
    if (FFinderThread)
        FFinderThread->CancelAddDevices();
}

void TsbDeviceFinder::WaitFinderThread()
{
    auto& app = ui::Application::Instance();
    // Never on the handle of a thread that did not start: -1 would be this process, which never ends.
    while (FFinderThread && FFinderThreadHandle != INVALID_HANDLE_BITS && FFinderThreadHandle != 0) {
        // Any result other than a timeout, WAIT_FAILED included, ends the wait.
        if (WaitForSingleObject(reinterpret_cast<HANDLE>(FFinderThreadHandle), kThreadWaitStepMs) != WAIT_TIMEOUT)
            return;
        // Messages are handled between steps so the window stays responsive; this is also how a
        // second FindDevices call can arrive during a wait.
        app.ProcessMessages();
    }
}

void TsbDeviceFinder::FinderThreadDone()
{
    // The handle is forgotten first so that WaitFinderThread no longer waits on it. Resetting the
    // worker then runs its destructor, which waits for its thread.
    FFinderThreadHandle = INVALID_HANDLE_BITS;
    FFinderThread.reset();
}

void TsbDeviceFinder::FindDevices(bool AWithProgress)
{
    // The wait handles messages, and one of them may ask this finder for a search again: that search would free
    // the running search's worker and fill the same list. It is refused instead.
    if (FSearching)
        throw EsbException("A device search of this finder is running already");
    FSearching = true;
    // This guard clears FSearching on every exit from here, including an exception.
    struct Searching {
        bool& flag;
        ~Searching() { flag = false; }
    } searching{FSearching};
    auto& app = ui::Application::Instance();
    std::unique_ptr<TfrmOperationProgress> window;
    if (AWithProgress)
        window = std::make_unique<TfrmOperationProgress>();
    // The final part, also after a failure: the found-device event is emptied and the window freed.
    const auto finish = [&] {
        if (sbCallBackEventer)
            sbCallBackEventer->OnFoundDevice = nullptr;
        window.reset();
    };
    try {
        if (window) {
            // Only a search with the window starts uncancelled. Without the window, a cancel left
            // over from an earlier search passes on to the new worker.
            FDeviceList->CancelAddDevices = false;
            window->Create();
            window->SetText(AnsiToWide(LoadSbString(SB_STR_SCANNING_DEVICES)));
            window->SetAllowCancel(true);
            window->lblInfo.SetText(FProgressCaption);
            window->Show();
            window->OnCancel = [this](TObject*) { CancelFind(); };
            app.ProcessMessages();
        }
        // The worker recorded by the last search has finished; free it.
        WaitFinderThread();
        FinderThreadDone();
        FDeviceList->Clear();
        FDeviceList->TransportType = TransportType;
        // The worker copies its transport and cancel request from FDeviceList, so TransportType
        // must be set on the list before this line.
        auto worker = std::make_unique<TsbDeviceFinderThread>(FDeviceList.get());
        worker->threadfinished = false;
        worker->Start();  // a refused thread raises here: nothing is recorded, nothing waits for it
        // The handle is recorded before the worker moves into FFinderThread, because
        // WaitFinderThread needs both.
        FFinderThreadHandle = worker->Handle();
        FFinderThread = std::move(worker);
        // For example, a worker that finishes at 1.3 s is seen after round 13 or 14. A worker
        // still probing after round 60 leaves the loop with threadfinished still false.
        for (int round = 0; round < kWaitRounds && !FFinderThread->threadfinished && !app.Terminated(); ++round) {
            app.ProcessMessages();
            Sleep(kWaitRoundMs);
        }
        // Tells a worker that is still running to stop before its next device name.
        FFinderThread->Terminate();
        // Read before the drives are taken: a worker that finished has handed over every drive by then.
        const bool finished = FFinderThread->threadfinished;
        FFinderThread->TakeReported(*FDeviceList);
        if (finished) {
            WaitFinderThread();
        } else {
            // Still inside a drive: it finishes on its own, and what it finds from now on is dropped.
            FFinderThreadHandle = INVALID_HANDLE_BITS;
            // The handle is forgotten first so that no later wait blocks on a thread still inside
            // a drive; ownership then passes to TThread::LetGo.
            TThread::LetGo(FFinderThread.release());
        }
        if (window)
            window->Hide();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
