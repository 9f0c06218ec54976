// Any bytes at a few asked sizes: a picture or a reason, never a fault.
#include "Ico.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    imaging::Limits limits;
    limits.maxPixels = 4u * 1024 * 1024;
    for (int asked : {16, 32, 48, 256}) {
        const auto d = imaging::DecodeIco({data, size}, asked, limits);
        if (d.ok() && d.image.bgra.size() != std::size_t(d.image.width) * d.image.height * 4)
            std::abort();
    }
    return 0;
}
