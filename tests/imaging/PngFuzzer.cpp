// Any bytes: a picture or a reason, never a fault. Each input is tried as it is and once more with every chunk's CRC
// made right, so that mutations reach the chunk, inflate and filter code behind the CRC check.
#include "Png.h"

#include <zlib.h>

#include <cstdlib>
#include <vector>

namespace {

void Check(const std::vector<std::uint8_t>& bytes)
{
    imaging::Limits limits;
    limits.maxPixels = 4u * 1024 * 1024;  // keeps each run quick; the arithmetic is the same as for 64 MP
    const auto d = imaging::DecodePng(bytes, limits);
    if (d.ok() && d.image.bgra.size() != std::size_t(d.image.width) * d.image.height * 4)
        std::abort();
}

std::uint32_t Be32(const std::uint8_t* p) { return (p[0] << 24u) | (p[1] << 16u) | (p[2] << 8u) | p[3]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    Check(bytes);
    for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
        const std::uint32_t length = Be32(&bytes[pos]);
        if (length > bytes.size() - pos - 12)
            break;
        const auto crc = std::uint32_t(crc32(0, &bytes[pos + 4], length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[pos + 8 + length + i] = std::uint8_t(crc >> (24 - 8 * i));
        pos += std::size_t(length) + 12;
    }
    Check(bytes);
    return 0;
}
