// The stand-in engine reads its drive description and failure list from files and the environment that anyone
// may edit: neither parser may crash or loop on any input.
#include "SimDescription.h"
#include "SimDisc.h"
#include "sbFormat.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto d = cvsim::ParseDescription(text);
    // Every drive's disc laid out over an image whose size comes from the input, and its records filled.
    const std::uint64_t imageBytes = size * 9973ull;
    for (const auto& drive : d.drives) {
        (void)cvsim::FindByName(d, drive.name);
        const cvsim::DiscLayout layout = cvsim::LayoutOf(drive, imageBytes);
        TOC_INFORMATION toc;
        TRACK_INFORMATION track;
        DISC_INFORMATION disc;
        cvsim::FillToc(drive, layout, toc);
        cvsim::FillDiscInformation(drive, layout, disc);
        for (int n : {0, 1, 99, 100, 255})
            (void)cvsim::FillTrackInformation(drive, layout, static_cast<std::uint8_t>(n), track);
    }
    // The same text as a format with arguments of both kinds.
    (void)FormatText(text, {std::int64_t{-1}, std::string("s"), std::int64_t{1} << 40});
    (void)cvsim::ParseFailures(text);
    return 0;
}
