/*
 * Keeps the post-filter hook and its user data, and routes each translation through that hook once
 * one is set.
 */
#include "LocalString.h"

namespace loc {

TLocalStringProc OnLocalString = nullptr;
std::int32_t OnLocalStringData = 0;

std::wstring ResourceStringKey(const std::wstring& text) { return L"pas.resourcestring." + text; }

std::wstring PassLocalStringHook(const std::wstring& sId, const std::wstring& sDefault,
                                 const std::wstring& sTranslated)
{
    if (!OnLocalString)
        return sTranslated;
    std::wstring result;
    // Result replaces the translation outright, so a hook that leaves it empty yields an empty
    // text.
    OnLocalString(sId, sDefault, sTranslated, OnLocalStringData, result);
    return result;
}

}  // namespace loc
