/*
 * Expands printf-like directives in a format text from a list of numbers and texts, taking the
 * arguments strictly in order. FormatText scans the format once, copying plain characters. It
 * hands each recognised directive's argument to Number, which turns it into decimal or hexadecimal
 * digits, and then pads the result to the width.
 */
#include "sbFormat.h"

#include <vector>

namespace {

std::string Number(const TsbFormatArg& arg, char kind)
{
    if (const auto* s = std::get_if<std::string>(&arg))
        return *s;
    const std::int64_t v = std::get<std::int64_t>(arg);
    if (kind == 'd')
        return std::to_string(v);
    // %u and the hexadecimal forms show the 32-bit pattern, as the engine's numbers are 32-bit.
    std::uint64_t u = static_cast<std::uint32_t>(v);
    // A value that a 32-bit number can hold, signed or unsigned, keeps its 32-bit pattern: -1
    // gives 4294967295 for %u and ffffffff for %x. Any value beyond that range is shown from its
    // 64-bit value.
    if (v < INT32_MIN || v > UINT32_MAX)
        u = static_cast<std::uint64_t>(v);
    if (kind == 'u')
        return std::to_string(u);
    const char* digits = kind == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    // The digits are built from the lowest up; the do loop makes a zero print as 0.
    do {
        s.insert(s.begin(), digits[u % 16]);
        u /= 16;
    } while (u);
    return s;
}

}  // namespace

std::string FormatText(std::string_view Format, std::initializer_list<TsbFormatArg> Args)
{
    const std::vector<TsbFormatArg> args(Args);
    std::size_t next = 0;
    std::string out;
    out.reserve(Format.size() + 16);
    for (std::size_t i = 0; i < Format.size(); ++i) {
        const char c = Format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < Format.size() && Format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool zero = false;
        if (j < Format.size() && Format[j] == '0') {
            zero = true;
            ++j;
        }
        std::size_t width = 0;
        // Reading stops once the width passes 64, so a long run of digits cannot overflow; such a
        // directive is then left as written.
        while (j < Format.size() && Format[j] >= '0' && Format[j] <= '9' && width <= 64)
            width = width * 10 + static_cast<std::size_t>(Format[j++] - '0');
        const char kind = j < Format.size() ? Format[j] : '\0';
        const bool known = kind == 'd' || kind == 'u' || kind == 'x' || kind == 'X' || kind == 's';
        if (!known || next >= args.size() || width > 64) {
            out += c;  // left as written; the characters after it are copied as they come
            continue;
        }
        std::string text = kind == 's' ? Number(args[next], 'd') : Number(args[next], kind);
        ++next;
        if (text.size() < width) {
            const std::size_t pad = width - text.size();
            // Zero padding goes after a minus sign: -5 with %04d gives -005.
            if (zero && kind != 's' && !text.empty() && text[0] == '-')
                text.insert(1, pad, '0');
            else
                text.insert(0, pad, zero && kind != 's' ? '0' : ' ');
        }
        out += text;
        // The loop's increment then steps past the kind letter.
        i = j;
    }
    return out;
}
