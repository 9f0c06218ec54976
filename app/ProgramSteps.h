// The program's own module start-up steps, in their fixed order.
#pragma once

#include <span>

#include "ModuleSteps.h"

namespace app {

std::span<const rt::ModuleStep> ProgramModuleSteps();

}  // namespace app
