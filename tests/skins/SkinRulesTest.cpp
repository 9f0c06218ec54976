// The skin rules: colour texts, what the skin setting means, and how settings.ini is read.
#include <gtest/gtest.h>

#include <algorithm>

#include "IniFile.h"
#include "SkinRules.h"

namespace app {
namespace {

// "#RRGGBB" puts red in the lowest byte, so "#123456" gives 0x563412, and digits after the sixth
// are ignored. "$" and "0x" texts are hexadecimal taken as is, plain decimal may be negative, and
// empty gives 0.
TEST(ColourTexts, ReadAsTheSettingsWriteThem)
{
    const struct {
        const wchar_t* text;
        std::int64_t value;
    } cases[] = {
        {L"", 0},
        {L"#FF0000", 0x0000FF},  // red goes into the lowest byte
        {L"#00ff00", 0x00FF00},
        {L"#0000FF", 0xFF0000},
        {L"#123456", 0x12 + 0x34 * 256 + 0x56 * 65536},
        {L"#1234567", 0x563412},  // only six digits are read
        {L"$00B98711", 0x00B98711},
        {L"$FFFFFFFF", 0xFFFFFFFFll},
        {L"0x10", 16},
        {L"255", 255},
        {L"-1", -1},
    };
    // The text is printed as a wstring, so a failure shows which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(ParseColorValue(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
    // Takes the six digits without "#", in the same byte order as "#" texts.
    EXPECT_EQ(HtmlColorToColor(L"0A0B0C"), 0x0A + 0x0B * 256 + 0x0C * 65536);
}

TEST(ColourTexts, AnythingElseIsAnErrorNamingTheText)
{
    // Rejected: too few digits, non-hex characters, a space inside, a bare prefix, letters after
    // decimal digits, words, non-ASCII characters, and a decimal too large for 64 bits.
    for (const wchar_t* text : {L"#", L"#12", L"#12345", L"#12345G", L"# 123456", L"#1 2345", L"$", L"$XYZ", L"12a", L"red",
                                L"\xFF11\xFF12", L"99999999999999999999"}) {
        try {
            ParseColorValue(text);
            ADD_FAILURE() << "accepted " << testing::PrintToString(std::wstring(text));
        } catch (const SkinError& e) {
            // Checked by substring, since the full message also quotes the text.
            EXPECT_NE(std::string(e.what()).find("is not a valid colour value"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(HtmlColorToColor(L"ABCDE"), SkinError);
}

TEST(SkinSetting, ResolvesToTheShippedSkinsOrStaysAsItIs)
{
    // Only the exact shipped names and the empty text map to files under dir's SKINS folder. Empty
    // gives the light skin, and anything else, such as a different case or a missing path, is
    // returned unchanged.
    const std::wstring dir = L"C:\\Program\\";
    EXPECT_EQ(ResolveSkinValue(L"Windows10 Dark", dir), L"C:\\Program\\SKINS\\Windows 11 Dark\\Windows 11 Dark.vsf");
    EXPECT_EQ(ResolveSkinValue(L"", dir), L"C:\\Program\\SKINS\\Windows 11 Light\\Windows 11 Light.vsf");
    EXPECT_EQ(ResolveSkinValue(L"windows10 dark", dir), L"windows10 dark");  // the match is exact
    EXPECT_EQ(ResolveSkinValue(L"Windows", dir), L"Windows");
    EXPECT_EQ(ResolveSkinValue(L"D:\\Missing\\x.vsf", dir), L"D:\\Missing\\x.vsf");
}

TEST(SkinSetting, StyleActionDependsOnTheFileAndTheFolderPart)
{
    // A bare style name activates the style of that name (its settings.ini is looked for in the current folder).
    EXPECT_EQ(ChooseSkinStyleAction(L"Windows", false), SkinStyleAction::ActivateName);
    EXPECT_EQ(SkinFolder(L"Windows"), L"");
    // A file of that name in the current folder is loaded as a style file.
    EXPECT_EQ(ChooseSkinStyleAction(L"Windows", true), SkinStyleAction::LoadFile);
    // A path to a missing file keeps the style.
    EXPECT_EQ(ChooseSkinStyleAction(L"D:\\Missing\\x.vsf", false), SkinStyleAction::KeepStyle);
    // "D:x.vsf" counts as having a folder part, so a missing file keeps the style instead of
    // activating a style by name.
    EXPECT_EQ(ChooseSkinStyleAction(L"D:x.vsf", false), SkinStyleAction::KeepStyle);
    EXPECT_EQ(ChooseSkinStyleAction(L"D:\\Skins\\x.vsf", true), SkinStyleAction::LoadFile);
    EXPECT_EQ(SkinFolder(L"D:\\Skins\\x.vsf"), L"D:\\Skins\\");
    // The folder keeps its trailing separator, is "D:" for a drive-relative path, and also accepts
    // a forward slash.
    EXPECT_EQ(SkinFolder(L"D:x.vsf"), L"D:");
    EXPECT_EQ(SkinFolder(L"skins/x.vsf"), L"skins/");
}

TEST(SettingsIni, StyleLinesStopAtTheFirstMissingOrEmptyKey)
{
    // Icons is trimmed of spaces. Style.4 is not read, because the missing Style.3 ends the list.
    const SkinLayout two = ReadSkinLayout(ini::IniFile("[General]\nIcons = icons \n[Tile]\nStyle.1=a {color: red;}\n"
                                                       "Style.2=.b {margin: 1 2; }\nStyle.4=.d {}\n"));
    EXPECT_EQ(two.iconFolder, L"icons");
    EXPECT_EQ(two.styleLines, (std::vector<std::wstring>{L"a {color: red;}", L".b {margin: 1 2; }"}));

    // Without Style.1, or with an empty Style.1, no style line is read, even when Style.2 exists.
    // A missing Icons key gives an empty folder (857).
    EXPECT_TRUE(ReadSkinLayout(ini::IniFile("[Tile]\nStyle.2=x\n")).styleLines.empty());
    EXPECT_TRUE(ReadSkinLayout(ini::IniFile("[Tile]\nStyle.1=\nStyle.2=x\n")).styleLines.empty());
    EXPECT_EQ(ReadSkinLayout(ini::IniFile("[Tile]\nStyle.1=x\n")).iconFolder, L"");
}

TEST(SettingsIni, TextIsUtf8WhenValidElseOneCharacterPerByte)
{
    // Valid UTF-8 is decoded. Otherwise each byte becomes the character with the same code, as in
    // the overlong and truncated cases.
    EXPECT_EQ(IniText("Ic\xC3\xB4nes"), L"Ic\u00F4nes");
    EXPECT_EQ(IniText("Ic\xF4nes"), L"Ic\u00F4nes");
    EXPECT_EQ(IniText("\xC0\x80"), L"\u00C0\u0080");  // an overlong form is not UTF-8
    EXPECT_EQ(IniText("\xE2\x82"), L"\u00E2\u0082");  // nor a truncated one
    // A four-byte sequence becomes a surrogate pair where wchar_t is 2 bytes and one character
    // where it is wider.
    EXPECT_EQ(IniText("\xF0\x9F\x98\x80").size(), sizeof(wchar_t) == 2 ? 2u : 1u);
}

// Each slot starts at −7 and each text at a marker such as "c0", so any target ReadSkinColors does
// not touch is visible afterwards. Ref passes these members to SkinTargets for writing.
struct Targets {
    std::int32_t colors[100];
    std::int32_t formColor = -1;
    std::uint8_t aero = 0;
    std::wstring caption = L"c0", subCaption = L"s0", top = L"t0", header = L"h0";
    Targets() { std::fill(std::begin(colors), std::end(colors), -7); }
    SkinTargets Ref() { return SkinTargets{colors, formColor, aero, caption, subCaption, top, header}; }
};

TEST(SettingsIni, ColoursGoToTheirSlotsWithDefaultsForTheGroups)
{
    Targets t;
    ReadSkinColors(ini::IniFile("[Filelist]\nColor=#010203\nSelectionGradientColorTop=12\nHeaderBorderColor=$0E\n"
                                "FontColor=\n[Tile]\nCaptionColor=#abcdef\nTopColor=\n"
                                "[General]\nAppsEndColor=7\nDisableAero=$101\nFormColor=#FFFFFF\n"),
                   t.Ref());
    // Color goes to slot 0, SelectionGradientColorTop to slot 12 and HeaderBorderColor to slot 14.
    // Slots 16 and 17 get defaults although their keys are absent.
    EXPECT_EQ(t.colors[0], 0x030201);
    EXPECT_EQ(t.colors[12], 12);
    EXPECT_EQ(t.colors[14], 14);
    EXPECT_EQ(t.colors[11], -7) << "an empty key without a default leaves its slot";
    EXPECT_EQ(t.colors[1], -7);
    EXPECT_EQ(t.colors[16], 0x00B98711);
    EXPECT_EQ(t.colors[17], 0x00FFFFFF);
    // Slots 19 to 30 are the group colours. AppsEndColor=7 lands in slot 20, and the other slots
    // take their group's default.
    const std::int32_t groups[] = {0xE59A02, 7, 0xE59A02, 0x685B45, 0x685B45, 0x685B45,
                                   0xA56B01, 0xA56B01, 0xA56B01, 0xA56B01, 0xA56B01, 0xA56B01};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(t.colors[19 + i], groups[i]) << "slot " << 19 + i;
    EXPECT_EQ(t.colors[15], -7);
    EXPECT_EQ(t.colors[18], -7);
    EXPECT_EQ(t.caption, L"#abcdef");
    // An empty TopColor leaves "t0", like the empty FontColor that leaves slot 11.
    EXPECT_EQ(t.top, L"t0");
    EXPECT_EQ(t.subCaption, L"s0");
    // $101 is 257, and only its low byte, 1, is kept.
    EXPECT_EQ(t.aero, 1) << "the low 8 bits of 0x101";
    EXPECT_EQ(t.formColor, 0xFFFFFF);
}

TEST(SettingsIni, BadValueStopsTheReadingAndNamesItsKey)
{
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"[Filelist]\nSelectionColor=#12345\n", "[Filelist] SelectionColor: \"#12345\" is not a valid colour value"},
        {"[General]\nToolsEndColor=blue\n", "[General] ToolsEndColor: \"blue\" is not a valid colour value"},
        {"[General]\nDisableAero=yes\n", "[General] DisableAero: \"yes\" is not a valid integer value"},
        {"[General]\nDisableAero=4294967296\n", "[General] DisableAero:"},
        {"[General]\nFormColor=#\n", "[General] FormColor:"},
    };
    for (const auto& c : cases) {
        Targets t;
        try {
            ReadSkinColors(ini::IniFile(c.text), t.Ref());
            ADD_FAILURE() << c.text;
        } catch (const SkinError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    // What came before the bad value stays; what comes after it is not read.
    Targets t;
    // Color is read first, the bad SelectionColor throws, and the [Tile] key after it is never
    // reached.
    EXPECT_THROW(ReadSkinColors(ini::IniFile("[Filelist]\nColor=1\nSelectionColor=x\n[Tile]\nCaptionColor=#111111\n"),
                                t.Ref()),
                 SkinError);
    EXPECT_EQ(t.colors[0], 1);
    // Slot 16 received a default in the previous test, but here it stays −7 because reading
    // stopped before its default was set.
    EXPECT_EQ(t.colors[16], -7);
    EXPECT_EQ(t.caption, L"c0");
}

}  // namespace
}  // namespace app
