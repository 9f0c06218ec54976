// The rules of the main window's skins that need no window system: colour texts, what the skin setting means,
// and how a skin's settings.ini is read. The Win32 side (Skins.h, MainFormSkins.cpp) applies the results.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ini {
class IniFile;
}

namespace app {

// A skin that cannot be applied. The text (UTF-8) says what is wrong, ready to be shown.
class SkinError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program-wide skin state, owned by the main window's skins.
inline std::wstring SkinIconFolder;       // [General] Icons of the applied skin
inline std::int32_t SkinColors[100] = {};  // colour slots; -1 where the skin gives none
// The slots of [General] StartButtBack and StartButtText: the colours of the pages' Start buttons.
constexpr int kStartButtBackSlot = 16;
constexpr int kStartButtTextSlot = 17;
inline std::int32_t SkinFormColor = -1;    // -1: no colour
inline std::uint8_t SkinDisableAero = 0;
inline int HighDpiIcons = 0;  // never switched on

// Six hexadecimal digits, two each for red, green and blue, as R + G * 256 + B * 65536. Throws SkinError when
// the text has fewer than six digits or a character that is not one; anything after the sixth is not read.
std::int64_t HtmlColorToColor(std::wstring_view text);
// A colour text: empty is 0; "#rrggbb" goes through HtmlColorToColor; anything else is a whole number, decimal or
// hexadecimal after "$". Throws SkinError for a text that is none of these. Callers keep the low 32 bits.
std::int64_t ParseColorValue(std::wstring_view text);

// The skin setting (the registry's DSkin22) as the main window passes it to SelectSkin: "Windows10 Dark" is the
// dark skin's style file beside the program, an empty value the light one's; anything else stays as it is.
// `programFolder` ends with a backslash.
std::wstring ResolveSkinValue(const std::wstring& value, const std::wstring& programFolder);

// The folder part of a skin value with its trailing separator, or empty for a bare name.
std::wstring SkinFolder(std::wstring_view skin);

// What SelectSkin does with the style of a skin value.
enum class SkinStyleAction {
    LoadFile,      // an existing style file: load and activate it
    ActivateName,  // a bare name: activate the style registered under it
    KeepStyle,     // a path to a missing file: the style is left as it is
};
SkinStyleAction ChooseSkinStyleAction(std::wstring_view skin, bool fileExists);

// The ini file's bytes as text: UTF-8 when they are valid UTF-8, otherwise one character per byte.
std::wstring IniText(std::string_view bytes);

// The part of settings.ini that shapes the start page: the icon folder and the tile page's style lines
// ([Tile] Style.1, Style.2, ... up to the first missing or empty one).
struct SkinLayout {
    std::wstring iconFolder;
    std::vector<std::wstring> styleLines;
};
SkinLayout ReadSkinLayout(const ini::IniFile& settings);

// Where the colour settings land: the program's skin state, or a test's.
struct SkinTargets {
    std::int32_t (&colors)[100];
    std::int32_t& formColor;
    std::uint8_t& disableAero;
    std::wstring& tileCaptionColor;
    std::wstring& tileSubCaptionColor;
    std::wstring& tileTopColor;
    std::wstring& headerFontColor;
};
// Reads the colour settings in their fixed order into `targets`. A key without a default that is missing or empty
// leaves its target as it was. Throws SkinError, naming the section and key, at the first colour or integer that
// cannot be read; the targets written before it keep their new values.
void ReadSkinColors(const ini::IniFile& settings, const SkinTargets& targets);

}  // namespace app
