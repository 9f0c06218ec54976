/*
 * Builds the HTML lines of the start page: a header with the logo, a column header, and three
 * action tiles. Each tile is either a panel or, in row mode, a row with a second link for its
 * menu. The tile markup reads the tile colour globals and fills any empty one with a default that
 * later calls keep. kDefaultTileStyleSheet holds CSS for the body, title and panel classes.
 */
#include "TileMarkup.h"

#include <stdexcept>

namespace app {

// The .panel rules size each tile at 360 by 120 pixels at 0.7 opacity, which rises to 0.99 with a
// white border under the pointer.
const wchar_t* const kDefaultTileStyleSheet =
    L" body {background-color: #333; font-family: Segoe UI Light; } .main {width:95%; height: 100%; margin: 10 20 "
    L"20 20;} a {text-decoration: none}.title {font-size: 30px; margin: 20 30 10 5; color: white}.paneltitle "
    L"{display: inline-block; font-size: 26px; color: white; }.panel { display: inline-block; draggable:true; "
    L"margin: 5 5 5 5; padding: 5 5 5 5; width: 360px; height: 120px; opacity: 0.7; border: solid 1px; "
    L"border-color: #333; transition: left 0.8s; transition: top 0.8s; transition: border-color 0.2s;  "
    L"transition: opacity 0.2s;  position: relative;}.panel:hover {border-color: white;  opacity: 0.99; }.desc "
    L"{font-size: 14px; margin: 10 0 0 0; color: white; }.info { font-size: 14px; float: right; color: white; "
    L"font-weight: bold; margin-right: 5}";

std::wstring MakeStartHeaderHtml(const std::wstring& logoFile, bool)
{
    return L"<div style=\"display: inline-block; width: 100%; margin-top:10px;\">"
           L"<div style=\"float: left; margin-left: 20px; margin-right:20px\">"
           L"<img style=\"margin-top:8px; width: 240px\" class=\"logoimage\" src=\"file://" +
           logoFile +
           L"\" alt=\"Icon\">"
           L"</div>"
           L"<div style=\"display: inline-block; float: right; margin-right: 20px\"></div>"
           L"</div>";
}

std::wstring MakeStartTileHtml(const std::wstring& id, const std::wstring& headline, const std::wstring& subtext,
                               const std::wstring&, int iconIndex, const std::wstring& location, bool rowMode,
                               int pixelsPerInch)
{
    // These writes persist, so a default set here stays for every later tile unless something
    // assigns the globals again.
    if (TileTopColor.empty())
        TileTopColor = L"rgba(15,26,42,0.55)";
    if (TileCaptionColor.empty())
        TileCaptionColor = L"#dfe7ef";
    if (TileSubCaptionColor.empty())
        TileSubCaptionColor = L"#7c8895";
    // The image source is the icon index as decimal text, e.g. index 4 gives src="4".
    const std::wstring icon = std::to_wstring(iconIndex);
    if (!rowMode) {
        return L"<a id=\"" + id + L"\" href=\"1\"><div class=\"panel\">"
               L"<div class=\"panel-icon\"><img style=\"margin-top:8px; width:48px\" src=\"" + icon +
               L"\" alt=\"Icon\"></div>"
               L"<div class=\"panel-text\"><span class=\"panel-headline\">" + headline +
               L"</span><br><span class=\"panel-subtext\">" + subtext + L"</span></div>"
               L"</div></a>";
    }
    long long number = 0;
    std::size_t used = 0;
    // Row mode needs the id as a number for the menu link; any stoll failure, out of range
    // included, leads to the same error as trailing characters, so "12a" throws while "12" passes,
    // and stoll also skips leading blanks and accepts a sign.
    try {
        number = std::stoll(id, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != id.size())
        throw std::invalid_argument("tile id is not a decimal integer");
    // Above 150 pixels per inch the 96-pixel menu picture is used: 144 picks the 48 one, 192 the
    // 96 one.
    const std::wstring menuIcon =
        std::wstring(L"icon_start_ressource_menu_") + (pixelsPerInch > 150 ? L"96" : L"48") + L".png";
    // The menu link's id is the tile's number plus 100, so tile 12 gets 112.
    return L"<div class=\"row\"><a id=\"" + id + L"\" href=\"1\">"
           L"<div class=\"row-icon\"><img style=\"margin-top:6px; width:48px\" src=\"" + icon +
           L"\" alt=\"Icon\"></div>"
           L"<div class=\"row-text\"><span class=\"panel-headline\">" + headline +
           L"</span><span class=\"row-data\">" + subtext + L"</span><br><span class=\"row-location\">" + location +
           L"</span></div></a>"
           L"<a id=\"" + std::to_wstring(number + 100) + L"\" href=\"1\">"
           L"<div class=\"row-menu-icon\"><img style=\"margin-top:6px;width:48px\" src=\"" + menuIcon +
           L"\" alt=\"Icon\"></div></a>"
           L"</div>";
}

std::vector<std::wstring> StartPageLines(const StartPageTexts& t)
{
    // Tiles 1 to 3 use image indices 4, 5 and 6, the mount, unmount and disc-to-iso images in
    // ImageList1's fixed order; the last line closes column-1 and column-content, which are opened
    // above.
    return {
        MakeStartHeaderHtml(L"cv-virtualdrive.png", true),
        L"<div id=\"column-content\" style=\"\">",
        L"<div class=\"column-1\" style=\"width: 80%; float: left; display: inline-block; text-align: center;\">",
        L"<div class=\"column-header archive\" style=\"\">" + t.actions,
        L"<div class=\"column-line archive\" style=\"width: 570px; margin: 0 auto;\"></div></div>",
        MakeStartTileHtml(L"1", t.addHeadline, t.addSubtext, L"", 4, L"", false),
        MakeStartTileHtml(L"2", t.removeHeadline, t.removeSubtext, L"", 5, L"", false),
        MakeStartTileHtml(L"3", t.grabHeadline, t.grabSubtext, L"", 6, L"", false),
        L"</div></div>",
    };
}

}  // namespace app
