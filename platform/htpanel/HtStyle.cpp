/*
 * Turns CSS text into a computed style for each element of the panel's tree. StyleSheet::Parse
 * strips comments, splits the text into selector lists and declaration blocks, and stores every
 * selector as its own rule tagged with its source position. Cascade then walks the elements in the
 * given order, starting each from its parent's inherited values and the panel's tag defaults. It
 * applies the matching rules in ascending specificity and then the inline style attribute through
 * a Builder, whose Finish turns border parts and em lengths into final values. Every parser is
 * lenient: a value it cannot read is dropped and leaves the earlier value in place.
 */
#include "HtStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>

namespace ht {
namespace {

// The CSS whitespace set only; a no-break space or other Unicode space is not a separator here.
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// Returns a view into the caller's buffer, so that buffer must outlive the result.
std::wstring_view Trim(std::wstring_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// ASCII-only, so keyword comparisons ignore ASCII case while non-ASCII letters stay as they are.
std::wstring Lower(std::wstring_view s)
{
    std::wstring out(s);
    for (auto& c : out)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return out;
}

// Splits at whitespace and commas outside parentheses; commas are kept as their own pieces when `keepCommas`.
std::vector<std::wstring_view> Tokens(std::wstring_view s, bool keepCommas = false)
{
    std::vector<std::wstring_view> out;
    size_t i = 0;
    // At most 64 tokens are produced; anything past them is silently ignored.
    while (i < s.size() && out.size() < 64) {
        if (IsSpace(s[i])) {
            ++i;
            continue;
        }
        if (s[i] == L',') {
            if (keepCommas)
                out.push_back(s.substr(i, 1));
            ++i;
            continue;
        }
        size_t start = i;
        int depth = 0;
        // Inside parentheses, spaces and commas do not end the token, so "rgb(1, 2, 3)" stays one
        // piece. An unclosed '(' runs the token to the end of the text, and a stray ')' at depth 0
        // is an ordinary character.
        while (i < s.size() && (depth > 0 || (!IsSpace(s[i]) && s[i] != L','))) {
            if (s[i] == L'(')
                ++depth;
            else if (s[i] == L')' && depth > 0)
                --depth;
            ++i;
        }
        out.push_back(s.substr(start, i - start));
    }
    return out;
}

// A plain decimal number with an optional sign and fraction; the rest of the text is returned in `rest`.
bool ReadNumber(std::wstring_view s, float& value, std::wstring_view& rest)
{
    // No exponent is read. Example: "-1.5em" gives value -1.5 and rest "em"; ".5" is accepted
    // because fraction digits count; a lone "-" or "px" fails.
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+'))
        negative = s[i++] == L'-';
    double v = 0;
    bool digits = false;
    while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
        // The integer part saturates at 1e7, so a very long digit run cannot overflow.
        v = std::min(v * 10 + (s[i++] - L'0'), 1e7);
        digits = true;
    }
    if (i < s.size() && s[i] == L'.') {
        ++i;
        double scale = 0.1;
        while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
            v += (s[i++] - L'0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    if (!digits)
        return false;
    value = float(negative ? -v : v);
    rest = s.substr(i);
    return true;
}

// Returns -1 for anything that is not a hex digit; ParseColor checks every digit before combining
// them.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Clamps to 0..255 and rounds half away from zero, so 127.5 becomes 128.
std::uint8_t ClampByte(float v)
{
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

struct NamedColor {
    std::wstring_view name;
    Color color;
};

// Looked up by the lowercased text in ParseColor; "transparent" is the only entry with zero alpha.
constexpr NamedColor kColors[] = {
    {L"black", {0, 0, 0, 255}},        {L"white", {255, 255, 255, 255}},   {L"red", {255, 0, 0, 255}},
    {L"green", {0, 128, 0, 255}},      {L"blue", {0, 0, 255, 255}},        {L"yellow", {255, 255, 0, 255}},
    {L"gray", {128, 128, 128, 255}},   {L"grey", {128, 128, 128, 255}},    {L"silver", {192, 192, 192, 255}},
    {L"lightgray", {211, 211, 211, 255}}, {L"darkgray", {169, 169, 169, 255}}, {L"orange", {255, 165, 0, 255}},
    {L"navy", {0, 0, 128, 255}},       {L"maroon", {128, 0, 0, 255}},      {L"transparent", {0, 0, 0, 0}},
};

// A non-finite value becomes 1 (fully opaque) instead of being clamped.
float Clamp01(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

// Which property a transition names; both are what the panel animates.
void ParseTransition(ComputedStyle& s, std::wstring_view value)
{
    // "none" zeroes both durations; any other value only sets the properties it names, keeping the
    // rest.
    if (Trim(value) == L"none") {
        s.opacityTransition = s.borderColorTransition = 0;
        return;
    }
    // One comma-separated item is gathered into `property` and `seconds`, and `finish` commits it
    // and resets both for the next item.
    std::wstring_view property;
    float seconds = -1;
    // An item with no time is dropped. The time is capped at 10 s, "all" sets both durations, and
    // any other property name is ignored.
    auto finish = [&] {
        if (seconds >= 0) {
            seconds = std::min(seconds, 10.0f);
            if (property == L"opacity" || property == L"all")
                s.opacityTransition = seconds;
            if (property == L"border-color" || property == L"all")
                s.borderColorTransition = seconds;
        }
        property = {};
        seconds = -1;
    };
    // Commas are kept as tokens so that they mark item boundaries.
    for (auto token : Tokens(value, true)) {
        if (token == L",") {
            finish();
            continue;
        }
        float v;
        std::wstring_view unit;
        // Only the first time in an item counts as the duration. Example: "opacity 250ms ease 1s"
        // gives 0.25 s; the 1s delay is skipped because `seconds` is already set.
        if (ReadNumber(token, v, unit)) {
            if (seconds < 0 && (unit == L"s" || unit == L"ms"))
                seconds = std::max(0.0f, unit == L"ms" ? v / 1000 : v);
        } else if (property.empty()) {
            property = token;
        }
    }
    finish();
}

// Applies one element's declarations to `s`. Border width, style and color are held apart until
// Finish, because the used width depends on whether the style is visible. The declared width
// starts at 3, so "border-style: solid" alone yields a 3 px border.
struct Builder {
    ComputedStyle& s;
    const ComputedStyle& parent;
    float borderDeclared[4] = {3, 3, 3, 3};
    bool borderVisible[4] = {};
    std::optional<Color> borderColor[4];

    // Auto is accepted only when `allowAuto` is set, which holds for margins and not for padding.
    void SetBox(Length (&box)[4], std::wstring_view value, bool allowAuto)
    {
        PerSide(value, box, [allowAuto](std::wstring_view t) -> std::optional<Length> {
            auto l = ParseLength(t);
            if (!l || (l->unit == Length::Auto && !allowAuto))
                return std::nullopt;
            return l;
        });
    }

    // Accepts keywords or non-negative lengths that ParseLength reports as px (unitless and pt
    // included), capped at 1000. Em and percent widths are rejected.
    static std::optional<float> BorderWidth(std::wstring_view t)
    {
        if (t == L"thin")
            return 1.0f;
        if (t == L"medium")
            return 3.0f;
        if (t == L"thick")
            return 5.0f;
        auto l = ParseLength(t);
        if (l && l->unit == Length::Px && l->value >= 0)
            return std::min(l->value, 1000.0f);
        return std::nullopt;
    }

    // Returns true for any visible style, false for none/hidden and nullopt for anything else; all
    // visible styles are treated alike.
    static std::optional<bool> BorderStyle(std::wstring_view t)
    {
        static constexpr std::wstring_view kVisible[] = {L"solid", L"dashed", L"dotted", L"double",
                                                         L"groove", L"ridge", L"inset", L"outset"};
        if (t == L"none" || t == L"hidden")
            return false;
        if (std::find(std::begin(kVisible), std::end(kVisible), t) != std::end(kVisible))
            return true;
        return std::nullopt;
    }

    // Tokens may come in any order, and one unreadable token rejects the whole declaration. Parts
    // left out reset to width 3, invisible and no color, so "border: 2px" gives width 0 and
    // "border: solid" follows the text color.
    void BorderShorthand(std::wstring_view value, int first, int last)
    {
        float width = 3;
        bool visible = false;
        std::optional<Color> color;
        for (auto t : Tokens(value)) {
            std::wstring lower = Lower(t);
            if (auto w = BorderWidth(lower))
                width = *w;
            else if (auto st = BorderStyle(lower))
                visible = *st;
            else if (auto c = ParseColor(t))
                color = c;
            else
                return;
        }
        // Written to every side from `first` through `last`; callers pass Top..Left for all sides
        // or one index for a single side.
        for (int i = first; i <= last; ++i) {
            borderDeclared[i] = width;
            borderVisible[i] = visible;
            borderColor[i] = color;
        }
    }

    // CSS one-to-four value expansion. An invalid token or more than four values leaves `target`
    // untouched. Example: "1px 2px 3px" gives top 1, right 2, bottom 3, left 2.
    template <typename T, typename F>
    void PerSide(std::wstring_view value, T (&target)[4], F parse)
    {
        std::vector<T> v;
        for (auto t : Tokens(value)) {
            auto p = parse(t);
            if (!p)
                return;
            v.push_back(*p);
        }
        if (v.empty() || v.size() > 4)
            return;
        target[Top] = v[0];
        target[Right] = v.size() > 1 ? v[1] : v[0];
        target[Bottom] = v.size() > 2 ? v[2] : v[0];
        target[Left] = v.size() > 3 ? v[3] : target[Right];
    }

    // Keywords are absolute, smaller/larger divide or multiply the parent's size by 1.2, and em
    // and % scale the parent's size. Example: "150%" with a 16 px parent gives 24. Rem parses as
    // Em here, so it also scales by the parent. An unreadable value keeps the current size, and
    // the result is always clamped to 1..400.
    void FontSize(std::wstring_view value)
    {
        static constexpr std::pair<std::wstring_view, float> kKeywords[] = {
            {L"xx-small", 9}, {L"x-small", 10}, {L"small", 13},    {L"medium", 16},
            {L"large", 18},   {L"x-large", 24}, {L"xx-large", 32},
        };
        std::wstring lower = Lower(Trim(value));
        for (auto [name, px] : kKeywords)
            if (lower == name)
                s.fontSize = px;
        if (lower == L"smaller")
            s.fontSize = parent.fontSize / 1.2f;
        else if (lower == L"larger")
            s.fontSize = parent.fontSize * 1.2f;
        else if (auto l = ParseLength(lower)) {
            if (l->unit == Length::Px)
                s.fontSize = l->value;
            else if (l->unit == Length::Em)
                s.fontSize = l->value * parent.fontSize;
            else if (l->unit == Length::Percent)
                s.fontSize = l->value * parent.fontSize / 100;
        }
        s.fontSize = std::clamp(s.fontSize, 1.0f, 400.0f);
    }

    // Later calls overwrite earlier ones, so the call order in Cascade decides which declaration
    // wins. Unknown properties and unreadable values change nothing.
    void Apply(const Declaration& d)
    {
        const std::wstring& p = d.property;
        std::wstring_view v = d.value;
        std::wstring lv = Lower(v);
        if (p == L"display") {
            // Flex and table displays are laid out as plain blocks, and their inline variants as
            // inline blocks.
            if (lv == L"block" || lv == L"list-item" || lv == L"flex" || lv == L"table")
                s.display = Display::Block;
            else if (lv == L"inline")
                s.display = Display::Inline;
            else if (lv == L"inline-block" || lv == L"inline-flex" || lv == L"inline-table")
                s.display = Display::InlineBlock;
            else if (lv == L"none")
                s.display = Display::None;
        } else if (p == L"float") {
            if (lv == L"left")
                s.floatSide = FloatSide::Left;
            else if (lv == L"right")
                s.floatSide = FloatSide::Right;
            else if (lv == L"none")
                s.floatSide = FloatSide::None;
        } else if (p == L"width" || p == L"height") {
            // Auto is allowed, and so is a percentage; a negative value is dropped.
            auto l = ParseLength(lv);
            if (l && l->value >= 0)
                (p == L"width" ? s.width : s.height) = *l;
        } else if (p == L"margin") {
            SetBox(s.margin, lv, true);
        } else if (p == L"padding") {
            SetBox(s.padding, lv, false);
        } else if (p.starts_with(L"margin-") || p.starts_with(L"padding-")) {
            // The side name follows "margin-" (7 characters) or "padding-" (8). Margins may be
            // negative or auto; padding must be a non-negative, non-auto length.
            bool margin = p[0] == L'm';
            std::wstring_view side = std::wstring_view(p).substr(margin ? 7 : 8);
            int i = side == L"top" ? Top : side == L"right" ? Right : side == L"bottom" ? Bottom : side == L"left" ? Left : -1;
            auto l = ParseLength(lv);
            if (i >= 0 && l && (margin || (l->unit != Length::Auto && l->value >= 0)))
                (margin ? s.margin : s.padding)[i] = *l;
        } else if (p == L"border") {
            BorderShorthand(v, Top, Left);
        } else if (p == L"border-top" || p == L"border-right" || p == L"border-bottom" || p == L"border-left") {
            int i = p == L"border-top" ? Top : p == L"border-right" ? Right : p == L"border-bottom" ? Bottom : Left;
            BorderShorthand(v, i, i);
        } else if (p == L"border-width") {
            PerSide(lv, borderDeclared, [](std::wstring_view t) { return BorderWidth(t); });
        } else if (p == L"border-style") {
            PerSide(lv, borderVisible, [](std::wstring_view t) { return BorderStyle(t); });
        } else if (p == L"border-color") {
            // The outer optional signals a parse failure to PerSide, and the inner one is what
            // gets stored, so an accepted color is kept as a present value.
            PerSide(v, borderColor, [](std::wstring_view t) -> std::optional<std::optional<Color>> {
                auto c = ParseColor(t);
                if (!c)
                    return std::nullopt;
                return std::optional<Color>(c);
            });
        } else if (p == L"background-color" || p == L"background") {
            // Every token that reads as a color sets the background, and the last one wins.
            // Example: "url(x.png) #fff no-repeat" gives white, and the other tokens are ignored.
            for (auto t : Tokens(v))
                if (auto c = ParseColor(t))
                    s.background = *c;
        } else if (p == L"color") {
            if (auto c = ParseColor(v))
                s.color = *c;
        } else if (p == L"font-family") {
            // Only the first family in the list is used, with matching quotes removed. Example:
            // "'My Font', serif" gives My Font; names of 64 characters or more are ignored.
            std::wstring_view first = Trim(v.substr(0, std::min(v.find(L','), v.size())));
            if (first.size() >= 2 && (first.front() == L'"' || first.front() == L'\'') && first.back() == first.front())
                first = first.substr(1, first.size() - 2);
            if (!first.empty() && first.size() < 64)
                s.fontFamily = std::wstring(first);
        } else if (p == L"font-size") {
            FontSize(v);
        } else if (p == L"font-weight") {
            // For bolder, the parent's weight plus 300 is bounded to 700..900, so 400 gives 700
            // and 700 gives 900. For lighter, weights above 500 become 400 and the rest 100.
            // Numeric weights must be 1..1000 with no unit and are truncated.
            float n;
            std::wstring_view rest;
            if (lv == L"bold")
                s.fontWeight = 700;
            else if (lv == L"normal")
                s.fontWeight = 400;
            else if (lv == L"bolder")
                s.fontWeight = std::min(900, std::max(700, parent.fontWeight + 300));
            else if (lv == L"lighter")
                s.fontWeight = parent.fontWeight > 500 ? 400 : 100;
            else if (ReadNumber(lv, n, rest) && rest.empty() && n >= 1 && n <= 1000)
                s.fontWeight = int(n);
        } else if (p == L"text-align") {
            // Justify is drawn as left-aligned text.
            if (lv == L"left" || lv == L"justify" || lv == L"start")
                s.textAlign = TextAlign::Left;
            else if (lv == L"center")
                s.textAlign = TextAlign::Center;
            else if (lv == L"right" || lv == L"end")
                s.textAlign = TextAlign::Right;
        } else if (p == L"text-decoration" || p == L"text-decoration-line") {
            // The value replaces both flags, so "none" clears an inherited underline. Color and
            // "solid" tokens are allowed but ignored, and any other token rejects the whole
            // declaration.
            bool under = false, through = false, known = true;
            for (auto t : Tokens(lv)) {
                if (t == L"underline")
                    under = true;
                else if (t == L"line-through")
                    through = true;
                else if (t != L"none" && !ParseColor(t) && t != L"solid")
                    known = false;
            }
            if (known) {
                s.underline = under;
                s.lineThrough = through;
            }
        } else if (p == L"opacity") {
            // A plain number or a percentage; "50%" gives 0.5, and values outside 0..1 are
            // clamped.
            float n;
            std::wstring_view rest;
            if (ReadNumber(lv, n, rest) && (rest.empty() || rest == L"%"))
                s.opacity = Clamp01(rest.empty() ? n : n / 100);
        } else if (p == L"position") {
            // Only "relative" is recognized; any other value, "static" included, clears it.
            s.relative = lv == L"relative";
        } else if (p == L"left" || p == L"top") {
            // Auto and percent offsets are stored unresolved for layout to handle.
            if (auto l = ParseLength(lv))
                (p == L"left" ? s.offsetLeft : s.offsetTop) = *l;
        } else if (p == L"transition") {
            // Each transition declaration adds its property to those already given, so a rule can list them
            // one declaration at a time; "none" clears them.
            ParseTransition(s, lv);
        }
    }

    // Must run once, after all declarations and the inline style, because it reads the final font
    // size and color.
    void Finish()
    {
        for (int i = 0; i < 4; ++i) {
            // A declared width counts only when its side's style is visible; the initial style is
            // invisible, so a width alone draws nothing.
            s.borderWidth[i] = borderVisible[i] ? borderDeclared[i] : 0;
            // A side without its own color takes the element's final text color, including one set
            // after the border.
            s.borderColor[i] = borderColor[i].value_or(s.color);
        }
        // Em lengths are resolved against the element's own final font size, so "2em" with
        // font-size 20 gives 40 px. Percent and auto stay for layout.
        auto resolve = [&](Length& l) {
            if (l.unit == Length::Em)
                l = {Length::Px, l.value * s.fontSize};
        };
        resolve(s.width);
        resolve(s.height);
        resolve(s.offsetLeft);
        resolve(s.offsetTop);
        for (int i = 0; i < 4; ++i) {
            resolve(s.margin[i]);
            resolve(s.padding[i]);
        }
        // Floats are laid out as blocks, whatever their display says.
        if (s.floatSide != FloatSide::None && s.display != Display::None)
            s.display = Display::Block;
    }
};

// Reads an optional tag or '*' followed by .class, #id and :hover pieces. The tag is lowercased,
// but classes and ids keep their case. A second id, another pseudo-class or any other character
// (such as '[' or '+') rejects the compound. Example: "a.x:hover" gives tag a, class x and hover.
std::optional<Compound> ParseCompound(std::wstring_view t)
{
    Compound c;
    size_t i = 0;
    auto name = [&] {
        size_t start = i;
        while (i < t.size() && (std::iswalnum(t[i]) || t[i] == L'-' || t[i] == L'_' || t[i] > 0x7F))
            ++i;
        return std::wstring(t.substr(start, i - start));
    };
    if (i < t.size() && t[i] == L'*') {
        ++i;
    } else {
        c.tag = Lower(name());
    }
    while (i < t.size()) {
        wchar_t kind = t[i++];
        std::wstring n = name();
        if (n.empty())
            return std::nullopt;
        if (kind == L'.')
            c.classes.push_back(n);
        else if (kind == L'#' && c.id.empty())
            c.id = n;
        else if (kind == L':' && Lower(n) == L"hover")
            c.hover = true;
        else
            return std::nullopt;
    }
    return c;
}

// Whitespace separates descendant parts and '>' marks a child part. A leading, doubled or trailing
// '>' fails, as does a 17th part. Specificity counts 10000 per id, 100 per class or hover and 1
// per tag, so "#m .a > p:hover" scores 10201.
std::optional<Selector> ParseSelector(std::wstring_view text)
{
    Selector sel;
    bool child = false;
    size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == L'>') {
            if (sel.parts.empty() || child)
                return std::nullopt;
            child = true;
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != L'>')
            ++i;
        auto c = ParseCompound(text.substr(start, i - start));
        if (!c || sel.parts.size() >= 16)
            return std::nullopt;
        // `childOf` means the part to its left must match the direct parent rather than any
        // ancestor.
        c->childOf = child;
        child = false;
        sel.specificity += (c->id.empty() ? 0 : 10000) + 100 * int(c->classes.size() + (c->hover ? 1 : 0)) +
                           (c->tag.empty() ? 0 : 1);
        sel.parts.push_back(std::move(*c));
    }
    if (sel.parts.empty() || child)
        return std::nullopt;
    return sel;
}

// Text nodes never match, and a hover part matches only when a callback is given and reports the
// element as hovered.
bool CompoundMatches(const Compound& c, const TElement& e, const std::function<bool(const TElement&)>& hovered)
{
    if (e.IsText())
        return false;
    if (!c.tag.empty() && c.tag != e.tag)
        return false;
    if (!c.id.empty() && e.GetAttribute(L"id") != c.id)
        return false;
    for (const auto& cls : c.classes)
        if (!e.HasClass(cls))
            return false;
    return !c.hover || (hovered && hovered(e));
}

}  // namespace

// Reads #rgb, #rrggbb, rgb()/rgba() and the named colors; anything else yields nullopt.
std::optional<Color> ParseColor(std::wstring_view text)
{
    text = Trim(text);
    if (text.empty())
        return std::nullopt;
    if (text[0] == L'#') {
        std::wstring_view h = text.substr(1);
        for (wchar_t c : h)
            if (HexDigit(c) < 0)
                return std::nullopt;
        // A short digit is multiplied by 17 so that it fills both nibbles: "f" gives 255 and "8"
        // gives 136.
        if (h.size() == 3)
            return Color{std::uint8_t(HexDigit(h[0]) * 17), std::uint8_t(HexDigit(h[1]) * 17),
                         std::uint8_t(HexDigit(h[2]) * 17), 255};
        if (h.size() == 6)
            return Color{std::uint8_t(HexDigit(h[0]) * 16 + HexDigit(h[1])),
                         std::uint8_t(HexDigit(h[2]) * 16 + HexDigit(h[3])),
                         std::uint8_t(HexDigit(h[4]) * 16 + HexDigit(h[5])), 255};
        return std::nullopt;
    }
    std::wstring lower = Lower(text);
    // This prefix also covers "rgba", and anything after the last ')' is ignored.
    if (lower.starts_with(L"rgb")) {
        size_t open = lower.find(L'('), close = lower.rfind(L')');
        if (open == std::wstring::npos || close == std::wstring::npos || close < open)
            return std::nullopt;
        std::wstring_view inside = std::wstring_view(lower).substr(open + 1, close - open - 1);
        std::vector<float> v;
        for (auto t : Tokens(inside)) {
            // The "/" before alpha in the space-separated form is skipped; commas were already
            // dropped by Tokens.
            if (t == L"/")
                continue;
            float n;
            std::wstring_view rest;
            if (!ReadNumber(t, n, rest) || !(rest.empty() || rest == L"%"))
                return std::nullopt;
            // The fourth value is alpha. A percent channel scales to 0..255 ("50%" gives 128 after
            // rounding), while a percent alpha is divided by 100, clamped to 0..1 and then scaled.
            bool alpha = v.size() == 3;
            v.push_back(rest == L"%" ? (alpha ? n / 100 : n * 255 / 100) : n);
        }
        if (v.size() != 3 && v.size() != 4)
            return std::nullopt;
        return Color{ClampByte(v[0]), ClampByte(v[1]), ClampByte(v[2]),
                     ClampByte(v.size() == 4 ? Clamp01(v[3]) * 255 : 255)};
    }
    for (const auto& n : kColors)
        if (n.name == lower)
            return n.color;
    return std::nullopt;
}

// A unitless number counts as px, pt converts at 96/72 (12pt gives 16 px), rem becomes Em, and
// values are clamped to ±100000. Other units fail.
std::optional<Length> ParseLength(std::wstring_view text)
{
    text = Trim(text);
    if (text == L"auto")
        return Length{Length::Auto, 0};
    float v;
    std::wstring_view unit;
    if (!ReadNumber(text, v, unit))
        return std::nullopt;
    v = std::clamp(v, -100000.0f, 100000.0f);
    if (unit.empty() || unit == L"px")
        return Length{Length::Px, v};
    if (unit == L"pt")
        return Length{Length::Px, v * 96 / 72};
    if (unit == L"em" || unit == L"rem")
        return Length{Length::Em, v};
    if (unit == L"%")
        return Length{Length::Percent, v};
    return std::nullopt;
}

// Splits at ';' outside quotes and parentheses, stopping after 256 declarations. Pieces without a
// colon, or with an empty property or value, are skipped. The property is lowercased and the value
// keeps its case.
std::vector<Declaration> ParseDeclarations(std::wstring_view text)
{
    std::vector<Declaration> out;
    size_t i = 0;
    while (i < text.size() && out.size() < 256) {
        size_t start = i;
        int depth = 0;
        wchar_t quote = 0;
        while (i < text.size()) {
            wchar_t c = text[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == L'"' || c == L'\'') {
                quote = c;
            } else if (c == L'(') {
                ++depth;
            } else if (c == L')' && depth > 0) {
                --depth;
            } else if (c == L';' && depth == 0) {
                break;
            }
            ++i;
        }
        std::wstring_view piece = text.substr(start, i - start);
        // Steps past the ';' that ended the piece, or past the end of the text.
        ++i;
        size_t colon = piece.find(L':');
        if (colon == std::wstring_view::npos)
            continue;
        std::wstring property = Lower(Trim(piece.substr(0, colon)));
        std::wstring_view value = Trim(piece.substr(colon + 1));
        // Everything from the first '!' on is cut, so "red !important" becomes "red" and
        // importance is not tracked.
        size_t bang = value.find(L'!');
        if (bang != std::wstring_view::npos)
            value = Trim(value.substr(0, bang));
        if (!property.empty() && !value.empty())
            out.push_back({std::move(property), std::wstring(value)});
    }
    return out;
}

void StyleSheet::Parse(std::wstring_view text)
{
    // Comments go first, so they may stand anywhere.
    std::wstring clean;
    clean.reserve(text.size());
    // Each comment becomes one space so that the tokens on either side do not merge. An
    // unterminated comment drops the rest of the text.
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i, 2) == L"/*") {
            size_t end = text.find(L"*/", i + 2);
            i = end == std::wstring_view::npos ? text.size() : end + 2;
            clean += L' ';
        } else {
            clean += text[i++];
        }
    }
    std::wstring_view s = clean;
    size_t i = 0;
    // Parsing stops once kMaxRules rules are stored.
    while (i < s.size() && rules_.size() < size_t(kMaxRules)) {
        size_t open = s.find(L'{', i);
        size_t semi = s.find(L';', i);
        std::wstring_view prelude = Trim(s.substr(i, std::min(open, s.size()) - i));
        // An at-statement that ends in ';' before any '{' is skipped on its own.
        if (!prelude.empty() && prelude[0] == L'@' && semi < open) {  // "@import ...;" and the like
            i = semi + 1;
            continue;
        }
        // With no block left, trailing text without braces is ignored.
        if (open == std::wstring_view::npos)
            break;
        // The block ends at its matching brace; nested blocks (at-rules) are skipped with it.
        size_t close = open + 1;
        int depth = 1;
        while (close < s.size() && depth > 0) {
            if (s[close] == L'{')
                ++depth;
            else if (s[close] == L'}')
                --depth;
            ++close;
        }
        // An unclosed block takes the rest of the text as its body.
        size_t bodyEnd = depth == 0 ? close - 1 : s.size();
        std::wstring_view body = s.substr(open + 1, bodyEnd - open - 1);
        i = close;
        // At-rule blocks and bodies holding a nested brace are skipped whole, along with any rules
        // inside them.
        if (prelude.empty() || prelude[0] == L'@' || body.find(L'{') != std::wstring_view::npos)
            continue;
        std::vector<Selector> selectors;
        bool valid = true;
        size_t p = 0;
        // The `<=` bound lets the part after the final comma be parsed. A trailing comma yields an
        // empty selector, which fails and drops the whole rule.
        while (p <= prelude.size()) {
            size_t comma = std::min(prelude.find(L',', p), prelude.size());
            auto sel = ParseSelector(prelude.substr(p, comma - p));
            if (!sel) {
                valid = false;
                break;
            }
            selectors.push_back(std::move(*sel));
            p = comma + 1;
        }
        if (!valid)
            continue;
        auto declarations = ParseDeclarations(body);
        for (auto& sel : selectors) {
            if (rules_.size() >= size_t(kMaxRules))
                break;
            // Each selector gets its own copy of the declarations. `order` is the rule's index,
            // which breaks specificity ties by position.
            rules_.push_back({std::move(sel), declarations, int(rules_.size())});
        }
    }
}

// Works right to left: the last part must match the element itself, then earlier parts are placed
// on its ancestors.
bool Matches(const Selector& selector, const TElement& element, const std::function<bool(const TElement&)>& hovered)
{
    const auto& parts = selector.parts;
    if (parts.empty() || !CompoundMatches(parts.back(), element, hovered))
        return false;
    std::vector<const TElement*> chain;  // chain[0] is the element, then its ancestors
    for (const TElement* e = &element; e; e = e->parent)
        chain.push_back(e);
    // memo[part * depth + k]: 0 unknown, 1 matches, 2 fails; part `i` placed on chain[k] with all parts left of it
    // placed on ancestors. Bounded by 16 parts times the nesting limit.
    std::vector<std::uint8_t> memo(parts.size() * chain.size(), 0);
    // place(i, k) asks whether part i fits chain[k] with parts 0..i-1 on ancestors above it. A
    // child part must use the next chain entry, while a descendant part tries every higher one.
    // Example: "div p" on a p inside a span inside a div fails on the span, then succeeds on the
    // div. The memo keeps repeated tries from costing exponential time.
    std::function<bool(size_t, size_t)> place = [&](size_t i, size_t k) -> bool {
        std::uint8_t& m = memo[i * chain.size() + k];
        if (m)
            return m == 1;
        bool ok = false;
        if (CompoundMatches(parts[i], *chain[k], hovered)) {
            if (i == 0) {
                ok = true;
            } else if (parts[i].childOf) {
                ok = k + 1 < chain.size() && place(i - 1, k + 1);
            } else {
                for (size_t a = k + 1; a < chain.size() && !ok; ++a)
                    ok = place(i - 1, a);
            }
        }
        m = ok ? 1 : 2;
        return ok;
    };
    return place(parts.size() - 1, 0);
}

std::vector<ComputedStyle> Cascade(const std::vector<TElement*>& all, const CascadeInput& input)
{
    // Indexed by each element's `index`. A parent's style is read from here, so parents must
    // appear in `all` before their children.
    std::vector<ComputedStyle> styles(all.size());
    std::vector<const Rule*> matched;
    for (TElement* e : all) {
        ComputedStyle& s = styles[size_t(e->index)];
        // The root takes the base font, color and block display from the input.
        if (!e->parent) {
            s.display = Display::Block;
            s.fontFamily = input.baseFontFamily;
            s.fontSize = input.baseFontSize;
            s.color = input.baseColor;
        }
        // For the root, `parent` is its own style, so relative font sizes and bolder/lighter work
        // from the base values.
        const ComputedStyle& parent = e->parent ? styles[size_t(e->parent->index)] : s;
        if (e->IsText()) {
            // A text node copies its parent's whole style and takes no rules.
            s = parent;
            continue;
        }
        if (e->parent) {
            // Inherited properties; everything else starts from its initial value.
            s.color = parent.color;
            s.fontFamily = parent.fontFamily;
            s.fontSize = parent.fontSize;
            s.fontWeight = parent.fontWeight;
            s.textAlign = parent.textAlign;
            s.underline = parent.underline;
            s.lineThrough = parent.lineThrough;
        }
        // The panel's own defaults for the tags it knows.
        if (e->tag == L"div" || e->tag == L"hr" || e->tag == L"p")
            s.display = Display::Block;
        if (e->tag == L"a" && e->HasAttribute(L"href"))
            s.underline = true;
        Builder b{s, parent};
        matched.clear();
        // Every rule is tested against every element, so the cost grows with rules times elements.
        if (input.sheet)
            for (const Rule& r : input.sheet->Rules())
                if (Matches(r.selector, *e, input.hovered))
                    matched.push_back(&r);
        // Ascending order makes the most specific, and then the latest, declaration apply last and
        // win.
        std::stable_sort(matched.begin(), matched.end(), [](const Rule* x, const Rule* y) {
            return x->selector.specificity < y->selector.specificity ||
                   (x->selector.specificity == y->selector.specificity && x->order < y->order);
        });
        for (const Rule* r : matched)
            for (const auto& d : r->declarations)
                b.Apply(d);
        // The inline style is applied after every sheet rule, so it wins whatever the rules'
        // specificity.
        if (e->HasAttribute(L"style"))
            for (const auto& d : ParseDeclarations(e->GetAttribute(L"style")))
                b.Apply(d);
        b.Finish();
    }
    return styles;
}

}  // namespace ht
