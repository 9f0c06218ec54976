/*
 * Rewrites texts on their way to the user. FilterTranslatedString is the hook each translation
 * passes, and RewriteAnsiText is the rewrite ReadLanguageString applies to 8-bit text. Both move
 * older years forward and swap the brand for the product's name when that name differs.
 */
#include "PostFilter.h"

#include "ProductConstants.h"

namespace loc {

namespace {

const wchar_t kBrand[] = L"Corvanta";

}  // namespace

void FilterTranslatedString(const std::wstring&, const std::wstring& sDefault, const std::wstring& sTranslated,
                            std::int32_t, std::wstring& Result)
{
    using app::CVStrings::ProductDisplayName;
    using app::CVStrings::ProductName;

    // An empty translation falls back to the untranslated text.
    std::wstring s = sTranslated.empty() ? sDefault : sTranslated;
    for (const wchar_t* year : {L"2009", L"2007", L"2006", L"2011", L"2013", L"2012"})
        ReplaceAll(s, std::wstring(year), std::wstring(L"2015"));
    if (ProductName != kBrand) {
        // The brand followed by the year is replaced first, so the pair becomes one name;
        // replacing the bare brand first would leave the year behind.
        ReplaceAll(s, std::wstring(kBrand) + L" 2015", ProductDisplayName);
        ReplaceAll(s, std::wstring(kBrand), ProductDisplayName);
    }
    ReplaceAll(s, std::wstring(L"%APPNAME%"), ProductDisplayName + L" 2022");
    Result = s;
}

std::string RewriteAnsiText(std::string t, const std::string& productNameAnsi)
{
    ReplaceAll(t, std::string("#13"), std::string("\r"));
    ReplaceAll(t, std::string("#10"), std::string("\n"));
    ReplaceAll(t, std::string("#39"), std::string("'"));
    // The steps run in order and each feeds the next, so a year early in the chain ends at the
    // chain's last year.
    const char* chain[][2] = {{"2009", "2011"}, {"2011", "2012"}, {"2010", "2012"}, {"2012", "2013"}, {"2013", "2015"}};
    for (const auto& step : chain)
        ReplaceAll(t, std::string(step[0]), std::string(step[1]));
    if (productNameAnsi != "Corvanta") {
        ReplaceAll(t, std::string("Corvanta 2015"), productNameAnsi);
        ReplaceAll(t, std::string("Corvanta"), productNameAnsi);
    }
    return t;
}

std::wstring ReadLanguageString(const std::wstring& s, const ToAnsi& toAnsi, const FromAnsi& fromAnsi)
{
    const std::string t = RewriteAnsiText(toAnsi(s), toAnsi(app::CVStrings::ProductName));
    // An empty rewrite result returns the input unchanged rather than an empty text.
    return t.empty() ? s : fromAnsi(t);
}

}  // namespace loc
