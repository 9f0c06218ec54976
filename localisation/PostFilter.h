// The post-filter every translation passes, and the rewriting of a translated text that the start-up gives a
// fixed list of resource strings. The code-page conversions are handed in, so the rules need no window system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace loc {

// Replaces the first occurrence of `what` again and again until none is left, so an occurrence that a
// replacement brings about is replaced too. When `with` holds `what` itself that would never end; then each
// occurrence of the text as it stands is replaced once, left to right.
template <typename S>
void ReplaceAll(S& s, const S& what, const S& with)
{
    if (what.empty())
        return;
    if (with.find(what) != S::npos) {
        for (auto pos = s.find(what); pos != S::npos; pos = s.find(what, pos + with.size()))
            s.replace(pos, what.size(), with);
        return;
    }
    for (auto pos = s.find(what); pos != S::npos; pos = s.find(what))
        s.replace(pos, what.size(), with);
}

// The installed post-filter: the untranslated text when the translation is empty, old years as 2015, the
// brand and "%APPNAME%" from the product texts.
void FilterTranslatedString(const std::wstring& sId, const std::wstring& sDefault, const std::wstring& sTranslated,
                            std::int32_t UserData, std::wstring& Result);

using ToAnsi = std::function<std::string(const std::wstring&)>;
using FromAnsi = std::function<std::wstring(const std::string&)>;

// The rewrite's rules on the 8-bit text: escapes "#13", "#10", "#39", the year chain and the brand.
std::string RewriteAnsiText(std::string t, const std::string& productNameAnsi);

// The text through the system's 8-bit code page and back, rewritten on the way; an empty 8-bit text gives the
// argument unchanged.
std::wstring ReadLanguageString(const std::wstring& s, const ToAnsi& toAnsi, const FromAnsi& fromAnsi);

}  // namespace loc
