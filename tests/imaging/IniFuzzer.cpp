// Any bytes as an ini file; every key that ReadSection lists must be readable and exist.
#include "IniFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ini::IniFile file(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* section : {"General", "Tile", "Filelist", ""}) {
        for (const auto& key : file.ReadSection(section))
            if (!file.ValueExists(section, key))
                std::abort();
        file.ReadInteger(section, "DisableAero", 0);
        file.ReadBool(section, "Style.1", false);
    }
    return 0;
}
