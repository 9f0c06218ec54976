// Fills the format texts of the string table and of the engine binding's messages ("%d MBs of cache ...",
// "Disc status: 0x%02X") without handing a text read at run time to printf. Portable.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

using TsbFormatArg = std::variant<std::int64_t, std::string>;

// Each directive takes the next argument: %d (signed decimal), %u, %x, %X, %s, with an optional 0 flag and width
// (at most 64); %% is a percent sign. A directive without an argument left, or of a kind not listed, stays as
// written; a number given to %s prints in decimal, a text given to %d prints as it is.
std::string FormatText(std::string_view Format, std::initializer_list<TsbFormatArg> Args);
