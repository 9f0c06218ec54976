// The binder of the load-on-first-use imports (cmake/LazyImport.cmake): the generated stubs call it the first time
// one of their functions is called.
#pragma once

// Loads `library`, looks up the function `name` in it, stores its address in `*slot` and returns it. It never
// returns without one: when the library or the function cannot be found, the user is told which function of which
// library is missing and the process ends with the system's error as its exit code (ERROR_MOD_NOT_FOUND for the
// library, ERROR_PROC_NOT_FOUND for the function).
extern "C" void* __stdcall CvBindLazy(const char* library, void** slot, const char* name);
