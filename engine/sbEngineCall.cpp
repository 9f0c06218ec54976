#include "sbEngineCall.h"

#include "sbCallBack.h"
#include "sbErrors.h"
#include "sbLogger.h"

#include <exception>
#include <string>

namespace {

// Guarded engine calls running on this thread, the outermost first.
thread_local int tCallDepth = 0;

// Logs a handler's failure that goes no further; nothing may leave here, as it also runs while the call's own error
// is on its way.
void LogDropped(const std::exception_ptr& Failure, const char* Before, const char* Function, const char* After) noexcept
{
    try {
        sbLog(std::string("A handler of the engine's reports failed ") + Before + Function + After + ": " +
              ExceptionMessage(Failure));
    } catch (...) {
    }
}

}  // namespace

TsbEngineCallScope::TsbEngineCallScope(const char* Function) : FFunction(Function)
{
    // A failure left from a call that did not go through sbCallEngine belongs to none of ours.
    if (tCallDepth == 0) {
        if (const std::exception_ptr left = TakeHandlerFailure())
            LogDropped(left, "before ", Function, " and was dropped");
    } else {
        FOuter = SetHandlerFailureAside();
    }
    ++tCallDepth;
}

TsbEngineCallScope::~TsbEngineCallScope()
{
    --tCallDepth;
    PutHandlerFailureBack(FOuter);
}

void TsbEngineCallScope::Drop() noexcept
{
    if (const std::exception_ptr left = TakeHandlerFailure())
        LogDropped(left, "during ", FFunction, ", which ended by another error");
}

void TsbEngineCallScope::Raise()
{
    if (const std::exception_ptr failure = TakeHandlerFailure()) {
        sbLog(std::string("A handler of the engine's reports failed during ") + FFunction + ": " +
              ExceptionMessage(failure));
        std::rethrow_exception(failure);
    }
}
