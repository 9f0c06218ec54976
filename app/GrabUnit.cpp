#include "GrabUnit.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "AppStrings.h"
#include "Application.h"
#include "CVBStrings.h"
#include "GrabRules.h"
#include "MainForm.h"
#include "PageStyle.h"
#include "ShellRoutines.h"
#include "sbCallBack.h"
#include "sbClasses.h"
#include "sbDeviceTexts.h"
#include "sbErrors.h"
#include "sbText.h"
#include "sbTocReader.h"

namespace app {

using namespace grabUnit;

namespace {

using ui::ControlArgs;

// Captions stay at the left; lists and edits widen with the page, their buttons keep to its right edge.
constexpr ui::Anchors kCaption = ui::AnchorTopLeft;
constexpr ui::Anchors kAcross = ui::AnchorTopLeft | ui::AnchorRight;
constexpr ui::Anchors kTopRight = ui::AnchorTop | ui::AnchorRight;
constexpr ui::Anchors kBottomLeft = ui::AnchorBottom | ui::AnchorLeft;
constexpr ui::Anchors kBottomRight = ui::AnchorBottom | ui::AnchorRight;
// The fields and the column of buttons at their right: wide enough for "Aktualisieren" with a margin.
constexpr int kFieldLeft = 168, kFieldWidth = 361, kButtonLeft = 545, kButtonWidth = 100;

// Dialogs belong to the main window, not to the page inside it.
HWND DialogOwner(const ui::Window& page) { return ::GetAncestor(page.Handle(), GA_ROOT); }

// The system's own words for an error code, in the user's language; empty when it has none.
std::wstring SystemErrorText(std::uint32_t code)
{
    if (code == 0)
        return {};
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", n);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

// Why a track was not saved: the system's words for its error, then the failure text.
std::wstring TrackFailureReason(const TsbGrabTrack& track)
{
    std::wstring reason = SystemErrorText(track.SystemError);
    if (!track.FailureText.empty())
        reason += (reason.empty() ? L"" : L"\n") + Utf8ToWide(track.FailureText);
    return reason;
}

GrabOutcomeTexts LoadGrabOutcomeTexts()
{
    return {rt::LoadResString(&SGrabFailed),         rt::LoadResString(&SGrabCancelled),
            rt::LoadResString(&SGrabTrackNotRead),   rt::LoadResString(&SGrabTrackFailed),
            rt::LoadResString(&SGrabTrackNotCopied), rt::LoadResString(&SGrabMoreFailed),
            rt::LoadResString(&SGrabSaved),          rt::LoadResString(&SGrabMoreSaved),
            rt::LoadResString(&SGrabDriveFailed),    rt::LoadResString(&SGrabStoppedByError)};
}

// A message box ends at once while the application's quit waits in the queue: the quit waits until the box is
// answered, and the application ends then.
void ShowHoldingQuit(const std::wstring& text, ui::MsgDlgType type)
{
    MSG quit{};
    const bool held = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    ShowCenteredMessage(text, type, ui::mbOK);
    if (held)
        ::PostQuitMessage(static_cast<int>(quit.wParam));
}

}  // namespace

std::wstring grabUnit::GetPersonalFolder() { return app::GetPersonalFolder(); }

// While one of the page's engine paths runs, the engine's reports (through the page's progress handlers, or the
// keep-alive after a handler failed) and the search's wait handle pending messages. The page holds meanwhile:
// its inputs, its Close button, the main window's back button and its start page are disabled, so that no click
// or key runs the page again inside its own engine call (a second open would close the drive under the first, a
// second formcreate free the track list being read). Each handler also refuses while the page is busy, for what
// was already queued to a control. The focus of a disabled input waits on the page and comes back with it
// (ui::Window::SetEnabled), so the keys still reach the main window: Esc, the close button and the launcher's
// Exit ask the page to stop (Stop). Holds nest; the outermost gives the page back.
//
// An engine call that reports nothing (a drive that is slow to open) handles no message at all: what the user
// clicks or types meanwhile waits in the queue. The hold handles it before it ends, while everything is still
// disabled, so that it lands where it was aimed then: on a greyed control, which takes no click, or on the page,
// where only Esc and the close mean something. Handled after the hold, it would press the controls enabled again.
class TGrabForm::Hold {
public:
    explicit Hold(TGrabForm& page) : page_(page)
    {
        if (page_.FHolds++ > 0)
            return;
        page_.EnableInputs(false);
        ui::Application::Instance().BeginWait();
        // Painted held before the engine call, which may block without painting anything.
        if (MainForm)
            ::RedrawWindow(MainForm->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    ~Hold()
    {
        if (!ended_ && End())
            page_.CloseMainWindow();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Gives the page back, once; true when the main window was asked to close while the page held (the caller
    // closes it then; the destructor closes it itself).
    bool End()
    {
        ended_ = true;
        if (page_.FHolds > 1) {
            --page_.FHolds;
            return false;
        }
        try {
            ui::Application::Instance().ProcessMessages();
        } catch (...) {
            // Nothing the queue held may keep the page held.
        }
        page_.FHolds = 0;
        page_.EnableInputs(true);
        ui::Application::Instance().EndWait();
        return std::exchange(page_.FCloseWhenFree, false);
    }

private:
    TGrabForm& page_;
    bool ended_ = false;
};

void TGrabForm::CloseMainWindow()
{
    if (MainForm && !ui::Application::Instance().Terminated())
        ::PostMessageW(MainForm->Handle(), WM_CLOSE, 0, 0);
}

void TGrabForm::EnableInputs(bool enabled)
{
    ui::Window* const inputs[] = {&lvdevices2, &cxButton1, &ComboBox2, &edit5,     &cxButton3,
                                  &edit6,      &cxButton4, &cxButton5, &cxButton6};
    for (ui::Window* input : inputs)
        input->SetEnabled(enabled && (input != &lvdevices2 || GrabDeviceCount > 0));
    if (MainForm) {
        MainForm->scButton1.SetEnabled(enabled);
        MainForm->dxtile.SetEnabled(enabled);
    }
}

TGrabForm::TGrabForm()
    : Form(ui::FormArgs{L"TGrabForm", L"", 672, 554, 0, 0, /*keyPreview*/ false, /*sizeable*/ false})
{
}

TGrabForm::~TGrabForm()
{
    if (FProgressAttached && sbCallBackEventer) {
        sbCallBackEventer->OnWriteProgress = nullptr;
        sbCallBackEventer->OnBufferStatus = nullptr;
    }
    if (GrabForm == this)
        GrabForm = nullptr;
}

void TGrabForm::CreateComponents()
{
    UsePageFont(*this);

    // Made in tab order, each caption just before the control it names.
    cxLabel1.Create(*this, ControlArgs{{{3, 35, 160, 17}, kCaption}}, /*showAccessKey*/ true);
    lvdevices2.Create(*this, ControlArgs{{{kFieldLeft, 32, kFieldWidth, 21}, kAcross}});
    lvdevices2.onChange = [this] { lvdevices2PropertiesChange(); };
    cxButton1.Create(*this, ControlArgs{{{kButtonLeft, 32, kButtonWidth, 21}, kTopRight}});
    cxButton1.onClick = [this] { cxButton1Click(); };
    cxLabel2.Create(*this, ControlArgs{{{3, 62, 160, 17}, kCaption}}, true);
    ComboBox2.Create(*this, ControlArgs{{{kFieldLeft, 59, kFieldWidth, 21}, kAcross}});
    ComboBox2.onChange = [this] { ComboBox2PropertiesChange(); };
    cxButton2.Create(*this,
                     ControlArgs{{{kButtonLeft, 59, kButtonWidth, 21}, kTopRight, ui::Align::None, {}, false}});
    cxLabel4.Create(*this, ControlArgs{{{3, 144, 160, 17}, kCaption}}, true);
    edit6.Create(*this, ControlArgs{{{kFieldLeft, 141, kFieldWidth, 21}, kAcross}});
    cxLabel3.Create(*this, ControlArgs{{{3, 115, 160, 17}, kCaption}}, true);
    edit5.Create(*this, ControlArgs{{{kFieldLeft, 112, kFieldWidth, 21}, kAcross}});
    cxButton4.Create(*this, ControlArgs{{{kButtonLeft, 141, kButtonWidth, 21}, kTopRight}, L"..."});
    cxButton4.onClick = [this] { cxButton4Click(); };
    cxButton5.Create(*this, ControlArgs{{{516, 386, 121, 43}, kBottomRight}, L"", 0, 0, 0, kPageButtonFont});
    cxButton5.onClick = [this] { cxButton5Click(); };
    cxButton3.Create(*this, ControlArgs{{{kButtonLeft, 112, kButtonWidth, 21}, kTopRight}, L"..."});
    cxButton3.onClick = [this] { cxButton3Click(); };
    cxProgressBar1.Create(*this, ControlArgs{{{kFieldLeft, 184, kFieldWidth, 57}, kAcross}});
    cxProgressBar1.SetRange(0, 100);
    cxButton6.Create(*this, ControlArgs{{{8, 386, 121, 43}, kBottomLeft}, L"", 0, 0, 0, kPageButtonFont});
    cxButton6.onClick = [this] { cxButton6Click(); };
    StylePageButtons(cxButton5, cxButton6);

    SaveDialog1.defaultExt = L"iso";
    SaveDialog1.filter = L"ISO images|*.iso";
    SaveDialog1.onTypeChange = [this](int filterIndex) { SaveDialog1TypeChange(filterIndex); };
}

bool TGrabForm::formcreate()
{
    if (Busy())
        return false;
    bool closing = false;
    {
        Hold hold(*this);
        // The devices of the last search go with its finder.
        GrabDeviceCount = 0;
        GrabDevices.fill(nullptr);
        GrabDeviceFinder = std::make_unique<TsbDeviceFinder>();
        GrabDiscTracks = std::make_unique<TsbTrackList>();
        if (!FBurner)
            FBurner = std::make_unique<TsbBurner>();
        FBurner->TransportType = ttSpti;

        SearchDrives();
        cxProgressBar1.SetPosition(0);
        cxLabel1.SetText(rt::LoadResString(&CVBStrings::SDrives));
        cxLabel2.SetText(rt::LoadResString(&CVBStrings::SSelectTrack));
        cxLabel3.SetText(rt::LoadResString(&CVBStrings::SDestinationFolder));
        cxLabel4.SetText(rt::LoadResString(&CVBStrings::SDestinationFileName));
        cxButton6.SetText(rt::LoadResString(&SClose));
        GrabTrackBaseName = L"CVTrack";
        cxButton1.SetText(rt::LoadResString(&CVBStrings::SRefresh));
        edit5.SetText(grabUnit::GetPersonalFolder());
        edit6.SetText(GrabTrackBaseName + L"1.iso");
        cxButton5.SetText(rt::LoadResString(&SStart));
        closing = hold.End();
    }
    if (closing)
        CloseMainWindow();
    return !closing && !ui::Application::Instance().Terminated();
}

TsbDeviceItem* TGrabForm::ChosenDevice() const
{
    const int line = lvdevices2.ItemIndex();
    return line >= 0 && line < GrabDeviceCount ? GrabDevices[static_cast<std::size_t>(line)] : nullptr;
}

void TGrabForm::cxButton1Click()
{
    if (Busy())
        return;
    Hold hold(*this);
    SearchDrives();
}

// The drive list stays disabled while it lists no drive (EnableInputs).
void TGrabForm::SearchDrives()
{
    lvdevices2.Clear();
    GrabDeviceCount = 0;
    if (GrabDeviceFinder) {
        try {
            GrabDeviceFinder->FindDevices(false);
        } catch (...) {
            // A failed search lists what it found, if anything.
        }
        const TsbDeviceList& devices = GrabDeviceFinder->DeviceList();
        for (std::int32_t i = 0; i < devices.Count() && GrabDeviceCount < MaxGrabDevices; ++i) {
            TsbDeviceItem* device = devices.Items(i);
            if (!ReadsCdOrDvd(device->MediaFormats))
                continue;
            const std::string line = DriveLine(device->DriveLetter, device->Product, DiscTypeToText(device->DiscType));
            lvdevices2.Add(AnsiToWide(line));
            GrabDevices[static_cast<std::size_t>(GrabDeviceCount++)] = device;
        }
    }
    if (GrabDeviceCount == 0) {
        // A list-only box shows a text only as one of its lines; that line stands for no drive.
        lvdevices2.SetItemIndex(lvdevices2.Add(rt::LoadResString(&CVBStrings::SNoBurnerOrMediaAvailable)));
        return;
    }
    lvdevices2.SetItemIndex(0);
    // Painted now: the drive being opened shows while its open blocks.
    ::RedrawWindow(lvdevices2.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ReadChosenDrive();
}

void TGrabForm::lvdevices2PropertiesChange()
{
    if (Busy() || !FBurner || !GrabDiscTracks)
        return;
    Hold hold(*this);
    ReadChosenDrive();
}

void TGrabForm::ReadChosenDrive()
{
    const TsbDeviceItem* device = ChosenDevice();
    if (!FBurner || !GrabDiscTracks || !device)
        return;
    // Each engine step may fail; the track list then holds what was read, perhaps nothing.
    FBurner->SCSIInfo = device->SCSIInfo;
    FBurner->DiscSizeInfo = device->DiscSizeInfo;
    FBurner->WriteModes = device->WriteModes;
    FBurner->DeviceName = device->DeviceName;
    // The first failure is kept: a Start that finds no track to read tells it.
    FTracksFailure.clear();
    const auto keep = [this](const std::exception& e) {
        if (FTracksFailure.empty())
            FTracksFailure = Utf8ToWide(e.what());
    };
    try {
        FBurner->PrepareGrabber();
    } catch (const std::exception& e) {
        keep(e);
    } catch (...) {
    }
    try {
        GrabDiscTracks->Clear();
        // A table the drive refuses reads as a disc without tracks: the engine's words say why.
        std::string refused;
        ReadTocTrackList(*GrabDiscTracks, *FBurner, &refused);
        if (!refused.empty() && FTracksFailure.empty())
            FTracksFailure = Utf8ToWide(refused);
    } catch (const std::exception& e) {
        keep(e);
    } catch (...) {
    }
    ComboBox2.Clear();
    ComboBox2.Add(rt::LoadResString(&CVBStrings::SAllTracks));
    for (std::int32_t i = 0; i < GrabDiscTracks->Count(); ++i)
        ComboBox2.Add(AnsiToWide(GrabDiscTracks->Items(i)->StrInfo));
    ComboBox2.SetItemIndex(0);
    try {
        FBurner->ShutDownGrabber();
    } catch (...) {
    }
}

void TGrabForm::cxButton3Click()
{
    if (Busy())
        return;
    if (SelDirForm.Execute(DialogOwner(*this)))
        edit5.SetText(SelDirForm.path);
}

void TGrabForm::cxButton4Click()
{
    if (Busy())
        return;
    SaveDialog1.initialDir = edit5.Text();
    SaveDialog1.title = rt::LoadResString(&SSelectImageFile);
    if (!SaveDialog1.Execute(DialogOwner(*this)))
        return;
    const ChosenImage image = InterpretChosenImage(SaveDialog1.fileName, GrabFilterIndex);
    SaveDialog1.fileName = image.fileName;
    edit5.SetText(image.folder);
    GrabTrackBaseName = image.baseName;
    edit6.SetText(image.name);
}

void TGrabForm::SaveDialog1TypeChange(int filterIndex) { GrabFilterIndex = static_cast<std::uint8_t>(filterIndex); }

void TGrabForm::cxButton5Click()
{
    if (Busy() || !FBurner || !GrabDiscTracks)
        return;
    Told told;
    bool closing = false;
    {
        Hold hold(*this);
        told = StartHeld();
        closing = hold.End() || ui::Application::Instance().Terminated();
    }
    // A window closed (or the application asked to end) while Start ran closes now. Only what the user would
    // otherwise not know holds it up: the images saved before the stop, or a failure.
    if (closing) {
        if (told.evenWhenClosing)
            ShowHoldingQuit(told.text, told.type);
        CloseMainWindow();
        return;
    }
    if (!told.text.empty())
        ShowCenteredMessage(told.text, told.type, ui::mbOK);
}

TGrabForm::Told TGrabForm::StartHeld()
{
    const auto failed = [](const std::wstring& why) {
        return Told{rt::LoadResString(&SGrabFailed) + L"\n\n" + why, ui::MsgDlgType::Error, true};
    };
    // A stop asked of an earlier run does not stop this one; one asked from here on does.
    FBurner->ClearCancel();
    // A drive the engine refuses to open is named when nothing could be read from it. Anything else that fails
    // the open (a handler of the engine's reports) is the program's own failure: it ends Start, and no grab runs
    // on a drive that did not open.
    std::wstring openFailure, programFailure;
    const auto prepare = [&] {
        try {
            FBurner->PrepareGrabber();
            openFailure.clear();
        } catch (const EsbError& e) {
            (e.Side == gfRead ? openFailure : programFailure) = Utf8ToWide(e.what());
        } catch (...) {
            programFailure = Utf8ToWide(ExceptionMessage(std::current_exception()));
        }
        return programFailure.empty();
    };
    const auto stoppedByError = [&] {
        cxProgressBar1.SetPosition(0);
        return failed(rt::LoadResString(&SGrabStoppedByError) + L"\n" + programFailure);
    };
    FBurner->TransportType = ttSpti;
    if (!prepare())
        return stoppedByError();
    const TsbDeviceItem* device = ChosenDevice();
    if (!device)
        return {};
    // As the last search found the drive: a disc inserted since counts only after Refresh.
    if (device->DiscType == DISC_TYPE_NO_MEDIA)
        return {rt::LoadResString(&CVBStrings::SNoMediaInserted), ui::MsgDlgType::Error};
    if (!device->DISC_INFORMATION.m__BOOLEAN__IsValid) {
        SearchDrives();
        device = ChosenDevice();
        // The new search found no drive at all: nothing to read from, as with an empty drive.
        if (!device)
            return {rt::LoadResString(&CVBStrings::SNoMediaInserted), ui::MsgDlgType::Error};
        if (!device->DISC_INFORMATION.m__BOOLEAN__IsValid)
            return {rt::LoadResString(&CVBStrings::SMediaNotWriteable), ui::MsgDlgType::Error};
        // The search closed the drive.
        if (!prepare())
            return stoppedByError();
    }

    const std::vector<PlannedTrack> planned = PlanGrab(ComboBox2.ItemIndex(), GrabDiscTracks->Count(), edit5.Text(),
                                                       edit6.Text(), GrabTrackBaseName);
    // Nothing to read (the disc's table of contents could not be read, or lists no track) is no finished grab.
    if (planned.empty()) {
        const std::wstring& why = !FTracksFailure.empty() ? FTracksFailure : openFailure;
        cxProgressBar1.SetPosition(0);
        return failed(rt::LoadResString(&SGrabContentsUnreadable) + L"\n" +
                      (why.empty() ? rt::LoadResString(&SGrabNoTrackListed) : why));
    }
    // The engine takes names in the system code page: a name it cannot hold exactly is refused before anything is
    // read, so that no grab stops half-way for it.
    for (const PlannedTrack& track : planned) {
        std::string ansi;
        if (!WideToAnsiExactly(track.fileName, ansi)) {
            cxProgressBar1.SetPosition(0);
            return failed(FillIn(rt::LoadResString(&SGrabNameRefused), {track.fileName}));
        }
    }
    return Grab(planned, openFailure);
}

TGrabForm::Told TGrabForm::Grab(const std::vector<PlannedTrack>& planned, const std::wstring& openFailure)
{
    TsbActionList actions;
    if (sbCallBackEventer) {
        sbCallBackEventer->OnWriteProgress = [this](TObject* s, std::int32_t p) { WriteProgressHandler(s, p); };
        sbCallBackEventer->OnBufferStatus = [this](TObject* s, std::int32_t p) { BufferStatusHandler(s, p); };
        FProgressAttached = true;
    }
    actions.OnAction = [this](TObject* s, const std::string& m, TsbLogItemType t) { ActionEvent(s, m, t); };
    actions.Clear();
    actions.Burner = FBurner.get();

    TsbGrabAction grab;
    grab.GrabTrackList().Clear();
    for (const PlannedTrack& plannedTrack : planned) {
        TsbGrabTrack* track = grab.GrabTrackList().Add();
        track->TrackNumber = plannedTrack.trackNumber;
        WideToAnsiExactly(plannedTrack.fileName, track->FileName);
    }
    actions.Add()->Action = &grab;

    // What ended the run: the side it carries words it.
    RaisedFailure raised;
    // Asked to stop before the reading began (or the application to end): nothing is read.
    if (ui::Application::Instance().Terminated())
        FBurner->CancelBurn();
    if (!FBurner->Cancel()) {
        struct Grabbing {
            bool& flag;
            explicit Grabbing(bool& f) : flag(f) { flag = true; }
            ~Grabbing() { flag = false; }
        } grabbing{FGrabbing};
        for (std::int32_t i = 0; i < actions.Count(); ++i) {
            TsbActionItem* item = actions.Items(i);
            if (!item->Action)
                continue;
            try {
                item->Action->RunAction(item);
            } catch (const EsbError& e) {
                raised = {Utf8ToWide(e.what()), e.Side};
            } catch (...) {
                raised = {Utf8ToWide(ExceptionMessage(std::current_exception()))};
            }
        }
    }
    const bool cancelled = FBurner->Cancel();
    FBurner->ClearCancel();

    std::vector<TrackOutcome> outcomes;
    bool allGrabbed = raised.text.empty() && grab.FinalSuccess();
    bool anyFailed = !raised.text.empty();
    for (std::int32_t i = 0; i < grab.GrabTrackList().Count(); ++i) {
        const TsbGrabTrack& track = *grab.GrabTrackList().Items(i);
        allGrabbed = allGrabbed && track.Grabbed;
        anyFailed = anyFailed || track.Failure != gfNone;
        raised.toldByATrack =
            raised.toldByATrack || (track.Failure != gfNone && Utf8ToWide(track.FailureText) == raised.text);
        outcomes.push_back({track.TrackNumber, planned[static_cast<std::size_t>(i)].fileName, track.Grabbed,
                            track.Failure, track.Grabbed ? std::wstring() : TrackFailureReason(track)});
    }
    if (allGrabbed) {
        cxProgressBar1.SetPosition(100);
        return {rt::LoadResString(&CVBStrings::SImageGrabbingFinished), ui::MsgDlgType::Information};
    }
    // A grab that did not finish claims no progress. A stop the user asked for is no failure.
    const bool anySaved = std::any_of(outcomes.begin(), outcomes.end(), [](const TrackOutcome& t) { return t.saved; });
    const GrabOutcomeTexts texts = LoadGrabOutcomeTexts();
    cxProgressBar1.SetPosition(0);
    return {GrabOutcomeText(texts, outcomes, cancelled, GrabEndedBy(texts, raised, openFailure)),
            anyFailed || !cancelled ? ui::MsgDlgType::Error : ui::MsgDlgType::Information, anySaved || anyFailed};
}

void TGrabForm::Stop(bool thenCloseMainWindow)
{
    if (!Busy())
        return;
    if (FBurner)
        FBurner->CancelBurn();
    FCloseWhenFree = FCloseWhenFree || thenCloseMainWindow;
}

void TGrabForm::cxButton6Click()
{
    if (Busy())
        return;
    if (MainForm)
        MainForm->CloseTab();
}

void TGrabForm::WriteProgressHandler(TObject*, std::int32_t APercent)
{
    // A report from another thread (a burn or erase thread) only posts the bar its new place.
    if (!ui::Application::Instance().OnWindowsThread()) {
        ::PostMessageW(cxProgressBar1.Handle(), PBM_SETPOS, static_cast<WPARAM>(ProgressPosition(APercent)), 0);
        return;
    }
    cxProgressBar1.SetPosition(ProgressPosition(APercent));
    HandleMessagesDuringGrab();
}

void TGrabForm::BufferStatusHandler(TObject*, std::int32_t)
{
    if (ui::Application::Instance().OnWindowsThread())
        HandleMessagesDuringGrab();
}

void TGrabForm::HandleMessagesDuringGrab()
{
    auto& application = ui::Application::Instance();
    application.ProcessMessages();
    // The application was asked to end (the launcher's Exit, for one): the grab stops as for a closed window.
    if (application.Terminated())
        Stop();
}

}  // namespace app
