/*
 * Turns the text of a skin's settings.ini into values: bytes are read as strict UTF-8 or else one
 * character per byte, colour texts become numbers, and the skin value becomes a style action.
 * ReadSkinLayout and ReadSkinColors both read through Read, which decodes each value with IniText.
 * Colours go through ParseColorValue, which reports a bad text by throwing SkinError with a
 * message built by Utf8 and NotAColour. ReadSkinColors records the section and key it is reading
 * so that one catch can put them in front of any error. ApplySkin in Skins.cpp reads the layout
 * first, then the colours.
 */
#include "SkinRules.h"

#include "IniFile.h"

#include <limits>

namespace app {

namespace {

// Encodes text as UTF-8 for error messages, one code point at a time; for example U+00E9 becomes
// the two bytes C3 A9, and the pair D83D DE00 joins to U+1F600 and becomes F0 9F 98 80.
std::string Utf8(std::wstring_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(text[i]);
        // Texts come from 16-bit strings on Windows: join surrogate pairs; a lone surrogate becomes U+FFFD.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
            static_cast<std::uint32_t>(text[i + 1]) >= 0xDC00 && static_cast<std::uint32_t>(text[i + 1]) <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
        else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Only the first 60 characters of the text go into the message.
[[noreturn]] void NotAColour(std::wstring_view text)
{
    throw SkinError("\"" + Utf8(text.substr(0, 60)) + "\" is not a valid colour value");
}

// With a 16-bit wchar_t, a code point above U+FFFF is split into a surrogate pair, e.g. U+1F600
// into D83D DE00; any other code point is one unit.
void AppendCodePoint(std::wstring& out, std::uint32_t c)
{
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
        c -= 0x10000;
        out += wchar_t(0xD800 + (c >> 10));
        out += wchar_t(0xDC00 + (c & 0x3FF));
    } else {
        out += wchar_t(c);
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool DecodeUtf8(std::string_view bytes, std::wstring& out)
{
    out.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int extra;
        std::uint32_t c, min;
        // The lead byte fixes how many continuation bytes follow and the smallest code point that
        // length may carry; a stray continuation byte (10xxxxxx) or a byte from F8 to FF ends
        // decoding with false.
        if (b < 0x80) {
            extra = 0, c = b, min = 0;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end fails: a lone C3 as the last byte gives i + 1 == size.
        if (i + std::size_t(extra) >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(bytes[i + k]);
            if ((n & 0xC0) != 0x80)
                return false;
            c = c << 6 | (n & 0x3F);
        }
        // Overlong forms fall below min, e.g. C0 80 decodes to 0 where at least 0x80 is needed.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        AppendCodePoint(out, c);
        i += std::size_t(extra) + 1;
    }
    return true;
}

// A whole number in the runtime's syntax, from a text that must be plain ASCII.
bool ParseWholeNumber(std::wstring_view text, std::int64_t& value)
{
    std::string ascii;
    for (wchar_t c : text) {
        // NUL, anything negative where wchar_t is signed, and any non-ASCII character are refused,
        // so each character fits one char unchanged.
        if (c <= 0 || c >= 0x80)
            return false;
        ascii += char(c);
    }
    return ini::ParseInteger(ascii, value);
}

std::wstring Read(const ini::IniFile& settings, const char* section, const char* key, const char* defaultValue = "")
{
    // ReadString gives bytes, and IniText decodes them, so a setting may be stored as UTF-8 or in
    // a single-byte encoding.
    return IniText(settings.ReadString(section, key, defaultValue));
}

}  // namespace

std::int64_t HtmlColorToColor(std::wstring_view text)
{
    // Only the first six characters are checked, so "FF8000zz" passes and its tail is ignored.
    if (text.size() < 6 || text.substr(0, 6).find_first_not_of(L"0123456789abcdefABCDEF") != text.npos)
        NotAColour(text);
    std::int64_t channel[3];
    // Each pair is read as hexadecimal through the "$" prefix of the integer syntax; "FF8000"
    // gives 255, 128 and 0, and the result 255 + 128 * 256 = 33023.
    for (int i = 0; i < 3; ++i)
        ParseWholeNumber(L"$" + std::wstring(text.substr(2 * i, 2)), channel[i]);
    return channel[0] + channel[1] * 256 + channel[2] * 65536;
}

std::int64_t ParseColorValue(std::wstring_view text)
{
    if (text.empty())
        return 0;
    if (text.front() == L'#') {
        try {
            return HtmlColorToColor(text.substr(1));
        } catch (const SkinError&) {
            NotAColour(text);
        }
    }
    std::int64_t value = 0;
    if (!ParseWholeNumber(text, value))
        NotAColour(text);
    return value;
}

std::wstring ResolveSkinValue(const std::wstring& value, const std::wstring& programFolder)
{
    if (value == L"Windows10 Dark")
        return programFolder + L"SKINS\\Windows 11 Dark\\Windows 11 Dark.vsf";
    if (value.empty())
        return programFolder + L"SKINS\\Windows 11 Light\\Windows 11 Light.vsf";
    return value;
}

std::wstring SkinFolder(std::wstring_view skin)
{
    // The last backslash, slash or colon ends the folder: "D:\Skins\A\a.vsf" gives "D:\Skins\A\",
    // "C:a.vsf" gives "C:", and "Dark" gives an empty folder.
    const std::size_t last = skin.find_last_of(L"\\/:");
    return last == std::wstring_view::npos ? std::wstring() : std::wstring(skin.substr(0, last + 1));
}

SkinStyleAction ChooseSkinStyleAction(std::wstring_view skin, bool fileExists)
{
    if (fileExists)
        return SkinStyleAction::LoadFile;
    // An existing file wins even for a bare name; otherwise a value with no folder part is taken
    // as a style name, and one with a folder as a path to a missing file.
    return SkinFolder(skin).empty() ? SkinStyleAction::ActivateName : SkinStyleAction::KeepStyle;
}

std::wstring IniText(std::string_view bytes)
{
    std::wstring text;
    if (DecodeUtf8(bytes, text))
        return text;
    // A failed decode can leave part of the text behind, hence the clear; the fallback maps each
    // byte to the character of the same value, so a lone E9 becomes U+00E9.
    text.clear();
    for (char c : bytes)
        text += wchar_t(static_cast<unsigned char>(c));
    return text;
}

SkinLayout ReadSkinLayout(const ini::IniFile& settings)
{
    SkinLayout layout;
    layout.iconFolder = Read(settings, "General", "Icons");
    // Counting stops at the first missing or empty Style.n, so Style.3 is never read when Style.2
    // is absent.
    for (int n = 1;; ++n) {
        std::wstring line = Read(settings, "Tile", ("Style." + std::to_string(n)).c_str());
        if (line.empty())
            break;
        layout.styleLines.push_back(std::move(line));
    }
    return layout;
}

void ReadSkinColors(const ini::IniFile& settings, const SkinTargets& targets)
{
    std::string section, key;
    try {
        // Records the section and key before reading, so the catch below can name the setting that
        // failed; a value read as empty leaves the slot unchanged.
        const auto color = [&](const char* s, const char* k, int slot, const char* defaultValue = "") {
            section = s, key = k;
            const std::wstring text = Read(settings, s, k, defaultValue);
            // The unsigned cast keeps the parsed value's low 32 bits, e.g. 4294967296 stores 0.
            if (!text.empty())
                targets.colors[slot] = static_cast<std::int32_t>(static_cast<std::uint32_t>(ParseColorValue(text)));
        };
        // Tile and header colours are stored as texts without parsing, so they cannot throw and
        // need no section or key recorded.
        const auto text = [&](const char* s, const char* k, std::wstring& target) {
            std::wstring value = Read(settings, s, k);
            if (!value.empty())
                target = std::move(value);
        };
        // The Filelist keys and the colour slots they fill; the slots are not in key order, and
        // together they cover 0 to 14.
        static constexpr struct {
            const char* key;
            int slot;
        } kFilelist[] = {
            {"Color", 0},
            {"SelectionBlendColorSelRect", 1},
            {"SelectionColor", 2},
            {"SelectionBorderColor", 3},
            {"SelectionBorderColorSelRect", 4},
            {"SelectionGradientColorTop", 12},
            {"SelectionGradientColorBottom", 13},
            {"PaintInfoItemBorderColor", 5},
            {"PaintInfoItemGridLineColor", 6},
            {"PaintInfoColumnBorderColor", 7},
            {"PaintInfoColumnColor", 8},
            {"HeaderColor", 9},
            {"PaintInfoColumnHiLightFocused", 10},
            {"FontColor", 11},
            {"HeaderBorderColor", 14},
        };
        for (const auto& entry : kFilelist)
            color("Filelist", entry.key, entry.slot);
        color("General", "StartButtBack", kStartButtBackSlot, "$00B98711");
        color("General", "StartButtText", kStartButtTextSlot, "$00FFFFFF");
        text("Tile", "CaptionColor", targets.tileCaptionColor);
        text("Tile", "SubCaptionColor", targets.tileSubCaptionColor);
        text("Tile", "TopColor", targets.tileTopColor);
        text("General", "RBFontNormalColor", targets.headerFontColor);
        static constexpr struct {
            const char* group;
            const char* defaultValue;
        } kGroups[] = {{"Apps", "$00E59A02"}, {"Tools", "$00685B45"}, {"LastUsed", "$00A56B01"},
                       {"Archive", "$00A56B01"}};
        // The four groups take three slots each, 19 to 30 in order: Apps gets 19, 20 and 21, and
        // Archive gets 28, 29 and 30; a group's default serves all three of its parts.
        int slot = 19;
        for (const auto& g : kGroups)
            for (const char* part : {"BeginColor", "EndColor", "BorderColor"}) {
                color("General", (std::string(g.group) + part).c_str(), slot++, g.defaultValue);
            }
        // Set here because this read does not go through the colour helper.
        section = "General", key = "DisableAero";
        if (const std::wstring aero = Read(settings, "General", "DisableAero"); !aero.empty()) {
            std::int64_t v = 0;
            // A value outside the 32-bit range is refused just like a text that is not a number.
            if (!ParseWholeNumber(aero, v) || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                throw SkinError("\"" + Utf8(aero.substr(0, 60)) + "\" is not a valid integer value");
            // Only the low byte is kept: 256 stores 0, 257 stores 1 and -1 stores 255.
            targets.disableAero = static_cast<std::uint8_t>(v & 0xFF);
        }
        section = "General", key = "FormColor";
        if (const std::wstring form = Read(settings, "General", "FormColor"); !form.empty())
            targets.formColor = static_cast<std::int32_t>(static_cast<std::uint32_t>(ParseColorValue(form)));
    } catch (const SkinError& e) {
        // The message reads like [General] FormColor: "abc" is not a valid colour value.
        throw SkinError("[" + section + "] " + key + ": " + e.what());
    }
}

}  // namespace app
