#include "sbBurner.h"

#include "sbCallBack.h"
#include "sbClasses.h"
#include "sbEngineCall.h"
#include "sbErrors.h"
#include "sbLogger.h"
#include "sbText.h"
#include "sbThread.h"

#include <windows.h>

#include <utility>

namespace {

constexpr std::uint32_t kWaitStepMs = 80;

HANDLE AsHandle(std::uintptr_t h) { return reinterpret_cast<HANDLE>(h); }

// Waits on a thread handle in short steps, keeping the user interface alive, while the thread is still set.
template <class Thread>
void WaitThread(Thread* const& thread, const std::uintptr_t& handle)
{
    while (thread) {
        if (WaitForSingleObject(AsHandle(handle), kWaitStepMs) != WAIT_TIMEOUT)
            return;
        sbProcessMessages();
    }
}

}  // namespace

TsbBurner::TsbBurner()
{
    SystemError = 0;
    sbException = EN_SUCCESS;
    CompressOptions = 0;
    ExceptionText.fill(0);
    DiscLabel = "NEW";
    FBurnThreadHandle = INVALID_HANDLE_BITS;
    FEraseThreadHandle = INVALID_HANDLE_BITS;
    DiscType = DISC_TYPE_UNKNOWN;
    InitDiscSizeInfo(DiscSizeInfo);
    InitWriteModes(WriteModes);
    InitFileImageFormat(FileImageFormat);
    InitFileImageProgressVars(FIPV);
    InitRedeZidiOptions(RedeZidiOptions);
    FBurnFileList = std::make_unique<std::vector<std::string>>();
    TransportType = ttAspi;
    DoVerify = false;
}

TsbBurner::~TsbBurner()
{
    // Nothing may leave a destructor; every step below already swallows engine failures.
    try {
        // The threads first: a session-at-once write from files reads the file list until it ends.
        EndThreads();
        auto list = std::move(FBurnFileList);
        list.reset();
        ShutDownFileTree();
        ShutDownGrabber();
    } catch (...) {
    }
}

void TsbBurner::SetFailure(const char* FunctionName)
{
    Message = EngineFailureText(FunctionName, sbException, SystemError, ExceptionText.data(), ExceptionText.size());
    sbLog(Message);
}

void TsbBurner::SetFailureAs(const std::string& Head)
{
    Message = EngineFailureTextAs(Head, sbException, SystemError, ExceptionText.data(), ExceptionText.size());
    sbLog(Message);
}

void TsbBurner::PrepareGrabber()
{
    ShutDownGrabber();
    sbLog("VeraDive_CdvdBurnerGrabber_Create (before create)");
    // The engine reports through EngineCallback from the open on. A handler that fails meanwhile fails the open:
    // a drive the engine opened is closed again, so that the handle stays nil as after a refused open.
    const auto open = [this](const char* Function, auto&& call) {
        try {
            sbCallEngine(Function, [&] { sbException = call(); });
        } catch (...) {
            if (sbException == EN_SUCCESS) {
                ShutDownGrabber();
            } else {
                CdvdBurnerGrabber = nullptr;
                SetFailure("VeraDive_CdvdBurnerGrabber_Create");
            }
            throw;
        }
    };
    switch (TransportType) {
    case ttAspi:
        open("VeraDive_CdvdBurnerGrabber_Create", [&] {
            return VeraDive_CdvdBurnerGrabber_Create(&CdvdBurnerGrabber, ExceptionText.data(), EXCEPTION_TEXT_SIZE,
                                                     SystemErrorPtr(), &CDBFailureInformation, EngineCallback,
                                                     nullptr, SCSIInfo.m__UCHAR__PortID, SCSIInfo.m__UCHAR__BusID,
                                                     SCSIInfo.m__UCHAR__TargetID, SCSIInfo.m__UCHAR__LUN, 0);
        });
        break;
    case ttSpti:
        open("VeraDive_CdvdBurnerGrabber_CreateEx", [&] {
            return VeraDive_CdvdBurnerGrabber_CreateEx(&CdvdBurnerGrabber, ExceptionText.data(), EXCEPTION_TEXT_SIZE,
                                                       SystemErrorPtr(), &CDBFailureInformation, EngineCallback,
                                                       nullptr, DeviceName.c_str(), 0);
        });
        break;
    case ttsptd: {
        const std::wstring wideName = AnsiToWide(DeviceName);
        open("VeraDive_CdvdBurnerGrabber_CreateExEx", [&] {
            return VeraDive_CdvdBurnerGrabber_CreateExEx(&CdvdBurnerGrabber, ExceptionText.data(),
                                                         EXCEPTION_TEXT_SIZE, SystemErrorPtr(),
                                                         &CDBFailureInformation, EngineCallback, nullptr,
                                                         wideName.c_str(), 0, 0);
        });
        break;
    }
    default:
        // A transport value outside the three: no engine call, reported like a refused open.
        sbException = EN_INVALID_INPUT_PARAMETER;
        SystemError = 0;
        ExceptionText.fill(0);
        break;
    }
    if (sbException != EN_SUCCESS) {
        // The engine may have written to the handle before failing; a failed open leaves none.
        CdvdBurnerGrabber = nullptr;
        SetFailure("VeraDive_CdvdBurnerGrabber_Create");
        throw EsbError(Message, gfRead);
    }
    sbLog("VeraDive_CdvdBurnerGrabber_Create (after create): PortID:" + std::to_string(SCSIInfo.m__UCHAR__PortID) +
          ",BusID:" + std::to_string(SCSIInfo.m__UCHAR__BusID) + ",TargetID:" +
          std::to_string(SCSIInfo.m__UCHAR__TargetID) + ",LUN:" + std::to_string(SCSIInfo.m__UCHAR__LUN));
}

void TsbBurner::ShutDownGrabber()
{
    if (!CdvdBurnerGrabber)
        return;
    UnlockDrive();
    sbLog("VeraDive_Destroy: Grabber");
    // Closing goes on whatever a handler does meanwhile; this also runs in the destructor.
    sbCallEngineQuietly("VeraDive_Destroy", [this] { VeraDive_Destroy(&CdvdBurnerGrabber); });
    CdvdBurnerGrabber = nullptr;
}

void TsbBurner::ShutDownFileTree()
{
    if (ISO9660JolietFileTree) {
        sbLog("VeraDive_Destroy: FileTree");
        VeraDive_Destroy(&ISO9660JolietFileTree);
        ISO9660JolietFileTree = nullptr;
    }
    if (mp_UDFVolume) {
        VeraDive_UDF2_VolumeDestroy(mp_UDFVolume);
        mp_UDFVolume = nullptr;
    }
}

void TsbBurner::UnlockDrive()
{
    try {
        sbException = EN_SUCCESS;
        if (CdvdBurnerGrabber) {
            sbLog("VeraDive_CdvdBurnerGrabber_Release");
            // Like the release's own failure, a handler's failure here is only logged.
            sbCallEngineQuietly("VeraDive_CdvdBurnerGrabber_Release", [this] {
                sbException = VeraDive_CdvdBurnerGrabber_Release(CdvdBurnerGrabber, ExceptionText.data(),
                                                                 EXCEPTION_TEXT_SIZE, SystemErrorPtr(),
                                                                 &CDBFailureInformation);
            });
        }
        if (sbException != EN_SUCCESS)
            SetFailure("VeraDive_CdvdBurnerGrabber_Release");
    } catch (...) {
    }
}

bool TsbBurner::CheckRedeZidiDriver()
{
    std::uint32_t major = 0, minor = 0;
    sbException = VeraDive_RedeZidi_GetVersion(&major, &minor, SystemErrorPtr());
    if (sbException == EN_SUCCESS)
        return true;
    Message = RedeZidiFailureText("VeraDive_RedeZidi_GetVersion", sbException, SystemError);
    sbLog(Message);
    return false;
}

void TsbBurner::WaitBurnThread() { WaitThread(FBurnThread, FBurnThreadHandle); }

void TsbBurner::WaitEraseThread() { WaitThread(FEraseThread, FEraseThreadHandle); }

void TsbBurner::BurnThreadDone()
{
    FBurnThreadHandle = INVALID_HANDLE_BITS;
    delete std::exchange(FBurnThread, nullptr);
}

void TsbBurner::EraseThreadDone()
{
    FEraseThreadHandle = INVALID_HANDLE_BITS;
    delete std::exchange(FEraseThread, nullptr);
}

namespace {

// Records a new thread of Burner with its handle and starts it; its messages go out through the engine object.
template <class Thread>
void StartThread(TsbBurner& Burner, Thread*& Field, std::uintptr_t& Handle)
{
    auto thread = std::make_unique<Thread>(&Burner);
    thread->OnAction = [&Burner](TObject* Sender, const std::string& AMessage, TsbLogItemType AItemType) {
        Burner.DoActionEvent(Sender, AMessage, AItemType);
    };
    thread->Start();
    Handle = thread->Handle();
    Field = thread.release();
}

}  // namespace

void TsbBurner::EndThreads()
{
    WaitBurnThread();
    WaitEraseThread();
    BurnThreadDone();
    EraseThreadDone();
}

void TsbBurner::StartBurn()
{
    EndThreads();
    FCancel = false;
    StartThread(*this, FBurnThread, FBurnThreadHandle);
}

void TsbBurner::StartErase()
{
    EndThreads();
    StartThread(*this, FEraseThread, FEraseThreadHandle);
}

void TsbBurner::DoActionEvent(TObject*, const std::string& AMessage, TsbLogItemType AItemType)
{
    if (OnAction)
        OnAction(this, AMessage, AItemType);
}
