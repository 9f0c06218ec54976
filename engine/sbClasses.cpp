#include "sbClasses.h"

#include "sbBurner.h"
#include "sbCallBack.h"
#include "sbEngineCall.h"
#include "sbErrors.h"
#include "sbFormat.h"
#include "sbLogger.h"
#include "sbStringIds.h"
#include "sbText.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <vector>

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
    // A handler that fails during the eject fails the run, after the eject was told and the reload made.
    std::exception_ptr handlerFailure;
    try {
        sbCallEngine("VeraDive_CdvdBurnerGrabber_Eject", [&] {
            b.sbException = VeraDive_CdvdBurnerGrabber_Eject(b.CdvdBurnerGrabber, b.ExceptionText.data(),
                                                             EXCEPTION_TEXT_SIZE, b.SystemErrorPtr(),
                                                             &b.CDBFailureInformation);
        });
    } catch (...) {
        handlerFailure = std::current_exception();
    }
    if (b.sbException != EN_SUCCESS) {
        b.SetFailure("VeraDive_CdvdBurnerGrabber_Eject");
        DoActionEvent(b.Message, litError);
    } else {
        b.Message = LoadSbString(SB_STR_EJECT_DISC);
        DoActionEvent(b.Message, litInfo);
    }
    if (b.LoadAfter) {
        sbCallEngineQuietly("VeraDive_CdvdBurnerGrabber_LoadEx", [&] {
            VeraDive_CdvdBurnerGrabber_LoadEx(b.CdvdBurnerGrabber, b.ExceptionText.data(), EXCEPTION_TEXT_SIZE,
                                              b.SystemErrorPtr(), 0, 1);
        });
    }
    if (handlerFailure)
        std::rethrow_exception(handlerFailure);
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

bool TsbStagedAction::Succeeded(TsbBurner& B, const char* Function, bool Raise, TsbGrabFailure Side)
{
    if (B.sbException == EN_SUCCESS)
        return true;
    B.SetFailure(Function);
    if (Raise)
        throw EsbError(B.Message, Side);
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
        sbCallEngine("VeraDive_CdvdBurnerGrabber_TestUnitReady",
                     [&] { b.sbException = VeraDive_CdvdBurnerGrabber_TestUnitReady(SB_STD(b)); });
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_TestUnitReady", true);
        break;
    case sProbeSupportedWriteModes: {
        BOOLEAN_ tao = 0, sao = 0, daoPQ = 0, daoRaw = 0;
        sbLog("VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes");
        sbCallEngine("VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes", [&] {
            b.sbException =
                VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes(SB_STD(b), &tao, &sao, &daoPQ, &daoRaw);
        });
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes", true);
        Result(b, FormatText("Track-At-Once: %s, Session-At-Once: %s, Disc-At-Once PQ: %s, Disc-At-Once raw P-W: %s",
                             {YesNo(tao), YesNo(sao), YesNo(daoPQ), YesNo(daoRaw)}));
        break;
    }
    case sGettingBUP: {
        Progress(b, Sb(SB_STR_GETTING_BUP));
        BOOLEAN_ enabled = 0, supported = 0;
        sbLog("VeraDive_CdvdBurnerGrabber_GetBUP");
        sbCallEngine("VeraDive_CdvdBurnerGrabber_GetBUP",
                     [&] { b.sbException = VeraDive_CdvdBurnerGrabber_GetBUP(SB_STD(b), &enabled, &supported); });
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
        sbCallEngine("VeraDive_CdvdBurnerGrabber_SetBUP",
                     [&] { b.sbException = VeraDive_CdvdBurnerGrabber_SetBUP(SB_STD(b), 1); });
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_SetBUP", true);
        break;
    case sSetSpeed:
        Progress(b, Sb(SB_STR_SETTING_SPEEDS));
        sbLog("VeraDive_CdvdBurnerGrabber_SetSpeeds");
        sbCallEngine("VeraDive_CdvdBurnerGrabber_SetSpeeds", [&] {
            b.sbException = VeraDive_CdvdBurnerGrabber_SetSpeeds(SB_STD(b), 65535, b.BurnOptions.SpeedInSize);
        });
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_SetSpeeds", false);
        break;
    case sGetSpeed: {
        Progress(b, Sb(SB_STR_GETTING_SPEEDS));
        sbLog("VeraDive_CdvdBurnerGrabber_GetSpeeds");
        sbCallEngine("VeraDive_CdvdBurnerGrabber_GetSpeeds", [&] {
            b.sbException = VeraDive_CdvdBurnerGrabber_GetSpeeds(SB_STD(b), &FCurrentReadSpeed, &FMaximumReadSpeed,
                                                                 &FCurrentWriteSpeed, &FMaximumWriteSpeed);
        });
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
        sbCallEngine("VeraDive_CdvdBurnerGrabber_GetTrackInformation", [&] {
            b.sbException = VeraDive_CdvdBurnerGrabber_GetTrackInformation(SB_STD(b), TRACK_NUMBER_INVISIBLE,
                                                                           &FTrackInformation);
        });
        Succeeded(b, "VeraDive_CdvdBurnerGrabber_GetTrackInformation", false);
        const ::TRACK_INFORMATION t = FTrackInformation;
        Result(b, FormatText("Track Blank: %s, NWA valid: %s, free LBs %d, track ą %d",
                             {YesNo(t.m__BOOLEAN__IsBlank), YesNo(t.m__BOOLEAN__IsNextWritableAddressValid),
                              std::int64_t{t.m__LONG__FreeLBs}, std::int64_t{t.m__UCHAR__TrackNumber}}));
        break;
    }
    case sGetDiscInfo: {
        Progress(b, Sb(SB_STR_GETTING_DISC_INFO));
        sbLog("VeraDive_CdvdBurnerGrabber_GetDiscInformation");
        sbCallEngine("VeraDive_CdvdBurnerGrabber_GetDiscInformation", [&] {
            b.sbException = VeraDive_CdvdBurnerGrabber_GetDiscInformation(SB_STD(b), &FDiscInformation);
        });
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
            sbLog("VeraDive_ISO9660JolietFileTree_SetBootImage: BootImage: " + AnsiToUtf8(b.FileSystem.BootImage));
            sbCallEngine("VeraDive_ISO9660JolietFileTree_SetBootImage", [&] {
                b.sbException = VeraDive_ISO9660JolietFileTree_SetBootImage(
                    tree, b.FileSystem.BootImage.c_str(), 6, 2, 1, 0, b.ExceptionText.data(), EXCEPTION_TEXT_SIZE,
                    b.SystemErrorPtr());
            });
            Succeeded(b, "VeraDive_ISO9660JolietFileTree_SetBootImage", true, gfOther);
        }
        sbLog("VeraDive_ISO9660JolietFileTree_BuildImage");
        const std::string exe = ExecutablePath();
        sbCallEngine("VeraDive_ISO9660JolietFileTree_BuildImage", [&] {
            b.sbException = VeraDive_ISO9660JolietFileTree_BuildImage(
                tree, b.ExceptionText.data(), EXCEPTION_TEXT_SIZE, b.SystemErrorPtr(),
                FTrackInformation.m__LONG__NextWritableAddress, 0, 1, b.DiscLabel.c_str(), exe.c_str(), exe.c_str());
        });
        Succeeded(b, "VeraDive_ISO9660FileTree_BuildImage", true, gfOther);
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
        sbCallEngine("VeraDive_CdvdBurnerGrabber_SendOPC",
                     [&] { b.sbException = VeraDive_CdvdBurnerGrabber_SendOPC(SB_STD(b)); });
        break;
    case sVerify:
        break;
    }
}

// ---- TsbGrabAction ----

// A track's image is written under a name of its own in the target's folder and takes the target's name only
// once the track was read whole: a failed read never costs the image of that name that was there before. The
// paths are cut and named in UTF-16: in a double-byte code page the second byte of a character may be a
// backslash, so the target's ANSI bytes never tell where its folder ends.
class TsbGrabAction::StagedImage {
public:
    explicit StagedImage(const std::string& Target) : target_(AnsiToWide(Target)), targetText_(AnsiToUtf8(Target))
    {
    }
    // The staged file goes unless it took the target's name.
    ~StagedImage() { Discard(); }
    StagedImage(const StagedImage&) = delete;
    StagedImage& operator=(const StagedImage&) = delete;

    // True when the image can take the target's name: nothing has it, or a file the system lets be replaced. A
    // folder of that name, a read-only file, or a file that another program holds open without letting it be
    // deleted would refuse the image only once the track was read: false then, with Failure and Error telling why.
    bool TargetReplaceable()
    {
        const DWORD attributes = GetFileAttributesW(target_.c_str());
        // Nothing of that name (a folder that is not there is the reservation's to tell).
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return true;
        const std::string head = "Cannot replace " + targetText_ + ": ";
        // What the system answers when a file is to take the place of either.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return Fail(head + "a folder has this name", ERROR_ACCESS_DENIED);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return Fail(head + "the file is read-only", ERROR_ACCESS_DENIED);
        // The right to delete the file, sharing everything, is refused exactly while another program holds it open
        // without letting it be deleted, and so replaced.
        const HANDLE file = CreateFileW(target_.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            return Fail(head + (error == ERROR_SHARING_VIOLATION ? "another program has the file open"
                                                                 : "the file cannot be replaced"),
                        error);
        }
        CloseHandle(file);
        return true;
    }
    // Reserves a name in the target's folder (the system creates the empty file); false, with Failure and Error
    // set, when it cannot.
    bool Reserve()
    {
        const std::wstring::size_type cut = target_.find_last_of(L"\\/:");
        const std::wstring folder = cut == std::wstring::npos ? L"." : target_.substr(0, cut + 1);
        wchar_t name[MAX_PATH + 1] = {};
        if (GetTempFileNameW(folder.c_str(), L"cvt", 0, name) == 0) {
            DWORD error = GetLastError();
            // For a folder that is not there the system answers "invalid folder name"; its lookup says why.
            if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
                error = GetLastError();
            return Fail("Cannot create a file in " + rt::WideToUtf8(folder), error);
        }
        path_ = name;
        // The folder came from the system code page and the part the system added is ASCII, so the engine gets
        // this very name; should it not, the engine would write some other file.
        if (!WideToAnsiExactly(path_, pathAnsi_)) {
            Discard();
            return Fail("Cannot name a file in " + rt::WideToUtf8(folder), ERROR_INVALID_NAME);
        }
        return true;
    }
    // The staged name in the system code page, for the engine.
    const std::string& Path() const { return pathAnsi_; }
    // Why the last step failed (UTF-8), and the system's error code.
    const std::string& Failure() const { return failure_; }
    std::uint32_t Error() const { return error_; }

    // Moves the staged file over the target; false, with Failure and Error set, when the system refuses.
    bool Commit()
    {
        if (!MoveFileExW(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING))
            return Fail("Cannot give " + AnsiToUtf8(pathAnsi_) + " the name " + targetText_, GetLastError());
        sbLog("Image saved: " + targetText_);
        path_.clear();
        pathAnsi_.clear();
        return true;
    }
    void Discard()
    {
        if (!path_.empty())
            DeleteFileW(path_.c_str());
        path_.clear();
        pathAnsi_.clear();
    }

private:
    bool Fail(const std::string& Text, std::uint32_t Error)
    {
        error_ = Error;
        failure_ = Text + ", status " + std::to_string(static_cast<std::int32_t>(Error));
        return false;
    }

    std::wstring target_, path_;
    std::string targetText_, pathAnsi_, failure_;
    std::uint32_t error_ = 0;
};

// An audio track's wave file in the temporary folder, and the empty file the system made to reserve its name:
// both go whatever happens.
class TsbGrabAction::WaveFile {
public:
    WaveFile() = default;
    ~WaveFile() { Remove(); }
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // False, with Error set, when the system makes no name, or none the engine could take as it is.
    bool Reserve()
    {
        reserve_ = MakeTempFileName(L"sb");
        if (reserve_.empty()) {
            error_ = GetLastError();
            return false;
        }
        std::string reserved;
        if (!WideToAnsiExactly(reserve_, reserved)) {
            Remove();
            error_ = ERROR_INVALID_NAME;
            return false;
        }
        name_ = reserved + ".wav";
        return true;
    }
    // The wave file's name in the system code page, for the engine.
    const std::string& Name() const { return name_; }
    std::uint32_t Error() const { return error_; }
    void Remove()
    {
        if (!name_.empty())
            DeleteFileW((reserve_ + L".wav").c_str());
        if (!reserve_.empty())
            DeleteFileW(reserve_.c_str());
        name_.clear();
        reserve_.clear();
    }

private:
    std::wstring reserve_;
    std::string name_;
    std::uint32_t error_ = 0;
};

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

void TsbGrabAction::TrackFailed(TsbGrabTrack& Track, TsbGrabFailure Side, const std::string& Text,
                                std::uint32_t SystemError)
{
    FFinalSuccess = false;
    if (Track.Failure != gfNone)
        return;
    Track.Failure = Side;
    Track.FailureText = Text;
    Track.SystemError = SystemError;
}

void TsbGrabAction::RunAction(TsbActionItem* ASender)
{
    for (std::int32_t i = 0; i < FGrabTrackList->Count(); ++i) {
        TsbGrabTrack& track = *FGrabTrackList->Items(i);
        track.Grabbed = false;
        track.FailureText.clear();
        track.SystemError = 0;
        track.Failure = gfNone;
    }
    FFinalSuccess = true;
    // A run that raises is not finally successful, whatever raised: the drive, a handler of the engine's reports
    // during a read, the eject or an audio compression.
    try {
        TsbStagedAction::RunAction(ASender);
        sbGrabbing = true;
        VeraDive_SetFastReadTOC(1);
        VeraDive_GetFastReadTOC();
        const std::int32_t count = FGrabTrackList->Count();
        for (std::int32_t i = 0; i < count; ++i) {
            // Before any file of the track is made, so that a cancelled run leaves none behind.
            if (Burner().Cancel()) {
                DoActionEvent("Grabbing canceled!", litWarning);
                break;
            }
            GrabTrack(*FGrabTrackList->Items(i));
        }
        DoActionEvent(Sb(SB_STR_GRABBING_COMPLETE), litInfo);
        if (Eject)
            EjectDisc();
    } catch (...) {
        FFinalSuccess = false;
        throw;
    }
}

void TsbGrabAction::GrabTrack(TsbGrabTrack& Track)
{
    StagedImage staged(Track.FileName);
    WaveFile wave;
    if (!StageTrack(Track, staged, wave))
        return;
    // An audio track is read into its wave file, which is then compressed into the staged image.
    const bool audio = Track.TrackType == ttAudio;
    const bool read = ReadTrack(Track, audio ? wave.Name() : staged.Path());
    if (audio) {
        if (read && sbCallBackEventer)
            sbCallBackEventer->DoWriteProgress(100);
        CompressTrack(Track, wave, staged);
    }
    // A track that could not be read leaves the file of its name as it was.
    if (!read || !CommitTrack(Track, staged))
        return;
    if (!audio && sbCallBackEventer)
        sbCallBackEventer->DoWriteProgress(100);
}

bool TsbGrabAction::StageTrack(TsbGrabTrack& Track, StagedImage& Staged, WaveFile& Wave)
{
    TsbBurner& b = Burner();
    if (!Staged.TargetReplaceable() || !Staged.Reserve()) {
        b.Message = Staged.Failure();
        sbLog(b.Message);
        TrackFailed(Track, gfWrite, b.Message, Staged.Error());
        return false;
    }
    if (Track.TrackType == ttAudio && !Wave.Reserve()) {
        b.Message = "Cannot create a temporary file for track " + std::to_string(Track.TrackNumber);
        sbLog(b.Message);
        TrackFailed(Track, gfWrite, b.Message, Wave.Error());
        throw EsbError(b.Message, gfWrite);
    }
    return true;
}

bool TsbGrabAction::ReadTrack(TsbGrabTrack& Track, const std::string& Output)
{
    TsbBurner& b = Burner();
    const std::string number = std::to_string(Track.TrackNumber);
    sbLog("VeraDive_CdvdBurnerGrabber_GrabTrack: Track #" + number + ", Output file: " + AnsiToUtf8(Track.FileName));
    DoActionEvent("Grabbing Track # " + number, litInfo);
    sbCallEngine("VeraDive_CdvdBurnerGrabber_GrabTrack", [&] {
        b.sbException = VeraDive_CdvdBurnerGrabber_GrabTrack(SB_STD(b), static_cast<UCHAR_>(Track.TrackNumber & 0xFF),
                                                             Output.c_str(), 1, 1, 0, 1);
    });
    if (b.sbException == EN_SUCCESS)
        return true;
    b.SetFailure("VeraDive_CdvdBurnerGrabber_GrabTrack");
    TrackFailed(Track, GrabFailureOf(b.sbException, b.SystemError), b.Message, b.SystemError);
    return false;
}

void TsbGrabAction::CompressTrack(TsbGrabTrack& Track, WaveFile& Wave, const StagedImage& Staged)
{
    TsbBurner& b = Burner();
    if (sbCallBackEventer)
        sbCallBackEventer->DoBufferStatus(0);
    sbLog("VeraDive_DuzeDeru_UncompressedFileCompress: " + AnsiToUtf8(Wave.Name()) + " -> " +
          AnsiToUtf8(Track.FileName) + " with compression: " + std::to_string(b.CompressOptions));
    sbCallEngine("VeraDive_DuzeDeru_UncompressedFileCompress", [&] {
        b.sbException = VeraDive_DuzeDeru_UncompressedFileCompress(Wave.Name().c_str(), Staged.Path().c_str(), 176400,
                                                                   DuzeDeruCallback, this, b.CompressOptions);
    });
    Wave.Remove();
    if (b.sbException == EN_SUCCESS)
        return;
    b.Message = FormatText("VeraDive_DuzeDeru_UncompressedFileCompress() failed, exception %d",
                           {std::int64_t{b.sbException}});
    sbLog(b.Message);
    TrackFailed(Track, gfOther, b.Message, 0);
    throw EsbError(b.Message, gfOther);
}

bool TsbGrabAction::CommitTrack(TsbGrabTrack& Track, StagedImage& Staged)
{
    if (!Staged.Commit()) {
        TsbBurner& b = Burner();
        b.Message = Staged.Failure();
        sbLog(b.Message);
        TrackFailed(Track, gfWrite, b.Message, Staged.Error());
        return false;
    }
    Track.Grabbed = true;
    return true;
}

// ---- TsbCustomThread ----

void TsbCustomThread::DoAction(const std::string& AMessage, TsbLogItemType AItemType)
{
    if (OnAction)
        OnAction(this, AMessage, AItemType);
}

void TsbCustomThread::Done()
{
    FBurner = nullptr;
    Terminate();
}

// ---- TsbBurnThread ----

namespace {

struct BurnModeCall {
    const char* text;      // the mode in the "Burning mode" message
    const char* function;  // logged and called
    const char* failure;   // named in the failure text
};

// Indexed by TsbBurnMode. The image file mode calls the file tree's Read in its own loop.
constexpr BurnModeCall kBurnModes[] = {
    {"Track-At-Once (from tree)", "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree",
     "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree"},
    {"Session-At-Once (from tree)", "VeraDive_CdvdBurnerGrabber_SessionAtOnce",
     "VeraDive_CdvdBurnerGrabber_SessionAtOnce"},
    {"Disc-At-Once PQ (from tree)", "VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree",
     "VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree"},
    {"Disc-At-Once raw P-W (from tree)", "VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromTree",
     "VeraDive_CdvdBurnerGrabber_DiscAtOncePQ[RawPW]FromTree"},
    {"", "VeraDive_ISO9660JolietFileTree_Read", "VeraDive_ISO9660FileTree_Read(loop)"},
    {"Disc-At-Once PQ (from file)", "VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile",
     "VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile"},
    {"Disc-At-Once raw P-W (from file)", "VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile",
     "VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile"},
    {"Track-At-Once (from file)", "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile",
     "VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile"},
    {"Session-At-Once (from file)", "VeraDive_CdvdBurnerGrabber_SessionAtOnce",
     "VeraDive_CdvdBurnerGrabber_SessionAtOnce"},
};
static_assert(std::size(kBurnModes) == bmSessionAtOnceFromFile + 1);

void AllowCancelWrite(bool Allow)
{
    if (sbCallBackEventer)
        sbCallBackEventer->DoAllowCancelWrite(Allow);
}

// A write the engine is not asked for, as what it would need does not fit its record.
void Refuse(TsbBurner& B, const std::string& Text)
{
    B.Message = Text;
    sbLog(B.Message);
    B.Success = false;
}

}  // namespace

void TsbBurnThread::Execute()
{
    TsbBurner& b = *FBurner;
    b.Message.clear();
    try {
        const TsbBurnMode mode = b.BurnOptions.Mode;
        if (mode != bmImageFile)
            AllowCancelWrite(true);
        if (mode == bmImageFile)
            WriteImageFile(b);
        else if (mode <= bmSessionAtOnceFromFile)
            WriteDisc(b);
    } catch (...) {
        b.Message = ExceptionMessage(std::current_exception());
        b.Success = false;
    }
    // The engine object is let go of even when the last event's handler fails.
    try {
        AllowCancelWrite(false);
    } catch (...) {
        Done();
        throw;
    }
    Done();
}

void TsbBurnThread::WriteDisc(TsbBurner& b)
{
    const TsbBurnMode mode = b.BurnOptions.Mode;
    const BurnModeCall& call = kBurnModes[mode];
    const BOOLEAN_ tm = b.BurnOptions.TestMode ? 1 : 0;
    const BOOLEAN_ ms = b.BurnOptions.IsMultiSession ? 1 : 0;
    VERADIVE_HANDLE tree = b.ISO9660JolietFileTree;
    DAO_DISC_LAYOUT* layout = &b.DAODISCLAYOUT;
    b.Success = true;
    DoAction(Sb(SB_STR_BURNING_MODE) + ": " + call.text, litInfo);
    DoAction(Sb(SB_STR_BURNING_STARTED), litInfo);

    // Makes the mode's engine call and keeps its result; a failure ends the mode with its text in Message and the
    // log. A handler that fails during the call is raised once it has returned.
    const auto kept = [&](auto&& write) {
        sbCallEngine(call.function, [&] { b.sbException = write(); });
        if (b.sbException == EN_SUCCESS)
            return true;
        b.SetFailure(call.failure);
        b.Success = false;
        return false;
    };
    const auto session = std::make_unique<SESSION_LAYOUT>();  // zero-filled
    switch (mode) {
    case bmTrackAtOnce:
        sbLog(call.function);
        kept([&] { return VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree(SB_STD(b), tree, 1, tm, ms, 1, 5); });
        break;
    case bmSessionAtOnce:
        session->m__LONG__NumberOfEntries = 1;
        session->m__SESSION_LAYOUT_ENTRY[0].m__ULONG__FileTree =
            static_cast<ULONG_>(reinterpret_cast<std::uintptr_t>(tree));
        sbLog(call.function);
        kept([&] { return VeraDive_CdvdBurnerGrabber_SessionAtOnce(SB_STD(b), session.get(), 1, tm, 1, 1, 5); });
        break;
    case bmDiscAtOncePQFromTree:
        sbLog(call.function);
        kept([&] { return VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree(SB_STD(b), tree, 0, tm, 0, 1, 5); });
        break;
    case bmDiscAtOnceRawPWFromTree:
        sbLog(call.function);
        kept([&] { return VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromTree(SB_STD(b), tree, 0, tm, 0, 1, 5); });
        break;
    case bmDiscAtOncePQFromFile:
        sbLog(call.function);
        kept([&] { return VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile(SB_STD(b), layout, 0, tm, 0, 0, 1, 5); });
        break;
    case bmDiscAtOnceRawPWFromFile:
        sbLog(call.function);
        kept([&] { return VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile(SB_STD(b), layout, 0, tm, 0, 0, 1, 5); });
        break;
    case bmTrackAtOnceFromFile: {
        // The layout holds 100 entries: a larger count would send the engine past its end.
        const LONG_ count = layout->m__LONG__NumberOfEntries;
        if (count > DAO_DISC_LAYOUT_ENTRY_COUNT) {
            Refuse(b, FormatText("The disc layout counts %d tracks, more than the %d it holds",
                                 {std::int64_t{count}, std::int64_t{DAO_DISC_LAYOUT_ENTRY_COUNT}}));
            break;
        }
        sbLog(call.function);
        for (LONG_ i = 0; i < count; ++i) {
            if (!kept([&] {
                    return VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile(
                        SB_STD(b), layout->m__DAO_DISC_LAYOUT_ENTRY[i].m__CHAR__FileName, 1, tm, ms, 1, 5);
                }))
                break;
        }
        break;
    }
    case bmSessionAtOnceFromFile: {
        // A session that would lose files or cut a name is not written at all.
        const std::vector<std::string>& files = b.BurnFileList();
        if (files.size() > SESSION_LAYOUT_ENTRY_COUNT) {
            Refuse(b, FormatText("Too many files for one session: %d, at most %d",
                                 {static_cast<std::int64_t>(files.size()), std::int64_t{SESSION_LAYOUT_ENTRY_COUNT}}));
            break;
        }
        session->m__LONG__NumberOfEntries = static_cast<LONG_>(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            char(&field)[LAYOUT_FILE_NAME_SIZE] = session->m__SESSION_LAYOUT_ENTRY[i].m__CHAR__FileName;
            if (files[i].size() >= sizeof field) {
                Refuse(b, "File name too long for a session: " + AnsiToUtf8(files[i]));
                return;
            }
            files[i].copy(field, files[i].size());
        }
        sbLog(call.function);
        kept([&] { return VeraDive_CdvdBurnerGrabber_SessionAtOnce(SB_STD(b), session.get(), 0, tm, 1, 1, 5); });
        break;
    }
    case bmImageFile:
        break;
    }
}

void TsbBurnThread::WriteImageFile(TsbBurner& b)
{
    if (sbCallBackEventer)
        sbCallBackEventer->DoBufferDisable();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(ImageBlockSize), 0);
    TsbFileImageProgressVars& v = b.FIPV;
    v.LastPrintedPercent = 0;
    AllowCancelWrite(true);
    b.Success = true;
    for (;;) {
        // Wrapping 64-bit arithmetic: sizes the caller got wrong give odd percentages, not undefined behaviour.
        v.ProcessedUCHARs = static_cast<std::int64_t>(static_cast<std::uint64_t>(v.TotalSizeInUCHARs) -
                                                      static_cast<std::uint64_t>(v.CurrentUnstoredSizeInUCHARs));
        // No total, no percentage: nothing is divided by zero.
        if (v.TotalSizeInUCHARs > 0) {
            v.CurrentPercent =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(v.ProcessedUCHARs) * 100u) / v.TotalSizeInUCHARs;
            if (v.CurrentPercent != v.LastPrintedPercent && v.CurrentPercent != 100) {
                v.LastPrintedPercent = v.CurrentPercent;
                if (sbCallBackEventer)
                    sbCallBackEventer->DoWriteProgress(static_cast<std::int32_t>(v.LastPrintedPercent));
            }
        }
        // A negative rest counts as none: its block would be larger than the buffer.
        if (v.CurrentUnstoredSizeInUCHARs <= 0 || b.Cancel())
            break;
        v.IoTransferSizeInUCHARs = std::min(v.CurrentUnstoredSizeInUCHARs, ImageBlockSize);
        const auto size = static_cast<std::uint32_t>(v.IoTransferSizeInUCHARs);
        sbLog("VeraDive_ISO9660JolietFileTree_Read");
        sbCallEngine("VeraDive_ISO9660JolietFileTree_Read", [&] {
            b.sbException = VeraDive_ISO9660JolietFileTree_Read(b.ISO9660JolietFileTree, b.ExceptionText.data(),
                                                                EXCEPTION_TEXT_SIZE, b.SystemErrorPtr(), size,
                                                                buffer.data());
        });
        if (b.sbException != EN_SUCCESS) {
            b.SetFailureAs(kBurnModes[bmImageFile].failure);
            throw EsbError(b.Message);
        }
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(v.FileHandle), buffer.data(), size, &written, nullptr)) {
            b.SystemError = GetLastError();
            b.Message = FormatText("WriteFile( %d ) failed, status %d",
                                   {v.IoTransferSizeInUCHARs, std::int64_t{static_cast<std::int32_t>(b.SystemError)}});
            throw EsbError(b.Message);
        }
        v.CurrentUnstoredSizeInUCHARs -= v.IoTransferSizeInUCHARs;
    }
}

// ---- TsbEraseThread ----

void TsbEraseThread::Execute()
{
    TsbBurner& b = *FBurner;
    b.Message.clear();
    try {
        const bool full = b.EraseOptions.IsFull;
        sbLog(std::string("VeraDive_CdvdBurnerGrabber_Blank: EraseType: ") +
              (full ? "ERASE_TYPE_BLANK_DISC_FULL" : "ERASE_TYPE_BLANK_DISC_FAST"));
        sbCallEngine("VeraDive_CdvdBurnerGrabber_Blank", [&] {
            b.sbException = VeraDive_CdvdBurnerGrabber_Blank(
                SB_STD(b), full ? ERASE_TYPE_BLANK_DISC_FULL : ERASE_TYPE_BLANK_DISC_FAST);
        });
        if (b.sbException != EN_SUCCESS) {
            b.SetFailureAs("VeraDive_CdvdBurnerGrabber_Blank");
            throw EsbError(b.Message);
        }
    } catch (...) {
        Done();
        throw;
    }
    Done();
}
