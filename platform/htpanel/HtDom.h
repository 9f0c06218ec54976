// The document model of the HTML panel: elements with attributes and text, parsed from the small markup subset
// the start page and the skins use (div, a, img, span, br; id, class, style, href, src, alt; character
// entities). Any other tag is kept as a plain inline element so its text still shows. No window system here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ht {

// One element, or a text node (empty `tag`). The tree owns its children; `parent` is a back pointer.
class TElement {
public:
    std::wstring tag;   // lower case; empty for a text node
    std::wstring text;  // text nodes only, entities already decoded
    std::vector<std::pair<std::wstring, std::wstring>> attributes;  // names in lower case, in markup order
    std::vector<std::unique_ptr<TElement>> children;
    TElement* parent = nullptr;
    int index = 0;  // position in document order, 0 for the root

    bool IsText() const { return tag.empty(); }
    // The attribute's value; empty when the element has no such attribute.
    std::wstring GetAttribute(std::wstring_view name) const;
    bool HasAttribute(std::wstring_view name) const;
    std::wstring id() const { return GetAttribute(L"id"); }
    bool HasClass(std::wstring_view name) const;
};

// Bounds that keep hostile markup from exhausting the stack or memory. Elements nested deeper than
// kMaxDepth are dropped (their text goes to the deepest kept element); nodes beyond kMaxNodes are dropped.
inline constexpr int kMaxDepth = 48;
inline constexpr int kMaxNodes = 20000;
inline constexpr int kMaxAttributes = 32;

// Parses markup into a tree under a root element with tag "body". Never fails: what cannot be read as markup
// is read as text or dropped. Unmatched end tags are ignored; unclosed elements end with the input.
std::unique_ptr<TElement> ParseMarkup(std::wstring_view markup);

// Replaces character entities (named ones the pages use, decimal and hexadecimal) by their characters; an
// unknown or unterminated entity stays as written.
std::wstring DecodeEntities(std::wstring_view text);

// Appends a code point, as a surrogate pair where wchar_t is 16 bits; invalid code points become U+FFFD.
void AppendCodePoint(std::wstring& out, unsigned long cp);

// The hint shown over `element`: the `title` of the nearest element, from `element` up through its ancestors, that
// has one (an empty title there hides its ancestors' hints); empty without one, and for no element.
std::wstring HintOf(const TElement* element);

// Every element and text node in document order, the root first.
std::vector<TElement*> DocumentOrder(TElement& root);

}  // namespace ht
