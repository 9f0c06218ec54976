#include "sbEngineCall.h"

#include "sbCallBack.h"
#include "sbLogger.h"
#include "sbThread.h"

#include <exception>
#include <string>
#include <utility>

namespace {

// Guarded engine calls running on this thread, the outermost first.
thread_local int tCallDepth = 0;

// Logs a handler's failure that goes no further; nothing may leave here, as destructors call it.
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
        FOuter = TakeHandlerFailure();
    }
    ++tCallDepth;
}

TsbEngineCallScope::~TsbEngineCallScope()
{
    --tCallDepth;
    // Left only when the call ended by an error of its own before Raise: that error goes on, this one is logged.
    if (const std::exception_ptr left = TakeHandlerFailure())
        LogDropped(left, "during ", FFunction, ", which ended by another error");
    if (FOuter)
        RestoreHandlerFailure(std::move(FOuter));
}

void TsbEngineCallScope::Raise()
{
    if (const std::exception_ptr failure = TakeHandlerFailure()) {
        sbLog(std::string("A handler of the engine's reports failed during ") + FFunction + ": " +
              ExceptionMessage(failure));
        std::rethrow_exception(failure);
    }
}
