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

// Kept out of line and un-inlined: the localisation replaces its entry at start-up.
__attribute__((noinline)) std::wstring LoadResString(const TResStringRec* rec)
{
    if (!rec)
        return {};
    if (rec->Identifier >= 0x10000)
        return reinterpret_cast<const wchar_t*>(rec->Identifier);
    return LoadFromTable(rec->Module ? *rec->Module : HInstance, static_cast<unsigned>(rec->Identifier));
}

std::wstring LoadStr(unsigned id) { return LoadFromTable(HInstance, id); }

}  // namespace rt
