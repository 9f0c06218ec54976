// The product's named texts and the small text routines the pages and the localisation share. Two sets of
// product texts: CVStrings, which the localisation reads and writes, and CVBStrings, a second set nobody changes.
#pragma once

#include <string>

namespace app {

namespace CVStrings {

extern std::wstring ProductName;         // read by the post-filter
extern std::wstring ProductDisplayName;  // fills in "%APPNAME%"
extern std::wstring ProductWebAddress;
extern std::wstring ProductPrefix;
extern std::wstring SupportAddress;
extern std::wstring ProductCode;
extern std::wstring UICulture;  // "en-us" until the language set-up chooses
extern std::wstring LanguageMarker;
extern std::wstring ChosenLanguage;
extern std::wstring UpdateLanguage;
extern std::wstring LocaleLanguage;

// Start-up step: the product texts get their final values. The shut-down step empties every text.
void Init();
void Done();

}  // namespace CVStrings

namespace CVBStrings {

extern std::wstring ProductName;
extern std::wstring ProductDisplayName;
extern std::wstring ProductWebAddress;
extern std::wstring ProductPrefix;
extern std::wstring SupportAddress;
extern std::wstring ProductCode;
// "Int" after start-up; the main window's settings loading replaces it. The language shown is chosen at start-up
// from the same registry value, so nothing reads this one.
extern std::wstring LanguageSetting;
extern std::wstring HelpLanguageCode;
extern std::wstring HelpLanguageFallback;

void Done();

}  // namespace CVBStrings

// The text with one "\" at its end; an empty text stays empty.
std::wstring EnsureTrailingBackslash(const std::wstring& s);
// The last UTF-16 unit of the text; 0 for an empty text.
wchar_t LastCharOf(const std::wstring& s);
// Only A to Z become a to z.
std::wstring AsciiLowerCase(const std::wstring& s);

}  // namespace app
