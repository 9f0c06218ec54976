#include "ProgramSteps.h"

#include "CVLanguages.h"
#include "MirLang2.h"
#include "SecondarySteps.h"
#include "ShellRoutines.h"
#include "sbCallBack.h"
#include "sbDeviceFinder.h"
#include "sbLogger.h"

namespace app {

namespace {

// Each module's steps live with the module; the order lives here. Steps whose module has not come yet are
// named so their place in the order is kept.
constexpr rt::ModuleStep kSteps[] = {
    {"engine log writer", InitLogger, DoneLogger},
    {"engine callback bridge", InitCallBackEventer, DoneCallBackEventer},
    // A device search left waiting in a hung drive must not hold up the end, nor outlive the log writer.
    {"device searches left behind", nullptr, EndLeftBehindDeviceSearches},
    {"archive library, archive modules and product texts", InitArchiveModulesAndProductTexts,
     DoneArchiveModulesAndProductTexts},
    {"resource-string redirection", loc::InitResourceStringRedirection, nullptr},
    {"language folder and language table", [] { loc::InitLanguageTable(ProgramFolder()); }, loc::DoneLanguageTable},
    {"shared constants", InitSharedConstants, DoneSharedConstants},
};

}  // namespace

std::span<const rt::ModuleStep> ProgramModuleSteps() { return kSteps; }

}  // namespace app
