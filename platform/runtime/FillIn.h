// Filling values into a text with numbered marks, as the program's translatable texts have them ("Track %1 could
// not be read."): a translation may put the marks in another order.
#pragma once

#include <string>
#include <vector>

namespace rt {

// A text with "%1" to "%9" replaced by the values in order; a mark without a value, and any other "%", stays.
std::wstring FillIn(const std::wstring& text, const std::vector<std::wstring>& values);

}  // namespace rt
