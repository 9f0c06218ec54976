#include "sbClasses.h"

#include "sbBurner.h"
#include "sbCallBack.h"
#include "sbErrors.h"
#include "sbFormat.h"
#include "sbLogger.h"
#include "sbStringIds.h"
#include "sbText.h"

#include <windows.h>

#include <typeinfo>

// ---- TsbActionItem ----

TsbActionItem::TsbActionItem(TObject* Collection) : FCollection(Collection) {}

TsbActionItem::~TsbActionItem() { Action = nullptr; }

TsbActionList* TsbActionItem::ActionList() const
{
    auto* list = dynamic_cast<TsbActionList*>(FCollection);
    if (!list)
        throw EInvalidCast();
    return list;
}

void TsbActionItem::Assign(const TObject* Source)
{
    if (const auto* item = dynamic_cast<const TsbActionItem*>(Source)) {
        Action = item->Action;
        PageOwner = item->PageOwner;
        return;
    }
    throw EConvertError(std::string("Cannot assign a ") + (Source ? typeid(*Source).name() : "nil") +
                        " to a TsbActionItem");
}

// ---- TsbActionList ----

TsbActionList::TsbActionList() { InitActionOptions(ActionOptions); }

TsbActionList::~TsbActionList() { Burner = nullptr; }

void TsbActionList::UpdateActionsEvent()
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if (TsbAction* action = Items(i)->Action)
            action->OnAction = OnAction;
}

// ---- TsbAction ----

TsbAction::TsbAction() : FSelf(std::make_shared<TsbAction*>(this)) {}

TsbAction::~TsbAction()
{
    // An engine object may still hold this action's hook: from now on it reaches nothing.
    *FSelf = nullptr;
    AL = nullptr;
}

TsbActionEvent TsbAction::BurnerHook()
{
    return [self = std::weak_ptr<TsbAction*>(FSelf)](TObject* Sender, const std::string& AMessage,
                                                     TsbLogItemType AItemType) {
        if (const auto cell = self.lock(); cell && *cell)
            (*cell)->ActionEventBurnerHandler(Sender, AMessage, AItemType);
    };
}

TsbBurner& TsbAction::Burner() const
{
    if (!AL || !AL->Burner)
        throw EsbException("Action list without engine object");
    return *AL->Burner;
}

void TsbAction::RunAction(TsbActionItem* ASender)
{
    if (!ASender)
        throw EsbException("Invalid action");
    AL = ASender->ActionList();
    if (sbCallBackEventer)
        sbCallBackEventer->DoWriteProgress(0);
}

void TsbAction::DoActionEvent(const std::string& AMessage, TsbLogItemType AItemType)
{
    if (OnAction)
        OnAction(this, AMessage, AItemType);
}

void TsbAction::ActionEventBurnerHandler(TObject*, const std::string& AMessage, TsbLogItemType AItemType)
{
    DoActionEvent(AMessage, AItemType);
}

void TsbAction::EjectDisc()
{
    TsbBurner& b = Burner();
    b.UnlockDrive();
    sbLog("VeraDive_CdvdBurnerGrabber_Eject");
    b.sbException = VeraDive_CdvdBurnerGrabber_Eject(b.CdvdBurnerGrabber, b.ExceptionText.data(),
                                                     EXCEPTION_TEXT_SIZE, b.SystemErrorPtr(),
                                                     &b.CDBFailureInformation);
    if (b.sbException != EN_SUCCESS) {
        b.SetFailure("VeraDive_CdvdBurnerGrabber_Eject");
        DoActionEvent(b.Message, litError);
    } else {
        b.Message = LoadSbString(SB_STR_EJECT_DISC);
        DoActionEvent(b.Message, litInfo);
    }
    if (b.LoadAfter) {
        try {
            VeraDive_CdvdBurnerGrabber_LoadEx(b.CdvdBurnerGrabber, b.ExceptionText.data(), EXCEPTION_TEXT_SIZE,
                                              b.SystemErrorPtr(), 0, 1);
        } catch (...) {
        }
    }
}

// ---- TsbStagedAction ----

namespace {

std::string YesNo(bool Value) { return BoolToYesNo(Value, true); }
std::string YesNo(std::uint8_t Value) { return BoolToYesNo(Value != 0, true); }

std::string Sb(int Id) { return LoadSbString(Id); }

// The standard leading arguments of a drive call.
#define SB_STD(b) (b).CdvdBurnerGrabber, (b).ExceptionText.data(), EXCEPTION_TEXT_SIZE, (b).SystemErrorPtr(), \
                  &(b).CDBFailureInformation

std::string ExecutablePath()
{
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, n <= MAX_PATH ? n : 0);
}

}  // namespace

TsbStagedAction::TsbStagedAction() = default;

void TsbStagedAction::Progress(TsbBurner& B, const std::string& Text)
{
    B.Message = Text;
    if (AL->EnhancedLog)
        DoActionEvent(B.Message, litInfo);
}

void TsbStagedAction::Result(TsbBurner& B, const std::string& Text)
{
    B.Message = Text;
    sbLog(B.Message);
    if (AL->EnhancedLog)
        DoActionEvent(B.Message, litInfo);
}

bool TsbStagedAction::Succeeded(TsbBurner& B, const char* Function, bool Raise)
{
    if (B.sbException == EN_SUCCESS)
        return true;
    B.SetFailure(Function);
    if (Raise)
        throw EsbError(B.Message);
    DoActionEvent(B.Message, litWarning);
    return false;
}

void TsbStagedAction::RunAction(TsbActionItem* ASender)
{
    TsbAction::RunAction(ASender);
    FBUPEnabled = FBUPSupported = false;
    FCurrentReadSpeed = FMaximumReadSpeed = FCurrentWriteSpeed = FMaximumWriteSpeed = 0;
    FTrackInformation = {};
    FDiscInformation = {};
    TsbBurner& b = Burner();
    b.OnAction = BurnerHook();
    for (int s = sShowCache; s <= sVerify; ++s)
        if (Stages.Has(static_cast<TsbStage>(s)))
            RunStage(static_cast<TsbStage>(s), b);
}

void TsbStagedAction::RunStage(TsbStage Stage, TsbBurner& b)
{
    switch (Stage) {
    case sShowCache:
        Progress(b, FormatText(Sb(SB_STR_CACHE_SIZE), {std::int64_t{160}}));
        break;
    case sTestUnitReady:
        Progress(b, Sb(SB_STR_TESTING_UNIT_READY));
        sbLog("VeraDive_CdvdBurnerGrabber_TestUnitReady");
        b.sbException = VeraDive_CdvdBurnerGrabber_TestUnitReady(SB_STD(b));
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_TestUnitReady", true);
        break;
    case sProbeSupportedWriteModes: {
        BOOLEAN_ tao = 0, sao = 0, daoPQ = 0, daoRaw = 0;
        sbLog("VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes");
        b.sbException = VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes(SB_STD(b), &tao, &sao, &daoPQ, &daoRaw);
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes", true);
        Result(b, FormatText("Track-At-Once: %s, Session-At-Once: %s, Disc-At-Once PQ: %s, Disc-At-Once raw P-W: %s",
                             {YesNo(tao), YesNo(sao), YesNo(daoPQ), YesNo(daoRaw)}));
        break;
    }
    case sGettingBUP: {
        Progress(b, Sb(SB_STR_GETTING_BUP));
        BOOLEAN_ enabled = 0, supported = 0;
        sbLog("VeraDive_CdvdBurnerGrabber_GetBUP");
        b.sbException = VeraDive_CdvdBurnerGrabber_GetBUP(SB_STD(b), &enabled, &supported);
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_GetBUP", true);
        FBUPEnabled = enabled != 0;
        FBUPSupported = supported != 0;
        Result(b, FormatText("BUP (Buffer Underrun Protection) Enabled: %s, Supported: %s",
                             {YesNo(FBUPEnabled), YesNo(FBUPSupported)}));
        break;
    }
    case sSetBUP:
        if (!FBUPSupported)
            break;
        Progress(b, Sb(SB_STR_ENABLING_BUP));
        sbLog("VeraDive_CdvdBurnerGrabber_SetBUP");
        b.sbException = VeraDive_CdvdBurnerGrabber_SetBUP(SB_STD(b), 1);
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_SetBUP", true);
        break;
    case sSetSpeed:
        Progress(b, Sb(SB_STR_SETTING_SPEEDS));
        sbLog("VeraDive_CdvdBurnerGrabber_SetSpeeds");
        b.sbException = VeraDive_CdvdBurnerGrabber_SetSpeeds(SB_STD(b), 65535, b.BurnOptions.SpeedInSize);
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_SetSpeeds", false);
        break;
    case sGetSpeed: {
        Progress(b, Sb(SB_STR_GETTING_SPEEDS));
        sbLog("VeraDive_CdvdBurnerGrabber_GetSpeeds");
        b.sbException = VeraDive_CdvdBurnerGrabber_GetSpeeds(SB_STD(b), &FCurrentReadSpeed, &FMaximumReadSpeed,
                                                             &FCurrentWriteSpeed, &FMaximumWriteSpeed);
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_GetSpeeds", true);
        sbLog("VeraDive_CdvdBurnerGrabber_GetSpeeds: CurrentReadSpeed: " + std::to_string(FCurrentReadSpeed) + "," +
              "MaximumReadSpeed: " + std::to_string(FMaximumReadSpeed) + "," +
              "CurrentWriteSpeed: " + std::to_string(FCurrentWriteSpeed) + "," +
              "MaximumWriteSpeed: " + std::to_string(FMaximumWriteSpeed));
        Progress(b, FormatText(Sb(SB_STR_CURRENT_READ_SPEED),
                               {std::int64_t{FCurrentReadSpeed}, std::int64_t{FMaximumReadSpeed}}));
        Progress(b, FormatText(Sb(SB_STR_CURRENT_WRITE_SPEED),
                               {std::int64_t{FCurrentWriteSpeed}, std::int64_t{FMaximumWriteSpeed}}));
        break;
    }
    case sGetTrackInfo: {
        Progress(b, Sb(SB_STR_GETTING_TRACK_INFO));
        sbLog("VeraDive_CdvdBurnerGrabber_GetTrackInformation: (for TRACK_NUMBER_INVISIBLE)");
        b.sbException =
            VeraDive_CdvdBurnerGrabber_GetTrackInformation(SB_STD(b), TRACK_NUMBER_INVISIBLE, &FTrackInformation);
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_GetTrackInformation", false);
        const ::TRACK_INFORMATION t = FTrackInformation;
        // The number sign of this text is the system code page's own letter.
        Result(b, FormatText("Track Blank: %s, NWA valid: %s, free LBs %d, track " + WideToAnsi(L"\u0105") + " %d",
                             {YesNo(t.m__BOOLEAN__IsBlank), YesNo(t.m__BOOLEAN__IsNextWritableAddressValid),
                              std::int64_t{t.m__LONG__FreeLBs}, std::int64_t{t.m__UCHAR__TrackNumber}}));
        break;
    }
    case sGetDiscInfo: {
        Progress(b, Sb(SB_STR_GETTING_DISC_INFO));
        sbLog("VeraDive_CdvdBurnerGrabber_GetDiscInformation");
        b.sbException = VeraDive_CdvdBurnerGrabber_GetDiscInformation(SB_STD(b), &FDiscInformation);
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_GetDiscInformation", true);
        const ::DISC_INFORMATION d = FDiscInformation;
        Result(b, FormatText("Disc erasable: %s, Disc status: 0x%02X, Last session status: 0x%02X, Disc type: %d",
                             {YesNo(d.m__BOOLEAN__IsErasable), std::int64_t{d.m__UCHAR__DiscStatus},
                              std::int64_t{d.m__UCHAR__LastSessionStatus}, std::int64_t{b.DiscType}}));
        break;
    }
    case sBuildISO9660JolietFileTree: {
        VERADIVE_HANDLE tree = b.ISO9660JolietFileTree;
        if (!tree)
            break;
        Progress(b, Sb(SB_STR_BUILDING_ISO));
        if (b.FileSystem.EnabledEIT && !b.FileSystem.BootImage.empty()) {
            sbLog("VeraDive_ISO9660JolietFileTree_SetBootImage: BootImage: " + b.FileSystem.BootImage);
            b.sbException = VeraDive_ISO9660JolietFileTree_SetBootImage(
                tree, b.FileSystem.BootImage.c_str(), 6, 2, 1, 0, b.ExceptionText.data(), EXCEPTION_TEXT_SIZE,
                b.SystemErrorPtr());
            Succeeded(b, "VeraDive_ISO9660JolietFileTree_SetBootImage", true);
        }
        sbLog("VeraDive_ISO9660JolietFileTree_BuildImage");
        const std::string exe = ExecutablePath();
        b.sbException = VeraDive_ISO9660JolietFileTree_BuildImage(
            tree, b.ExceptionText.data(), EXCEPTION_TEXT_SIZE, b.SystemErrorPtr(),
            FTrackInformation.m__LONG__NextWritableAddress, 0, 1, b.DiscLabel.c_str(), exe.c_str(), exe.c_str());
        Succeeded(b, "VeraDive_ISO9660FileTree_BuildImage", true);
        std::uint32_t high = 0;
        const std::uint32_t low = VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(tree, &high);
        const std::uint64_t size = (std::uint64_t{high} << 32) | low;
        b.Message = FormatText("Need to save %d MB", {static_cast<std::int64_t>(size / 1024 / 1024)});
        sbLog(b.Message);
        DoActionEvent(b.Message, litInfo);
        break;
    }
    case sSendOPC:
        if (!b.BurnOptions.IsSOPC)
            break;
        Progress(b, Sb(SB_STR_SENDING_OPC));
        sbLog("VeraDive_CdvdBurnerGrabber_SendOPC");
        b.sbException = VeraDive_CdvdBurnerGrabber_SendOPC(SB_STD(b));
        break;
    case sVerify:
        break;
    }
}

// ---- TsbGrabAction ----

TsbGrabAction::TsbGrabAction() : FGrabTrackList(std::make_unique<TsbGrabTrackList>())
{
    Eject = false;
    Stages = TsbStages{}.Include(sTestUnitReady);
}

TsbGrabAction::~TsbGrabAction()
{
    auto list = std::move(FGrabTrackList);
    list.reset();
}

void TsbGrabAction::RunAction(TsbActionItem* ASender)
{
    TsbStagedAction::RunAction(ASender);
    TsbBurner& b = Burner();
    FFinalSuccess = true;
    sbGrabbing = true;
    VeraDive_SetFastReadTOC(1);
    VeraDive_GetFastReadTOC();
    const std::int32_t count = FGrabTrackList->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        const TsbGrabTrack& track = *FGrabTrackList->Items(i);
        // Before any temporary file is made, so that a cancelled run leaves none behind.
        if (b.Cancel()) {
            DoActionEvent("Grabbing canceled!", litWarning);
            break;
        }
        const bool audio = track.TrackType == ttAudio;
        std::wstring tempFile;
        std::string outputName = track.FileName;
        if (audio) {
            tempFile = MakeTempFileName(L"sb");
            if (tempFile.empty()) {
                b.Message = "Cannot create a temporary file for track " + std::to_string(track.TrackNumber);
                sbLog(b.Message);
                FFinalSuccess = false;
                throw EsbError(b.Message);
            }
            outputName = WideToAnsi(tempFile) + ".wav";
        }
        const std::string number = std::to_string(track.TrackNumber);
        sbLog("VeraDive_CdvdBurnerGrabber_GrabTrack: Track #" + number + ", Output file: " + track.FileName);
        DoActionEvent("Grabbing Track # " + number, litInfo);
        b.sbException = VeraDive_CdvdBurnerGrabber_GrabTrack(SB_STD(b), static_cast<UCHAR_>(track.TrackNumber & 0xFF),
                                                             outputName.c_str(), 1, 1, 0, 1);
        if (b.sbException != EN_SUCCESS) {
            b.SetFailure("VeraDive_CdvdBurnerGrabber_GrabTrack");
            FFinalSuccess = false;
        } else if (sbCallBackEventer) {
            sbCallBackEventer->DoWriteProgress(100);
        }
        if (!audio)
            continue;
        if (sbCallBackEventer)
            sbCallBackEventer->DoBufferStatus(0);
        sbLog("VeraDive_DuzeDeru_UncompressedFileCompress: " + outputName + " -> " + track.FileName +
              " with compression: " + std::to_string(b.CompressOptions));
        b.sbException = VeraDive_DuzeDeru_UncompressedFileCompress(outputName.c_str(), track.FileName.c_str(), 176400,
                                                                   DuzeDeruCallback, this, b.CompressOptions);
        // The wave file and the empty file the system made to reserve its name.
        DeleteFileA(outputName.c_str());
        DeleteFileW(tempFile.c_str());
        if (b.sbException != EN_SUCCESS) {
            b.Message = FormatText("VeraDive_DuzeDeru_UncompressedFileCompress() failed, exception %d",
                                   {std::int64_t{b.sbException}});
            sbLog(b.Message);
            FFinalSuccess = false;
            throw EsbError(b.Message);
        }
    }
    DoActionEvent(Sb(SB_STR_GRABBING_COMPLETE), litInfo);
    if (Eject)
        EjectDisc();
}
