// The product texts the localisation reads, and the small text routines that come with them.
#include <gtest/gtest.h>

#include "ProductConstants.h"

namespace {

// Init runs before any text is read, because the expectations are the values the texts hold after
// start-up.
TEST(ProductTexts, ValuesAfterStartUp)
{
    app::CVStrings::Init();
    EXPECT_EQ(app::CVStrings::ProductName, L"Corvanta");
    EXPECT_EQ(app::CVStrings::ProductDisplayName, L"Corvanta");
    EXPECT_EQ(app::CVStrings::ProductPrefix, L"CV");
    EXPECT_EQ(app::CVStrings::ProductCode, L"CORVANTA");
    // The CVBStrings texts are compared with the CVStrings ones rather than with literals, so only
    // their agreement is fixed here and not the web address itself.
    EXPECT_EQ(app::CVBStrings::ProductName, app::CVStrings::ProductName);
    EXPECT_EQ(app::CVBStrings::ProductWebAddress, app::CVStrings::ProductWebAddress);
}

TEST(ProductTexts, TextRoutines)
{
    // Each case gives an input, what EnsureTrailingBackslash makes of it and what AsciiLowerCase
    // makes of it.
    struct Case {
        const wchar_t* in;
        const wchar_t* withBackslash;
        const wchar_t* lower;
    } cases[] = {
        {L"", L"", L""},
        {L"C:\\Images", L"C:\\Images\\", L"c:\\images"},
        {L"C:\\Images\\", L"C:\\Images\\", L"c:\\images\\"},
        {L"\\", L"\\", L"\\"},
        {L"C:/x/", L"C:/x/\\", L"c:/x/"},
        {L"DE-DE", L"DE-DE\\", L"de-de"},
        {L"\u00c4RGER \u0130", L"\u00c4RGER \u0130\\", L"\u00c4rger \u0130"},
    };
    // Only a backslash counts as trailing: "C:/x/" gains one, while "" and "\\" come back as they
    // are. Only ASCII A to Z is lowered: in the last case "RGER" becomes "rger", while the
    // accented capitals stay.
    for (const Case& c : cases) {
        EXPECT_EQ(app::EnsureTrailingBackslash(c.in), c.withBackslash) << c.in;
        EXPECT_EQ(app::AsciiLowerCase(c.in), c.lower) << c.in;
    }
    // An empty string yields the null character instead of failing.
    EXPECT_EQ(app::LastCharOf(L""), L'\0');
    EXPECT_EQ(app::LastCharOf(L"ab"), L'b');
}

}  // namespace
