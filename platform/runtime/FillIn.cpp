/*
 * Builds the result in one pass, replacing "%n" by values[n-1] and copying every other character
 * as it is.
 */
#include "FillIn.h"

namespace rt {

std::wstring FillIn(const std::wstring& text, const std::vector<std::wstring>& values)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'\0';
        // A next character that is no digit from 1 to 9 gives values.size(), which is never a
        // valid index; "%3" with two values likewise stays.
        const std::size_t index = next >= L'1' && next <= L'9' ? static_cast<std::size_t>(next - L'1') : values.size();
        if (text[i] == L'%' && index < values.size()) {
            out += values[index];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace rt
