// The platform's own texts: the message dialog's buttons and captions, what the load-on-first-use binding says
// when a system function is missing, and the style manager's refusals. They are resource strings like the
// program's, loaded with rt::LoadResString, so the language set-up translates them as it does every other; their
// texts are in PlatformStrings.rc, which every program linked against the runtime carries. Ids 4800 to 4899 belong to the platform.
#pragma once

#include "ResString.h"

namespace rt {

enum PlatformStringId : unsigned {
    IdsMsgDlgWarning = 4800,
    IdsMsgDlgError = 4801,
    IdsMsgDlgInformation = 4802,
    IdsMsgDlgConfirm = 4803,
    IdsMsgDlgYes = 4804,
    IdsMsgDlgNo = 4805,
    IdsMsgDlgOK = 4806,
    IdsMsgDlgCancel = 4807,
    IdsFunctionMissing = 4808,
    IdsStyleFileUnreadable = 4809,
    IdsStyleHandleInvalid = 4810,
    IdsStyleNotFound = 4811,
};

inline constinit TResStringRec SMsgDlgWarning{&HInstance, IdsMsgDlgWarning};          // "Warning"
inline constinit TResStringRec SMsgDlgError{&HInstance, IdsMsgDlgError};              // "Error"
inline constinit TResStringRec SMsgDlgInformation{&HInstance, IdsMsgDlgInformation};  // "Information"
inline constinit TResStringRec SMsgDlgConfirm{&HInstance, IdsMsgDlgConfirm};          // "Confirm"
inline constinit TResStringRec SMsgDlgYes{&HInstance, IdsMsgDlgYes};                  // "&Yes"
inline constinit TResStringRec SMsgDlgNo{&HInstance, IdsMsgDlgNo};                    // "&No"
inline constinit TResStringRec SMsgDlgOK{&HInstance, IdsMsgDlgOK};                    // "OK"
inline constinit TResStringRec SMsgDlgCancel{&HInstance, IdsMsgDlgCancel};            // "Cancel"
// "%1" takes the library's name, "%2" the function's.
inline constinit TResStringRec SFunctionMissing{&HInstance, IdsFunctionMissing};
// The style manager's refusals: "%1" takes the style file's path or the style's name (or the handle), "%2" why.
inline constinit TResStringRec SStyleFileUnreadable{&HInstance, IdsStyleFileUnreadable};
inline constinit TResStringRec SStyleHandleInvalid{&HInstance, IdsStyleHandleInvalid};
inline constinit TResStringRec SStyleNotFound{&HInstance, IdsStyleNotFound};

}  // namespace rt
