/*
 * Decodes a PNG into a BGRA Image. Decoder::Run walks the chunks after the signature, checking
 * each chunk's length and CRC. It records the header, palette and tRNS, concatenates IDAT bodies,
 * and stops at IEND. It then sizes the raw data from the passes MakePasses derives, inflates
 * exactly that many bytes, and for each pass undoes the row filters before ConvertRow writes its
 * pixels to their places in the image. Decoder's palette, palette alpha and transparency key are
 * filled while the chunks are read and by ApplyTransparency, and ConvertRow reads them afterwards.
 * DecodePng turns allocation failures into an error result.
 */
#include "Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace imaging {

namespace {

// The eight bytes that open every PNG file; LooksLikePng compares them.
constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// The largest chunk length the PNG format allows, also used as the bound on width and height.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

enum ColourType : std::uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

std::uint32_t Be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint16_t Be16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }

struct Header {
    std::uint32_t width = 0, height = 0;
    std::uint8_t depth = 0, colourType = 0, interlace = 0;
};

// Samples per pixel for each colour type; 0 for an unknown type, which DepthAllowed refuses first.
int Channels(std::uint8_t colourType)
{
    switch (colourType) {
    case Grey: case Palette: return 1;
    case GreyAlpha: return 2;
    case Rgb: return 3;
    case Rgba: return 4;
    default: return 0;
    }
}

bool DepthAllowed(std::uint8_t colourType, std::uint8_t depth)
{
    switch (colourType) {
    case Grey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case Palette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case Rgb: case GreyAlpha: case Rgba: return depth == 8 || depth == 16;
    default: return false;
    }
}

// One sub-image of the file: the whole picture, or one of Adam7's seven passes.
struct Pass {
    // Top-left pixel of the pass and its horizontal and vertical step in the full picture.
    std::uint32_t x0, y0, dx, dy;
    std::uint32_t width = 0, height = 0;
    std::uint64_t rowBytes = 0;  // without the filter byte

    bool Empty() const { return width == 0 || height == 0; }
};

std::vector<Pass> MakePasses(const Header& h)
{
    std::vector<Pass> passes;
    // The seven Adam7 passes in file order, each as start x, start y, step x, step y.
    if (h.interlace)
        passes = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    else
        passes = {{0, 0, 1, 1}};
    const std::uint64_t bitsPerPixel = std::uint64_t(Channels(h.colourType)) * h.depth;
    for (auto& p : passes) {
        // Pixels the pass takes from each row: for width 10, pass 1 (start 0, step 8) gets (10 +
        // 7) / 8 = 2, and pass 2 (start 4) gets (6 + 7) / 8 = 1. A pass that starts beyond the
        // picture is empty.
        p.width = h.width > p.x0 ? (h.width - p.x0 + p.dx - 1) / p.dx : 0;
        p.height = h.height > p.y0 ? (h.height - p.y0 + p.dy - 1) / p.dy : 0;
        // Bits are rounded up to whole bytes: width 10 grey at 1 bit needs 2 bytes, and width 2
        // RGB at 8 bits needs 6.
        p.rowBytes = (p.width * bitsPerPixel + 7) / 8;
    }
    return passes;
}

// Picks whichever of left, up and upper-left is nearest to left + up - upper-left, preferring left
// and then up on ties.
std::uint8_t Paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes the row filters of one pass in place. `rows` holds height rows of (1 + rowBytes) bytes.
bool Unfilter(std::uint8_t* rows, const Pass& pass, std::size_t bytesPerPixel)
{
    // Each row starts with its filter type byte; n counts only the data bytes after it.
    const std::size_t n = static_cast<std::size_t>(pass.rowBytes);
    std::uint8_t* prev = nullptr;
    for (std::uint32_t y = 0; y < pass.height; ++y) {
        std::uint8_t* row = rows + std::size_t(y) * (n + 1);
        const std::uint8_t filter = row[0];
        std::uint8_t* cur = row + 1;
        switch (filter) {
        case 0:
            break;
        case 1:
            // Sub filter: the first bytesPerPixel bytes have no left neighbour and stay as they
            // are.
            for (std::size_t i = bytesPerPixel; i < n; ++i)
                cur[i] = std::uint8_t(cur[i] + cur[i - bytesPerPixel]);
            break;
        case 2:
            // Up filter on a pass's first row adds zero, so that row is left unchanged.
            if (prev)
                for (std::size_t i = 0; i < n; ++i)
                    cur[i] = std::uint8_t(cur[i] + prev[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned left = i >= bytesPerPixel ? cur[i - bytesPerPixel] : 0;
                const unsigned up = prev ? prev[i] : 0;
                // The sum is formed in unsigned so that left + up can exceed 255 before halving.
                cur[i] = std::uint8_t(cur[i] + ((left + up) >> 1));
            }
            break;
        case 4:
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t left = i >= bytesPerPixel ? cur[i - bytesPerPixel] : 0;
                const std::uint8_t up = prev ? prev[i] : 0;
                const std::uint8_t upLeft = (prev && i >= bytesPerPixel) ? prev[i - bytesPerPixel] : 0;
                cur[i] = std::uint8_t(cur[i] + Paeth(left, up, upLeft));
            }
            break;
        default:
            return false;
        }
        // Later rows are predicted from this row's reconstructed bytes, which is why the
        // unfiltering has to run top to bottom.
        prev = cur;
    }
    return true;
}

// Inflates a zlib stream into exactly `expected` bytes, growing the output as data arrives so that a small file
// that declares a huge picture fails on its missing data before anything large is allocated.
bool Inflate(const std::vector<std::uint8_t>& in, std::uint64_t expected, std::vector<std::uint8_t>& out,
             std::string& error)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        error = "cannot start inflate";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t produced = 0;
    bool ended = false;
    out.clear();
    while (produced < expected && !ended) {
        if (produced == out.size()) {
            // The buffer grows by doubling from a 64 KiB minimum and is capped at expected, so
            // memory follows the data actually inflated.
            const std::uint64_t grown = std::max<std::uint64_t>(std::uint64_t(out.size()) * 2, 64 * 1024);
            out.resize(static_cast<std::size_t>(std::min(grown, expected)));
        }
        // zlib's avail counters are uInt, so each call is offered at most 1 << 30 bytes of input
        // and of output.
        const uInt chunkIn = static_cast<uInt>(std::min<std::size_t>(inLeft, 1u << 30));
        const uInt chunkOut = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, 1u << 30));
        zs.avail_in = chunkIn;
        zs.next_out = out.data() + produced;
        zs.avail_out = chunkOut;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        // Consumed input and produced output are measured by how far zlib's counters fell during
        // this call.
        inLeft -= chunkIn - zs.avail_in;
        produced += chunkOut - zs.avail_out;
        if (rc == Z_STREAM_END) {
            ended = true;
        } else if (rc == Z_BUF_ERROR && inLeft == 0) {
            break;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            inflateEnd(&zs);
            error = "corrupt image data";
            return false;
        }
    }
    inflateEnd(&zs);
    if (produced < expected) {
        error = "image data too short";
        return false;
    }
    // Bytes beyond what the header declares are ignored, as other readers do.
    return true;
}

// Brings a sample to 8 bits: 16-bit keeps the high byte, and low depths are stretched, so at 2
// bits the value 1 becomes 85 and 3 becomes 255.
std::uint8_t Scale(std::uint32_t v, std::uint8_t depth)
{
    switch (depth) {
    case 16: return std::uint8_t(v >> 8);
    case 8: return std::uint8_t(v);
    default: return std::uint8_t(v * 255 / ((1u << depth) - 1));
    }
}

struct Decoder {
    Header h;
    // Palette entries are kept as red, green, blue, as PLTE stores them; paletteAlpha holds tRNS
    // values for the first paletteAlphaSize entries.
    std::array<std::array<std::uint8_t, 3>, 256> palette{};
    std::size_t paletteSize = 0;
    std::array<std::uint8_t, 256> paletteAlpha{};
    std::size_t paletteAlphaSize = 0;
    bool hasKey = false;
    // The key holds raw samples, compared before scaling, so a 16-bit key matches exactly.
    std::uint16_t key[3] = {};

    // Reads sample number index of a filtered-free row: big-endian pairs at 16 bits, single bytes
    // at 8, and otherwise bits packed from the most significant end.
    std::uint32_t Sample(const std::uint8_t* row, std::size_t index) const
    {
        switch (h.depth) {
        case 16: return Be16(row + index * 2);
        case 8: return row[index];
        default: {
            const std::size_t bit = index * h.depth;
            return (row[bit / 8] >> (8 - h.depth - bit % 8)) & ((1u << h.depth) - 1);
        }
        }
    }

    // Writes one row of a pass into the output. False on a palette index beyond the palette.
    bool ConvertRow(const std::uint8_t* row, const Pass& pass, std::uint32_t passY, Image& img) const
    {
        // Maps pass coordinates to the picture: in pass 2 (start x 4, step 8), pass pixel 1 lands
        // at x = 12.
        const std::size_t y = std::size_t(pass.y0) + std::size_t(passY) * pass.dy;
        const int channels = Channels(h.colourType);
        for (std::uint32_t px = 0; px < pass.width; ++px) {
            const std::size_t x = std::size_t(pass.x0) + std::size_t(px) * pass.dx;
            std::uint8_t* out = img.bgra.data() + (y * std::size_t(img.width) + x) * 4;
            const std::size_t base = std::size_t(px) * channels;
            std::uint8_t r, g, b, a = 255;
            switch (h.colourType) {
            case Grey: {
                const std::uint32_t v = Sample(row, base);
                r = g = b = Scale(v, h.depth);
                // A pixel whose raw grey value equals the key becomes fully transparent.
                if (hasKey && v == key[0])
                    a = 0;
                break;
            }
            case Rgb: {
                const std::uint32_t vr = Sample(row, base), vg = Sample(row, base + 1), vb = Sample(row, base + 2);
                r = Scale(vr, h.depth), g = Scale(vg, h.depth), b = Scale(vb, h.depth);
                if (hasKey && vr == key[0] && vg == key[1] && vb == key[2])
                    a = 0;
                break;
            }
            case Palette: {
                const std::uint32_t i = Sample(row, base);
                if (i >= paletteSize)
                    return false;
                r = palette[i][0], g = palette[i][1], b = palette[i][2];
                // Palette entries beyond the tRNS values stay opaque.
                if (i < paletteAlphaSize)
                    a = paletteAlpha[i];
                break;
            }
            case GreyAlpha:
                r = g = b = Scale(Sample(row, base), h.depth);
                a = Scale(Sample(row, base + 1), h.depth);
                break;
            // Only Rgba reaches here; Run refuses other colour types through DepthAllowed.
            default:
                r = Scale(Sample(row, base), h.depth), g = Scale(Sample(row, base + 1), h.depth);
                b = Scale(Sample(row, base + 2), h.depth), a = Scale(Sample(row, base + 3), h.depth);
                break;
            }
            out[0] = b, out[1] = g, out[2] = r, out[3] = a;
        }
        return true;
    }

    // Takes the transparency key or the palette's alpha values. False when the chunk does not fit the picture.
    bool ApplyTransparency(const std::vector<std::uint8_t>& trns)
    {
        switch (h.colourType) {
        case Grey:
            if (trns.size() != 2)
                return false;
            hasKey = true;
            key[0] = Be16(trns.data());
            return true;
        case Rgb:
            if (trns.size() != 6)
                return false;
            hasKey = true;
            for (int i = 0; i < 3; ++i)
                key[i] = Be16(trns.data() + 2 * i);
            return true;
        case Palette:
            // A tRNS chunk with more values than the palette has entries is refused; a shorter one
            // is allowed.
            if (trns.size() > paletteSize)
                return false;
            std::copy(trns.begin(), trns.end(), paletteAlpha.begin());
            paletteAlphaSize = trns.size();
            return true;
        default:
            // Pictures with an alpha channel carry their transparency there; a stray key is ignored.
            return true;
        }
    }

    Decoded Run(std::span<const std::uint8_t> data, const Limits& limits);
};

Decoded Decoder::Run(std::span<const std::uint8_t> data, const Limits& limits)
{
    if (!LooksLikePng(data))
        return Decoded::Fail("not a PNG file");
    std::size_t pos = sizeof kSignature;
    bool haveHeader = false, havePalette = false, haveEnd = false, haveTrns = false;
    std::vector<std::uint8_t> idat, trns;

    while (!haveEnd) {
        // Every chunk needs at least 12 bytes: length, type and CRC.
        if (data.size() - pos < 12)
            return Decoded::Fail("truncated file");
        const std::uint32_t length = Be32(&data[pos]);
        const std::uint8_t* type = &data[pos + 4];
        // The body and CRC must fit in what remains; the subtraction cannot wrap after the check
        // above.
        if (length > kMaxChunkLength || length > data.size() - pos - 12)
            return Decoded::Fail("truncated file");
        const std::uint8_t* body = type + 4;
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
                return Decoded::Fail("bad chunk type");
        // The CRC follows the body directly and covers the type and body but not the length.
        const std::uint32_t stored = Be32(body + length);
        if (crc32(crc32(0, type, 4), body, length) != stored)
            return Decoded::Fail("CRC mismatch");
        pos += std::size_t(length) + 12;

        const std::string name(reinterpret_cast<const char*>(type), 4);
        // IHDR must be the first chunk; every later check relies on the header.
        if (!haveHeader && name != "IHDR")
            return Decoded::Fail("IHDR chunk missing");
        if (name == "IHDR") {
            if (haveHeader)
                return Decoded::Fail("second IHDR chunk");
            if (length != 13)
                return Decoded::Fail("bad IHDR chunk");
            h.width = Be32(body), h.height = Be32(body + 4), h.depth = body[8], h.colourType = body[9];
            h.interlace = body[12];
            if (h.width == 0 || h.height == 0 || h.width > kMaxChunkLength || h.height > kMaxChunkLength)
                return Decoded::Fail("bad image size");
            if (!DepthAllowed(h.colourType, h.depth))
                return Decoded::Fail("bad colour type or bit depth");
            // Only compression method 0, filter method 0 and interlace 0 or 1 are accepted.
            if (body[10] != 0 || body[11] != 0 || h.interlace > 1)
                return Decoded::Fail("unknown compression, filter or interlace method");
            // Refused here from the header alone, before any pixel data is inflated.
            if (std::uint64_t(h.width) * h.height > limits.maxPixels)
                return Decoded::Fail("image too large");
            haveHeader = true;
        } else if (name == "PLTE") {
            // A palette holds between 1 and 256 three-byte entries.
            if (havePalette || length == 0 || length % 3 != 0 || length / 3 > 256)
                return Decoded::Fail("bad PLTE chunk");
            if (h.colourType == Grey || h.colourType == GreyAlpha)
                return Decoded::Fail("PLTE chunk in a grey image");
            havePalette = true;
            paletteSize = length / 3;
            for (std::size_t i = 0; i < paletteSize; ++i)
                std::memcpy(palette[i].data(), body + i * 3, 3);
        } else if (name == "tRNS") {
            if (haveTrns)
                return Decoded::Fail("second tRNS chunk");
            haveTrns = true;
            trns.assign(body, body + length);
        } else if (name == "IDAT") {
            // The IDAT bodies form one zlib stream when joined in file order.
            idat.insert(idat.end(), body, body + length);
        } else if (name == "IEND") {
            haveEnd = true;
        } else if (!(type[0] & 0x20)) {
            return Decoded::Fail("unknown critical chunk " + name);
        }
    }

    if (h.colourType == Palette && !havePalette)
        return Decoded::Fail("PLTE chunk missing");
    if (idat.empty())
        return Decoded::Fail("IDAT chunk missing");
    // Applied after all chunks are read, so the palette size is known whichever order PLTE and
    // tRNS came in.
    if (haveTrns && !ApplyTransparency(trns))
        return Decoded::Fail("bad tRNS chunk");

    const auto passes = MakePasses(h);
    std::uint64_t expected = 0;
    for (const auto& p : passes)
        if (!p.Empty())
            expected += std::uint64_t(p.height) * (p.rowBytes + 1);
    if (expected > SIZE_MAX || std::uint64_t(h.width) * h.height > SIZE_MAX / 4)
        return Decoded::Fail("image too large");

    std::string error;
    std::vector<std::uint8_t> raw;
    if (!Inflate(idat, expected, raw, error))
        return Decoded::Fail(error);
    // Frees the compressed bytes before the picture is allocated.
    idat = {};

    Decoded result;
    Image& img = result.image;
    img.width = int(h.width), img.height = int(h.height);
    img.bgra.resize(std::size_t(h.width) * h.height * 4);
    // The filters step back one whole pixel, rounded up to at least one byte: grey at 1 bit gives
    // 1, RGBA at 16 bits gives 8.
    const std::size_t bytesPerPixel = std::max<std::size_t>(1, std::size_t(Channels(h.colourType)) * h.depth / 8);
    std::uint8_t* at = raw.data();
    for (const auto& p : passes) {
        if (p.Empty())
            continue;
        if (!Unfilter(at, p, bytesPerPixel))
            return Decoded::Fail("unknown row filter");
        for (std::uint32_t y = 0; y < p.height; ++y)
            if (!ConvertRow(at + std::size_t(y) * (p.rowBytes + 1) + 1, p, y, img))
                return Decoded::Fail("palette index out of range");
        // The passes' rows follow each other in the inflated data, so the next pass starts right
        // after this one.
        at += std::size_t(p.height) * (p.rowBytes + 1);
    }
    UpdateTransparency(img);
    return result;
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> data)
{
    return data.size() >= sizeof kSignature && std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

Decoded DecodePng(std::span<const std::uint8_t> data, const Limits& limits)
{
    try {
        // A fresh Decoder for each call, so no state survives from one picture to the next.
        return Decoder{}.Run(data, limits);
    } catch (const std::bad_alloc&) {
        return Decoded::Fail("out of memory");
    } catch (const std::length_error&) {
        // Oversized vector requests throw length_error and are reported like exhausted memory.
        return Decoded::Fail("out of memory");
    }
}

Decoded DecodePngFile(const files::NativePath& path, const Limits& limits)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFileBytes(path, limits.maxFileBytes, bytes, error))
        return Decoded::Fail(error);
    return DecodePng(bytes, limits);
}

}  // namespace imaging
