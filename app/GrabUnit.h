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
    // tracks), the personal folder and the file name "CVTrack1.iso". Earlier choices are not kept. While a
    // search or a grab of the page runs, it leaves the page as it is.
    void formcreate();

    void cxButton1Click();  // Refresh: searches the drives again
    void lvdevices2PropertiesChange();  // a drive chosen: reads its tracks
    void ComboBox2PropertiesChange() {}
    void cxButton3Click();  // the folder browser
    void cxButton4Click();  // the save dialog
    void SaveDialog1TypeChange(int filterIndex);
    void cxButton5Click();  // Start
    void cxButton6Click();  // Close

    // True while Start reads tracks. The page cannot be left then: Close and the main window's back button rest,
    // and Esc or closing the main window ask the grab to stop (CancelGrab) instead.
    bool Grabbing() const { return FGrabbing; }
    // Asks the running grab to stop before its next track; with `thenCloseMainWindow` the main window closes once
    // it has stopped. Without a running grab, does nothing.
    void CancelGrab(bool thenCloseMainWindow = false);

    // The engine's progress during a grab; both keep the window alive by handling pending messages, and stop the
    // grab before its next track once the application was asked to end.
    void WriteProgressHandler(TObject* Sender, std::int32_t APercent);
    void BufferStatusHandler(TObject* Sender, std::int32_t ABufferStatusPercent);
    void ActionEvent(TObject*, const std::string&, TsbLogItemType) {}

protected:
    void CreateComponents() override;

private:
    class BusyScope;
    // The device behind the chosen line of the drive list, or null when no listed drive is chosen.
    TsbDeviceItem* ChosenDevice() const;
    // Reads the planned tracks; says how it went: finished, or failed or cancelled with what failed and why and
    // which images were saved.
    void Grab(const std::vector<PlannedTrack>& planned, const std::wstring& openFailure);
    void HandleMessagesDuringGrab();

    std::unique_ptr<TsbBurner> FBurner;
    // True while a search or a grab of the page runs: its inputs are disabled then, and its handlers ignore what
    // still reaches them.
    bool FBusy = false;
    bool FGrabbing = false;
    bool FCloseWhenStopped = false;  // the main window was closed during the grab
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
