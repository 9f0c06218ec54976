// Resource strings: texts the program declares once and loads by record when it needs them, so that a loader
// installed at start-up can translate every one of them at the moment it is loaded.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace rt {

// The module whose string table holds the program's texts.
extern HMODULE HInstance;

// One resource string: the variable holding its module's handle, and either a string-table id (below 0x10000)
// or the address of a zero-terminated UTF-16 text.
struct TResStringRec {
    HMODULE* Module;
    std::uintptr_t Identifier;
};

// The runtime's loader. Every resource string of the process is loaded through this one function.
std::wstring LoadResString(const TResStringRec* rec);
// Plain string-table load by number, never translated.
std::wstring LoadStr(unsigned id);

}  // namespace rt
