/*
 * Implements the portable text routines of the binding: searching and replacing, size and failure
 * texts, log-line stamps and decimal parsing. Path splitting finds the delimiters of an ANSI path
 * only at whole characters of the code page. The engine failure texts share one head, built by
 * FailureHead, and EngineFailureTextAs adds to it the buffer's text, converted from the code page
 * to UTF-8.
 */
#include "sbText.h"

#include "sbStringIds.h"

#include <cstdio>
#include <cstring>

std::string TextAfterDelimiter(const std::string& S, const std::string& Prefix, const std::string& Delimiter)
{
    // An empty Prefix or Delimiter is "not found", as a position search for an empty text reports.
    if (Prefix.empty() || S.find(Prefix) == std::string::npos)
        return {};
    // The delimiter is searched from the start of S, not after Prefix: for S "a=b=c", Prefix "b"
    // and Delimiter "=", the result is "b=c".
    const auto at = Delimiter.empty() ? std::string::npos : S.find(Delimiter);
    if (at == std::string::npos)
        return S;
    return S.substr(at + Delimiter.size());
}

std::string BoolToYesNo(bool Value, bool Localized)
{
    if (Localized)
        return LoadSbString(Value ? SB_STR_YES : SB_STR_NO);
    return Value ? "Yes" : "No";
}

std::string BytesToSizeText(bool OmitUnit, std::int64_t Bytes)
{
    // The magnitude in unsigned arithmetic: the most negative value has no signed absolute value.
    const std::uint64_t magnitude = Bytes < 0 ? 0 - static_cast<std::uint64_t>(Bytes) : static_cast<std::uint64_t>(Bytes);
    const std::uint64_t kb = magnitude / 1024;
    // The unit changes only above 1024 KB: 1,048,576 bytes give "1024 KB" and 2,097,152 give "2
    // MB"; both divisions round down.
    if (kb > 1024)
        return std::to_string(kb / 1024) + (OmitUnit ? "" : " MB");
    return std::to_string(kb) + (OmitUnit ? "" : " KB");
}

std::string LeftText(const std::string& S, std::int32_t Count)
{
    if (Count <= 0)
        return {};
    // substr clamps, so a Count beyond the length gives all of S.
    return S.substr(0, static_cast<std::size_t>(Count));
}

std::string ReplaceAllText(const std::string& S, const std::string& OldText, const std::string& NewText)
{
    if (OldText.empty())
        return S;
    std::string result;
    std::size_t from = 0;
    for (;;) {
        const auto at = S.find(OldText, from);
        if (at == std::string::npos) {
            result.append(S, from, std::string::npos);
            return result;
        }
        result.append(S, from, at - from);
        result += NewText;
        // The search resumes after the inserted text: replacing "aa" by "b" in "aaa" gives "ba".
        from = at + OldText.size();
    }
}

std::string CharArrayToText(const char* Chars, std::size_t Size)
{
    if (!Chars)
        return {};
    // The zero is searched only within Size bytes, so an array without one is read no further.
    const void* zero = std::memchr(Chars, 0, Size);
    return std::string(Chars, zero ? static_cast<const char*>(zero) - Chars : Size);
}

std::string CharArrayToText2(const char* Chars, std::size_t Size) { return CharArrayToText(Chars, Size); }

namespace {

// The last of Chars in a path, on whole characters: a byte search of an ANSI path could stop at the second byte of
// a two-byte character.
std::size_t FindLastOf(const std::string& Path, std::string_view Chars)
{
    return rt::FindLastOfAnsi(Path, Chars, IsAnsiLeadByte);
}

std::size_t FindLastOf(const std::wstring& Path, std::wstring_view Chars) { return Path.find_last_of(Chars); }

template <class Text>
std::size_t NameStart(const Text& Path)
{
    using Char = typename Text::value_type;
    const Char delimiters[] = {Char('\\'), Char(':')};
    // A path with no delimiter is all name.
    const auto delim = FindLastOf(Path, {delimiters, 2});
    return delim == Text::npos ? 0 : delim + 1;
}

template <class Text>
Text NameWithoutExt(const Text& Path)
{
    using Char = typename Text::value_type;
    Text name = Path.substr(NameStart(Path));
    const Char dot[] = {Char('.')};
    // The dot is searched in the name alone, so a dot in a folder name is never taken:
    // "C:\v1.2\readme" gives "readme", and "archive.tar.gz" gives "archive.tar".
    const auto at = FindLastOf(name, {dot, 1});
    if (at != Text::npos)
        name.resize(at);
    return name;
}

}  // namespace

std::string FileNameWithoutExtAnsi(const std::string& Path) { return NameWithoutExt(Path); }

std::wstring FileNameWithoutExt(const std::wstring& Path) { return NameWithoutExt(Path); }

std::string ExtractFilePathAnsi(const std::string& Path) { return Path.substr(0, NameStart(Path)); }

std::string ExtractFileNameAnsi(const std::string& Path) { return Path.substr(NameStart(Path)); }

namespace {

std::string FailureHead(std::string_view Head, std::int32_t Exception, std::uint32_t SystemError)
{
    // SystemError prints as signed, so 0xFFFFFFFF shows as -1.
    return std::string(Head) + " failed, exception " + std::to_string(Exception) + ", status " +
           std::to_string(static_cast<std::int32_t>(SystemError));
}

}  // namespace

std::string EngineFailureText(const char* Name, std::int32_t Exception, std::uint32_t SystemError,
                              const char* ExceptionText, std::size_t ExceptionTextSize)
{
    // A null Name gives the head "()".
    return EngineFailureTextAs(std::string(Name ? Name : "") + "()", Exception, SystemError, ExceptionText,
                               ExceptionTextSize);
}

std::string EngineFailureTextAs(std::string_view Head, std::int32_t Exception, std::uint32_t SystemError,
                                const char* ExceptionText, std::size_t ExceptionTextSize)
{
    return FailureHead(Head, Exception, SystemError) + ", text \"" +
           AnsiToUtf8(CharArrayToText(ExceptionText, ExceptionTextSize)) + "\"";
}

std::string RedeZidiFailureText(const char* Name, std::int32_t Exception, std::uint32_t SystemError)
{
    return FailureHead(std::string(Name ? Name : "") + "()", Exception, SystemError);
}

std::string FormatLogLine(int Hour, int Minute, int Second, int Millisecond, char Separator,
                          std::string_view Message)
{
    char stamp[32];
    // The returned count is used to copy exactly the characters of the stamp.
    const int n = std::snprintf(stamp, sizeof stamp, "%02d%c%02d%c%02d.%03d: ", Hour, Separator, Minute, Separator,
                                Second, Millisecond);
    std::string line;
    line.reserve(static_cast<std::size_t>(n) + Message.size() + 2);
    line.append(stamp, static_cast<std::size_t>(n));
    line.append(Message);
    return line;
}

std::int32_t StrToIntDef(std::string_view S, std::int32_t Default)
{
    std::size_t i = 0;
    while (i < S.size() && (S[i] == ' ' || S[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < S.size() && (S[i] == '+' || S[i] == '-'))
        negative = S[i++] == '-';
    // A text of blanks alone, or of a sign alone, has no digits and gives Default.
    if (i == S.size())
        return Default;
    std::int64_t value = 0;
    for (; i < S.size(); ++i) {
        // Any other character, trailing blanks included, gives Default.
        if (S[i] < '0' || S[i] > '9')
            return Default;
        value = value * 10 + (S[i] - '0');
        // The limit is one above INT32_MAX so that -2147483648 parses; the check below rejects a
        // positive 2147483648.
        if (value > 2147483648LL)
            return Default;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return Default;
    return static_cast<std::int32_t>(value);
}
