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

}  // namespace app
