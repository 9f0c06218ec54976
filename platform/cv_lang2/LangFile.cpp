/*
 * Reads a language file's bytes into a LangFile: a leading UTF-8 byte-order mark is dropped, the
 * bytes are decoded to wide text with malformed sequences turned into U+FFFD, and the text is
 * walked line by line. Headers switch the current section. In [Language], trimmed key=value lines
 * fill the named metadata fields and the comma-separated code list. In [Strings], each line is
 * split at its first unescaped '=' and kept untrimmed. Blank lines, lines starting with ';', and
 * lines before any header or in any other section are skipped. Section names, field names and
 * cultures compare only ASCII letters without regard to case.
 */
#include "LangFile.h"

#include <cstdint>

namespace lang2 {

namespace {

// Utf8ToWide puts this in place of every malformed or out-of-range sequence.
constexpr char32_t kReplacement = 0xFFFD;

void AppendCodePoint(std::wstring& out, char32_t c)
{
    // Where wchar_t is 16 bits, a code point above U+FFFF becomes a surrogate pair. For example,
    // U+1F600 minus 0x10000 is 0xF600, which gives 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}

// Only A to Z are folded, so non-ASCII letters of different case never compare equal.
wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Only spaces and tabs are removed, so a '\r' survives trimming; ParseLangFile strips a line's
// '\r' itself before it trims.
std::wstring_view Trim(std::wstring_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Escapes a translator needs for texts that hold line breaks, a leading ';' or '[', an '=' inside a key, or a
// blank at the end of a line ("\s"). Any other backslash stays as it is.
wchar_t Unescaped(wchar_t c)
{
    // A zero result means no escape was found, and SplitEntry then keeps the backslash as an
    // ordinary character.
    switch (c) {
    case L'n': return L'\n';
    case L'r': return L'\r';
    case L't': return L'\t';
    case L's': return L' ';
    case L'\\':
    case L'=':
    case L';':
    case L'[': return c;
    default: return 0;
    }
}

// Splits "key=value" at the first '=' that no backslash escapes, decoding both sides. False without such an '='.
bool SplitEntry(std::wstring_view line, std::wstring& key, std::wstring& value)
{
    // Both outputs are cleared first so the caller can reuse the same strings for every line;
    // output starts in the key and moves to the value at most once.
    key.clear();
    value.clear();
    std::wstring* out = &key;
    bool split = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        // A backslash at the very end has no partner and is kept. An escaped '=' is kept as a
        // character and does not split, so 'a\=b=c' gives key 'a=b' and value 'c'.
        if (c == L'\\' && i + 1 < line.size()) {
            if (const wchar_t e = Unescaped(line[i + 1])) {
                *out += e;
                ++i;
                continue;
            }
        }
        // Only the first bare '=' splits the line; later ones belong to the value, so 'x=y=z'
        // gives key 'x' and value 'y=z'.
        if (c == L'=' && !split) {
            split = true;
            out = &value;
            continue;
        }
        *out += c;
    }
    return split;
}

// Other stands for any header except the two known ones; None is the state before the first
// header, where lines are ignored.
enum class Section { None, Language, Strings, Other };

// A name matching neither the table nor "Codes" is ignored. A field given twice keeps its last
// value, while repeated Codes lines add to the list.
void SetField(LangFile& file, std::wstring_view name, std::wstring_view value)
{
    struct Field {
        const wchar_t* name;
        std::wstring LangFile::*member;
    };
    static const Field fields[] = {
        {L"AppID", &LangFile::appId},
        {L"Author", &LangFile::author},
        {L"Comment", &LangFile::comment},
        {L"LanguageID", &LangFile::languageId},
        {L"NativeName", &LangFile::nativeName},
        {L"NativeSubName", &LangFile::nativeSubName},
        {L"EnglishName", &LangFile::englishName},
        {L"EnglishSubName", &LangFile::englishSubName},
    };
    for (const Field& f : fields) {
        if (EqualsAsciiNoCase(name, f.name)) {
            file.*f.member = value;
            return;
        }
    }
    if (EqualsAsciiNoCase(name, L"Codes")) {
        std::size_t start = 0;
        // The '<=' lets the loop run once after the last comma, so 'G, de ,,x' yields 'G', 'de'
        // and 'x'. Pieces that are empty after trimming are dropped, and an empty value passes
        // once and adds nothing.
        while (start <= value.size()) {
            std::size_t end = value.find(L',', start);
            if (end == std::wstring_view::npos)
                end = value.size();
            const std::wstring_view code = Trim(value.substr(start, end - start));
            if (!code.empty())
                file.codes.emplace_back(code);
            start = end + 1;
        }
    }
}

}  // namespace

// Texts of different length never match, so a prefix never counts as equal.
bool EqualsAsciiNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

bool LangFile::Answers(std::wstring_view culture) const
{
    // An empty culture names no file, even one whose language id is empty.
    if (culture.empty())
        return false;
    if (EqualsAsciiNoCase(culture, languageId))
        return true;
    for (const std::wstring& code : codes) {
        if (EqualsAsciiNoCase(culture, code))
            return true;
    }
    return false;
}

// Each lead byte fixes how many continuation bytes follow and the smallest code point that length
// may carry. An overlong form such as C0 80 falls below that minimum and becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view s)
{
    std::wstring out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out += static_cast<wchar_t>(b0);
            ++i;
            continue;
        }
        int extra;
        char32_t c;
        char32_t min;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1, c = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, c = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, c = b0 & 0x07, min = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte from F8 up, gives one U+FFFD and decoding
            // resumes at the next byte.
            AppendCodePoint(out, kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // The loop stops at the first byte that is not a continuation without consuming it, so 'i
        // = j' resumes on that byte. E2 82 41 yields U+FFFD and then 'A'.
        for (; j < s.size() && j <= i + extra; ++j) {
            const auto b = static_cast<unsigned char>(s[j]);
            if ((b & 0xC0) != 0x80)
                break;
            c = (c << 6) | (b & 0x3F);
        }
        const bool complete = j == i + 1 + extra;
        // Besides short sequences and overlong forms, this refuses code points above U+10FFFF and
        // surrogate halves written directly in UTF-8.
        if (!complete || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = kReplacement;
        AppendCodePoint(out, c);
        i = j;
    }
    return out;
}

LangFile ParseLangFile(std::string_view bytes)
{
    LangFile file;
    // An oversized input gives an empty LangFile, never a partial one.
    if (bytes.size() > kMaxLangFileSize)
        return file;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::wstring text = Utf8ToWide(bytes);

    Section section = Section::None;
    std::wstring key, value;
    std::size_t start = 0;
    // The last line need not end in '\n'; a final '\n' ends the loop without producing an extra
    // empty line.
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring_view line(text.data() + start, end - start);
        start = end + 1;
        // One trailing '\r' is removed, so CRLF and LF files read alike.
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);

        const std::wstring_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == L';')
            continue;
        // A bracketed line holding '=' is not a header, so in [Strings] '[a=b]' is read as key
        // '[a' with text 'b]'.
        if (trimmed.front() == L'[' && trimmed.back() == L']' && trimmed.find(L'=') == std::wstring_view::npos) {
            const std::wstring_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
            // An unknown name still ends the previous section, so its lines are skipped until a
            // known header returns; a section may appear several times.
            section = EqualsAsciiNoCase(name, L"Language") ? Section::Language
                    : EqualsAsciiNoCase(name, L"Strings")  ? Section::Strings
                                                           : Section::Other;
            continue;
        }
        // Metadata lines split at the first '=' with no escape decoding, and both sides are
        // trimmed. Strings lines use the untrimmed line and skip entries with no unescaped '=' or
        // with an empty text. Because emplace never overwrites, the first text of a repeated key
        // wins.
        if (section == Section::Language) {
            const std::size_t eq = trimmed.find(L'=');
            if (eq != std::wstring_view::npos)
                SetField(file, Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1)));
        } else if (section == Section::Strings) {
            // Keys and texts are taken exactly as written: their blanks belong to them.
            if (SplitEntry(line, key, value) && !value.empty())
                file.strings.emplace(key, value);
        }
    }
    return file;
}

}  // namespace lang2
