// The binder behind the load-on-first-use imports that cmake/LazyImport.cmake generates: the first call of an
// imported function lands in its stub, which asks here for the function's address, and the stub's import pointer
// then holds the real address for every later call.
#include "LazyBind.h"

#include <windows.h>

#include <string>

#include "CodePage.h"
#include "FillIn.h"
#include "PlatformStrings.h"

namespace {

// One failure is told: the first thread to find a function missing shows the message and ends the process, and
// any other thread waits here for that end. The lock lets the telling thread in again, so a message handled while
// its box is up that finds another function missing tells that one too instead of waiting for itself.
struct FailureLock {
    FailureLock() { ::InitializeCriticalSection(&section); }
    CRITICAL_SECTION section;
};

[[noreturn]] void EndForMissingFunction(const char* library, const char* name, DWORD error)
{
    static FailureLock lock;
    ::EnterCriticalSection(&lock.section);
    const std::wstring text =
        rt::FillIn(rt::LoadResString(&rt::SFunctionMissing), {rt::AnsiToWide(library), rt::AnsiToWide(name)});
    // Task-modal: nothing else can be started in the windows of this thread while the user reads it.
    ::MessageBoxW(nullptr, text.c_str(), rt::LoadResString(&rt::SMsgDlgError).c_str(),
                  MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    ::ExitProcess(error);
}

}  // namespace

extern "C" void* __stdcall CvBindLazy(const char* library, void** slot, const char* name)
{
    // Loading is counted by the system; a library already loaded costs a lookup.
    HMODULE module = ::LoadLibraryA(library);
    void* address = module ? reinterpret_cast<void*>(::GetProcAddress(module, name)) : nullptr;
    // The caller cannot go on without the function, and its stub has no way to report a failure in the function's
    // own terms: the user is told which function is missing and the program ends, before the action goes further.
    if (!address)
        EndForMissingFunction(library, name, module ? ERROR_PROC_NOT_FOUND : ERROR_MOD_NOT_FOUND);
    ::InterlockedExchangePointer(slot, address);
    return address;
}
