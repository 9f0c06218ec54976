// Style sheets of the HTML panel: rules by tag, class, id and :hover (compound selectors, descendant and child
// combinators), the inline `style` attribute, and the computed style of each element after the cascade.
// Only the properties the start page and our skins use are understood; anything else is skipped, as a browser
// skips what it does not know. No window system here.
#pragma once

#include "HtDom.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;  // a: 0 transparent .. 255 opaque
    bool operator==(const Color&) const = default;
};

// "#rgb", "#rrggbb", "rgb(r,g,b)", "rgba(r,g,b,a)", "transparent" and the common colour names.
std::optional<Color> ParseColor(std::wstring_view text);

struct Length {
    enum Unit : std::uint8_t { Auto, Px, Percent, Em };
    Unit unit = Px;
    float value = 0;
    bool operator==(const Length&) const = default;
};

// A length: a number (taken as pixels, as the panel's sheets write them), "px", "pt", "em", "%", or "auto".
std::optional<Length> ParseLength(std::wstring_view text);

enum class Display : std::uint8_t { Inline, Block, InlineBlock, None };
enum class FloatSide : std::uint8_t { None, Left, Right };
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum Side { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Lengths here are CSS pixels, percentages or auto; em has been resolved.
struct ComputedStyle {
    Display display = Display::Inline;
    FloatSide floatSide = FloatSide::None;
    Length width{Length::Auto}, height{Length::Auto};
    Length margin[4]{};
    Length padding[4]{};
    float borderWidth[4]{};  // used widths: 0 where the border style is none
    Color borderColor[4]{};
    Color background{};
    Color color{0, 0, 0, 255};
    std::wstring fontFamily;
    float fontSize = 16;
    int fontWeight = 400;
    TextAlign textAlign = TextAlign::Left;
    bool underline = false;
    bool lineThrough = false;
    float opacity = 1;
    bool relative = false;
    Length offsetLeft{Length::Auto}, offsetTop{Length::Auto};
    float opacityTransition = 0;      // seconds
    float borderColorTransition = 0;  // seconds
};

struct Declaration {
    std::wstring property;  // lower case
    std::wstring value;     // trimmed, "!important" removed
};

// Splits "a: b; c: d" into declarations; pieces without a colon are skipped.
std::vector<Declaration> ParseDeclarations(std::wstring_view text);

struct Compound {
    std::wstring tag;  // empty: any
    std::wstring id;
    std::vector<std::wstring> classes;
    bool hover = false;
    bool childOf = false;  // joined to the compound on its left by ">" rather than by a space
};

struct Selector {
    std::vector<Compound> parts;  // left to right
    int specificity = 0;          // ids * 10000 + classes and pseudo-classes * 100 + tags
};

struct Rule {
    Selector selector;
    std::vector<Declaration> declarations;
    int order = 0;
};

inline constexpr int kMaxRules = 4000;

class StyleSheet {
public:
    // Adds the rules of one piece of style text. A rule whose selector we cannot read is skipped whole;
    // at-rules and their blocks are skipped.
    void Parse(std::wstring_view text);
    const std::vector<Rule>& Rules() const { return rules_; }

private:
    std::vector<Rule> rules_;
};

// Whether a selector matches an element; `hovered` tells whether an element is under the mouse (or holds it).
bool Matches(const Selector& selector, const TElement& element, const std::function<bool(const TElement&)>& hovered);

struct CascadeInput {
    const StyleSheet* sheet = nullptr;
    std::wstring baseFontFamily = L"Tahoma";
    float baseFontSize = 17;  // CSS pixels
    Color baseColor{0, 0, 0, 255};
    std::function<bool(const TElement&)> hovered;
};

// The computed style of every node of `all` (document order, root first), indexed by TElement::index. Text
// nodes take their parent's style.
std::vector<ComputedStyle> Cascade(const std::vector<TElement*>& all, const CascadeInput& input);

}  // namespace ht
