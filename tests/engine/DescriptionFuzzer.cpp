// The stand-in engine reads its drive description and failure list from files and the environment that anyone
// may edit: neither parser may crash or loop on any input.
#include "SimDescription.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto d = cvsim::ParseDescription(text);
    for (const auto& drive : d.drives)
        (void)cvsim::FindByName(d, drive.name);
    (void)cvsim::ParseFailures(text);
    return 0;
}
