// The start-up language choice: which registry value wins, the setup's recorded language, and the locale table.
#include <gtest/gtest.h>

#include "LanguageChoice.h"

namespace {

using loc::RegistryText;

// These helpers build the three registry states: absent, read with a text, and unreadable.
RegistryText Missing() { return {RegistryText::Missing, {}}; }
RegistryText Value(const wchar_t* s) { return {RegistryText::Value, s}; }
RegistryText Error() { return {RegistryText::Error, {}}; }

TEST(LanguageChoice, RegistryAndSetupCases)
{
    // user and machine are the two registry values. setup and locale are what the two callbacks
    // return when called.
    struct Case {
        const char* what;
        RegistryText user, machine, setup;
        const wchar_t* locale;
        const wchar_t* code;
        const wchar_t* culture;
        bool automatic;
        bool readsSetup;
    } cases[] = {
        {"nothing set, US English locale", Missing(), Missing(), Missing(), L"0409", L"", L"-", true, false},
        {"machine wins over user", Value(L"FR"), Value(L"G"), Missing(), L"0407", L"G", L"G", false, false},
        {"user alone", Value(L"FR"), Missing(), Missing(), L"0407", L"FR", L"FR", false, false},
        {"empty machine value wins", Value(L"FR"), Value(L""), Missing(), L"0407", L"", L"", false, false},
        {"unreadable machine value", Value(L"PL"), Error(), Missing(), L"0407", L"PL", L"PL", false, false},
        {"-- with the setup's language", Missing(), Value(L"--"), Value(L"PL"), L"0407", L"PL", L"PL", false, true},
        {"-- without the setup's language", Value(L"--"), Missing(), Missing(), L"0807", L"G", L"de-de", true, true},
        {"-- with an unreadable setup key", Value(L"--"), Missing(), Error(), L"0407", L"--", L"--", false, true},
        {"- asks the locale", Value(L"-"), Missing(), Missing(), L"040c", L"FR", L"fr-fr", true, false},
        {"a code outside the table is kept", Value(L"XY"), Missing(), Missing(), L"0407", L"XY", L"XY", false, false},
        {"no locale identifier", Missing(), Missing(), Missing(), L"", L"", L"-", true, false},
    };
    for (const Case& c : cases) {
        int setupReads = 0, localeReads = 0;
        const loc::LanguageChoice choice = loc::ChooseLanguage(
            c.user, c.machine,
            [&] {
                ++setupReads;
                return c.setup;
            },
            [&] {
                ++localeReads;
                return std::wstring(c.locale);
            });
        EXPECT_EQ(choice.code, c.code) << c.what;
        EXPECT_EQ(choice.culture, c.culture) << c.what;
        EXPECT_EQ(choice.automatic, c.automatic) << c.what;
        EXPECT_EQ(setupReads, c.readsSetup ? 1 : 0) << c.what;
        // Exactly one locale read is expected for automatic choices and none otherwise, so the
        // locale callback must be called only when choosing automatically.
        EXPECT_EQ(localeReads, c.automatic ? 1 : 0) << c.what;
    }
}

// Rows match the identifier exactly and case-sensitively, so "0C07", "407" and "04070" find
// nothing. When no row matches, both outputs are left as they were.
TEST(LanguageChoice, LocaleTable)
{
    struct Case {
        const wchar_t* id;
        const wchar_t* code;
        const wchar_t* culture;
    } cases[] = {
        {L"0407", L"G", L"de-de"},   {L"0807", L"G", L"de-de"},   {L"1407", L"G", L"de-de"},
        {L"2c0a", L"AR", L"es-ar"},  {L"080a", L"ES", L"es-es"},  {L"0c0a", L"ES", L"es-es"},
        {L"0810", L"I", L"it-it"},   {L"0410", L"I", L"it-it"},   {L"0c04", L"SC", L"zh-cn"},
        {L"0404", L"TC", L"zh-tw"},  {L"0814", L"NO", L"nn-no"},  {L"0816", L"PT", L"pt-pt"},
        {L"0416", L"BR", L"pt-br"},  {L"0c1a", L"YU", L"sr-yu"},  {L"041a", L"HR", L"hr-hr"},
        {L"081d", L"SV", L"sv-se"},  {L"0412", L"KO", L"ko-kr"},  {L"0422", L"UK", L"uk-ua"},
        // Japanese and Indonesian leave the culture as it was.
        {L"0411", L"JP", L"-"},      {L"0421", L"IND", L"-"},
        // Exact and case-sensitive; no row for English.
        {L"0409", L"", L"-"},        {L"0C07", L"", L"-"},        {L"407", L"", L"-"},
        {L"", L"", L"-"},            {L"04070", L"", L"-"},
    };
    for (const Case& c : cases) {
        // The culture starts as "-" so that rows which set only the code, and identifiers with no
        // row, show the culture untouched.
        std::wstring code, culture = L"-";
        loc::ApplyLocaleTable(c.id, code, culture);
        EXPECT_EQ(code, c.code) << c.id;
        EXPECT_EQ(culture, c.culture) << c.id;
    }
}

}  // namespace
