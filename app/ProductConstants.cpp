/*
 * Holds two sets of global product texts and three small text helpers. Both sets take their values
 * from the constants below during static initialisation. CVStrings::Init later rewrites only its
 * six product texts, and that is how its web address gains its full form. Each Done empties every
 * text of its own set. CVBStrings has no Init, so its texts never change after static
 * initialisation.
 */
#include "ProductConstants.h"

namespace app {

namespace {

const wchar_t kProductName[] = L"Corvanta";
const wchar_t kProductWebAddress[] = L"https://www.corvanta.example/";
const wchar_t kProductPrefix[] = L"CV";
const wchar_t kSupportAddress[] = L"support@corvanta.example";
const wchar_t kProductCode[] = L"CORVANTA";

}  // namespace

namespace CVStrings {

std::wstring ProductName = kProductName;
std::wstring ProductDisplayName = kProductName;
// Before start-up the address has no scheme; the start-up step gives it its final form.
std::wstring ProductWebAddress = L"www.corvanta.example";
std::wstring ProductPrefix = kProductPrefix;
std::wstring SupportAddress = kSupportAddress;
std::wstring ProductCode = kProductCode;
// Init leaves this text and the four language texts below alone; only the language set-up or Done
// changes them.
std::wstring UICulture = L"en-us";
std::wstring LanguageMarker;
std::wstring ChosenLanguage;
std::wstring UpdateLanguage;
std::wstring LocaleLanguage;

// Calling Init again resets the six product texts, undoing any change the localisation made to
// them.
void Init()
{
    ProductName = kProductName;
    ProductDisplayName = kProductName;
    ProductWebAddress = kProductWebAddress;
    ProductPrefix = kProductPrefix;
    SupportAddress = kSupportAddress;
    ProductCode = kProductCode;
}

void Done()
{
    // After Done every text of this set is empty, the language texts included, so any later reader
    // gets empty strings.
    for (std::wstring* s : {&ProductName, &ProductDisplayName, &ProductWebAddress, &ProductPrefix, &SupportAddress,
                            &ProductCode, &UICulture, &LanguageMarker, &ChosenLanguage, &UpdateLanguage,
                            &LocaleLanguage})
        s->clear();
}

}  // namespace CVStrings

namespace CVBStrings {

std::wstring ProductName = kProductName;
std::wstring ProductDisplayName = kProductName;
// Unlike the CVStrings copy, this one holds the full constant, scheme included, from the start.
std::wstring ProductWebAddress = kProductWebAddress;
std::wstring ProductPrefix = kProductPrefix;
std::wstring SupportAddress = kSupportAddress;
std::wstring ProductCode = kProductCode;
std::wstring LanguageSetting;
std::wstring HelpLanguageCode;
std::wstring HelpLanguageFallback;

void Done()
{
    for (std::wstring* s : {&ProductName, &ProductDisplayName, &ProductWebAddress, &ProductPrefix, &SupportAddress,
                            &ProductCode, &LanguageSetting, &HelpLanguageCode, &HelpLanguageFallback})
        s->clear();
}

}  // namespace CVBStrings

wchar_t LastCharOf(const std::wstring& s) { return s.empty() ? L'\0' : s.back(); }

// "C:\dir" becomes "C:\dir\", and "C:\dir\" comes back unchanged. Only the last character is
// checked, so a text ending in "\\" keeps both backslashes.
std::wstring EnsureTrailingBackslash(const std::wstring& s)
{
    if (s.empty() || LastCharOf(s) == L'\\')
        return s;
    return s + L'\\';
}

std::wstring AsciiLowerCase(const std::wstring& s)
{
    std::wstring out = s;
    // Only ASCII letters change: "ÄB" becomes "Äb".
    for (wchar_t& c : out) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return out;
}

}  // namespace app
