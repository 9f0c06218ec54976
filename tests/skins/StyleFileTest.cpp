// Style files: the shipped ones read, broken ones are refused with a sentence saying why, and the compressed form.
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "StyleFile.h"

namespace {

// The text's bytes unchanged, NULs and high bytes included.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A missing file gives an empty vector, which ParseStyle refuses as empty; the ASSERT then reports
// the path.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// All eleven required colours; window #010203 and highlight-text #0a0b0c are the values checked.
const std::string kColours = "window = #010203\nwindow-text = #ffffff\nface = #000000\nface-text = #000000\n"
                             "hot = #000000\npressed = #000000\nborder = #000000\nedit = #000000\n"
                             "edit-text = #000000\nhighlight = #000000\nhighlight-text = #0a0b0c\n";
// Shows what is tolerated: a UTF-8 byte-order mark, a comment and a blank line before "VSF 1",
// "\r\n" line ends mixed with "\n", and a key written "Name".
const std::string kValid = "\xEF\xBB\xBF; a comment\n\nVSF 1\r\nName = Night\r\ndark = 1\n" + kColours;

TEST(StyleFile, ShippedStylesRead)
{
    const struct {
        const char* path;
        const char* name;
        bool dark;
    } shipped[] = {
        {CV_RESOURCES "/skins/SKINS/Windows 11 Light/Windows 11 Light.vsf", "Windows 11 Light", false},
        {CV_RESOURCES "/skins/SKINS/Windows 11 Dark/Windows 11 Dark.vsf", "Windows 11 Dark", true},
        {CV_RESOURCES "/styles/windows10-dark.vsf", "Windows10 Dark", true},
    };
    for (const auto& s : shipped) {
        // Each shipped style must parse and give its name and dark flag.
        const auto parsed = style::ParseStyle(ReadFile(s.path));
        ASSERT_TRUE(parsed.ok()) << s.path << ": " << parsed.error;
        EXPECT_EQ(parsed.style.name, s.name);
        EXPECT_EQ(parsed.style.dark, s.dark);
    }
}

TEST(StyleFile, KeysAndColoursAreRead)
{
    const auto parsed = style::ParseStyle(Bytes(kValid));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.style.name, "Night");
    EXPECT_TRUE(parsed.style.dark);
    // #010203 turns into 0x030201, as red in the low byte and blue in the third.
    EXPECT_EQ(parsed.style.colors[style::kWindow], 0x030201u);  // 0x00BBGGRR
    EXPECT_EQ(parsed.style.colors[style::kHighlightText], 0x0C0B0Au);
    // With no "dark" key the style is light.
    EXPECT_FALSE(style::ParseStyle(Bytes("VSF 1\nname = Day\n" + kColours)).style.dark);
}

TEST(StyleFile, BrokenFilesAreRefusedWithTheReason)
{
    // Each text is checked against its exact error sentence. "a\x01" "b" is split so that the
    // escape stays the single byte 0x01 and does not swallow the "b". The zero-byte text is built
    // with length 17, because the string constructor would otherwise stop at the NUL. 300 KiB of
    // ';' is over the 262144-byte limit.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "not a style file: it is empty"},
        {"; only a comment\n", "not a style file: it is empty"},
        {"[General]\nname = x\n", "not a style file: the first line is not \"VSF 1\""},
        {"VSF 2\n", "style format version \"2\" is not supported"},
        {"VSF 1\nname Night\n", "line 2: expected \"key = value\""},
        {"VSF 1\nname = x\nshadow = 3\n", "line 3: unknown key \"shadow\""},
        {"VSF 1\nname = x\nname = y\n", "line 3: \"name\" is given twice"},
        {"VSF 1\nname = x\nwindow = #12345\n", "line 3: \"#12345\" is not a colour of the form #rrggbb"},
        {"VSF 1\nname = x\nwindow = 0x123456\n", "line 3: \"0x123456\" is not a colour of the form #rrggbb"},
        {"VSF 1\nname = x\ndark = yes\n", "line 3: dark must be 0 or 1, not \"yes\""},
        {"VSF 1\nname =\n", "line 2: the name must have 1 to 100 bytes"},
        {"VSF 1\nname = " + std::string(101, 'n') + "\n", "line 2: the name must have 1 to 100 bytes"},
        {"VSF 1\nname = a\x01" "b\n", "line 2: the name holds a control character"},
        {std::string("VSF 1\nname = a\0b\n", 17), "line 2: the text holds a zero byte"},
        {"VSF 1\n" + kColours, "the style has no name"},
        {"VSF 1\nname = x\nwindow = #000000\n", "the colour \"window-text\" is missing"},
        {"VSF 1\n" + std::string(300 * 1024, ';'), "the style text is larger than 262144 bytes"},
    };
    for (const auto& c : cases) {
        const auto parsed = style::ParseStyle(Bytes(c.text));
        // Only the first 60 bytes of the input are printed, so the 300 KiB case keeps failure
        // output short.
        EXPECT_EQ(parsed.error, c.error) << c.text.substr(0, 60);
    }
}

// "VSFZ", then the declared text length as four little-endian bytes, then zlib data from
// compress(). compressBound gives the largest possible output, and compress lowers size to the
// real length.
std::vector<std::uint8_t> Compressed(const std::string& text, std::uint32_t declared)
{
    std::vector<std::uint8_t> out = {'V', 'S', 'F', 'Z', std::uint8_t(declared), std::uint8_t(declared >> 8),
                                     std::uint8_t(declared >> 16), std::uint8_t(declared >> 24)};
    uLongf size = compressBound(uLong(text.size()));
    std::vector<std::uint8_t> z(size);
    EXPECT_EQ(compress(z.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size())), Z_OK);
    out.insert(out.end(), z.begin(), z.begin() + long(size));
    return out;
}

TEST(StyleFile, CompressedFormReadsLikeTheText)
{
    const auto parsed = style::ParseStyle(Compressed(kValid, std::uint32_t(kValid.size())));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.style.name, "Night");
    EXPECT_EQ(parsed.style.colors[style::kWindow], 0x030201u);

    // Half of the data, so the zlib stream ends too soon.
    auto truncated = Compressed(kValid, std::uint32_t(kValid.size()));
    truncated.resize(truncated.size() / 2);
    EXPECT_EQ(style::ParseStyle(truncated).error, "the compressed style data is damaged");
    // A declared length one byte off in either direction from the real text is also treated as
    // damage.
    EXPECT_EQ(style::ParseStyle(Compressed(kValid, std::uint32_t(kValid.size()) - 1)).error,
              "the compressed style data is damaged");
    EXPECT_EQ(style::ParseStyle(Compressed(kValid, std::uint32_t(kValid.size()) + 1)).error,
              "the compressed style data is damaged");
    // A declared length over the limit is reported as too large, not as damaged.
    EXPECT_EQ(style::ParseStyle(Compressed(kValid, 0xFFFFFFFFu)).error, "the style text is larger than 262144 bytes");
    // Five bytes cannot hold the eight-byte header, so this counts as truncated.
    EXPECT_EQ(style::ParseStyle(Bytes("VSFZ\x01")).error, "the compressed style data is truncated");
}

}  // namespace
