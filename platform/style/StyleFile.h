// Style files (.vsf): the colours a style paints our windows and controls with, and whether it is a dark look.
// The format is described in README.md. Portable: the style manager turns a StyleData into the current theme.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace style {

enum ColorId : int {
    kWindow,
    kWindowText,
    kFace,
    kFaceText,
    kHot,
    kPressed,
    kBorder,
    kEdit,
    kEditText,
    kHighlight,
    kHighlightText,
    kColorCount
};

// The key a colour is given under in a style file.
const char* ColorKey(ColorId id);

struct StyleData {
    std::string name;  // UTF-8
    bool dark = false;
    // 0x00BBGGRR, the byte order of a Windows colour value.
    std::array<std::uint32_t, kColorCount> colors{};
};

// A style file, plain or compressed, is refused when its text is larger than this.
inline constexpr std::size_t kMaxStyleTextBytes = 256 * 1024;
inline constexpr std::size_t kMaxStyleNameBytes = 100;

struct StyleParse {
    StyleData style;
    std::string error;  // empty on success; otherwise a sentence saying what is wrong, with the line number
    bool ok() const { return error.empty(); }
};

// Reads a style file's bytes.
StyleParse ParseStyle(std::span<const std::uint8_t> bytes);

}  // namespace style
