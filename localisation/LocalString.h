// The lookup of one resource string's translation and the post-filter hook every lookup passes once the
// language set-up has installed it.
#pragma once

#include <cstdint>
#include <string>

namespace loc {

// sId: the lookup key; sDefault: the untranslated text; sTranslated: what the language library returned;
// Result comes in empty and replaces the translation.
using TLocalStringProc = void (*)(const std::wstring& sId, const std::wstring& sDefault,
                                  const std::wstring& sTranslated, std::int32_t UserData, std::wstring& Result);

// Set once, by the language set-up; null until then.
extern TLocalStringProc OnLocalString;
extern std::int32_t OnLocalStringData;

// The key a resource string's text is looked up under: the prefix, then the whole text.
std::wstring ResourceStringKey(const std::wstring& text);

// The translation the caller gets: the library's text, or what the hook makes of it when one is installed.
std::wstring PassLocalStringHook(const std::wstring& sId, const std::wstring& sDefault,
                                 const std::wstring& sTranslated);

}  // namespace loc
