// The conversions of the code-page unit (see CodePage.h).
#include "CodePage.h"

#include <windows.h>

namespace rt {

namespace {

std::wstring ToWide(UINT CodePage, DWORD Flags, std::string_view Text)
{
    if (Text.empty())
        return {};
    const int length = static_cast<int>(Text.size());
    const int n = ::MultiByteToWideChar(CodePage, Flags, Text.data(), length, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CodePage, Flags, Text.data(), length, wide.data(), n);
    return wide;
}

std::string FromWide(UINT CodePage, DWORD Flags, std::wstring_view Text)
{
    if (Text.empty())
        return {};
    const int length = static_cast<int>(Text.size());
    const int n = ::WideCharToMultiByte(CodePage, Flags, Text.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string bytes(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CodePage, Flags, Text.data(), length, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

// No look-alikes. A system whose code page is UTF-8 has every character and refuses the flag.
DWORD NoBestFit() { return ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS; }

}  // namespace

bool IsAnsiLeadByte(unsigned char Byte) { return ::IsDBCSLeadByte(Byte) != FALSE; }

std::wstring AnsiToWide(std::string_view Text) { return ToWide(CP_ACP, MB_PRECOMPOSED, Text); }

std::string WideToAnsi(std::wstring_view Text, Substitute How)
{
    return FromWide(CP_ACP, How == Substitute::LookAlike ? 0 : NoBestFit(), Text);
}

bool WideToAnsiExactly(std::wstring_view Text, std::string& Ansi)
{
    Ansi.clear();
    if (Text.empty())
        return true;
    // Without look-alikes every character the code page lacks becomes the default character, which does not
    // convert back; a lone surrogate fails outright under a UTF-8 code page.
    const DWORD flags = ::GetACP() == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    Ansi = FromWide(CP_ACP, flags, Text);
    if (!Ansi.empty() && AnsiToWide(Ansi) == Text)
        return true;
    Ansi.clear();
    return false;
}

std::wstring Utf8ToWide(std::string_view Text) { return ToWide(CP_UTF8, 0, Text); }

std::string WideToUtf8(std::wstring_view Text) { return FromWide(CP_UTF8, 0, Text); }

std::string AnsiToUtf8(std::string_view Text) { return WideToUtf8(AnsiToWide(Text)); }

std::string Utf8ToAnsi(std::string_view Text) { return WideToAnsi(Utf8ToWide(Text)); }

}  // namespace rt
