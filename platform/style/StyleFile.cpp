/*
 * Turns the bytes of a style file into a StyleParse. Data that starts with "VSFZ" is first
 * inflated with zlib, other data is limited to kMaxStyleTextBytes, and a UTF-8 byte order mark is
 * dropped. The text is then read line by line: blank and ';' lines are skipped, and the first
 * other line must be "VSF 1". Each later line is a "key = value" for the name, dark or one of the
 * colour keys, each at most once. The first problem ends the parse with a message in result.error,
 * mostly prefixed by its line number.
 */
#include "StyleFile.h"

#include <zlib.h>

#include <string_view>

namespace style {

namespace {

// Indexed by ColorId: entry i is the key of colour i, both for ColorKey and for the parse.
constexpr const char* kColorKeys[kColorCount] = {
    "window", "window-text", "face", "face-text", "hot", "pressed",
    "border", "edit", "edit-text", "highlight", "highlight-text",
};

constexpr std::string_view kCompressedMagic = "VSFZ";

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Only trailing '\r' is dropped, which removes the CR of lines that end in CR LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Only ASCII letters fold; every other byte must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#rrggbb" as 0x00BBGGRR.
bool ParseColor(std::string_view text, std::uint32_t& color)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return false;
        channel[i] = hi * 16 + lo;
    }
    // For "#ff8000" the channels are 255, 128 and 0, giving 0x000080FF.
    color = std::uint32_t(channel[0]) | std::uint32_t(channel[1]) << 8 | std::uint32_t(channel[2]) << 16;
    return true;
}

std::string Quoted(std::string_view s)
{
    // Error texts stay short and printable whatever the file holds.
    std::string out = "\"";
    for (char c : s.substr(0, 40))
        out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (s.size() > 40)
        out += "...";
    return out + "\"";
}

std::string AtLine(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

bool Inflate(std::span<const std::uint8_t> bytes, std::string& text, std::string& error)
{
    if (bytes.size() < kCompressedMagic.size() + 4) {
        error = "the compressed style data is truncated";
        return false;
    }
    const std::uint8_t* p = bytes.data() + kCompressedMagic.size();
    // The four bytes after the magic are the uncompressed size, low byte first: 00 10 00 00 gives
    // 4096.
    const std::uint32_t size = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                               std::uint32_t(p[3]) << 24;
    // Checked before the buffer is sized, so a header can never make it larger than the limit.
    if (size > kMaxStyleTextBytes) {
        error = "the style text is larger than " + std::to_string(kMaxStyleTextBytes) + " bytes";
        return false;
    }
    text.assign(size, '\0');
    uLongf produced = size;
    const std::size_t headerSize = kCompressedMagic.size() + 4;
    const int rc = ::uncompress(reinterpret_cast<Bytef*>(text.data()), &produced, bytes.data() + headerSize,
                                uLong(bytes.size() - headerSize));
    // The buffer holds exactly size bytes, so more output fails inside uncompress and less shows
    // as produced != size.
    if (rc != Z_OK || produced != size) {
        error = "the compressed style data is damaged";
        return false;
    }
    return true;
}

}  // namespace

// An id outside the table gives an empty key.
const char* ColorKey(ColorId id) { return id >= 0 && id < kColorCount ? kColorKeys[id] : ""; }

StyleParse ParseStyle(std::span<const std::uint8_t> bytes)
{
    StyleParse result;
    std::string& error = result.error;
    std::string inflated;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(0, kCompressedMagic.size()) == kCompressedMagic) {
        if (!Inflate(bytes, inflated, error))
            return result;
        text = inflated;
    } else if (text.size() > kMaxStyleTextBytes) {
        error = "the style text is larger than " + std::to_string(kMaxStyleTextBytes) + " bytes";
        return result;
    }
    // Checked after inflating, so a compressed text may carry the mark too.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    bool header = false, haveName = false, haveDark = false;
    bool haveColor[kColorCount] = {};
    int lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // A last line without '\n' takes the rest of the text.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Every line is counted, blank and comment lines included, so error numbers match the
        // lines of the inflated text.
        ++lineNo;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.find('\0') != std::string_view::npos) {
            error = AtLine(lineNo, "the text holds a zero byte");
            return result;
        }
        if (!header) {
            // The header needs exactly "VSF" and a space; blanks after that are trimmed, so "VSF
            // 1" passes but "VSF\t1" does not.
            if (line.substr(0, 4) != "VSF ") {
                error = "not a style file: the first line is not \"VSF 1\"";
                return result;
            }
            if (Trim(line.substr(4)) != "1") {
                error = "style format version " + Quoted(Trim(line.substr(4))) + " is not supported";
                return result;
            }
            header = true;
            continue;
        }
        // The split is at the first '=', so a value may contain '='.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = AtLine(lineNo, "expected \"key = value\"");
            return result;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        bool* seen = nullptr;
        if (EqualsNoCase(key, "name")) {
            seen = &haveName;
            // The limit counts bytes, not characters.
            if (value.empty() || value.size() > kMaxStyleNameBytes) {
                error = AtLine(lineNo, "the name must have 1 to " + std::to_string(kMaxStyleNameBytes) + " bytes");
                return result;
            }
            for (char c : value)
                if (static_cast<unsigned char>(c) < 0x20) {
                    error = AtLine(lineNo, "the name holds a control character");
                    return result;
                }
            result.style.name = std::string(value);
        } else if (EqualsNoCase(key, "dark")) {
            seen = &haveDark;
            if (value != "0" && value != "1") {
                error = AtLine(lineNo, "dark must be 0 or 1, not " + Quoted(value));
                return result;
            }
            result.style.dark = value == "1";
        } else {
            int id = 0;
            while (id < kColorCount && !EqualsNoCase(key, kColorKeys[id]))
                ++id;
            if (id == kColorCount) {
                error = AtLine(lineNo, "unknown key " + Quoted(key));
                return result;
            }
            seen = &haveColor[id];
            if (!ParseColor(value, result.style.colors[id])) {
                error = AtLine(lineNo, Quoted(value) + " is not a colour of the form #rrggbb");
                return result;
            }
        }
        // The duplicate test follows the value's own checks, so a repeated key with a bad value
        // reports the value.
        if (*seen) {
            error = AtLine(lineNo, Quoted(key) + " is given twice");
            return result;
        }
        *seen = true;
    }
    // Reached with no header only when every line was blank or a comment.
    if (!header) {
        error = "not a style file: it is empty";
        return result;
    }
    if (!haveName) {
        error = "the style has no name";
        return result;
    }
    // Every colour is required while dark is optional; the first missing one in table order is
    // named.
    for (int id = 0; id < kColorCount; ++id)
        if (!haveColor[id]) {
            error = std::string("the colour \"") + kColorKeys[id] + "\" is missing";
            return result;
        }
    return result;
}

}  // namespace style
