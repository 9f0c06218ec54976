// One language file of the language library: its metadata and its translations, read from the file's bytes.
// The format is described in README.md. The parser takes any bytes: what it cannot read it leaves out.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lang2 {

struct LangFile {
    std::wstring appId;
    std::wstring author;
    std::wstring comment;
    std::wstring languageId;
    std::wstring nativeName;
    std::wstring nativeSubName;
    std::wstring englishName;
    std::wstring englishSubName;
    std::vector<std::wstring> codes;  // further names the file answers to, such as "G"
    std::unordered_map<std::wstring, std::wstring> strings;

    // True when `culture` names this file: its language id or one of its codes, without regard to ASCII case.
    bool Answers(std::wstring_view culture) const;
};

// Files larger than this are not read at all.
inline constexpr std::size_t kMaxLangFileSize = 8u << 20;

LangFile ParseLangFile(std::string_view bytes);

// UTF-8 to UTF-16 (on Windows) or UTF-32 (elsewhere); every malformed sequence becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view s);

bool EqualsAsciiNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace lang2
