#include "Image.h"

#include <fstream>
#include <system_error>

namespace imaging {

bool ReadFileBytes(const std::filesystem::path& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error)
{
    out.clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot open the file";
        return false;
    }
    if (size > maxBytes) {
        error = "file too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that shrank while we read it is refused rather than decoded from stale bytes.
    if (static_cast<std::uint64_t>(in.gcount()) != size) {
        error = "cannot read the file";
        out.clear();
        return false;
    }
    return true;
}

void UpdateTransparency(Image& image)
{
    image.partlyTransparent = false;
    for (std::size_t i = 3; i < image.bgra.size(); i += 4) {
        if (image.bgra[i] != 255) {
            image.partlyTransparent = true;
            return;
        }
    }
}

}  // namespace imaging
