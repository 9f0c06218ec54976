#include "IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ini;

namespace {

// A skin's settings file as a person writes it: mixed case, blanks, comments, style lines full of ';'.
const char* const kSettings =
    "\xEF\xBB\xBF[General]\r\n"
    "Icons = icons \r\n"
    "; a comment line\r\n"
    "  ;Icons=commented out\r\n"
    "StartButtBack=$00B98711\r\n"
    "DisableAero=1\r\n"
    "Quoted=\" padded \"\r\n"
    "Empty=\r\n"
    "garbage line without an equals sign\n"
    "=no key\n"
    "icons=second occurrence loses\n"
    "[tile]\n"
    "Style.1=.panel {display: inline-block; width: 360px;}\n"
    "Style.2=a {text-decoration: none}\r"
    "[ General ]\n"
    "FormColor=#102030\n"
    "DisableAero=0\n"
    "[Lonely]\n";

}  // namespace

TEST(Ini, ReadsTextsAsTheSystemsIniFunctionsDo)
{
    const IniFile ini(kSettings);
    struct Case { const char* section; const char* key; const char* want; } cases[] = {
        {"General", "Icons", "icons"},              // blanks around the value dropped, BOM ignored
        {"GENERAL", "ICONS", "icons"},              // names match without regard to case
        {"General", "StartButtBack", "$00B98711"},
        {"General", "Quoted", " padded "},          // one pair of quotes dropped, the inside kept as it is
        {"General", "Empty", ""},                   // present but empty: not the default
        {"General", "Missing", "default"},
        {"General", "FormColor", "#102030"},        // a repeated section adds its new keys
        {"General", "DisableAero", "1"},            // and the first occurrence of a key wins
        {"Tile", "Style.1", ".panel {display: inline-block; width: 360px;}"},
        {"Tile", "Style.2", "a {text-decoration: none}"},  // a lone CR ends a line too
        {"Tile", "Style.3", "default"},
        {"Nowhere", "Icons", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.want) << c.section << "/" << c.key;
}

TEST(Ini, ReadsNumbersAndSwitches)
{
    const IniFile ini("[n]\ndec=42\nneg=-7\nhex=$1F\ncx=0x10\nbad=12a\nbig=4294967296\nword=abc\nzero=0\n");
    struct Case { const char* key; int want; } cases[] = {
        {"dec", 42}, {"neg", -7}, {"hex", 31}, {"cx", 16}, {"bad", -1}, {"big", -1}, {"word", -1}, {"none", -1},
    };
    for (auto c : cases)
        EXPECT_EQ(ini.ReadInteger("n", c.key, -1), c.want) << c.key;
    EXPECT_TRUE(ini.ReadBool("n", "dec", false));
    EXPECT_FALSE(ini.ReadBool("n", "zero", true));
    EXPECT_TRUE(ini.ReadBool("n", "word", true));  // not a number: the default
    std::int64_t v = 0;
    EXPECT_TRUE(ParseInteger("$FFFFFFFFFFFFFFFF", v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(ParseInteger("99999999999999999999", v));
    EXPECT_FALSE(ParseInteger("$", v));
}

TEST(Ini, ListsSectionsAndKeys)
{
    const IniFile ini(kSettings);
    EXPECT_TRUE(ini.SectionExists("general"));
    EXPECT_FALSE(ini.SectionExists("Lonely"));  // a header without keys, as the system's functions see it
    EXPECT_FALSE(ini.SectionExists("Nowhere"));
    EXPECT_TRUE(ini.ValueExists("General", "empty"));
    EXPECT_FALSE(ini.ValueExists("General", "Missing"));
    EXPECT_EQ(ini.ReadSection("general"), (std::vector<std::string>{"Icons", "StartButtBack", "DisableAero", "Quoted",
                                                                      "Empty", "FormColor"}));
    EXPECT_EQ(ini.ReadSection("Tile"), (std::vector<std::string>{"Style.1", "Style.2"}));
}

TEST(Ini, SurvivesBinaryAndBrokenInput)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7919) & 0xFF);
    binary += std::string("\n[a]\nk\0=v\0w\n[unclosed\nx=1\n", 25);
    const IniFile ini(binary);
    EXPECT_EQ(ini.ReadString("a", std::string("k\0", 2), "d"), std::string("v\0w", 3));
    EXPECT_EQ(ini.ReadString("unclosed", "x", "d"), "d");  // keys under a broken header belong nowhere
}

TEST(Ini, LoadsFilesAndRefusesMissingOnes)
{
    const auto path = std::filesystem::temp_directory_path() / "cv-ini-test.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << kSettings;
    }
    IniFile ini("[x]\ny=1\n");
    EXPECT_TRUE(ini.LoadFromFile(path));
    EXPECT_EQ(ini.ReadString("General", "Icons", ""), "icons");
    EXPECT_FALSE(ini.ValueExists("x", "y"));  // the old contents are gone
    std::filesystem::remove(path);
    EXPECT_FALSE(ini.LoadFromFile(path));
    EXPECT_FALSE(ini.SectionExists("General"));
}

// The skins' files are read whole, by their native names, up to a limit; the reads go in chunks, so sizes around
// a chunk's end and the limit itself are where a reader slips.
TEST(WholeFile, ReadsEveryByteUpToTheLimitAndRefusesMore)
{
    const auto path = std::filesystem::temp_directory_path() / "cv-whole-file-test.bin";
    constexpr std::uint64_t kChunk = 64 * 1024;
    struct Case {
        std::uint64_t size, limit;
        files::ReadResult result;
    };
    for (const Case& c : {Case{0, 10, files::ReadResult::Ok}, Case{10, 10, files::ReadResult::Ok},
                          Case{11, 10, files::ReadResult::TooLarge}, Case{kChunk, kChunk, files::ReadResult::Ok},
                          Case{kChunk + 1, kChunk + 1, files::ReadResult::Ok},
                          Case{kChunk + 1, kChunk, files::ReadResult::TooLarge},
                          Case{3 * kChunk + 7, 1u << 20, files::ReadResult::Ok}}) {
        std::string bytes(static_cast<std::size_t>(c.size), '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 131 + 7);
        {
            std::ofstream out(path, std::ios::binary);
            out << bytes;
        }
        std::vector<std::uint8_t> got{1, 2, 3};
        EXPECT_EQ(files::ReadWholeFile(path, c.limit, got), c.result) << c.size << " bytes, limit " << c.limit;
        if (c.result == files::ReadResult::Ok)
            EXPECT_TRUE(std::string(got.begin(), got.end()) == bytes) << c.size << " bytes";
        else
            EXPECT_TRUE(got.empty());
    }
    std::filesystem::remove(path);
    std::vector<std::uint8_t> got{1};
    EXPECT_EQ(files::ReadWholeFile(path, 10, got), files::ReadResult::CannotOpen);
    EXPECT_TRUE(got.empty());
}
