#include "ResString.h"

namespace rt {

HMODULE HInstance = ::GetModuleHandleW(nullptr);

namespace {

std::wstring LoadFromTable(HMODULE module, unsigned id)
{
    wchar_t buffer[4096];
    const int n = ::LoadStringW(module, id, buffer, static_cast<int>(std::size(buffer)));
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

// The localisation overwrites this function's first bytes at start-up, so every call must reach this one body:
// never inlined into a caller, never cloned into a specialised copy (constant propagation, scalar replacement)
// that callers would call instead, and never merged with another function of the same code.
#if defined(__GNUC__) && !defined(__clang__)
#define CV_PATCHABLE_ENTRY __attribute__((noipa))
#else
#define CV_PATCHABLE_ENTRY __attribute__((noinline))
#endif
CV_PATCHABLE_ENTRY std::wstring LoadResString(const TResStringRec* rec)
{
    if (!rec)
        return {};
    if (rec->Identifier >= 0x10000)
        return reinterpret_cast<const wchar_t*>(rec->Identifier);
    return LoadFromTable(rec->Module ? *rec->Module : HInstance, static_cast<unsigned>(rec->Identifier));
}

std::wstring LoadStr(unsigned id) { return LoadFromTable(HInstance, id); }

}  // namespace rt
