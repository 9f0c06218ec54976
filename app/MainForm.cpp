#include "MainForm.h"

#include "AppStrings.h"
#include "GrabUnit.h"
#include "Application.h"
#include "Marks.h"
#include "ShellRoutines.h"
#include "SkinRules.h"
#include "TileMarkup.h"
#include "VeraDive.h"

namespace app {

namespace {

using ui::Align;
using ui::AnchorRight;
using ui::AnchorTop;
using ui::AnchorTopLeft;
using ui::ControlArgs;

// Header and button geometry at 96 pixels per inch, as the form is designed.
constexpr int kHeaderHeight = 89;
constexpr int kPageMargin = 10;
// While the disc-to-ISO page is in one of its engine calls, the window's way back and its start page wait for it
// (TGrabForm::Busy): a page opened or left meanwhile would run inside that call.
bool PageBusy() { return GrabForm && GrabForm->Busy(); }

// How near (at 96 pixels per inch) an edge dragged towards the work area's edge must come to snap onto it.
constexpr int kSnapDistance = 10;

}  // namespace

TMainForm::TMainForm()
    : Form(ui::FormArgs{L"TMainForm", L"", 843, 561, 800, 600, /*keyPreview*/ true, /*sizeable*/ true})
{
}

TMainForm::~TMainForm()
{
    // The application's activation handler calls into this window: it goes with it.
    ui::Application::Instance().onActivate = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::CreateComponents()
{
    MainForm = this;
    cxButton3.Create(*this, ControlArgs{{{667, 5, 78, 73}, AnchorTop | AnchorRight, Align::None, {}, false}});
    cxButton3.SetImages(&ImageList1);
    cxButton3.SetImageIndex(1);
    cxButton3.onClick = [this] { cxButton3Click(); };
    cxButton2.Create(*this, ControlArgs{{{753, 5, 78, 73}, AnchorTop | AnchorRight, Align::None, {}, false}});
    cxButton2.SetImages(&ImageList1);
    cxButton2.SetImageIndex(2);
    cxButton2.onClick = [this] { cxButton2Click(); };

    ImageList1.Create(48, 48);
    ImageList2.Create(32, 32);
    ImageList1High.Create(64, 64);

    // The start page fills what the header leaves; its style sheet starts as the form designs it and the skin
    // may replace it.
    dxtile.Create(*this, ControlArgs{{{0, kHeaderHeight, 843, 561 - kHeaderHeight}, AnchorTopLeft, Align::Client}});
    dxtile.SetPageFont(L"Tahoma", 17);
    // Light text on the default sheet's dark background, and the logo from the default skin; a skin's settings
    // replace both.
    dxtile.SetFontColor(RGB(0xdf, 0xe7, 0xef));
    dxtile.mydir = ProgramFolder() + L"SKINS\\Windows 11 Dark\\icons\\";
    dxtile.SetImages(ImageList1.Handle());
    dxtile.Styles().Assign({kDefaultTileStyleSheet});
    dxtile.OnUrlClick = [this](const ht::TElement& element) { dxtileUrlClick(element); };

    seAnimation1.effect = L"[ FADE ] - SmoothDown";
    seAnimation1.durationMs = 400;
    seAnimation1.enabled = true;

    Image1.Create(*this, ControlArgs{{{0, 0, 843, kHeaderHeight}, AnchorTopLeft, Align::Top, {}, false}});
    Label1.Create(*this, ControlArgs{{{180, 22, 560, 30}, AnchorTopLeft, Align::None, {}, false},
                                     L"", 0, 0, 0, ui::FontSpec{true, 2}});
    Label2.Create(*this, ControlArgs{{{180, 55, 560, 22}, AnchorTopLeft, Align::None, {}, false}});
    scImage1.Create(*this, ControlArgs{{{104, 10, 57, 73}, AnchorTopLeft, Align::None, {}, false}},
                    ui::TscButton::Kind::CustomImage);
    scButton1.Create(*this, ControlArgs{{{8, 10, 78, 73}, AnchorTopLeft, Align::None, {}, false}});
    scButton1.SetImages(&ImageList1);
    scButton1.SetImageIndex(3);
    scButton1.onClick = [this] { scButton1Click(); };
    // The band only reserves room: it lies beneath the header's controls.
    ::SetWindowPos(Image1.Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TMainForm::FormCreate()
{
    // The window font already is the application's default font (the form takes it at creation); Label1 is
    // bold and two points larger through its font description.
    cxButton2.SetText(StripAmpersands(rt::LoadResString(&SHelp)));
    cxButton3.SetText(StripAmpersands(rt::LoadResString(&SOptions)));
    cxButton2.SetVisible(false);
    cxButton3.SetVisible(false);

    rt::Mark("main window controls");
    // The engine's start-up: the first engine call of the process, made once, here. Its answer is not used.
    VeraDive_UpStartEx(0, nullptr);
    rt::Mark("engine start-up");

    ui::Application::Instance().onActivate = [this] { FormActivate(); };
    FirstActivation = true;

    const std::wstring caption = L"Corvanta " + StripAmpersands(rt::LoadResString(&SVirtualDrive));
    SetText(caption);
    ui::Application::Instance().SetTitle(caption);

    Load_options();
    rt::Mark("options read");
    SkinFile = ResolveSkinValue(SkinFile, ProgramFolder());
    if (!SkinFile.empty())
        SelectSkin(SkinFile);
    rt::Mark("skin applied");

    BuildTilePage();
    rt::Mark("tile page built");
}

// The window snaps to the edges of its monitor's work area while the user drags it; moves made by the program
// (the placement restored at start) land where they are put.
LRESULT TMainForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ENTERSIZEMOVE:
        moving_ = true;
        break;
    case WM_EXITSIZEMOVE:
        moving_ = false;
        break;
    case WM_WINDOWPOSCHANGING:
        if (moving_)
            SnapToWorkArea(*reinterpret_cast<WINDOWPOS*>(lp));
        break;
    }
    return Form::OnMessage(msg, wp, lp);
}

void TMainForm::SnapToWorkArea(WINDOWPOS& pos) const
{
    if (pos.flags & SWP_NOMOVE || ::IsZoomed(Handle()) || ::IsIconic(Handle()))
        return;
    RECT now{};
    ::GetWindowRect(Handle(), &now);
    const int width = now.right - now.left, height = now.bottom - now.top;
    // Only a move: an edge dragged while sizing stays under the mouse.
    if (!(pos.flags & SWP_NOSIZE) && (pos.cx != width || pos.cy != height))
        return;
    const RECT target{pos.x, pos.y, pos.x + width, pos.y + height};
    MONITORINFO monitor{sizeof(monitor)};
    if (!::GetMonitorInfoW(::MonitorFromRect(&target, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& w = monitor.rcWork;
    const ui::LRect snapped = ui::SnapToEdges({pos.x, pos.y, width, height},
                                              {w.left, w.top, w.right - w.left, w.bottom - w.top},
                                              ScaleValue(kSnapDistance));
    pos.x = snapped.left;
    pos.y = snapped.top;
}

void TMainForm::FormCloseQuery(bool& canClose)
{
    // Closing while the disc-to-ISO page is busy stops what it does first (a grab before its next track); the
    // window closes once the page is free.
    if (PageBusy()) {
        GrabForm->Stop(/*thenCloseMainWindow*/ true);
        canClose = false;
    }
}

void TMainForm::FormClose(ui::CloseAction&)
{
    try {
        SavedForm1.SavedName = L"CVVDMain";
        SavedForm1.SaveWithRequest(false, SavedForm1.emptydata);
    } catch (...) {
        // A placement that cannot be written is not worth keeping the window open for.
    }
    Save_options();
}

void TMainForm::FormKeyPress(wchar_t& key)
{
    if (key != 27)
        return;
    // While the disc-to-ISO page is busy, Esc stops what it does (a grab before its next track) and the page
    // stays. On the start page (the page being prepared behind it) Esc closes the window, once the page is free.
    if (PageBusy()) {
        GrabForm->Stop(/*thenCloseMainWindow*/ CurrentTabIndex == -1);
        return;
    }
    if (CurrentTabIndex == -1)
        Close();
    else
        CloseTab();
}

void TMainForm::dxtileUrlClick(const ht::TElement& Sender)
{
    if (PageBusy())
        return;
    if (Sender.id() == L"1")
        AddDriveButtClick();
    else if (Sender.id() == L"2")
        RemoveDriveButtClick();
    else if (Sender.id() == L"3")
        MakeIsoButtActivateDetail();
    else if (Sender.id() == L"102")
        cxButton2Click();
    else if (Sender.id() == L"100")
        cxButton3Click();
}

void TMainForm::Freeze()
{
    const RECT client = ClientRect();
    seAnimation1.Freeze(Handle(), RECT{0, 0, client.right, client.bottom});
}

void TMainForm::PlayAndRelease()
{
    try {
        seAnimation1.Play();
    } catch (...) {
        seAnimation1.Release();
        throw;
    }
    seAnimation1.Release();
}

void TMainForm::showtab(ui::Form& myform, int imageindex, const std::wstring& x, const std::wstring& x2, bool show)
{
    // A page prepared while the application was asked to end is not shown: the application ends.
    if (ui::Application::Instance().Terminated())
        return;
    // A double-click on a tile opens its page with the first click; the second would land on whatever control of
    // the page lies under the pointer.
    ui::Application::Instance().DropRestOfDoubleClick();
    Freeze();
    dxtile.SetVisible(false);
    PreviousTabIndex = CurrentTabIndex;
    CurrentTabIndex = imageindex;
    const bool header = !x.empty();
    if (header) {
        Label1.SetText(x);
        Label2.SetText(x2);
        scImage1.SetImages(&ImageList1);
        scImage1.SetImageIndex(imageindex);
        scButton1.SetImages(&ImageList1);
    }
    for (ui::Window* w : {static_cast<ui::Window*>(&Image1), static_cast<ui::Window*>(&Label1),
                          static_cast<ui::Window*>(&Label2), static_cast<ui::Window*>(&scImage1),
                          static_cast<ui::Window*>(&scButton1)})
        w->SetVisible(header);
    myform.EmbedIn(*this, ui::LayoutItem{{}, AnchorTopLeft, Align::Client,
                                         {kPageMargin, kPageMargin, kPageMargin, kPageMargin}});
    // The pages shown before go out of sight: a page opened from the command line has no margins and would show
    // round the edges of this one, and take clicks and keys there. Each is shown again when it is opened again.
    for (const auto& page : OwnedPages)
        if (page.get() != &myform && page->Handle())
            page->Hide();
    if (show)
        myform.Show();
    else
        myform.Hide();
    myform.BringToFront();
    Realign();
    PlayAndRelease();
}

void TMainForm::CloseTab()
{
    Freeze();
    CurrentTabIndex = -1;
    dxtile.SetVisible(true);
    for (ui::Window* w : {static_cast<ui::Window*>(&Image1), static_cast<ui::Window*>(&scImage1),
                          static_cast<ui::Window*>(&scButton1), static_cast<ui::Window*>(&Label1),
                          static_cast<ui::Window*>(&Label2)})
        w->SetVisible(false);
    dxtile.BringToFront();
    // The start page takes the focus back, so no key reaches the page now hidden beneath it.
    FocusControl(dxtile.Handle());
    PreviousTabIndex = -1;
    Realign();
    PlayAndRelease();
}

void TMainForm::scButton1Click()
{
    if (!PageBusy())
        CloseTab();
}

void TMainForm::BuildTilePage()
{
    StartPageTexts texts;
    texts.actions = StripAmpersands(rt::LoadResString(&SActions));
    texts.addHeadline = rt::LoadResString(&SAddVirtualDrive);
    texts.addSubtext = rt::LoadResString(&SAddVirtualDriveSub);
    texts.removeHeadline = rt::LoadResString(&SRemoveVirtualDrive);
    texts.removeSubtext = rt::LoadResString(&SRemoveVirtualDriveSub);
    texts.grabHeadline = rt::LoadResString(&SDvdToIso);
    texts.grabSubtext = rt::LoadResString(&SDvdToIsoSub);
    // One bracket: the panel lays the page out once.
    dxtile.Lines().BeginUpdate();
    dxtile.Lines().Clear();
    for (auto& line : StartPageLines(texts))
        dxtile.Lines().Add(std::move(line));
    dxtile.Lines().EndUpdate();
}

}  // namespace app
