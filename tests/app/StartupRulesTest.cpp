/*
 * Checks the plain startup rules of the app namespace against tables of cases: how a command line
 * splits into parameters, which program mode those parameters pick, how the default font height
 * grows on dense screens, how ampersands leave a caption and where a centred dialog's origin
 * lands. A failing row prints its own input, so the row that broke can be found.
 */
#include "StartupRules.h"

#include <gtest/gtest.h>

using namespace app;

// The rows cover blank input, quoted paths with spaces, quotes in the middle of a word, an empty
// quoted parameter, an unclosed quote, a backslash before a quote and text outside ASCII.
TEST(CommandLine, SplitsLikeTheRuntime)
{
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> want;
    } cases[] = {
        {L"", {}},
        {L"   \t ", {}},
        {L"prog.exe", {L"prog.exe"}},
        {L"\"C:\\Program Files\\cv\\cvvd2021.exe\" /add \"D:\\My Images\\a.iso\"",
         {L"C:\\Program Files\\cv\\cvvd2021.exe", L"/add", L"D:\\My Images\\a.iso"}},
        {L"p a\"b c\"d", {L"p", L"ab cd"}},       // quotes group inside a parameter and are dropped
        {L"p \"\" x", {L"p", L"", L"x"}},          // an empty quoted parameter still counts
        {L"p \"unterminated quote", {L"p", L"unterminated quote"}},
        {L"p a\\\"b", {L"p", L"a\\b"}},            // no escape character
        {L"p \u00e9t\u00e9 \u65e5\u672c", {L"p", L"\u00e9t\u00e9", L"\u65e5\u672c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.want) << testing::PrintToString(std::wstring(c.line));
}

// A mode comes only from the first parameter, which must be exactly a lower-case -installvd,
// -uninstallvd or -tray. -tray must also stand alone, while -installvd ignores what follows it.
// Anything else, an empty or a 40000-character parameter included, gives the main window.
TEST(CommandLine, ChoosesTheModeFromTheParameters)
{
    using P = std::vector<std::wstring>;
    struct Case {
        P params;
        ProgramMode want;
    } cases[] = {
        {{}, ProgramMode::MainWindow},
        {{L"-installvd"}, ProgramMode::DriverInstall},
        {{L"-installvd", L"extra", L"more"}, ProgramMode::DriverInstall},  // only parameter 1 counts
        {{L"x", L"-installvd"}, ProgramMode::MainWindow},
        {{L"-uninstallvd"}, ProgramMode::DriverUninstall},
        {{L"-INSTALLVD"}, ProgramMode::MainWindow},
        {{L"-tray"}, ProgramMode::Tray},
        {{L"-TRAY"}, ProgramMode::MainWindow},
        {{L"-tray", L"x"}, ProgramMode::MainWindow},
        {{L"x", L"-tray"}, ProgramMode::MainWindow},
        {{L"/add", L"a.iso"}, ProgramMode::MainWindow},
        {{L""}, ProgramMode::MainWindow},
        {{std::wstring(40000, L'x')}, ProgramMode::MainWindow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseMode(c.params), c.want) << testing::PrintToString(c.params);
}

TEST(DefaultFont, OnePointLargerFrom250PixelsPerInch)
{
    // 9 points at 249 stays; at 250 it becomes 10 points: -MulDiv(10, 250, 72) = -35.
    const int at249 = -MulDivRound(9, 249, 72);
    EXPECT_EQ(DefaultFontHeight(at249, 249), at249);
    const int at250 = -MulDivRound(9, 250, 72);
    EXPECT_EQ(DefaultFontHeight(at250, 250), -35);
    // MulDiv(9, 96, 72) = 12, so this is 9 points, which stays as it is below 250 pixels per inch.
    EXPECT_EQ(DefaultFontHeight(-12, 96), -12);
    // -40 at 288 is 10 points (40 * 72 / 288); one point more gives -MulDiv(11, 288, 72) = -44.
    EXPECT_EQ(DefaultFontHeight(-40, 288), -44);  // 10 points at 288 -> 11 points
}

TEST(Text, StripAmpersandsRemovesEveryAmpersand)
{
    EXPECT_EQ(StripAmpersands(L"&Help"), L"Help");
    // A doubled ampersand is not kept as one literal ampersand; both go.
    EXPECT_EQ(StripAmpersands(L"&&Help"), L"Help");
    EXPECT_EQ(StripAmpersands(L"He&lp&"), L"Help");
    EXPECT_EQ(StripAmpersands(L"&&&"), L"");
    EXPECT_EQ(StripAmpersands(L"&Virtual Drive"), L"Virtual Drive");
}

TEST(MessagePlacement, CentresOnTheWindowAndClampsAtTheOrigin)
{
    struct Case {
        int l, t, w, h, dw, dh;
        DialogOrigin want;
    } cases[] = {
        {100, 100, 843, 600, 300, 150, {100 + 421 - 150, 100 + 300 - 75}},
        {0, 0, 801, 601, 301, 151, {400 - 150, 300 - 75}},
        {-700, -500, 843, 600, 300, 150, {0, 0}},  // partly off the top-left edge
        {-10, 50, 100, 100, 300, 150, {0, 25}},
    };
    for (const auto& c : cases) {
        const DialogOrigin o = CenteredOrigin(c.l, c.t, c.w, c.h, c.dw, c.dh);
        EXPECT_EQ(o.left, c.want.left);
        EXPECT_EQ(o.top, c.want.top);
    }
}
