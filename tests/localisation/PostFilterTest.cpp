// The post-filter every translation passes, the hook around the library's answer, and the rewrite the shell's
// shared texts get at start-up (with made-up code-page conversions, so it runs anywhere).
#include <gtest/gtest.h>

#include "LocalString.h"
#include "PostFilter.h"
#include "ProductConstants.h"

namespace {

std::wstring Filter(const std::wstring& translated, const std::wstring& untranslated = L"untranslated")
{
    std::wstring result = L"left over";
    loc::FilterTranslatedString(loc::ResourceStringKey(untranslated), untranslated, translated, 0, result);
    return result;
}

// Product texts changed for one test, put back afterwards.
struct ProductTexts {
    ProductTexts(const wchar_t* name, const wchar_t* displayName)
    {
        app::CVStrings::ProductName = name;
        app::CVStrings::ProductDisplayName = displayName;
    }
    ~ProductTexts()
    {
        app::CVStrings::ProductName = L"Corvanta";
        app::CVStrings::ProductDisplayName = L"Corvanta";
    }
};

TEST(PostFilter, Cases)
{
    struct Case {
        const wchar_t* translated;
        const wchar_t* untranslated;
        const wchar_t* expected;
    } cases[] = {
        {L"", L"&Close", L"&Close"},
        {L"", L"", L""},
        {L"Schlie\u00dfen", L"&Close", L"Schlie\u00dfen"},
        {L"(c) 2009", L"x", L"(c) 2015"},
        {L"2007 2006 2011 2013 2012 2009", L"x", L"2015 2015 2015 2015 2015 2015"},
        {L"2010 and 2014 stay", L"x", L"2010 and 2014 stay"},
        {L"", L"since 2009", L"since 2015"},
        // "2009" inside a longer number is still replaced.
        {L"120090", L"x", L"120150"},
        {L"%APPNAME% Images", L"x", L"Corvanta 2022 Images"},
        {L"%APPNAME%  is searching for CD/DVD/BD burning drives.", L"x",
         L"Corvanta 2022  is searching for CD/DVD/BD burning drives."},
        {L"%APPNAME%/%APPNAME%", L"x", L"Corvanta 2022/Corvanta 2022"},
        // The brand stays as long as the product is called "Corvanta".
        {L"Corvanta 2015 and Corvanta", L"x", L"Corvanta 2015 and Corvanta"},
        // Escapes are for the start-up rewrite, not for the filter.
        {L"a#13#10b#39", L"x", L"a#13#10b#39"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filter(c.translated, c.untranslated), c.expected) << c.translated << " / " << c.untranslated;
}

TEST(PostFilter, BrandStepWhenTheProductIsRenamed)
{
    {
        ProductTexts texts(L"Other", L"Other Deluxe");
        EXPECT_EQ(Filter(L"Corvanta 2009 by Corvanta"), L"Other Deluxe by Other Deluxe");
        EXPECT_EQ(Filter(L"%APPNAME%"), L"Other Deluxe 2022");
    }
    {
        // Names that hold the text they replace must not keep the filter replacing for ever.
        ProductTexts texts(L"Other", L"Corvanta %APPNAME%");
        EXPECT_EQ(Filter(L"Corvanta"), L"Corvanta Corvanta %APPNAME% 2022");
        EXPECT_EQ(Filter(L"%APPNAME%!"), L"Corvanta %APPNAME% 2022!");
    }
}

TEST(PostFilter, ReplaceAllReplacesWhatAReplacementBringsAbout)
{
    // One pass from left to right would leave "aab".
    std::wstring s = L"aabb";
    loc::ReplaceAll(s, std::wstring(L"ab"), std::wstring(L"a"));
    EXPECT_EQ(s, L"aa");
    std::wstring grows = L"x-x";
    loc::ReplaceAll(grows, std::wstring(L"x"), std::wstring(L"xx"));
    EXPECT_EQ(grows, L"xx-xx");
    std::wstring unchanged = L"abc";
    loc::ReplaceAll(unchanged, std::wstring(), std::wstring(L"z"));
    EXPECT_EQ(unchanged, L"abc");
}

TEST(LocalStringHook, WithoutHookTheLibrarysTextAsItIs)
{
    loc::OnLocalString = nullptr;
    EXPECT_EQ(loc::PassLocalStringHook(L"pas.resourcestring.a", L"a", L""), L"");
    EXPECT_EQ(loc::PassLocalStringHook(L"pas.resourcestring.a", L"a", L"b 2009"), L"b 2009");
}

struct HookCall {
    std::wstring id, def, translated, resultOnEntry;
    std::int32_t userData = -1;
    int calls = 0;
};
HookCall gCall;

void RecordingHook(const std::wstring& sId, const std::wstring& sDefault, const std::wstring& sTranslated,
                   std::int32_t UserData, std::wstring& Result)
{
    gCall = {sId, sDefault, sTranslated, Result, UserData, gCall.calls + 1};
    Result = L"from hook";
}

void SilentHook(const std::wstring&, const std::wstring&, const std::wstring&, std::int32_t, std::wstring&) {}

TEST(LocalStringHook, HookGetsKeyDefaultTranslationDataAndAnEmptyResult)
{
    loc::OnLocalString = RecordingHook;
    gCall = {};
    EXPECT_EQ(loc::PassLocalStringHook(loc::ResourceStringKey(L"&Build"), L"&Build", L"&Erstellen"), L"from hook");
    EXPECT_EQ(gCall.calls, 1);
    EXPECT_EQ(gCall.id, L"pas.resourcestring.&Build");
    EXPECT_EQ(gCall.def, L"&Build");
    EXPECT_EQ(gCall.translated, L"&Erstellen");
    EXPECT_EQ(gCall.userData, 0);
    EXPECT_EQ(gCall.resultOnEntry, L"");

    // A hook that leaves the result alone gives the empty text.
    loc::OnLocalString = SilentHook;
    EXPECT_EQ(loc::PassLocalStringHook(L"k", L"d", L"t"), L"");
    loc::OnLocalString = nullptr;
    EXPECT_EQ(loc::ResourceStringKey(L""), L"pas.resourcestring.");
}

TEST(RewriteAnsiText, EscapesYearsAndBrand)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Line#13#10Next", "Line\r\nNext"},
        {"It#39s", "It's"},
        {"#1#3", "#1#3"},
        {"2009 2010 2011 2012 2013 2014", "2015 2015 2015 2015 2015 2014"},
        {"Corvanta 2009", "Corvanta 2015"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loc::RewriteAnsiText(c.in, "Corvanta"), c.out) << c.in;
    EXPECT_EQ(loc::RewriteAnsiText("Corvanta 2013 / Corvanta", "Other"), "Other / Other");
}

// A made-up single-byte code page: Latin-1, with '?' for everything beyond it.
std::string ToLatin1(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s)
        out += c < 0x100 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring FromLatin1(const std::string& s)
{
    std::wstring out;
    for (char c : s)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

TEST(ReadLanguageString, GoesThroughTheCodePageAndBack)
{
    EXPECT_EQ(loc::ReadLanguageString(L"Gr\u00f6\u00dfe#13#10(c) 2010", ToLatin1, FromLatin1),
              L"Gr\u00f6\u00dfe\r\n(c) 2015");
    // What the code page cannot hold is lost the way the conversion loses it.
    EXPECT_EQ(loc::ReadLanguageString(L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", ToLatin1, FromLatin1),
              L"????????");
    // An empty 8-bit text gives the argument back unchanged.
    EXPECT_EQ(loc::ReadLanguageString(L"", ToLatin1, FromLatin1), L"");
    const auto dropAll = [](const std::wstring&) { return std::string(); };
    EXPECT_EQ(loc::ReadLanguageString(L"\u65e5\u672c", dropAll, FromLatin1), L"\u65e5\u672c");
}

}  // namespace
