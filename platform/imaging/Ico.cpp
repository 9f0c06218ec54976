/*
 * Decodes one picture from an icon file into a BGRA Image. ReadIconDirectory checks the 6-byte
 * header and each 16-byte entry against the file's length, and PickIconEntry chooses one entry for
 * the asked size. DecodeIco then hands that entry's bytes to DecodePng when they begin with the
 * PNG signature, or to DecodeDib otherwise. The same Limits reach both decoders, and each path
 * ends with UpdateTransparency, so partlyTransparent matches the final alpha bytes.
 */
#include "Ico.h"

#include "Png.h"

#include <new>

namespace imaging {

namespace {

// Icon and bitmap headers store their numbers little-endian, lowest byte first.
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t Le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Size of the BITMAPINFOHEADER; a larger stated header size is accepted, and the colour table
// starts wherever the header ends.
constexpr std::uint32_t kInfoHeaderSize = 40;

// Bytes of one bitmap row: rows are padded to whole 32-bit words.
std::uint64_t Stride(std::uint64_t width, unsigned bits) { return (width * bits + 31) / 32 * 4; }

// A bitmap entry: BITMAPINFOHEADER, the colour table, the colour rows and the AND mask, both bottom-up. The header's
// height counts both the colour rows and the mask rows.
Decoded DecodeDib(std::span<const std::uint8_t> d, const Limits& limits)
{
    if (d.size() < kInfoHeaderSize)
        return Decoded::Fail("truncated icon image");
    // Standard BITMAPINFOHEADER offsets: size 0, width 4, height 8, bit count 14, compression 16,
    // colours used 32.
    const std::uint32_t headerSize = Le32(&d[0]);
    const auto width = std::int32_t(Le32(&d[4]));
    const auto doubleHeight = std::int32_t(Le32(&d[8]));
    const unsigned bits = Le16(&d[14]);
    const std::uint32_t compression = Le32(&d[16]);
    const std::uint32_t coloursUsed = Le32(&d[32]);
    if (headerSize < kInfoHeaderSize || headerSize > d.size())
        return Decoded::Fail("bad icon image header");
    if (width <= 0 || doubleHeight <= 0 || doubleHeight % 2 != 0)
        return Decoded::Fail("bad icon image size");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return Decoded::Fail("unsupported icon bit depth");
    if (compression != 0)
        return Decoded::Fail("compressed icon image");
    // Half the stored height, since the mask rows are counted too: a 32x32 icon stores 32 and 64.
    const std::uint64_t w = std::uint32_t(width), h = std::uint32_t(doubleHeight / 2);
    // The second test keeps w * h * 4 within size_t for the resize below.
    if (w * h > limits.maxPixels || w * h > SIZE_MAX / 4)
        return Decoded::Fail("image too large");

    std::uint64_t paletteSize = 0;
    if (bits <= 8) {
        // Zero colours used means a full table: 16 entries, 64 bytes, at 4 bits.
        paletteSize = coloursUsed ? coloursUsed : (1u << bits);
        if (paletteSize > (1u << bits))
            return Decoded::Fail("bad icon colour table");
    }
    const std::uint64_t paletteAt = headerSize;
    const std::uint64_t pixelsAt = paletteAt + paletteSize * 4;
    const std::uint64_t colourStride = Stride(w, bits), maskStride = Stride(w, 1);
    // For a 16x16 4-bit entry: palette at 40, pixels at 104, colour stride 8, mask at 104 + 128 =
    // 232, mask stride 4, so the mask ends at 296.
    const std::uint64_t maskAt = pixelsAt + colourStride * h;
    if (maskAt > d.size())
        return Decoded::Fail("truncated icon image");
    // Some 32-bit icons leave the mask out; their alpha channel says everything.
    const bool haveMask = maskAt + maskStride * h <= d.size();
    // Only a 32-bit entry may stop at the end of its colour rows.
    if (!haveMask && bits != 32)
        return Decoded::Fail("truncated icon image");

    Decoded result;
    Image& img = result.image;
    img.width = int(w), img.height = int(h);
    img.bgra.resize(std::size_t(w * h * 4));
    bool anyAlpha = false;
    for (std::uint64_t y = 0; y < h; ++y) {
        // Rows are stored bottom-up, so output row y comes from stored row h - 1 - y.
        const std::uint8_t* row = d.data() + pixelsAt + (h - 1 - y) * colourStride;
        std::uint8_t* out = img.bgra.data() + y * w * 4;
        for (std::uint64_t x = 0; x < w; ++x, out += 4) {
            if (bits >= 24) {
                const std::uint8_t* p = row + x * (bits / 8);
                out[0] = p[0], out[1] = p[1], out[2] = p[2];
                out[3] = bits == 32 ? p[3] : 255;
                // Any non-zero alpha byte marks the picture as carrying real alpha, which later
                // overrides the mask.
                anyAlpha = anyAlpha || (bits == 32 && p[3] != 0);
                continue;
            }
            const std::uint64_t bit = x * bits;
            // Sub-byte pixels are packed most significant bits first: at 4 bits, x = 3 is the low
            // nibble of byte 1.
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            // A colours-used count below 1 << bits leaves indices that the table does not cover.
            if (index >= paletteSize)
                return Decoded::Fail("icon colour index out of range");
            const std::uint8_t* c = d.data() + paletteAt + index * 4;
            out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = 255;
        }
    }
    // The AND mask decides transparency unless the picture has a real alpha channel; a 32-bit icon whose alpha
    // bytes are all zero is an old-style icon that relies on its mask.
    if (!anyAlpha && haveMask) {
        for (std::uint64_t y = 0; y < h; ++y) {
            const std::uint8_t* row = d.data() + maskAt + (h - 1 - y) * maskStride;
            std::uint8_t* out = img.bgra.data() + y * w * 4;
            for (std::uint64_t x = 0; x < w; ++x)
                out[x * 4 + 3] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
        }
    } else if (!anyAlpha) {
        // A 32-bit entry with all-zero alpha and no mask is shown fully opaque instead of
        // invisible.
        for (std::size_t i = 3; i < img.bgra.size(); i += 4)
            img.bgra[i] = 255;
    }
    UpdateTransparency(img);
    return result;
}

}  // namespace

bool ReadIconDirectory(std::span<const std::uint8_t> data, std::vector<IconEntry>& entries, std::string& error)
{
    entries.clear();
    // Bytes 0 to 5 hold a reserved zero, type 1 and the entry count; any other type is refused.
    if (data.size() < 6 || Le16(&data[0]) != 0 || Le16(&data[2]) != 1) {
        error = "not an icon file";
        return false;
    }
    const unsigned count = Le16(&data[4]);
    // Each directory entry is 16 bytes, directly after the 6-byte header.
    if (count == 0 || data.size() < 6 + std::size_t(count) * 16) {
        error = "truncated icon directory";
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* e = &data[6 + std::size_t(i) * 16];
        IconEntry entry;
        // A one-byte dimension of 0 stands for 256.
        entry.width = e[0] ? e[0] : 256;
        entry.height = e[1] ? e[1] : 256;
        entry.bitCount = Le16(e + 6);
        entry.size = Le32(e + 8);
        entry.offset = Le32(e + 12);
        // The offset is checked first, so size is compared with the bytes left after it and the
        // sum never overflows; empty entries are refused too.
        if (entry.offset > data.size() || entry.size > data.size() - entry.offset || entry.size == 0) {
            error = "icon entry outside the file";
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

int PickIconEntry(std::span<const IconEntry> entries, int size)
{
    int best = -1;
    // Entries at least as wide as the asked size beat narrower ones; among fitting ones the
    // narrowest wins, among the rest the widest, and equal widths go to the higher bit count. Only
    // widths are compared. For size 24 and widths 16, 32 and 48 the pick is 32; for size 64 it is
    // 48.
    auto better = [&](const IconEntry& a, const IconEntry& b) {
        // Ranks a against the current pick b for the asked size.
        const bool aFits = a.width >= size, bFits = b.width >= size;
        if (aFits != bFits)
            return aFits;
        if (a.width != b.width)
            return aFits ? a.width < b.width : a.width > b.width;
        return a.bitCount > b.bitCount;
    };
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (best < 0 || better(entries[i], entries[std::size_t(best)]))
            best = int(i);
    return best;
}

Decoded DecodeIco(std::span<const std::uint8_t> data, int size, const Limits& limits)
{
    try {
        std::vector<IconEntry> entries;
        std::string error;
        if (!ReadIconDirectory(data, entries, error))
            return Decoded::Fail(error);
        // ReadIconDirectory refuses an empty directory, so the index here is never -1.
        const IconEntry& e = entries[std::size_t(PickIconEntry(entries, size))];
        const auto image = data.subspan(e.offset, e.size);
        // PNG entries are recognised by their signature, whatever the directory's bit count says.
        return LooksLikePng(image) ? DecodePng(image, limits) : DecodeDib(image, limits);
    } catch (const std::bad_alloc&) {
        return Decoded::Fail("out of memory");
    }
}

// The file size limit in Limits bounds the read before any decoding starts.
Decoded DecodeIcoFile(const files::NativePath& path, int size, const Limits& limits)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFileBytes(path, limits.maxFileBytes, bytes, error))
        return Decoded::Fail(error);
    return DecodeIco(bytes, size, limits);
}

}  // namespace imaging
