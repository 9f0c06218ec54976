/*
 * Checks FormatText, a printf-like filler over 64-bit integer and string arguments: %d, %X with
 * width and zero flag, %s and %%, plus what it leaves as written.
 */
#include "sbFormat.h"

#include <gtest/gtest.h>

TEST(FormatText, FillsEachDirectiveInTurn)
{
    struct Case {
        const char* format;
        std::initializer_list<TsbFormatArg> args;
        const char* expected;
    };
    // -1 under %02X prints FFFFFFFF, 32 bits wide. A directive without an argument, of an unknown
    // kind or with an unusable width is copied as written, and %s prints an integer in decimal.
    const Case cases[] = {
        {"%d MBs of cache", {std::int64_t{160}}, "160 MBs of cache"},
        {"Disc status: 0x%02X, type %d", {std::int64_t{2}, std::int64_t{-1}}, "Disc status: 0x02, type -1"},
        {"0x%02X", {std::int64_t{255}}, "0xFF"},
        {"0x%02X", {std::int64_t{-1}}, "0xFFFFFFFF"},
        {"Blank: %s, %d", {std::string("Yes"), std::int64_t{-2147483648LL}}, "Blank: Yes, -2147483648"},
        {"100%% %s", {std::string("done")}, "100% done"},
        {"%05d|%5s", {std::int64_t{-42}, std::string("ab")}, "-0042|   ab"},
        // More directives than arguments, unknown kinds, a dangling percent: left as written.
        {"%d and %d", {std::int64_t{1}}, "1 and %d"},
        {"%n %p %", {std::int64_t{1}}, "%n %p %"},
        {"%999999999999d", {std::int64_t{1}}, "%999999999999d"},
        {"%s", {std::int64_t{7}}, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
}
