// The start page's markup: the logo header, the heading and one tile per action, as lines for the HTML panel.
#pragma once

#include <string>
#include <vector>

namespace app {

// Colour texts the skin's settings may set; the markup itself takes its colours from the style sheet only.
inline std::wstring TileTopColor;
inline std::wstring TileCaptionColor;
inline std::wstring TileSubCaptionColor;
inline std::wstring HeaderFontColor;

std::wstring MakeStartHeaderHtml(const std::wstring& logoFile, bool unused = true);

// One tile. The panel layout is the one the start page uses; the row layout adds a menu anchor whose id is
// Id + 100 (Id must then be a decimal integer; std::invalid_argument otherwise). `pixelsPerInch` picks the menu
// icon's size in the row layout.
std::wstring MakeStartTileHtml(const std::wstring& id, const std::wstring& headline, const std::wstring& subtext,
                               const std::wstring& unused, int iconIndex, const std::wstring& location,
                               bool rowMode, int pixelsPerInch = 96);

struct StartPageTexts {
    std::wstring actions;  // the heading, ampersands already stripped
    std::wstring addHeadline, addSubtext;
    std::wstring removeHeadline, removeSubtext;
    std::wstring grabHeadline, grabSubtext;
};

// The nine lines of the start page.
std::vector<std::wstring> StartPageLines(const StartPageTexts& texts);

// The panel's style sheet as the main window is designed with it (one line).
extern const wchar_t* const kDefaultTileStyleSheet;

}  // namespace app
