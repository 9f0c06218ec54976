/*
 * Checks the PNG and ICO decoders against fixture files. Each good file is decoded and compared
 * byte for byte with a stored .bgra dump, and each broken one must fail with an exact error text
 * and leave the pixel buffer empty. The ICO tests also pin which directory entry PickIconEntry
 * chooses for a requested size, and that cut-off directories are refused. The last test decodes
 * the shipped skin artwork under CV_RESOURCES at the sizes the program asks for.
 */
#include "Ico.h"
#include "Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace imaging;

namespace {

// CV_IMAGING_FIXTURES must be defined by the build as the fixture folder's path, or this file does
// not compile.
const std::filesystem::path kFixtures = CV_IMAGING_FIXTURES;

std::vector<std::uint8_t> Bytes(const std::string& name)
{
    // A missing file leaves the stream failed, so the iterator range below is empty and Bytes
    // returns an empty vector instead of throwing. The comparison then reports the size mismatch.
    std::ifstream in(kFixtures / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first pixel that differs, as "x,y", or empty when the images match byte for byte.
std::string FirstDifference(const Image& img, const std::vector<std::uint8_t>& want)
{
    // The sizes are checked first, so the byte loop below never reads past the end of img.bgra.
    if (img.bgra.size() != want.size())
        return "size " + std::to_string(img.bgra.size()) + " != " + std::to_string(want.size());
    // Byte i belongs to pixel i / 4, since there are four bytes per pixel, at x = pixel % width
    // and y = pixel / width. With width 13 and i = 60, that is pixel 15, reported as "2,1".
    for (std::size_t i = 0; i < want.size(); ++i)
        if (img.bgra[i] != want[i])
            return std::to_string(i / 4 % img.width) + "," + std::to_string(i / 4 / img.width);
    return {};
}

}  // namespace

// Cases are named by PNG colour type and bit depth. The adam7 ones include sizes that are not
// multiples of 8, down to 1 x 1, where some interlace passes hold no pixels. partlyTransparent is
// expected exactly, so a wrong alpha flag fails even when the pixels match.
TEST(Png, DecodesEveryColourTypeDepthAndInterlacePixelExact)
{
    struct Case { const char* name; int width, height; bool transparent; } cases[] = {
        {"type0-depth1", 13, 11, false}, {"type0-depth2", 13, 11, false}, {"type0-depth4", 13, 11, false},
        {"type0-depth8", 13, 11, false}, {"type0-depth16", 13, 11, false}, {"type2-depth8", 13, 11, false},
        {"type2-depth16", 13, 11, false}, {"type3-depth1", 13, 11, false}, {"type3-depth2", 13, 11, false},
        {"type3-depth4", 13, 11, false}, {"type3-depth8", 13, 11, false}, {"type4-depth8", 13, 11, true},
        {"type4-depth16", 13, 11, true}, {"type6-depth8", 13, 11, true}, {"type6-depth16", 13, 11, true},
        {"type6-depth8-adam7", 13, 11, true}, {"type0-depth1-adam7", 13, 11, false},
        {"type3-depth4-adam7", 9, 9, false}, {"type2-depth16-adam7", 5, 3, false}, {"tiny-adam7", 1, 1, true},
        // A transparency key makes the matching pixels transparent, so these need blending too.
        {"type0-depth8-trns", 13, 11, true}, {"type2-depth16-trns", 13, 11, true},
        {"type3-depth8-trns", 13, 11, true}, {"type2-depth8-split", 13, 11, false},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE attaches the case name to every failure in this iteration. The ASSERT below
        // ends the whole test at the first file that fails to decode.
        SCOPED_TRACE(c.name);
        const auto d = DecodePngFile(kFixtures / (std::string(c.name) + ".png"));
        ASSERT_TRUE(d.ok()) << d.error;
        EXPECT_EQ(d.image.width, c.width);
        EXPECT_EQ(d.image.height, c.height);
        EXPECT_EQ(d.image.partlyTransparent, c.transparent);
        // The expected dump shares the fixture's base name. An empty result means identical bytes,
        // and anything else names the first differing pixel.
        EXPECT_EQ(FirstDifference(d.image, Bytes(std::string(c.name) + ".bgra")), "");
    }
}

// The error texts are compared exactly, so rewording a decoder message breaks this test. A file
// without an end chunk is reported the same way as a cut file.
TEST(Png, RefusesBrokenFilesWithAReason)
{
    struct Case { const char* name; const char* reason; } cases[] = {
        {"truncated.png", "truncated file"},
        {"bad-crc.png", "CRC mismatch"},
        {"huge.png", "image too large"},
        {"short-data.png", "image data too short"},
        {"bad-filter.png", "unknown row filter"},
        {"bad-depth.png", "bad colour type or bit depth"},
        {"no-plte.png", "PLTE chunk missing"},
        {"index-past-palette.png", "palette index out of range"},
        {"no-iend.png", "truncated file"},
        {"missing-file.png", "cannot open the file"},
    };
    for (const auto& c : cases) {
        const auto d = DecodePngFile(kFixtures / c.name);
        EXPECT_EQ(d.error, c.reason) << c.name;
        // A failed decode must leave the buffer empty, never partly filled.
        EXPECT_TRUE(d.image.bgra.empty()) << c.name;
    }
}

TEST(Png, RefusesEveryPrefixOfAGoodFile)
{
    // Each cut lands somewhere else: in the signature, a chunk header, chunk data or a CRC.
    const auto whole = Bytes("type6-depth8-adam7.png");
    // n runs from 0 to size - 1, so every strict prefix, from empty to one byte short, must fail.
    // The whole file must then succeed, which shows the failures come from the cut alone.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(DecodePng(std::span(whole.data(), n)).ok()) << n;
    EXPECT_TRUE(DecodePng(whole).ok());
}

TEST(Png, HonoursTheCallersPixelLimit)
{
    Limits small;
    // The limit is inclusive: this 13 x 11 image has 143 pixels, so it is refused at 142 and
    // accepted at 143.
    small.maxPixels = 13 * 11 - 1;
    EXPECT_EQ(DecodePngFile(kFixtures / "type2-depth8.png", small).error, "image too large");
    small.maxPixels = 13 * 11;
    EXPECT_TRUE(DecodePngFile(kFixtures / "type2-depth8.png", small).ok());
}

// The expected picks follow the test's name: an exact size, else the nearest larger one, else the
// largest. Asking 1 goes up to entry 0. Asking 17 or 20 both land on entry 4. Asking 256 is above
// every entry, so the largest, entry 5, wins.
TEST(Ico, PicksExactElseNearestLargerElseLargest)
{
    std::vector<IconEntry> entries;
    std::string error;
    const auto bytes = Bytes("sizes.ico");
    ASSERT_TRUE(ReadIconDirectory(bytes, entries, error)) << error;
    ASSERT_EQ(entries.size(), 6u);
    struct Case { int asked, entry; } cases[] = {
        {16, 0}, {1, 0}, {17, 4}, {20, 4}, {24, 3}, {32, 2} /* the 8-bit one beats the 1-bit one */, {33, 5},
        {48, 5}, {256, 5},
    };
    for (auto c : cases)
        EXPECT_EQ(PickIconEntry(entries, c.asked), c.entry) << c.asked;
    // An empty directory gives -1, so a caller must check the result before indexing with it.
    EXPECT_EQ(PickIconEntry({}, 16), -1);
}

// Each size selects a different kind of entry, and all of them must report partial transparency
// and match sizes-N.bgra exactly.
TEST(Ico, DecodesBitmapAndPngEntriesPixelExact)
{
    // 16: 32-bit with alpha; 20: 24-bit with mask; 24: 4-bit; 32: 8-bit; 48: a PNG entry.
    for (int size : {16, 20, 24, 32, 48}) {
        SCOPED_TRACE(size);
        const auto d = DecodeIcoFile(kFixtures / "sizes.ico", size);
        ASSERT_TRUE(d.ok()) << d.error;
        EXPECT_EQ(d.image.width, size);
        EXPECT_EQ(d.image.height, size);
        EXPECT_TRUE(d.image.partlyTransparent);
        EXPECT_EQ(FirstDifference(d.image, Bytes("sizes-" + std::to_string(size) + ".bgra")), "");
    }
}

TEST(Ico, RefusesEntriesOutsideTheFileAndTruncatedDirectories)
{
    EXPECT_EQ(DecodeIcoFile(kFixtures / "outside.ico", 16).error, "icon entry outside the file");
    const auto whole = Bytes("sizes.ico");
    // 6 + 6 * 16 = 102 bytes is a 6-byte ICO header plus six 16-byte directory entries. Every cut
    // shorter than that must fail.
    for (std::size_t n = 0; n < 6 + 6 * 16; ++n)
        EXPECT_FALSE(DecodeIco(std::span(whole.data(), n), 16).ok()) << n;
    // A valid PNG fed to the icon decoder is refused as "not an icon file".
    EXPECT_EQ(DecodeIcoFile(kFixtures / "type2-depth8.png", 16).error, "not an icon file");
}

TEST(Artwork, EverySkinPictureAndIconDecodesAtTheSizesAsked)
{
    const std::filesystem::path resources = CV_RESOURCES;
    const char* const icons[] = {"icon_menu_internet", "icon_menu_settings", "icon_menu_help", "icon_sub_back",
                                 "vdrive_mount", "vdrive_unmount", "vdrive_disc-to-iso"};
    for (const char* skin : {"Windows 11 Light", "Windows 11 Dark"}) {
        const auto dir = resources / "skins" / "SKINS" / skin / "icons";
        SCOPED_TRACE(skin);
        // Each name is copied into a std::string so that name + ".ico" concatenates.
        for (const std::string name : icons) {
            for (int size : {48, 96}) {
                const auto d = DecodeIcoFile(dir / (name + ".ico"), size);
                ASSERT_TRUE(d.ok()) << name << ": " << d.error;
                EXPECT_EQ(d.image.width, size) << name;
                // The back button's 48-pixel picture has no size in its name.
                std::string picture = name;
                // The matching pictures end in _48 or _96, except the back button at 48, whose
                // file is plain icon_sub_back.png.
                if (name != "icon_sub_back" || size != 48)
                    picture += size == 48 ? "_48" : "_96";
                const auto png = DecodePngFile(dir / (picture + ".png"));
                ASSERT_TRUE(png.ok()) << name << ": " << png.error;
                EXPECT_EQ(png.image.width, size) << name;
                EXPECT_TRUE(png.image.partlyTransparent) << name;
            }
        }
        // icon_go is checked only at 32, and only by its width.
        EXPECT_EQ(DecodeIcoFile(dir / "icon_go.ico", 32).image.width, 32);
        const auto blank = DecodePngFile(dir / "blank.png");
        ASSERT_TRUE(blank.ok()) << blank.error;
        // 48 * 48 * 4 = 9216 zero bytes is every byte of a 48 x 48 picture, so blank.png must be
        // fully zero.
        EXPECT_EQ(std::count(blank.image.bgra.begin(), blank.image.bgra.end(), 0), 48 * 48 * 4);
        const auto logo = DecodePngFile(dir / "cv-virtualdrive.png");
        // The error is streamed so that a failed decode shows its reason beside the wrong width.
        EXPECT_EQ(logo.image.width, 240) << logo.error;
    }
    // The application icon must yield each of these five sizes exactly.
    for (int size : {16, 24, 32, 48, 256})
        EXPECT_EQ(DecodeIcoFile(resources / "app.ico", size).image.width, size);
}
