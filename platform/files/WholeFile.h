// Whole-file reads for the skins' pictures and settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace files {

// A file's name as the system spells it: UTF-16 on Windows, bytes elsewhere (std::filesystem::path::native()).
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

enum class ReadResult { Ok, CannotOpen, TooLarge, CannotRead };

// Reads the whole file into `out`, refusing one longer than maxBytes; `out` is empty unless the result is Ok.
ReadResult ReadWholeFile(const NativePath& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out);

}  // namespace files
