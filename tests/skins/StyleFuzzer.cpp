// Any bytes as a style file: either a style with a name of the allowed length, or a reason.
#include "StyleFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const style::StyleParse parsed = style::ParseStyle(std::span(data, size));
    if (parsed.ok() && (parsed.style.name.empty() || parsed.style.name.size() > style::kMaxStyleNameBytes))
        std::abort();
    return 0;
}
