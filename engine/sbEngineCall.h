// Every engine call that can report through the callbacks (EngineCallback, DuzeDeruCallback) goes through
// sbCallEngine. A handler that raises inside the callback cannot unwind through the engine's frames, so the
// callback keeps its failure for the calling thread (sbCallBack.h); sbCallEngine starts the call with nothing
// kept and, once the call has returned, logs a kept failure and raises it again, so that it surfaces in the call it
// happened in and under that function's name. Until then the engine's later reports in that call reach no handler
// but keep the window alive (SetKeepAlive).
//
// Calls may nest: the keep-alive handles messages, and a handler of one may make an engine call of its own. The
// inner call starts with nothing kept and raises only its own failure; the outer call's failure is set aside
// meanwhile and raised when the outer call returns.
#pragma once

#include <exception>

// One guarded engine call on this thread, from before the call to after its failure was raised.
class TsbEngineCallScope {
public:
    explicit TsbEngineCallScope(const char* Function);
    // Keeps an outer call's failure set aside again. It runs also while an error of the call unwinds, so nothing
    // here allocates or raises.
    ~TsbEngineCallScope();
    TsbEngineCallScope(const TsbEngineCallScope&) = delete;
    TsbEngineCallScope& operator=(const TsbEngineCallScope&) = delete;

    // Logs and raises what a handler raised during the call; without one, nothing.
    void Raise();
    // For a call that ended by an error of its own: that error goes on, and what a handler raised meanwhile is
    // logged and dropped.
    void Drop() noexcept;

private:
    const char* FFunction;
    std::exception_ptr* FOuter = nullptr;  // the outer call's kept failure, owned while set aside
};

// Makes one engine call: call stores what the engine answers where the caller reads it (such as the engine
// object's sbException), so that it is there also when a handler's failure is raised after the call.
template <class Call>
void sbCallEngine(const char* Function, Call&& call)
{
    TsbEngineCallScope scope(Function);
    try {
        call();
    } catch (...) {
        scope.Drop();
        throw;
    }
    scope.Raise();
}

// For a call whose caller goes on whatever happens there (unlocking and closing a drive, the reload after an
// eject), also inside destructors: a handler's failure is logged under the function's name and goes no further,
// so that it is neither raised nor left for a later call.
template <class Call>
void sbCallEngineQuietly(const char* Function, Call&& call) noexcept
{
    try {
        sbCallEngine(Function, call);
    } catch (...) {
    }
}
