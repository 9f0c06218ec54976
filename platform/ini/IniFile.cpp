/*
 * Parses INI text into sections of key and value pairs and answers lookups by section and key,
 * ignoring ASCII case and surrounding blanks. Each section and key keeps its first-seen position
 * in a vector, and a map from the lowercased name to that position serves lookups. Find is the
 * shared lookup behind the Read and Exists methods, and ReadInteger and ReadBool read numbers
 * through ParseInteger in decimal or hexadecimal.
 */
#include "IniFile.h"

#include <limits>
#include <system_error>

namespace ini {

namespace {

// Only ASCII letters are folded; other bytes, including UTF-8, pass unchanged.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s)
{
    // Strips one pair of matching quotes, single or double; a lone or mismatched quote stays.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

// Accepts an optional sign, then decimal, or hexadecimal after a '$' or '0x' prefix; false on an
// empty number, a stray character or more than 64 bits.
bool ParseInteger(std::string_view text, std::int64_t& value)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    std::uint64_t v = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Refuses the digit that would carry v past 64 bits.
        if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / base)
            return false;
        v = v * base + digit;
    }
    // Hexadecimal texts may spell a negative number through its bit pattern, as "$FFFFFFFFFFFFFFFF" does.
    if (base == 10 && v > std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0))
        return false;
    // Negation in unsigned arithmetic, so 2^63 with a minus sign becomes the smallest int64
    // without overflow.
    value = negative ? std::int64_t(0 - v) : std::int64_t(v);
    return true;
}

IniFile::IniFile(std::string_view text) { Parse(text); }

bool IniFile::LoadFromFile(const files::NativePath& path)
{
    // Cleared first, so a file that cannot be read leaves an empty result.
    sections_.clear();
    sectionIndex_.clear();
    std::vector<std::uint8_t> bytes;
    if (files::ReadWholeFile(path, kMaxFileBytes, bytes) != files::ReadResult::Ok)
        return false;
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

void IniFile::Parse(std::string_view text)
{
    // Skips a UTF-8 byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Section* current = nullptr;
    while (!text.empty()) {
        // CR and LF each end a line; a CRLF pair leaves an empty line, which is skipped.
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                current = nullptr;  // a broken header: its keys belong to no section
                continue;
            }
            const std::string name = Lower(Trim(line.substr(1, close - 1)));
            // A repeated section header reopens the earlier section and adds its keys there.
            auto [it, added] = sectionIndex_.try_emplace(name, sections_.size());
            if (added)
                sections_.emplace_back();
            current = &sections_[it->second];
            continue;
        }
        const std::size_t eq = line.find('=');
        // Lines without '=' and keys before any valid header are ignored.
        if (!current || eq == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, eq));
        if (key.empty())
            continue;
        // The first occurrence of a key wins; the key keeps its original spelling and the value is
        // trimmed before its quotes come off.
        if (current->index.try_emplace(Lower(key), current->entries.size()).second)
            current->entries.emplace_back(std::string(key), std::string(Unquote(Trim(line.substr(eq + 1)))));
    }
}

const std::string* IniFile::Find(std::string_view section, std::string_view key) const
{
    const auto s = sectionIndex_.find(Lower(Trim(section)));
    if (s == sectionIndex_.end())
        return nullptr;
    const Section& sec = sections_[s->second];
    const auto k = sec.index.find(Lower(Trim(key)));
    // Points into the entries vector, valid until the next load.
    return k == sec.index.end() ? nullptr : &sec.entries[k->second].second;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const std::string* v = Find(section, key);
    return v ? *v : std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::string* v = Find(section, key);
    std::int64_t n = 0;
    // Values that fail to parse or do not fit an int give the default.
    if (!v || !ParseInteger(*v, n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return defaultValue;
    return int(n);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // Any non-zero number is true; text such as "yes" does not parse and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const
{
    const auto s = sectionIndex_.find(Lower(Trim(section)));
    // A section with no keys counts as missing.
    return s != sectionIndex_.end() && !sections_[s->second].entries.empty();
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const { return Find(section, key); }

// Keys come back in file order with their original spelling; an unknown section gives an empty
// list.
std::vector<std::string> IniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    const auto s = sectionIndex_.find(Lower(Trim(section)));
    if (s != sectionIndex_.end())
        for (const auto& [key, value] : sections_[s->second].entries)
            keys.push_back(key);
    return keys;
}

}  // namespace ini
