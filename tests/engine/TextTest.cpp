/*
 * Checks the shared text helpers: substring search and replacement, size and log-line formatting,
 * decimal parsing, path cutting that keeps double-byte characters whole, and the conversions
 * between wide, UTF-8 and the ANSI code page. It also covers the engine failure texts and the
 * string table. Tests that need a given system code page are built only on Windows and name that
 * page through CV_REQUIRE_CODE_PAGE. The search test passes IsLeadByte932 itself, so it runs under
 * any code page.
 */
#include "sbText.h"

#include <gtest/gtest.h>

#include <climits>

#include "../CodePage932.h"
#if defined(_WIN32)
#include "../CodePageRun.h"
#endif

TEST(Text, TextAfterDelimiter)
{
    // The prefix must occur somewhere, case-sensitive, and an empty prefix gives "". The result is
    // what follows the first delimiter in the whole text, which may come before the prefix, as in
    // the "x TargetName" case. A missing delimiter returns the whole text.
    struct Case { const char* s; const char* prefix; const char* delim; const char* want; } cases[] = {
        {"TargetName=disk1", "TargetName", "=", "disk1"},
        {"TargetName=disk1", "Nothing", "=", ""},
        {"TargetName=disk1", "TargetName", "#", "TargetName=disk1"},
        {"a=b=c", "a", "=", "b=c"},
        {"x TargetName", "TargetName", "x", " TargetName"},  // the prefix may occur anywhere
        {"targetname=disk1", "TargetName", "=", ""},          // case-sensitive
        {"abc", "", "b", ""},
    };
    for (auto c : cases)
        EXPECT_EQ(TextAfterDelimiter(c.s, c.prefix, c.delim), c.want) << c.s << " / " << c.prefix;
}

TEST(Text, ReplaceAllTextNeverSearchesWhatItInserted)
{
    // "aaa" with "a" replaced by "aa" gives six letters and ends, because the search resumes after
    // each inserted text.
    EXPECT_EQ(ReplaceAllText("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAllText("/a/b/", "/", "\\"), "\\a\\b\\");
    // An empty search text changes nothing; matching is case-sensitive.
    EXPECT_EQ(ReplaceAllText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAllText("abcabc", "bc", ""), "aa");
    EXPECT_EQ(ReplaceAllText("ABC", "b", "x"), "ABC");
}

TEST(Text, BytesToSizeText)
{
    // Units truncate: 1023 bytes is 0 KB. KB is used up to 1024 KB (1048576 bytes), so 1049600
    // (1025 KB) is the first MB case at 1 MB. Negative sizes count by magnitude, and LLONG_MIN
    // still gives 2^63 / 2^20 = 8796093022208. With omit set, the unit is left off.
    struct Case { bool omit; std::int64_t bytes; const char* want; } cases[] = {
        {false, 1023, "0 KB"},          {false, 1048576, "1024 KB"},      {false, 1049600, "1 MB"},
        {false, 5000000000LL, "4768 MB"}, {true, 5000000000LL, "4768"},   {true, 2048, "2"},
        {false, -2048, "2 KB"},         {false, LLONG_MIN, "8796093022208 MB"},
    };
    for (auto c : cases)
        EXPECT_EQ(BytesToSizeText(c.omit, c.bytes), c.want) << c.bytes;
}

TEST(Text, LeftAndCharArrays)
{
    EXPECT_EQ(LeftText("abc", 2), "ab");
    EXPECT_EQ(LeftText("abc", 9), "abc");
    EXPECT_EQ(LeftText("abc", 0), "");
    // A count past the end gives the whole text; a count of zero or below gives "".
    EXPECT_EQ(LeftText("abc", -1), "");

    // buf starts with its zero, so the 'x' after it is never read.
    char buf[8] = {0, 'x'};
    EXPECT_EQ(CharArrayToText(buf), "");
    const char full[4] = {'a', 'b', 'c', 'd'};  // no zero: all of it, nothing beyond
    EXPECT_EQ(CharArrayToText(full), "abcd");
    // Stops at the first zero within the length given.
    EXPECT_EQ(CharArrayToText2("ab\0cd", 5), "ab");
}

TEST(Text, FileNameWithoutExtension)
{
    // Only the last dot of the name part counts: "dir.d" in a folder is ignored, ".log" leaves
    // nothing, and "C:" ends the folder part like a backslash.
    struct Case { const char* path; const char* want; } cases[] = {
        {"C:\\x\\report.final.exe", "report.final"}, {"C:\\x\\Disk.Tool.exe", "Disk.Tool"},
        {"C:\\x\\noext", "noext"},                  {"C:\\x\\.log", ""},
        {"C:name.exe", "name"},                     {"C:\\dir.d\\file", "file"},
    };
    for (auto c : cases)
        EXPECT_EQ(FileNameWithoutExtAnsi(c.path), c.want) << c.path;
    // The folder keeps its trailing backslash.
    EXPECT_EQ(ExtractFilePathAnsi("C:\\x\\a.exe"), "C:\\x\\");
    // The wide form is cut on its own characters: in a double-byte code page the second byte of U+8868 is a
    // backslash, which must not split the name.
    EXPECT_EQ(FileNameWithoutExt(L"C:\\x\\\u8868\u793a.exe"), L"\u8868\u793a");
    EXPECT_EQ(FileNameWithoutExt(L"C:n.a.exe"), L"n.a");
}

// In code page 932 the second byte of U+8868 (0x95 0x5C) and of U+30BD (0x83 0x5C) is a backslash.
TEST(Text, AnsiSearchSkipsTheSecondByteOfATwoByteCharacter)
{
    // In the first case the separators sit at 1, 2 and 4; the 0x5C at 6 follows the lead byte
    // 0x95, so 4 is returned. In "\\\x5C" the second byte follows no lead byte and counts.
    struct Case { const char* text; std::size_t want; } cases[] = {
        {"C:\\x\\\x95\x5C.iso", 4},       {"C:\\\x83\x5C\\\x95\x5C", 5}, {"\x95\x5C", std::string::npos},
        {"\x95\x5C\\", 2},                {"a\\\x95", 1},                  {"\x83\x5C\x83\x5C", std::string::npos},
        {"\\\x5C", 1},                       {"", std::string::npos},
    };
    for (auto c : cases) {
        // Passing the code page 932 lead-byte test makes the result independent of the system code
        // page.
        EXPECT_EQ(rt::FindLastOfAnsi(c.text, "\\:", IsLeadByte932), c.want) << c.text;
        // Without the code page's lead bytes every byte is a character of its own.
        EXPECT_EQ(rt::FindLastOfAnsi(c.text, "\\:", nullptr), std::string_view(c.text).find_last_of("\\:"));
    }
}

#if defined(_WIN32)
TEST(Text, PathCutsKeepCharactersWholeUnderCodePage932)
{
    CV_REQUIRE_CODE_PAGE(932);
    // In the last case both 0x5C bytes are trail bytes, so there is no folder, and only the last
    // extension ".b" is cut.
    struct Case { const char* path; const char* folder; const char* name; const char* bare; } cases[] = {
        {"C:\\x\\\x95\x5C.iso", "C:\\x\\", "\x95\x5C.iso", "\x95\x5C"},
        {"C:\\\x83\x5C\\\x95\x5C.iso", "C:\\\x83\x5C\\", "\x95\x5C.iso", "\x95\x5C"},
        {"C:\\x\\\x83\x5C", "C:\\x\\", "\x83\x5C", "\x83\x5C"},
        {"\x95\x5C\x83\x5C.a.b", "", "\x95\x5C\x83\x5C.a.b", "\x95\x5C\x83\x5C.a"},
    };
    for (auto c : cases) {
        EXPECT_EQ(ExtractFilePathAnsi(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileNameAnsi(c.path), c.name) << c.path;
        EXPECT_EQ(FileNameWithoutExtAnsi(c.path), c.bare) << c.path;
    }
}

// The runtime's conversions under the code page of the ordinary test run.
TEST(Text, ConversionsUnderCodePage1252)
{
    CV_REQUIRE_CODE_PAGE(1252);
    // A letter the code page lacks: its default character, or its look-alike where one is asked for.
    EXPECT_EQ(rt::WideToAnsi(L"J\u00fcrgen \u0105 \uff34"), "J\xFCrgen ? ?");
    // LookAlike asks for a best-fit byte, so the full-width T becomes T instead of '?'.
    EXPECT_EQ(rt::WideToAnsi(L"\uff34", rt::Substitute::LookAlike), "T");
    EXPECT_EQ(rt::Utf8ToAnsi("J\xC3\xBCrgen \xC4\x85"), "J\xFCrgen ?");
    EXPECT_EQ(rt::AnsiToUtf8("J\xFCrgen"), "J\xC3\xBCrgen");
    // A four-byte UTF-8 sequence survives the round trip through wide text.
    EXPECT_EQ(rt::WideToUtf8(rt::Utf8ToWide("\xC4\x85\xF0\x9F\x98\x80")), "\xC4\x85\xF0\x9F\x98\x80");

    // Starts non-empty to show the output is replaced on success and emptied on failure.
    std::string ansi = "left over";
    EXPECT_TRUE(rt::WideToAnsiExactly(L"C:\\J\u00fcrgen\\a.iso", ansi));
    EXPECT_EQ(ansi, "C:\\J\xFCrgen\\a.iso");
    // Each fails, even with a real '?' beside the lacking letter.
    for (const wchar_t* lacking : {L"C:\\\uff34ools\\a.iso", L"\u0105", L"?\u0105"}) {
        EXPECT_FALSE(rt::WideToAnsiExactly(lacking, ansi));
        EXPECT_EQ(ansi, "");
    }
    // Empty input converts exactly.
    EXPECT_TRUE(rt::WideToAnsiExactly(L"", ansi));
}
#endif

TEST(Text, FailureTexts)
{
    char text[1024] = "Medium not present";
    EXPECT_EQ(EngineFailureText("VeraDive_CdvdBurnerGrabber_Release", 8, 21, text, sizeof text),
              "VeraDive_CdvdBurnerGrabber_Release() failed, exception 8, status 21, text \"Medium not present\"");
    // The status prints as signed 32 bits: 0x80070015 gives -2147024875, and 0xFFFFFFFF gives -1
    // below.
    EXPECT_EQ(EngineFailureText("VeraDive_CdvdBurnerGrabber_Create", 6, 0x80070015u, text, sizeof text),
              "VeraDive_CdvdBurnerGrabber_Create() failed, exception 6, status -2147024875, text "
              "\"Medium not present\"");
    // Calls that name themselves in their own way: no parentheses added.
    EXPECT_EQ(EngineFailureTextAs("VeraDive_CdvdBurnerGrabber_Blank", 8, 0, text, sizeof text),
              "VeraDive_CdvdBurnerGrabber_Blank failed, exception 8, status 0, text \"Medium not present\"");
    // RedeZidi failures have no text part.
    EXPECT_EQ(RedeZidiFailureText("VeraDive_RedeZidi_GetVersion", 5, 0xFFFFFFFFu),
              "VeraDive_RedeZidi_GetVersion() failed, exception 5, status -1");
    char unterminated[1024];
    std::fill(std::begin(unterminated), std::end(unterminated), 'z');
    // With no zero in 1024 'z' bytes, the text is bounded by the size given: all 1024 appear and
    // nothing beyond.
    const std::string t = EngineFailureText("F", 1, 0, unterminated, sizeof unterminated);
    EXPECT_EQ(t.size(), std::string("F() failed, exception 1, status 0, text \"\"").size() + 1024);
}

#if defined(_WIN32)
// The engine's texts are in the code page; the binding's messages carry them as UTF-8.
TEST(Text, FailureTextsCarryTheEngineTextAsUtf8)
{
    char text[1024] = {};
    // WideToAnsi gives code-page bytes like the engine's, and the failure text turns them into
    // UTF-8.
    const std::string ansi = WideToAnsi(L"Datentr\u00e4ger fehlt");
    ansi.copy(text, ansi.size());
    EXPECT_EQ(EngineFailureText("F", 8, 0, text, sizeof text),
              "F() failed, exception 8, status 0, text \"Datentr\xC3\xA4ger fehlt\"");
    EXPECT_EQ(Utf8ToWide("Spur \xC4\x85"), L"Spur \u0105");
}
#endif

TEST(Text, LogLineAndSwitchValues)
{
    // Fields are zero-padded to two digits, or three for milliseconds, joined by the separator
    // given. The stamp always ends with ": ", even for an empty message, which gives the
    // 14-character stamp that LogMessages strips.
    EXPECT_EQ(FormatLogLine(14, 3, 7, 45, ':', "VeraDive_Destroy: Grabber"), "14:03:07.045: VeraDive_Destroy: Grabber");
    EXPECT_EQ(FormatLogLine(0, 0, 0, 999, '.', ""), "00.00.00.999: ");

    // Leading spaces and a sign are taken, trailing text is not. Anything outside 32 bits gives
    // the default, so 2147483648 fails while -2147483648 fits.
    struct Case { const char* s; std::int32_t want; } cases[] = {
        {"1", 1}, {"0", 0}, {"", 0}, {"abc", 0}, {"1x", 0}, {" 7", 7}, {"-3", -3}, {"+2", 2},
        {"2147483647", INT32_MAX}, {"2147483648", 0}, {"-2147483648", INT32_MIN}, {"99999999999999999999", 0},
    };
    for (auto c : cases)
        EXPECT_EQ(StrToIntDef(c.s, 0), c.want) << c.s;
}

TEST(Text, YesNoFromTheStringTable)
{
    EXPECT_EQ(BoolToYesNo(true, true), "Yes");
    EXPECT_EQ(BoolToYesNo(false, true), "No");
    EXPECT_EQ(BoolToYesNo(false, false), "No");
    EXPECT_EQ(LoadSbString(15109), "Scanning devices");
    EXPECT_EQ(LoadSbString(15166), "Grabbing complete");
    // An id without a string gives "".
    EXPECT_EQ(LoadSbString(15100), "");
}

TEST(Text, SameTextAnsiIgnoresCase)
{
    EXPECT_TRUE(SameTextAnsi("boot.img", "BOOT.IMG"));
    EXPECT_FALSE(SameTextAnsi("boot.img", "boot.im"));
}
