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

inline constexpr rt::TResStringRec SConfiguration{&rt::HInstance, IdsConfiguration};          // "Configuration"
inline constexpr rt::TResStringRec SRunAsTrayOnStartup{&rt::HInstance, IdsRunAsTrayOnStartup};  // "Run as &Tray..."
inline constexpr rt::TResStringRec SConfigurationClose{&rt::HInstance, IdsConfigurationClose};  // "&Close"

}  // namespace app
