// Every engine call that can report through the callbacks (EngineCallback, DuzeDeruCallback) goes through
// sbCallEngine. A handler that raises inside the callback cannot unwind through the engine's frames, so the
// callback keeps its failure for the calling thread (sbCallBack.h); sbCallEngine starts the call with nothing
// kept and, once the call has returned, logs a kept failure and raises it again, so that it surfaces in the call it
// happened in and under that function's name.
#pragma once

#include <type_traits>

// Forgets a failure left over from a call that did not go through sbCallEngine (it is logged).
void sbDropHandlerFailure(const char* Function);
// Logs and raises what a handler raised during the call to Function that has just returned; without one, nothing.
void sbRaiseHandlerFailure(const char* Function);

template <class Call>
auto sbCallEngine(const char* Function, Call&& call) -> decltype(call())
{
    sbDropHandlerFailure(Function);
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        sbRaiseHandlerFailure(Function);
    } else {
        auto result = call();
        sbRaiseHandlerFailure(Function);
        return result;
    }
}
