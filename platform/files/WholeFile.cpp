#include "WholeFile.h"

#include <cstdio>

namespace files {

namespace {

std::FILE* OpenForReading(const NativePath& path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

ReadResult ReadWholeFile(const NativePath& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out)
{
    out.clear();
    std::FILE* f = OpenForReading(path);
    if (!f)
        return ReadResult::CannotOpen;
    // Read to the end instead of trusting a size asked for first: a file that changes meanwhile gives what it
    // holds now, and one that grows past the limit is refused all the same.
    constexpr std::size_t kChunk = 64 * 1024;
    ReadResult result = ReadResult::Ok;
    for (;;) {
        const std::size_t have = out.size();
        out.resize(have + kChunk);
        const std::size_t got = std::fread(out.data() + have, 1, kChunk, f);
        out.resize(have + got);
        if (out.size() > maxBytes) {
            result = ReadResult::TooLarge;
            break;
        }
        if (got < kChunk) {
            if (std::ferror(f))
                result = ReadResult::CannotRead;
            break;
        }
    }
    std::fclose(f);
    if (result != ReadResult::Ok)
        out.clear();
    return result;
}

}  // namespace files
