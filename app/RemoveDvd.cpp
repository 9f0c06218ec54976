/*
 * Builds the remove-drive page: a five-column device list with Start and Close buttons. Prepare
 * sets the captions and column widths, makes a new engine object, checks the driver and refills
 * the list from the engine's device query. When the command line named a drive, Prepare also
 * selects the first row whose letter matches it. FSPDeviceList and the list view are filled in the
 * same loop, so a row index is also the index of its item, and PrepareRedeZidiDeviceType relies on
 * this. Start removes the selected device by its target id, then either ends the program or closes
 * the tab.
 */
#include "RemoveDvd.h"

#include <vector>

#include "AppStrings.h"
#include "Application.h"
#include "MainForm.h"
#include "PageOpeners.h"
#include "PageStyle.h"
#include "VeraDive.h"
#include "VirtualDriveRules.h"
#include "sbDeviceTexts.h"
#include "sbErrors.h"
#include "sbText.h"

namespace app {

namespace {

using ui::AnchorAll;
using ui::AnchorBottom;
using ui::AnchorLeft;
using ui::AnchorRight;
using ui::ControlArgs;

// There is one design width per column, in header order; Prepare uses each one as the smallest
// width that column may have.
constexpr int kColumnWidths[] = {60, 140, 70, 75, 105};

// Row updates between these two are painted once, at the end, whatever leaves the fill.
class BatchUpdate {
public:
    explicit BatchUpdate(ui::ListView& list) : list_(list) { list_.SendMsg(WM_SETREDRAW, FALSE); }
    // The destructor also runs during stack unwinding, so redraw is turned back on and the list
    // repainted even when FillDeviceList throws.
    ~BatchUpdate()
    {
        list_.SendMsg(WM_SETREDRAW, TRUE);
        list_.Invalidate(true);
    }
    BatchUpdate(const BatchUpdate&) = delete;
    BatchUpdate& operator=(const BatchUpdate&) = delete;

private:
    ui::ListView& list_;
};

// Type, inquiry texts, drive letter (as "E:\") and volume label of one device; false when the engine has no
// information on it. Without a letter the letter and label stay empty.
bool ReadRedeZidiDevice(std::int32_t targetId, TsbRedeZidiDeviceType& device)
{
    char vendor[1024] = {}, product[1024] = {}, revision[1024] = {};
    REDEZIDI_DEVICE_TYPE type = REDEZIDI_DEVICE_TYPE_UNKNOWN;
    std::int32_t status = 0;
    if (VeraDive_RedeZidi_GetDeviceInformation(targetId, &type, vendor, sizeof(vendor), product, sizeof(product),
                                               revision, sizeof(revision), &status) != EN_SUCCESS)
        return false;
    // These fields are written only after the query succeeds; on failure the device is left
    // untouched.
    device.REDEZIDI_DEVICE_TYPE = type;
    device.VendorID = CharArrayToText(vendor);
    device.ProductID = CharArrayToText(product);
    device.Revision = CharArrayToText(revision);
    device.DeviceLetter.clear();
    device.DriveLabel.clear();
    char letter[1024] = {};
    if (VeraDive_RedeZidi_GetDeviceLetter(targetId, letter, &status) != EN_SUCCESS || CharArrayToText(letter).empty())
        return true;
    // A letter "E" becomes "E:\", the root-path form GetVolumeInformationA takes.
    device.DeviceLetter = CharArrayToText(letter) + ":\\";
    char label[256] = {};
    if (!::GetVolumeInformationA(device.DeviceLetter.c_str(), label, sizeof(label), nullptr, nullptr, nullptr,
                                 nullptr, 0))
        label[0] = '\0';
    device.DriveLabel = CharArrayToText(label);
    return true;
}

}  // namespace

TRemoveDvdForm::TRemoveDvdForm()
    : Form(ui::FormArgs{L"TRemoveDvdForm", L"", 626, 397, 0, 0, /*keyPreview*/ false, /*sizeable*/ false})
{
}

TRemoveDvdForm::~TRemoveDvdForm()
{
    // Same rule as the add page: the shared pointer is cleared only when it still points here.
    if (RemoveDvdForm == this)
        RemoveDvdForm = nullptr;
}

void TRemoveDvdForm::CreateComponents()
{
    UsePageFont(*this);

    lvSPDL.Create(*this, ControlArgs{{{0, 0, 623, 340}, AnchorAll}, L"", 0, LVS_NOSORTHEADER});
    for (int width : kColumnWidths)
        lvSPDL.AddColumn(L"", width);
    // Start is enabled exactly while a row is selected.
    lvSPDL.onSelectionChange = [this] { lvSPDLChange(); };
    cxButton1.Create(*this, ControlArgs{{{497, 346, 121, 43}, AnchorRight | AnchorBottom}, L"", 0, 0, 0,
                                        kPageButtonFont});
    cxButton1.onClick = [this] { cxButton1Click(); };
    cxButton6.Create(*this, ControlArgs{{{8, 346, 121, 43}, AnchorLeft | AnchorBottom}, L"", 0, 0, 0,
                                        kPageButtonFont});
    cxButton6.onClick = [this] { cxButton6Click(); };
    StylePageButtons(cxButton1, cxButton6);
}

bool TRemoveDvdForm::Prepare()
{
    cxButton1.SetText(rt::LoadResString(&SStart));
    const rt::TResStringRec* headers[] = {&SColumnId, &SColumnDeviceName, &SColumnDeviceType, &SColumnDriveLetter,
                                          &SColumnDriveLabel};
    // A column is as wide as the form designs it, or wider where its caption (a German one) needs the room.
    for (int i = 0; i < static_cast<int>(std::size(headers)); ++i) {
        lvSPDL.SetColumnText(i, rt::LoadResString(headers[i]));
        // Passing the design width keeps short captions from shrinking a column.
        lvSPDL.FitColumnToCaption(i, kColumnWidths[i]);
    }
    cxButton6.SetText(rt::LoadResString(&SClose));

    Burner = std::make_unique<TsbBurner>();
    // The driver check's result is returned, but the list is filled whatever it is.
    const bool answers = Burner->CheckRedeZidiDriver();

    FSPDeviceList = std::make_unique<TsbSPDeviceList>();
    // Throws EsbError when the query fails. The captions and the new engine object are already in
    // place by then, and the preselection below is skipped.
    FillDeviceList();

    if (!CmdRemoveDrive.empty()) {
        for (int row = 0; row < lvSPDL.Count(); ++row) {
            // Column 3 holds the "E:\" form; SameDriveRoot does the comparison, and the first
            // match wins.
            if (SameDriveRoot(lvSPDL.ItemText(row, 3), CmdRemoveDrive)) {
                lvSPDL.Select(row);
                break;
            }
        }
    }
    return answers;
}

void TRemoveDvdForm::FillDeviceList()
{
    {
        BatchUpdate batch(lvSPDL);
        FSPDeviceList->Clear();
        lvSPDL.Clear();

        std::vector<unsigned char> list(REDEZIDI_LIST_BUFFER_SIZE, 0);
        std::uint32_t reported = 0;
        std::int32_t status = 0;
        const EXCEPTION_NUMBER listed = VeraDive_RedeZidi_DeviceListQueryLocal(
            list.data(), static_cast<std::uint32_t>(list.size()), &reported, &status);
        // The throw leaves the block, so BatchUpdate restores drawing and the Start enable state
        // below is not updated.
        if (listed != EN_SUCCESS)
            throw EsbError(RedeZidiFailureText("VeraDive_RedeZidi_DeviceListQueryLocal", listed,
                                               static_cast<std::uint32_t>(status)));

        // The count in the buffer's head; a count above what the buffer holds lists the records inside it.
        for (const ListedDevice& entry :
             ReadDeviceList(list.data(), list.size(), ListCountInBuffer(list.data(), list.size()))) {
            TsbRedeZidiDeviceType device;
            device.TargetID = entry.targetId;
            // A skipped device adds neither an item nor a row, which keeps both lists in step.
            if (!ReadRedeZidiDevice(entry.targetId, device) || device.DeviceLetter.empty())
                continue;  // no information, or no drive letter: not listed
            TsbSPDeviceItem* item = FSPDeviceList->Add();
            item->RedeZidiDeviceType = device;
            item->TargetName = entry.name;
            item->ShowTargetName = ShowTargetNameOf(entry.name);

            // The new row's index equals the index of the item just added.
            const int row = lvSPDL.AddItem(std::to_wstring(device.TargetID));
            lvSPDL.SetSubItem(row, 1, AnsiToWide(item->ShowTargetName));
            lvSPDL.SetSubItem(row, 2, AnsiToWide(RedeZidiDeviceTypeToText(device.REDEZIDI_DEVICE_TYPE)));
            lvSPDL.SetSubItem(row, 3, AnsiToWide(device.DeviceLetter));
            lvSPDL.SetSubItem(row, 4, AnsiToWide(device.DriveLabel));
        }
    }
    // A fresh fill has no selection, so Start is disabled until a row is chosen.
    cxButton1.SetEnabled(lvSPDL.Selected() >= 0);
}

void TRemoveDvdForm::lvSPDLChange() { cxButton1.SetEnabled(lvSPDL.Selected() >= 0); }

void TRemoveDvdForm::PrepareRedeZidiDeviceType()
{
    const int row = lvSPDL.Selected();
    // An invalid row or a missing engine object leaves the options with whatever they held before.
    if (row < 0 || row >= FSPDeviceList->Count() || !Burner)
        return;
    const TsbSPDeviceItem* item = FSPDeviceList->Items(row);
    Burner->RedeZidiOptions.TargetName = item->TargetName;
    Burner->RedeZidiOptions.ShowTargetName = item->ShowTargetName;
    Burner->RedeZidiOptions.RedeZidiDeviceType = item->RedeZidiDeviceType;
}

void TRemoveDvdForm::cxButton1Click()
{
    // Exactly one row must be selected; otherwise Start does nothing.
    if (lvSPDL.SelectedCount() != 1 || !Burner)
        return;
    PrepareRedeZidiDeviceType();
    std::int32_t status = 0;
    if (VeraDive_RedeZidi_DeviceRemove(Burner->RedeZidiOptions.RedeZidiDeviceType.TargetID, &status) != EN_SUCCESS)
        return;
    const auto params = CommandLineParams();
    // The program ends only when the first parameter is exactly "/remove"; with other parameters,
    // or none, the tab closes.
    if (!params.empty() && params[0] == L"/remove")
        ui::Application::Instance().Terminate();
    else if (MainForm)
        MainForm->CloseTab();
}

void TRemoveDvdForm::cxButton6Click()
{
    // With no main window, Close does nothing.
    if (MainForm)
        MainForm->CloseTab();
}

}  // namespace app
