#include "ModuleSteps.h"

namespace rt {

void ModuleSteps::Startup()
{
    while (started_ < steps_.size()) {
        const ModuleStep& step = steps_[started_];
        if (step.startup)
            step.startup();
        ++started_;
    }
}

void ModuleSteps::Shutdown() noexcept
{
    while (started_ > 0) {
        const ModuleStep& step = steps_[--started_];
        if (step.shutdown) {
            try {
                step.shutdown();
            } catch (...) {
                // A module that cannot free its objects at the end must not keep the others from freeing theirs.
            }
        }
    }
}

}  // namespace rt
