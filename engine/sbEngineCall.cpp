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

// While a handler's failure is kept, the engine's reports handle the user interface's messages in its place.
[[maybe_unused]] const bool gKeepAliveInstalled = (SetKeepAlive(&sbProcessMessages), true);

}  // namespace

TsbEngineCallScope::TsbEngineCallScope(const char* Function) : FFunction(Function)
{
    if (tCallDepth == 0)
        sbDropHandlerFailure(Function);
    else
        FOuter = TakeHandlerFailure();
    ++tCallDepth;
}

TsbEngineCallScope::~TsbEngineCallScope()
{
    --tCallDepth;
    // Left only when the call ended by an error of its own before Raise: that error goes on, this one is logged.
    if (const std::exception_ptr left = TakeHandlerFailure()) {
        try {
            sbLog(std::string("A handler of the engine's reports failed during ") + FFunction +
                  ", which ended by another error: " + ExceptionMessage(left));
        } catch (...) {
        }
    }
    if (FOuter)
        RestoreHandlerFailure(std::move(FOuter));
}

void TsbEngineCallScope::Raise() { sbRaiseHandlerFailure(FFunction); }

void sbDropHandlerFailure(const char* Function)
{
    if (const std::exception_ptr left = TakeHandlerFailure())
        sbLog(std::string("A handler's failure left from an earlier engine call was dropped before ") + Function +
              ": " + ExceptionMessage(left));
}

void sbRaiseHandlerFailure(const char* Function)
{
    if (const std::exception_ptr failure = TakeHandlerFailure()) {
        sbLog(std::string("A handler of the engine's reports failed during ") + Function + ": " +
              ExceptionMessage(failure));
        std::rethrow_exception(failure);
    }
}
