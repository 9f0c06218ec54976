/*
 * Checks the start page's HTML builders by comparing their whole output with fixed strings: the
 * logo header, a tile as a panel or as a row, and the nine lines that make up the page. The tile
 * builder also fills the shared colour strings TileTopColor, TileCaptionColor and
 * TileSubCaptionColor, which live beyond any one test. This is why the colour test sets them
 * before it calls the builder.
 */
#include "TileMarkup.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace app;

TEST(TileMarkup, HeaderHoldsTheLogoImageAndAnEmptyRightColumn)
{
    EXPECT_EQ(MakeStartHeaderHtml(L"cv-virtualdrive.png", true),
              L"<div style=\"display: inline-block; width: 100%; margin-top:10px;\">"
              L"<div style=\"float: left; margin-left: 20px; margin-right:20px\">"
              L"<img style=\"margin-top:8px; width: 240px\" class=\"logoimage\" src=\"file://cv-virtualdrive.png\" "
              L"alt=\"Icon\"></div>"
              L"<div style=\"display: inline-block; float: right; margin-right: 20px\"></div></div>");
}

TEST(TileMarkup, PanelTile)
{
    // The id becomes the anchor's id, the icon number 4 becomes the img src, and false makes a
    // panel tile.
    EXPECT_EQ(MakeStartTileHtml(L"1", L"Add Virtual Drive", L"Create Virtual Drive from ISO image.", L"", 4, L"",
                                false),
              L"<a id=\"1\" href=\"1\"><div class=\"panel\"><div class=\"panel-icon\">"
              L"<img style=\"margin-top:8px; width:48px\" src=\"4\" alt=\"Icon\"></div>"
              L"<div class=\"panel-text\"><span class=\"panel-headline\">Add Virtual Drive</span><br>"
              L"<span class=\"panel-subtext\">Create Virtual Drive from ISO image.</span></div></div></a>");
}

TEST(TileMarkup, RowTileAddsAMenuAnchorAtIdPlus100WithTheIconForThePixelsPerInch)
{
    // With true the tile becomes a row: the location C:\x goes under the headline, and a second
    // anchor for the menu gets the id 2 + 100 = 102. Both anchors keep href 1.
    const std::wstring at150 = MakeStartTileHtml(L"2", L"H", L"S", L"", 5, L"C:\\x", true, 150);
    EXPECT_EQ(at150,
              L"<div class=\"row\"><a id=\"2\" href=\"1\"><div class=\"row-icon\">"
              L"<img style=\"margin-top:6px; width:48px\" src=\"5\" alt=\"Icon\"></div>"
              L"<div class=\"row-text\"><span class=\"panel-headline\">H</span><span class=\"row-data\">S</span><br>"
              L"<span class=\"row-location\">C:\\x</span></div></a>"
              L"<a id=\"102\" href=\"1\"><div class=\"row-menu-icon\">"
              L"<img style=\"margin-top:6px;width:48px\" src=\"icon_start_ressource_menu_48.png\" alt=\"Icon\"></div>"
              L"</a></div>");
    // At 150 pixels per inch the menu still takes the 48-pixel icon; from 151 it takes the
    // 96-pixel one.
    const std::wstring at151 = MakeStartTileHtml(L"2", L"H", L"S", L"", 5, L"", true, 151);
    EXPECT_NE(at151.find(L"src=\"icon_start_ressource_menu_96.png\""), std::wstring::npos);
    // A row needs a number as its id to make the menu's id. A word, an empty id or a 23-digit
    // number each throw std::invalid_argument.
    EXPECT_THROW(MakeStartTileHtml(L"two", L"H", L"S", L"", 5, L"", true), std::invalid_argument);
    EXPECT_THROW(MakeStartTileHtml(L"", L"H", L"S", L"", 5, L"", true), std::invalid_argument);
    EXPECT_THROW(MakeStartTileHtml(L"99999999999999999999999", L"H", L"S", L"", 5, L"", true), std::invalid_argument);
}

TEST(TileMarkup, BuilderFillsTheDefaultColourTexts)
{
    // TileTopColor is cleared so the builder has to fill it, while TileCaptionColor is preset to
    // show that a colour already set is not overwritten.
    TileTopColor.clear();
    TileCaptionColor = L"#123456";
    MakeStartTileHtml(L"1", L"", L"", L"", 0, L"", false);
    EXPECT_EQ(TileTopColor, L"rgba(15,26,42,0.55)");
    EXPECT_EQ(TileCaptionColor, L"#123456") << "a colour the skin set stays";
    EXPECT_EQ(TileSubCaptionColor, L"#7c8895");
}

TEST(TileMarkup, StartPageIsNineLinesWithTheHeadingAndThreeTiles)
{
    // The texts are the heading, then the headline and subtext of each of three tiles.
    StartPageTexts t{L"Actions", L"A1", L"A2", L"R1", L"R2", L"G1", L"G2"};
    const auto lines = StartPageLines(t);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], MakeStartHeaderHtml(L"cv-virtualdrive.png"));
    EXPECT_EQ(lines[1], L"<div id=\"column-content\" style=\"\">");
    EXPECT_EQ(lines[2],
              L"<div class=\"column-1\" style=\"width: 80%; float: left; display: inline-block; text-align: center;\">");
    EXPECT_EQ(lines[3], L"<div class=\"column-header archive\" style=\"\">Actions");
    EXPECT_EQ(lines[4], L"<div class=\"column-line archive\" style=\"width: 570px; margin: 0 auto;\"></div></div>");
    // The three tiles are panels, not rows, with ids 1 to 3 and icons 4 to 6 in that order.
    EXPECT_EQ(lines[5], MakeStartTileHtml(L"1", L"A1", L"A2", L"", 4, L"", false));
    EXPECT_EQ(lines[6], MakeStartTileHtml(L"2", L"R1", L"R2", L"", 5, L"", false));
    EXPECT_EQ(lines[7], MakeStartTileHtml(L"3", L"G1", L"G2", L"", 6, L"", false));
    // The last line closes the column and the content div that the second and third lines opened.
    EXPECT_EQ(lines[8], L"</div></div>");
}
