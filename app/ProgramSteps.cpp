#include "ProgramSteps.h"

#include "sbCallBack.h"
#include "sbLogger.h"

namespace app {

namespace {

// Each module's steps live with the module; the order lives here. Steps whose module has not come yet are
// named so their place in the order is kept.
constexpr rt::ModuleStep kSteps[] = {
    {"engine log writer", InitLogger, DoneLogger},
    {"engine callback bridge", InitCallBackEventer, DoneCallBackEventer},
    {"archive library, archive modules and product texts", nullptr, nullptr},
    {"resource-string redirection", nullptr, nullptr},
    {"language folder and language table", nullptr, nullptr},
    {"shared constants", nullptr, nullptr},
};

}  // namespace

std::span<const rt::ModuleStep> ProgramModuleSteps() { return kSteps; }

}  // namespace app
