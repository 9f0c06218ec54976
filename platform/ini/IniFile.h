// Read-only ini files, with the rules the system's own ini functions follow: section and key names match without
// regard to ASCII case; blanks around names and values are dropped, and so is one pair of matching quotes around a
// value; a line whose first non-blank character is ';' is a comment (a ';' later in a line is part of the value,
// which the skins' style lines rely on); the first occurrence of a key wins, also across repeated sections; lines
// that are none of section, key or comment are skipped. A UTF-8 byte order mark is dropped. Texts come back as the
// file's own bytes (UTF-8 or ANSI): the caller knows which and converts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "WholeFile.h"

namespace ini {

class IniFile {
public:
    static constexpr std::uint64_t kMaxFileBytes = 16u * 1024 * 1024;

    IniFile() = default;
    explicit IniFile(std::string_view text);

    // Replaces the contents with the file's. False, leaving the contents empty, when the file is missing,
    // unreadable or larger than kMaxFileBytes.
    bool LoadFromFile(const files::NativePath& path);

    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x", with an optional sign; anything else, or a number outside the
    // 32-bit range, gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Non-zero integers are true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // A section exists when it holds at least one key, as with the system's ini functions.
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // The section's key names in file order, each once, as written in the file.
    std::vector<std::string> ReadSection(std::string_view section) const;

private:
    struct Section {
        std::vector<std::pair<std::string, std::string>> entries;  // first occurrence of each key only
        std::unordered_map<std::string, std::size_t> index;        // lower-case key -> entry
    };

    void Parse(std::string_view text);
    const std::string* Find(std::string_view section, std::string_view key) const;

    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-case name -> section
};

// Reads a whole number in the runtime's integer syntax (see ReadInteger). False when the text is not one.
bool ParseInteger(std::string_view text, std::int64_t& value);

}  // namespace ini
