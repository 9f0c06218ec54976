// The program's resource strings. Their texts are in resources/strings.rc; load them with rt::LoadResString so
// the language set-up can translate them.
#pragma once

#include "ResString.h"

namespace app {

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
};

// What the disc-to-ISO page says of a grab that did not finish; "%1" and "%2" take the values.
enum GrabStringId : unsigned {
    IdsGrabFailed = 4200,
    IdsGrabTrackFailed = 4201,
    IdsGrabDriveFailed = 4202,
    IdsGrabNameRefused = 4203,
    IdsGrabCancelled = 4204,
    IdsGrabMoreFailed = 4205,
};

// The launcher, the options page and the help pages.
enum ShellStringId : unsigned {
    IdsConfiguration = 4300,
    IdsRunAsTrayOnStartup = 4301,
    IdsConfigurationClose = 4302,
};

inline constexpr rt::TResStringRec SVirtualDrive{&rt::HInstance, IdsVirtualDrive};  // "&Virtual Drive"
inline constexpr rt::TResStringRec SHelp{&rt::HInstance, IdsHelp};                  // "&Help"
inline constexpr rt::TResStringRec SOptions{&rt::HInstance, IdsOptions};            // "Options"
inline constexpr rt::TResStringRec SActions{&rt::HInstance, IdsActions};            // "Actions"
inline constexpr rt::TResStringRec SAddVirtualDrive{&rt::HInstance, IdsAddVirtualDrive};
inline constexpr rt::TResStringRec SAddVirtualDriveSub{&rt::HInstance, IdsAddVirtualDriveSub};
inline constexpr rt::TResStringRec SRemoveVirtualDrive{&rt::HInstance, IdsRemoveVirtualDrive};
inline constexpr rt::TResStringRec SRemoveVirtualDriveSub{&rt::HInstance, IdsRemoveVirtualDriveSub};
inline constexpr rt::TResStringRec SDvdToIso{&rt::HInstance, IdsDvdToIso};
inline constexpr rt::TResStringRec SDvdToIsoSub{&rt::HInstance, IdsDvdToIsoSub};

// The virtual-drive pages and their openers; texts in resources/strings.rc.
inline constexpr rt::TResStringRec SDriversMissing{&rt::HInstance, IdsDriversMissing};
inline constexpr rt::TResStringRec SDriversAbout{&rt::HInstance, IdsDriversAbout};
inline constexpr rt::TResStringRec SStart{&rt::HInstance, IdsStart};
inline constexpr rt::TResStringRec SClose{&rt::HInstance, IdsClose};
inline constexpr rt::TResStringRec SCreateOnRestart{&rt::HInstance, IdsCreateOnRestart};
inline constexpr rt::TResStringRec SSelectImageFile{&rt::HInstance, IdsSelectImageFile};
inline constexpr rt::TResStringRec SCreateDriveError{&rt::HInstance, IdsCreateDriveError};
inline constexpr rt::TResStringRec SCreateDriveDone{&rt::HInstance, IdsCreateDriveDone};
inline constexpr rt::TResStringRec SColumnId{&rt::HInstance, IdsColumnId};
inline constexpr rt::TResStringRec SColumnDeviceName{&rt::HInstance, IdsColumnDeviceName};
inline constexpr rt::TResStringRec SColumnDeviceType{&rt::HInstance, IdsColumnDeviceType};
inline constexpr rt::TResStringRec SColumnDriveLetter{&rt::HInstance, IdsColumnDriveLetter};
inline constexpr rt::TResStringRec SColumnDriveLabel{&rt::HInstance, IdsColumnDriveLabel};
inline constexpr rt::TResStringRec SGrabFailed{&rt::HInstance, IdsGrabFailed};
inline constexpr rt::TResStringRec SGrabTrackFailed{&rt::HInstance, IdsGrabTrackFailed};
inline constexpr rt::TResStringRec SGrabDriveFailed{&rt::HInstance, IdsGrabDriveFailed};
inline constexpr rt::TResStringRec SGrabNameRefused{&rt::HInstance, IdsGrabNameRefused};
inline constexpr rt::TResStringRec SGrabCancelled{&rt::HInstance, IdsGrabCancelled};
inline constexpr rt::TResStringRec SGrabMoreFailed{&rt::HInstance, IdsGrabMoreFailed};
inline constexpr rt::TResStringRec SConfiguration{&rt::HInstance, IdsConfiguration};          // "Configuration"
inline constexpr rt::TResStringRec SRunAsTrayOnStartup{&rt::HInstance, IdsRunAsTrayOnStartup};  // "Run as &Tray..."
inline constexpr rt::TResStringRec SConfigurationClose{&rt::HInstance, IdsConfigurationClose};  // "&Close"

}  // namespace app
