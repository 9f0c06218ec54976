#include "GrabUnit.h"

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

// The engine takes file names in the system code page. A name that does not come back unchanged from it (a
// character the code page lacks, or one it would replace by a look-alike such as a full-width letter) would
// name another file, so it is refused.
bool ToAnsiExactly(const std::wstring& text, std::string& ansi)
{
    ansi.clear();
    if (text.empty())
        return true;
    const int length = static_cast<int>(text.size());
    const DWORD flags = ::GetACP() == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int n = ::WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return false;
    ansi.resize(static_cast<std::size_t>(n));
    ::WideCharToMultiByte(CP_ACP, flags, text.data(), length, ansi.data(), n, nullptr, nullptr);
    return AnsiToWide(ansi) == text;
}

// Dialogs belong to the main window, not to the page inside it.
HWND DialogOwner(const ui::Window& page) { return ::GetAncestor(page.Handle(), GA_ROOT); }

}  // namespace

std::wstring grabUnit::GetPersonalFolder() { return app::GetPersonalFolder(); }

// While a search or a grab runs, pending messages are handled: the page's inputs are disabled meanwhile, so that
// nothing starts a second search or reopens the drive under the running grab, and each comes back as it was.
class TGrabForm::BusyScope {
public:
    explicit BusyScope(TGrabForm& page) : page_(page)
    {
        page_.FBusy = true;
        for (ui::Window* control : Inputs()) {
            wasEnabled_.push_back(control->Enabled());
            control->SetEnabled(false);
        }
    }
    ~BusyScope()
    {
        std::size_t i = 0;
        for (ui::Window* control : Inputs())
            control->SetEnabled(wasEnabled_[i++]);
        page_.FBusy = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::vector<ui::Window*> Inputs() const
    {
        TGrabForm& p = page_;
        return {&p.lvdevices2, &p.cxButton1, &p.ComboBox2, &p.edit5, &p.cxButton3, &p.edit6, &p.cxButton4,
                &p.cxButton5};
    }

    TGrabForm& page_;
    std::vector<bool> wasEnabled_;
};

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

void TGrabForm::formcreate()
{
    if (FBusy)
        return;
    // The devices of the last search go with its finder.
    GrabDeviceCount = 0;
    GrabDevices.fill(nullptr);
    GrabDeviceFinder = std::make_unique<TsbDeviceFinder>();
    GrabDiscTracks = std::make_unique<TsbTrackList>();
    if (!FBurner)
        FBurner = std::make_unique<TsbBurner>();
    FBurner->TransportType = ttSpti;

    cxButton1Click();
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
}

TsbDeviceItem* TGrabForm::ChosenDevice() const
{
    const int line = lvdevices2.ItemIndex();
    return line >= 0 && line < GrabDeviceCount ? GrabDevices[static_cast<std::size_t>(line)] : nullptr;
}

void TGrabForm::cxButton1Click()
{
    if (FBusy)
        return;
    lvdevices2.Clear();
    GrabDeviceCount = 0;
    if (GrabDeviceFinder) {
        try {
            BusyScope busy(*this);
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
        lvdevices2.SetEnabled(false);
        lvdevices2.SetItemIndex(lvdevices2.Add(rt::LoadResString(&CVBStrings::SNoBurnerOrMediaAvailable)));
        return;
    }
    lvdevices2.SetEnabled(true);
    lvdevices2.SetItemIndex(0);
    lvdevices2PropertiesChange();
}

void TGrabForm::lvdevices2PropertiesChange()
{
    if (FBusy || !lvdevices2.Enabled() || !FBurner || !GrabDiscTracks)
        return;
    const TsbDeviceItem* device = ChosenDevice();
    if (!device)
        return;
    // Each engine step may fail; the track list then holds what was read, perhaps nothing.
    FBurner->SCSIInfo = device->SCSIInfo;
    FBurner->DiscSizeInfo = device->DiscSizeInfo;
    FBurner->WriteModes = device->WriteModes;
    FBurner->DeviceName = device->DeviceName;
    try {
        FBurner->PrepareGrabber();
    } catch (...) {
    }
    try {
        GrabDiscTracks->Clear();
        ReadTocTrackList(*GrabDiscTracks, *FBurner);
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
    if (FBusy)
        return;
    if (SelDirForm.Execute(DialogOwner(*this)))
        edit5.SetText(SelDirForm.path);
}

void TGrabForm::cxButton4Click()
{
    if (FBusy)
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
    if (FBusy || !FBurner || !GrabDiscTracks)
        return;
    // A failure to open the drive or inside the action only keeps the final message back.
    bool failed = false;
    const auto prepare = [&] {
        try {
            FBurner->PrepareGrabber();
        } catch (...) {
            failed = true;
        }
    };
    FBurner->TransportType = ttSpti;
    prepare();
    if (GrabDeviceCount == 0)
        return;
    const TsbDeviceItem* device = ChosenDevice();
    if (!device)
        return;
    // As the last search found the drive: a disc inserted since counts only after Refresh.
    if (device->DiscType == DISC_TYPE_NO_MEDIA) {
        ShowCenteredMessage(rt::LoadResString(&CVBStrings::SNoMediaInserted), ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    if (!device->DISC_INFORMATION.m__BOOLEAN__IsValid) {
        cxButton1Click();
        device = ChosenDevice();
        // The new search found no drive at all: nothing to read from, as with an empty drive.
        if (!device) {
            ShowCenteredMessage(rt::LoadResString(&CVBStrings::SNoMediaInserted), ui::MsgDlgType::Error, ui::mbOK);
            return;
        }
        if (!device->DISC_INFORMATION.m__BOOLEAN__IsValid) {
            ShowCenteredMessage(rt::LoadResString(&CVBStrings::SMediaNotWriteable), ui::MsgDlgType::Error,
                                ui::mbOK);
            return;
        }
        // The search closed the drive.
        prepare();
    }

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
    for (const PlannedTrack& planned : PlanGrab(ComboBox2.ItemIndex(), GrabDiscTracks->Count(), edit5.Text(),
                                                edit6.Text(), GrabTrackBaseName)) {
        std::string fileName;
        if (!ToAnsiExactly(planned.fileName, fileName)) {
            failed = true;
            continue;
        }
        TsbGrabTrack* track = grab.GrabTrackList().Add();
        track->TrackNumber = planned.trackNumber;
        track->FileName = fileName;
    }
    actions.Add()->Action = &grab;

    {
        BusyScope busy(*this);
        for (std::int32_t i = 0; i < actions.Count(); ++i) {
            TsbActionItem* item = actions.Items(i);
            if (!item->Action)
                continue;
            try {
                item->Action->RunAction(item);
            } catch (...) {
                failed = true;
            }
        }
    }
    cxProgressBar1.SetPosition(100);
    // A window closed during the grab ends the program; the message would only hold it up.
    if (!failed && !ui::Application::Instance().Terminated())
        ShowCenteredMessage(rt::LoadResString(&CVBStrings::SImageGrabbingFinished), ui::MsgDlgType::Information,
                            ui::mbOK);
}

void TGrabForm::cxButton6Click()
{
    if (MainForm)
        MainForm->CloseTab();
}

void TGrabForm::WriteProgressHandler(TObject*, std::int32_t APercent)
{
    cxProgressBar1.SetPosition(ProgressPosition(APercent));
    ui::Application::Instance().ProcessMessages();
}

void TGrabForm::BufferStatusHandler(TObject*, std::int32_t) { ui::Application::Instance().ProcessMessages(); }

}  // namespace app
