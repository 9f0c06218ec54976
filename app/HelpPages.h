// The help pages: a page name of the program (such as "burner-virtualdrive.html") becomes the address of the matching
// topic on the product's help site, in its English or German section after the user-interface culture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The help site; every address starts with it, then the section ("en:" or "de:") and "help:".
inline constexpr std::wstring_view kHelpSite = L"https://help.corvanta.invalid/";

// The topic path of a page name (exact, case-sensitive); an empty path stands for the section's start page. None
// for a name that has no topic.
std::optional<std::wstring_view> HelpTopic(std::wstring_view pageName);

// The address of `pageName`'s help topic, or the section's start page for a name without one. `uiCulture` comes back
// lower-cased (A to Z only), as a help request leaves it. The help language code starts as `helpLanguageCode`
// ("-" and "--" take `helpLanguageFallback`) and a culture of the table overrides it; only German gets its own
// section.
std::wstring HelpPageAddress(std::wstring_view pageName, std::wstring& uiCulture, std::wstring_view helpLanguageCode,
                             std::wstring_view helpLanguageFallback);

}  // namespace app
