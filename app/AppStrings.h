// The program's resource strings. Their texts are in resources/strings.rc; load them with rt::LoadResString so
// the language set-up can translate them.
#pragma once

#include "ResString.h"

namespace app {

enum AppStringId : unsigned {
    IdsVirtualDrive = 4001,
    IdsHelp = 4002,
    IdsOptions = 4003,

    // The virtual-drive pages and their openers.
    IdsAddVirtualDrive = 4100,
    IdsAddVirtualDriveHint = 4101,
    IdsRemoveVirtualDrive = 4102,
    IdsRemoveVirtualDriveHint = 4103,
    IdsDvdToIso = 4104,
    IdsDvdToIsoHint = 4105,
    IdsDriversMissing = 4106,
    IdsDriversAbout = 4107,
    IdsStart = 4108,
    IdsClose = 4109,
    IdsCreateOnRestart = 4110,
    IdsSelectImageFile = 4111,
    IdsCreateDriveError = 4112,
    IdsCreateDriveDone = 4113,
    IdsColumnId = 4114,
    IdsColumnDeviceName = 4115,
    IdsColumnDeviceType = 4116,
    IdsColumnDriveLetter = 4117,
    IdsColumnDriveLabel = 4118,
};

inline constexpr rt::TResStringRec SVirtualDrive{&rt::HInstance, IdsVirtualDrive};  // "&Virtual Drive"
inline constexpr rt::TResStringRec SHelp{&rt::HInstance, IdsHelp};                  // "&Help"
inline constexpr rt::TResStringRec SOptions{&rt::HInstance, IdsOptions};            // "Options"

// The virtual-drive pages and their openers; texts in resources/strings.rc.
inline constexpr rt::TResStringRec SAddVirtualDrive{&rt::HInstance, IdsAddVirtualDrive};
inline constexpr rt::TResStringRec SAddVirtualDriveHint{&rt::HInstance, IdsAddVirtualDriveHint};
inline constexpr rt::TResStringRec SRemoveVirtualDrive{&rt::HInstance, IdsRemoveVirtualDrive};
inline constexpr rt::TResStringRec SRemoveVirtualDriveHint{&rt::HInstance, IdsRemoveVirtualDriveHint};
inline constexpr rt::TResStringRec SDvdToIso{&rt::HInstance, IdsDvdToIso};
inline constexpr rt::TResStringRec SDvdToIsoHint{&rt::HInstance, IdsDvdToIsoHint};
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

}  // namespace app
