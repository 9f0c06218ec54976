// The binder behind the load-on-first-use imports that cmake/LazyImport.cmake generates: the first call of an
// imported function lands in its stub, which asks here for the function's address, and the stub's import pointer
// then holds the real address for every later call.
#include <windows.h>

extern "C" void* __stdcall CvBindLazy(const char* library, void** slot, const char* name)
{
    // Loading is counted by the system; a library already loaded costs a lookup.
    HMODULE module = ::LoadLibraryA(library);
    void* address = module ? reinterpret_cast<void*>(::GetProcAddress(module, name)) : nullptr;
    if (!address) {
        // As the system's delay loading does: the call cannot go on, so the process ends with an exception that
        // names neither a crash site nor a null call.
        const ULONG_PTR what[2] = {reinterpret_cast<ULONG_PTR>(library), reinterpret_cast<ULONG_PTR>(name)};
        ::RaiseException(module ? 0xC06D007Fu : 0xC06D007Eu, EXCEPTION_NONCONTINUABLE, 2, what);
    }
    ::InterlockedExchangePointer(slot, address);
    return address;
}
