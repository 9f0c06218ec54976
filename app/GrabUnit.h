// The disc-to-ISO page: lists the drives that read CDs or DVDs, the tracks of the disc in the chosen drive, and
// reads one track or all tracks into ISO image files with a progress bar. A borderless page that the main window
// creates once and embeds; the page makes its engine calls itself, on the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "FolderBrowser.h"
#include "GrabRules.h"
#include "Form.h"
#include "ImageButton.h"
#include "Label.h"
#include "MessageDialog.h"
#include "ProgressBar.h"
#include "SaveDialog.h"
#include "sbBurner.h"
#include "sbCollections.h"
#include "sbDeviceFinder.h"

namespace app {

class TGrabForm : public ui::Form {
public:
    TGrabForm();
    ~TGrabForm() override;

    // Components, in the order the page declares them; CreateComponents makes them in their tab order. The
    // captions are set by formcreate.
    ui::ComboBox lvdevices2;  // the listed drives
    ui::Label cxLabel1;
    ui::Button cxButton1;  // Refresh
    ui::Label cxLabel2;
    ui::ComboBox ComboBox2;  // "All tracks", then one line per track
    ui::Button cxButton2;    // hidden
    ui::Edit edit5;          // destination folder
    ui::Label cxLabel3;
    ui::Button cxButton3;  // "...": the folder browser
    ui::Label cxLabel4;
    ui::Edit edit6;           // destination file name
    ui::Button cxButton4;     // "...": the save dialog
    ui::TscButton cxButton5;  // Start
    ui::FolderBrowser SelDirForm;
    ui::SaveDialog SaveDialog1;
    ui::ProgressBar cxProgressBar1;
    ui::TscButton cxButton6;  // Close

    // The page's engine object: made by the first formcreate and kept; always the transport ttSpti.
    TsbBurner* Burner() const { return FBurner.get(); }

    // Prepares the page at every opening: a new device search (which chooses the first drive and reads its
    // tracks), the personal folder and the file name "CVTrack1.iso". Earlier choices are not kept. While the page
    // is busy, it leaves the page as it is. False when the page is not to be shown: it was busy, or the main window
    // was asked to close (it closes now) or the application to end while the page was prepared.
    bool formcreate();

    void cxButton1Click();  // Refresh: searches the drives again
    void lvdevices2PropertiesChange();  // a drive chosen: reads its tracks
    void ComboBox2PropertiesChange() {}
    void cxButton3Click();  // the folder browser
    void cxButton4Click();  // the save dialog
    void SaveDialog1TypeChange(int filterIndex);
    void cxButton5Click();  // Start
    void cxButton6Click();  // Close

    // True while one of the page's engine paths runs: the device search, the chosen drive's tracks being read, or
    // Start from its first open to its box. The engine's reports and the search's wait handle pending messages
    // meanwhile, so the page holds (Hold): nothing on it, the main window's back button or its start page runs, and
    // what the user gave while an engine call handled nothing is handled before the page is given back.
    bool Busy() const { return FHolds > 0; }
    // True while Start reads tracks.
    bool Grabbing() const { return FGrabbing; }
    // Asks what keeps the page busy to stop: a grab stops before its next track, and a Start that has not begun
    // reading begins none; a search or a drive's tracks being read end as they would. With `thenCloseMainWindow`
    // the main window closes once the page is free. When the page is not busy, does nothing.
    void Stop(bool thenCloseMainWindow = false);

    // The engine's progress; both keep the window alive by handling pending messages on the windows' thread, and
    // stop the grab before its next track once the application was asked to end. A report that arrives on another
    // thread only moves the progress bar.
    void WriteProgressHandler(TObject* Sender, std::int32_t APercent);
    void BufferStatusHandler(TObject* Sender, std::int32_t ABufferStatusPercent);
    void ActionEvent(TObject*, const std::string&, TsbLogItemType) {}

protected:
    void CreateComponents() override;

private:
    class Hold;
    // A box Start shows once the page is free; no text, no box.
    struct Told {
        std::wstring text;
        ui::MsgDlgType type = ui::MsgDlgType::Information;
        bool evenWhenClosing = false;  // what the user would not know otherwise: shown also when the window closes
    };

    // The device behind the chosen line of the drive list, or null when no listed drive is chosen.
    TsbDeviceItem* ChosenDevice() const;
    // The work of Refresh, of a drive chosen and of Start, each inside the page's hold.
    void SearchDrives();
    void ReadChosenDrive();
    Told StartHeld();
    // Reads the planned tracks; says how it went: finished, or failed or cancelled with what failed and why and
    // which images were saved.
    Told Grab(const std::vector<PlannedTrack>& planned, const std::wstring& openFailure);
    // The page's inputs, its Close button, the main window's back button and its start page, all on or off; the
    // drive list only while it lists drives.
    void EnableInputs(bool enabled);
    // Posts the main window its close, unless the application is ending.
    void CloseMainWindow();
    void HandleMessagesDuringGrab();

    std::unique_ptr<TsbBurner> FBurner;
    int FHolds = 0;  // the page's holds, nested: busy while above 0
    bool FGrabbing = false;
    bool FCloseWhenFree = false;     // the main window was closed while the page was busy
    bool FProgressAttached = false;  // the callback bridge's events point at this page
    std::wstring FTracksFailure;     // why the chosen drive's tracks could not be read, if they could not
};

// The page of this process, once the main window has created it.
inline TGrabForm* GrabForm = nullptr;

// The page's module state, one set for the process.
namespace grabUnit {

inline constexpr int MaxGrabDevices = 100;
// The device behind each line of the drive list (line i is element i); the first GrabDeviceCount are set. They
// belong to the device list of GrabDeviceFinder.
inline std::array<TsbDeviceItem*, MaxGrabDevices> GrabDevices{};
inline int GrabDeviceCount = 0;
// A new search and track list for every formcreate.
inline std::unique_ptr<TsbDeviceFinder> GrabDeviceFinder;
inline std::unique_ptr<TsbTrackList> GrabDiscTracks;
// The base name of the image files when all tracks are read: "CVTrack" after every formcreate, else what the
// save dialog chose. Kept as the user typed it; it becomes an ANSI file name with the rest of the path, and a
// name the system code page cannot hold exactly is not written at all.
inline std::wstring GrabTrackBaseName;
// The save dialog's filter index as its type change last reported it; 0 until then.
inline std::uint8_t GrabFilterIndex = 0;

// The user's documents folder as the shell records it ("C:\My Documents", created, when the record cannot be
// read); the same rules as the main window's.
std::wstring GetPersonalFolder();

}  // namespace grabUnit

}  // namespace app
