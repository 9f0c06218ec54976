#include "sbEngineCall.h"

#include "sbCallBack.h"
#include "sbLogger.h"
#include "sbThread.h"

#include <exception>
#include <string>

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
