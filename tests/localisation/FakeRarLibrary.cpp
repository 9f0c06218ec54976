// A RAR library for the start-up step to find: only two of its eight entries.
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI A() { return 1; }
extern "C" __declspec(dllexport) int WINAPI C() { return 3; }
