/*
 * Builds the add-drive page and turns its inputs into a new virtual DVD drive. CreateComponents
 * lays out the controls and must run first. Prepare, called at each opening, makes a fresh engine
 * object, checks the driver and sets the captions. Start only works after Prepare has made that
 * engine object. Start then converts the image path, removes older devices to stay within the
 * drive limit, adds the drive, keeps its target id, opens its letter in the shell and, when the
 * program was started with parameters, ends the program.
 */
#include "MakeDvdUnit.h"

#include <shellapi.h>

#include <vector>

#include "AppStrings.h"
#include "Application.h"
#include "MainForm.h"
#include "Marks.h"
#include "PageOpeners.h"
#include "PageStyle.h"
#include "ShellRoutines.h"
#include "VeraDive.h"
#include "VirtualDriveRules.h"
#include "sbDeviceTexts.h"
#include "sbText.h"

namespace app {

namespace {

using ui::AnchorBottom;
using ui::AnchorLeft;
using ui::AnchorRight;
using ui::AnchorTop;
using ui::AnchorTopLeft;
using ui::ControlArgs;

}  // namespace

TMakeDvdForm::TMakeDvdForm()
    : Form(ui::FormArgs{L"TMakeDvdForm", L"", 646, 395, 0, 0, /*keyPreview*/ false, /*sizeable*/ false})
{
}

// Clears the shared page pointer only when it still points here, so the openers make a new page
// next time instead of reusing a destroyed one.
TMakeDvdForm::~TMakeDvdForm()
{
    if (MakeDvdForm == this)
        MakeDvdForm = nullptr;
}

void TMakeDvdForm::CreateComponents()
{
    // The font is set before any control exists, as UsePageFont requires, so every control is
    // created with the page font.
    UsePageFont(*this);

    cxLabel1.Create(*this, ControlArgs{{{32, 16, 489, 17}, AnchorTopLeft}, L"ISO File:"});
    // The edit grows with the page's right edge while the "..." button moves with it, so the two
    // never overlap.
    cxTextEdit1.Create(*this, ControlArgs{{{32, 39, 489, 21}, AnchorTopLeft | AnchorRight}});
    cxButton1.Create(*this, ControlArgs{{{535, 37, 75, 25}, AnchorTop | AnchorRight}, L"..."});
    cxButton1.onClick = [this] { cxButton1Click(); };
    cxCheckBox1.Create(*this, ControlArgs{{{32, 72, 489, 21}, AnchorTopLeft}, L"Create drive on restart"});
    cxButton2.Create(*this, ControlArgs{{{489, 309, 121, 43}, AnchorRight | AnchorBottom}, L"", 0, 0, 0,
                                        kPageButtonFont});
    cxButton2.onClick = [this] { cxButton2Click(); };
    cxButton6.Create(*this, ControlArgs{{{32, 309, 121, 43}, AnchorLeft | AnchorBottom}, L"", 0, 0, 0,
                                        kPageButtonFont});
    cxButton6.onClick = [this] { cxButton6Click(); };
    // Also makes Start the default button, so Enter on the page runs cxButton2Click.
    StylePageButtons(cxButton2, cxButton6);
}

bool TMakeDvdForm::Prepare()
{
    bool answers = false;
    // Any exception from making the engine object or from the driver check counts as a driver that
    // does not answer.
    try {
        Burner = std::make_unique<TsbBurner>();
        answers = Burner->CheckRedeZidiDriver();
    } catch (...) {
        answers = false;
    }
    // The captions are set on every preparation, whether or not the driver answered.
    cxButton2.SetText(rt::LoadResString(&SStart));
    cxCheckBox1.SetText(rt::LoadResString(&SCreateOnRestart));
    cxLabel1.SetText(rt::LoadResString(&SSelectImageFile));
    cxButton6.SetText(rt::LoadResString(&SClose));
    return answers;
}

void TMakeDvdForm::cxButton1Click()
{
    OpenDialog1.filter = L"ISO file|*.iso";
    OpenDialog1.filterIndex = 0;
    if (OpenDialog1.Execute(Handle()))
        cxTextEdit1.SetText(OpenDialog1.fileName);
}

void TMakeDvdForm::cxButton2Click()
{
    // Without a successful Prepare there is no engine object, and Start does nothing.
    if (!Burner)
        return;
    TsbRedeZidiOptions& options = Burner->RedeZidiOptions;
    // The engine takes the path in the system code page. A path that does not convert exactly could name another
    // existing image, so it is refused before any device is touched; the page stays with its inputs.
    std::string image;
    if (!WideToAnsiExactly(cxTextEdit1.Text(), image)) {
        ShowCenteredMessage(rt::LoadResString(&SImagePathNotAnsi), ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    options.DVDImageFile = std::move(image);
    // The option is set only after the path converts exactly; a refused path leaves the earlier
    // options as they were.
    options.Persistent = cxCheckBox1.Checked();

    // Keep the first MaxVirtualDrives - 1 devices, so at most MaxVirtualDrives exist after the add. Only records
    // that a successful query put inside the buffer are removed.
    std::vector<unsigned char> list(REDEZIDI_LIST_BUFFER_SIZE, 0);
    std::uint32_t count = 0;
    std::int32_t status = 0;
    const EXCEPTION_NUMBER listed =
        VeraDive_RedeZidi_DeviceListQueryLocal(list.data(), static_cast<std::uint32_t>(list.size()), &count, &status);
    // Records are read with the count the query reported even when the query failed. The success
    // flag passed to TrimPositions decides whether any of them are removed.
    const auto devices = ReadDeviceList(list.data(), list.size(), count);
    rt::Mark("device list");
    for (std::uint32_t position : TrimPositions(listed == EN_SUCCESS, count, list.size(), MaxVirtualDrives))
        VeraDive_RedeZidi_DeviceRemove(devices[position - 1].targetId, &status);
    rt::Mark("device list trimmed");

    std::int32_t targetId = 0;
    const EXCEPTION_NUMBER added = VeraDive_RedeZidi_DeviceAddLocalEx(
        REDEZIDI_DEVICE_TYPE_DVD, options.DVDImageFile.c_str(), &targetId, options.Persistent ? 1 : 0, &status);
    if (added != EN_SUCCESS) {
        ShowCenteredMessage(rt::LoadResString(&SCreateDriveError), ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    // The target id is kept only after a successful add; ActionTargetId returns it.
    FActionRedeZidiDeviceTargetId = targetId;
    rt::Mark("device added");

    TsbRedeZidiDeviceType device;
    // The result of the lookup is not checked. A device with no letter only skips the shell open.
    GetRedeZidiDeviceInfo(targetId, device);
    rt::Mark("device information");
    if (!device.DeviceLetter.empty())
        ::ShellExecuteW(nullptr, L"", AnsiToWide(device.DeviceLetter).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    rt::Mark("shell open of the new drive");

    // Started for a task (any parameter, the launcher's too): report and end the whole program.
    if (!CommandLineParams().empty()) {
        // Without parameters the page stays open after a successful add, and nothing is reported.
        ShowCenteredMessage(rt::LoadResString(&SCreateDriveDone), ui::MsgDlgType::Information, ui::mbOK);
        ui::Application::Instance().Terminate();
    }
}

void TMakeDvdForm::cxButton6Click()
{
    // With no main window, Close does nothing.
    if (MainForm)
        MainForm->CloseTab();
}

}  // namespace app
