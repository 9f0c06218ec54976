// Decoded pictures for the skins: the start page's logo, the tile icons and the buttons' glyphs. Portable: the
// Win32 side turns an Image into a 32-bit DIB section or an icon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WholeFile.h"

namespace imaging {

// 8 bits per channel, 4 bytes per pixel in the order blue, green, red, alpha (the byte order of a 32-bit DIB),
// rows top-down with no padding: the stride is width * 4. Alpha is straight, not premultiplied; a picture without
// an alpha channel or transparency key has alpha 255 everywhere.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;
    // True when some pixel has alpha below 255, that is, when drawing the picture needs alpha blending. An opaque
    // picture can be copied as it is.
    bool partlyTransparent = false;

    const std::uint8_t* Pixel(int x, int y) const { return bgra.data() + (std::size_t(y) * width + x) * 4; }
};

// Bounds that keep a hostile file from asking for unbounded memory.
struct Limits {
    std::uint64_t maxPixels = 64u * 1024 * 1024;  // width * height
    std::uint64_t maxFileBytes = 64u * 1024 * 1024;
};

// The outcome of a decode: an image, or a short reason why there is none.
struct Decoded {
    Image image;
    std::string error;  // empty on success

    bool ok() const { return error.empty(); }
    static Decoded Fail(std::string reason)
    {
        Decoded d;
        d.error = std::move(reason);
        return d;
    }
};

// Reads a whole file, refusing one larger than maxBytes. False with a reason when it cannot.
bool ReadFileBytes(const files::NativePath& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error);

// Sets partlyTransparent from the alpha bytes.
void UpdateTransparency(Image& image);

}  // namespace imaging
