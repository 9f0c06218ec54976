// Any bytes as a skin's settings.ini, read as the skins read it: style lines and colours, or a SkinError.
#include "IniFile.h"
#include "SkinRules.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ini::IniFile settings(std::string_view(reinterpret_cast<const char*>(data), size));
    const app::SkinLayout layout = app::ReadSkinLayout(settings);
    for (const auto& line : layout.styleLines)
        if (line.empty())
            std::abort();
    std::int32_t colors[100];
    std::int32_t formColor = -1;
    std::uint8_t aero = 0;
    std::wstring a, b, c, d;
    try {
        app::ReadSkinColors(settings, app::SkinTargets{colors, formColor, aero, a, b, c, d});
    } catch (const app::SkinError&) {
    }
    return 0;
}
