// The start page as the main window builds it, and a fixed-metric text measurer, shared by the tests and the
// benchmark so they look at the same page.
#pragma once

#include "HtLayout.h"

#include <string>
#include <vector>

namespace htpanel_test {

// Builds one start-page tile: an anchor carrying the given id and href "1", around a panel holding
// an icon image and two text spans. The icon number becomes the image src as decimal text, so
// icons 4, 5 and 6 give "4", "5" and "6", which FixedImages knows. The id, headline and subtext
// are pasted in as they are, with no escaping.
inline std::wstring Tile(const std::wstring& id, const std::wstring& headline, const std::wstring& subtext, int icon)
{
    return L"<a id=\"" + id + L"\" href=\"1\"><div class=\"panel\"><div class=\"panel-icon\"><img style=\"margin-top:8px;"
           L" width:48px\" src=\"" + std::to_wstring(icon) + L"\" alt=\"Icon\"></div><div class=\"panel-text\"><span "
           L"class=\"panel-headline\">" + headline + L"</span><br><span class=\"panel-subtext\">" + subtext +
           L"</span></div></div></a>";
}

// Each element is one piece of markup, kept in page order. The first is the logo row, whose src
// matches FixedImages' 480 x 120 entry. The next three open the column layout and a header, the
// tiles sit inside it, and the final "</div></div>" closes the column and the content block.
inline std::vector<std::wstring> StartPageLines()
{
    return {
        L"<div style=\"display: inline-block; width: 100%; margin-top:10px;\"><div style=\"float: left; margin-left: "
        L"20px; margin-right:20px\"><img style=\"margin-top:8px; width: 240px\" class=\"logoimage\" "
        L"src=\"file://cv-virtualdrive.png\" alt=\"Icon\"></div><div style=\"display: inline-block; float: right; "
        L"margin-right: 20px\"></div></div>",
        L"<div id=\"column-content\" style=\"\">",
        L"<div class=\"column-1\" style=\"width: 80%; float: left; display: inline-block; text-align: center;\">",
        L"<div class=\"column-header archive\" style=\"\">Actions",
        L"<div class=\"column-line archive\" style=\"width: 570px; margin: 0 auto;\"></div></div>",
        Tile(L"1", L"Add Virtual Drive", L"Create Virtual Drive from ISO image.", 4),
        Tile(L"2", L"Remove Virtual Drive", L"Remove created virtual drive.", 5),
        Tile(L"3", L"DVD to ISO", L"Grab DVD and save as ISO image.", 6),
        L"</div></div>",
    };
}

// Returns a pointer to a wide string literal, so the text lives as long as the program and callers
// need not copy it before keeping it.
inline const wchar_t* DefaultStyleSheet()
{
    return L" body {background-color: #333; font-family: Segoe UI Light; } .main {width:95%; height: 100%; margin: 10 "
           L"20 20 20;} a {text-decoration: none}.title {font-size: 30px; margin: 20 30 10 5; color: white}.paneltitle "
           L"{display: inline-block; font-size: 26px; color: white; }.panel { display: inline-block; draggable:true; "
           L"margin: 5 5 5 5; padding: 5 5 5 5; width: 360px; height: 120px; opacity: 0.7; border: solid 1px; "
           L"border-color: #333; transition: left 0.8s; transition: top 0.8s; transition: border-color 0.2s;  "
           L"transition: opacity 0.2s;  position: relative;}.panel:hover {border-color: white;  opacity: 0.99; }.desc "
           L"{font-size: 14px; margin: 10 0 0 0; color: white; }.info { font-size: 14px; float: right; color: white; "
           L"font-weight: bold; margin-right: 5}";
}

// Every character is half the font size wide; ascent four fifths of it.
class FixedMeasurer : public ht::ITextMeasurer {
public:
    // The descent is size minus the ascent rather than a second rounded fifth, so the two always
    // add up to the font size. For size 14, the ascent is 56 / 5 = 11 and the descent is 3.
    ht::FontMetrics Metrics(const ht::FontSpec& f) override { return {f.size * 4 / 5, f.size - f.size * 4 / 5}; }
    // The width per character is size / 2 rounded down, and each wchar_t counts as one character.
    // At size 15 that is 7 per unit, so "abc" measures 21. A surrogate pair counts as two.
    int Width(const ht::FontSpec& f, std::wstring_view text) override { return int(text.size()) * (f.size / 2); }
};

// The logo is 480 x 120; image-list icons are 48 x 48; anything else is missing.
class FixedImages : public ht::IImageSource {
public:
    // Matching is exact and case-sensitive. The icon numbers 4 to 6 are the srcs that Tile writes.
    // Every other src, including other icon numbers, gives nullopt.
    std::optional<ht::ImageSize> NaturalSize(std::wstring_view src) override
    {
        if (src == L"file://cv-virtualdrive.png")
            return ht::ImageSize{480, 120};
        if (src == L"4" || src == L"5" || src == L"6")
            return ht::ImageSize{48, 48};
        return std::nullopt;
    }
};

}  // namespace htpanel_test
