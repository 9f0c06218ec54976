// The program's resource strings. Their texts are in resources/strings.rc; load them with rt::LoadResString so
// the language set-up can translate them.
#pragma once

#include "ResString.h"

namespace app {

enum AppStringId : unsigned {
    IdsVirtualDrive = 4001,
    IdsHelp = 4002,
    IdsOptions = 4003,
};

inline constexpr rt::TResStringRec SVirtualDrive{&rt::HInstance, IdsVirtualDrive};  // "&Virtual Drive"
inline constexpr rt::TResStringRec SHelp{&rt::HInstance, IdsHelp};                  // "&Help"
inline constexpr rt::TResStringRec SOptions{&rt::HInstance, IdsOptions};            // "Options"

}  // namespace app
