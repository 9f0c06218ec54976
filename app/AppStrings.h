// The program's resource strings. Their texts are in resources/strings.rc; load them with rt::LoadResString so
// the language set-up can translate them. The records are writable (constinit, not constexpr): the start-up
// rewrite of the language set-up changes some of them in place.
#pragma once

#include "ResString.h"

namespace app {

// Each group of ids starts at its own hundred: 4001 here, 4100 for the virtual-drive pages, 4200
// for GrabStringId and 4300 for ShellStringId. CVBStrings.h numbers its records from 4500 up, so
// an id added to a group has to stay below the start of the next group to keep every resource id
// distinct.
enum AppStringId : unsigned {
    IdsVirtualDrive = 4001,
    IdsHelp = 4002,
    IdsOptions = 4003,
    IdsActions = 4004,
    IdsAddVirtualDrive = 4005,
    IdsAddVirtualDriveSub = 4006,
    IdsRemoveVirtualDrive = 4007,
    IdsRemoveVirtualDriveSub = 4008,
    IdsDvdToIso = 4009,
    IdsDvdToIsoSub = 4010,
    // The last id of the first run, which is contiguous from 4001 to 4011; the next enumerator
    // jumps to 4100.
    IdsUnexpectedError = 4011,

    // The virtual-drive pages and their openers.
    IdsDriversMissing = 4100,
    IdsDriversAbout = 4101,
    IdsStart = 4102,
    IdsClose = 4103,
    IdsCreateOnRestart = 4104,
    IdsSelectImageFile = 4105,
    IdsCreateDriveError = 4106,
    IdsCreateDriveDone = 4107,
    IdsColumnId = 4108,
    IdsColumnDeviceName = 4109,
    IdsColumnDeviceType = 4110,
    IdsColumnDriveLetter = 4111,
    IdsColumnDriveLabel = 4112,
    IdsImagePathNotAnsi = 4113,
};

// What the disc-to-ISO page says of a grab that did not finish; "%1" and "%2" take the values.
enum GrabStringId : unsigned {
    // Thirteen ids, contiguous from 4200 to 4212, matching the records SGrabFailed to
    // SGrabStoppedByError below.
    IdsGrabFailed = 4200,
    IdsGrabTrackFailed = 4201,
    IdsGrabDriveFailed = 4202,
    IdsGrabNameRefused = 4203,
    IdsGrabCancelled = 4204,
    IdsGrabMoreFailed = 4205,
    IdsGrabTrackNotRead = 4206,
    IdsGrabTrackNotCopied = 4207,
    IdsGrabSaved = 4208,
    IdsGrabMoreSaved = 4209,
    IdsGrabContentsUnreadable = 4210,
    IdsGrabNoTrackListed = 4211,
    IdsGrabStoppedByError = 4212,
};

// The launcher, the options page and the help pages.
enum ShellStringId : unsigned {
    // The three shell ids, 4300 to 4302, are the highest in this header.
    IdsConfiguration = 4300,
    IdsRunAsTrayOnStartup = 4301,
    IdsConfigurationClose = 4302,
};

// Each record pairs the address of rt::HInstance, the module whose string table rt::LoadResString
// reads, with one id. Being inline, each record is one object shared by every translation unit
// that includes this header. Being constinit, it is set at compile time, so it already holds its
// id before any start-up code runs. This record is in CVBStrings::RewriteList, and the main
// sequence builds the application title from it only after the language set-up, as "Corvanta "
// followed by its text with the ampersands stripped.
inline constinit rt::TResStringRec SVirtualDrive{&rt::HInstance, IdsVirtualDrive};  // "&Virtual Drive"
// Also in CVBStrings::RewriteList, so a page that loads it after start-up gets the rewritten text.
inline constinit rt::TResStringRec SHelp{&rt::HInstance, IdsHelp};                  // "&Help"
// Also rewritten at start-up through CVBStrings::RewriteList.
inline constinit rt::TResStringRec SOptions{&rt::HInstance, IdsOptions};            // "Options"
inline constinit rt::TResStringRec SActions{&rt::HInstance, IdsActions};            // "Actions"
// This record and the following five come in pairs: a title and its "Sub" text, with each text
// under its own id.
inline constinit rt::TResStringRec SAddVirtualDrive{&rt::HInstance, IdsAddVirtualDrive};
inline constinit rt::TResStringRec SAddVirtualDriveSub{&rt::HInstance, IdsAddVirtualDriveSub};
inline constinit rt::TResStringRec SRemoveVirtualDrive{&rt::HInstance, IdsRemoveVirtualDrive};
inline constinit rt::TResStringRec SRemoveVirtualDriveSub{&rt::HInstance, IdsRemoveVirtualDriveSub};
inline constinit rt::TResStringRec SDvdToIso{&rt::HInstance, IdsDvdToIso};
inline constinit rt::TResStringRec SDvdToIsoSub{&rt::HInstance, IdsDvdToIsoSub};
// Read through rt::LoadResString like the others; nothing in this record holds the text itself.
inline constinit rt::TResStringRec SUnexpectedError{&rt::HInstance, IdsUnexpectedError};

// The virtual-drive pages and their openers; texts in resources/strings.rc.
inline constinit rt::TResStringRec SDriversMissing{&rt::HInstance, IdsDriversMissing};
inline constinit rt::TResStringRec SDriversAbout{&rt::HInstance, IdsDriversAbout};
inline constinit rt::TResStringRec SStart{&rt::HInstance, IdsStart};
// The shell's "&Close" that CVBStrings::RewriteList includes. It is distinct from
// SConfigurationClose at 4302, which has its own id and record.
inline constinit rt::TResStringRec SClose{&rt::HInstance, IdsClose};
inline constinit rt::TResStringRec SCreateOnRestart{&rt::HInstance, IdsCreateOnRestart};
// The "Select image filename" record that CVBStrings::RewriteList includes among the shell's
// texts.
inline constinit rt::TResStringRec SSelectImageFile{&rt::HInstance, IdsSelectImageFile};
inline constinit rt::TResStringRec SCreateDriveError{&rt::HInstance, IdsCreateDriveError};
inline constinit rt::TResStringRec SCreateDriveDone{&rt::HInstance, IdsCreateDriveDone};
inline constinit rt::TResStringRec SColumnId{&rt::HInstance, IdsColumnId};
inline constinit rt::TResStringRec SColumnDeviceName{&rt::HInstance, IdsColumnDeviceName};
inline constinit rt::TResStringRec SColumnDeviceType{&rt::HInstance, IdsColumnDeviceType};
inline constinit rt::TResStringRec SColumnDriveLetter{&rt::HInstance, IdsColumnDriveLetter};
inline constinit rt::TResStringRec SColumnDriveLabel{&rt::HInstance, IdsColumnDriveLabel};
inline constinit rt::TResStringRec SImagePathNotAnsi{&rt::HInstance, IdsImagePathNotAnsi};
// The grab records keep GrabStringId's order. Their texts carry "%1" and "%2", which the
// disc-to-ISO page fills through rt::FillIn.
inline constinit rt::TResStringRec SGrabFailed{&rt::HInstance, IdsGrabFailed};
inline constinit rt::TResStringRec SGrabTrackFailed{&rt::HInstance, IdsGrabTrackFailed};
inline constinit rt::TResStringRec SGrabDriveFailed{&rt::HInstance, IdsGrabDriveFailed};
inline constinit rt::TResStringRec SGrabNameRefused{&rt::HInstance, IdsGrabNameRefused};
inline constinit rt::TResStringRec SGrabCancelled{&rt::HInstance, IdsGrabCancelled};
inline constinit rt::TResStringRec SGrabMoreFailed{&rt::HInstance, IdsGrabMoreFailed};
inline constinit rt::TResStringRec SGrabTrackNotRead{&rt::HInstance, IdsGrabTrackNotRead};
inline constinit rt::TResStringRec SGrabTrackNotCopied{&rt::HInstance, IdsGrabTrackNotCopied};
inline constinit rt::TResStringRec SGrabSaved{&rt::HInstance, IdsGrabSaved};
inline constinit rt::TResStringRec SGrabMoreSaved{&rt::HInstance, IdsGrabMoreSaved};
inline constinit rt::TResStringRec SGrabContentsUnreadable{&rt::HInstance, IdsGrabContentsUnreadable};
inline constinit rt::TResStringRec SGrabNoTrackListed{&rt::HInstance, IdsGrabNoTrackListed};
inline constinit rt::TResStringRec SGrabStoppedByError{&rt::HInstance, IdsGrabStoppedByError};
// The shell records close this header, in ShellStringId's order.
inline constinit rt::TResStringRec SConfiguration{&rt::HInstance, IdsConfiguration};          // "Configuration"
inline constinit rt::TResStringRec SRunAsTrayOnStartup{&rt::HInstance, IdsRunAsTrayOnStartup};  // "Run as &Tray..."
inline constinit rt::TResStringRec SConfigurationClose{&rt::HInstance, IdsConfigurationClose};  // "&Close"

}  // namespace app
