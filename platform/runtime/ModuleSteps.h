// The program's own start-up and shut-down steps. The runtime runs each start-up step once, in the order of the
// table it is given, before the program's main code; the shut-down steps of the steps that started run in reverse
// order at the end.
#pragma once

#include <span>

namespace rt {

struct ModuleStep {
    const char* name;
    void (*startup)();   // may be null
    void (*shutdown)();  // may be null
};

class ModuleSteps {
public:
    explicit ModuleSteps(std::span<const ModuleStep> steps) : steps_(steps) {}
    ModuleSteps(const ModuleSteps&) = delete;
    ModuleSteps& operator=(const ModuleSteps&) = delete;
    ~ModuleSteps() { Shutdown(); }

    // Runs the start-up steps in order. A step that throws stops the sequence; the steps before it are shut
    // down again by Shutdown, and the exception goes on to the caller.
    void Startup();
    // Runs the shut-down steps of every step whose start-up ran, last first. Safe to call twice.
    void Shutdown() noexcept;

private:
    std::span<const ModuleStep> steps_;
    std::size_t started_ = 0;
};

}  // namespace rt
