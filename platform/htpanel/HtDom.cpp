/*
 * Turns markup text into a TElement tree and provides the attribute, class, entity and traversal
 * helpers the rest of the panel uses. Parser reads the input once with a cursor. It keeps a stack
 * of open elements, and every new node goes to the top of that stack. Declarations, end tags,
 * start tags and text each move the cursor past what they read, so the loop always makes progress.
 * Entities are decoded when text and attribute values are read. DocumentOrder then numbers the
 * finished tree so that each node's index matches its position in the returned vector.
 */
#include "HtDom.h"

#include <algorithm>
#include <cwctype>

namespace ht {
namespace {

// Only ASCII letters are folded, so any other character in a tag or attribute name keeps its case.
wchar_t Lower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
}

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// Run treats "<" as a start tag only when a letter follows it, so a name read here never starts
// with a digit or punctuation.
bool IsNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'_' || c == L':';
}

// Void elements are never pushed on the open stack, so what follows "<img>" or "<br>" stays in the
// enclosing element even without "/>".
bool IsVoid(std::wstring_view tag)
{
    static constexpr std::wstring_view kVoid[] = {L"img", L"br", L"hr", L"input", L"meta", L"link", L"wbr"};
    return std::find(std::begin(kVoid), std::end(kVoid), tag) != std::end(kVoid);
}

struct NamedEntity {
    std::wstring_view name;
    unsigned long cp;
};

// DecodeEntities compares names case-sensitively, which is why upper- and lower-case spellings are
// separate entries.
constexpr NamedEntity kEntities[] = {
    {L"amp", '&'},       {L"lt", '<'},        {L"gt", '>'},          {L"quot", '"'},      {L"apos", '\''},
    {L"nbsp", 0xA0},     {L"copy", 0xA9},     {L"reg", 0xAE},        {L"trade", 0x2122},  {L"ndash", 0x2013},
    {L"mdash", 0x2014},  {L"hellip", 0x2026}, {L"euro", 0x20AC},     {L"laquo", 0xAB},    {L"raquo", 0xBB},
    {L"middot", 0xB7},   {L"bull", 0x2022},   {L"auml", 0xE4},       {L"ouml", 0xF6},     {L"uuml", 0xFC},
    {L"Auml", 0xC4},     {L"Ouml", 0xD6},     {L"Uuml", 0xDC},       {L"szlig", 0xDF},    {L"eacute", 0xE9},
};

// stack_[0] is always the root, and EndTag never pops it, so stack_.back() is valid for every
// Append.
class Parser {
public:
    explicit Parser(std::wstring_view s) : s_(s) {}

    std::unique_ptr<TElement> Run()
    {
        auto root = std::make_unique<TElement>();
        root->tag = L"body";
        stack_.push_back(root.get());
        // A "<" that is not followed by "!", "?", "/" or a letter falls through to Text, which
        // takes it as a literal character. For example, "a < b" yields one text node "a < b",
        // because the second Text call merges into the first.
        while (pos_ < s_.size()) {
            if (s_[pos_] == L'<' && pos_ + 1 < s_.size()) {
                wchar_t next = s_[pos_ + 1];
                if (next == L'!' || next == L'?') {
                    SkipDeclaration();
                    continue;
                }
                if (next == L'/') {
                    EndTag();
                    continue;
                }
                if ((next >= L'a' && next <= L'z') || (next >= L'A' && next <= L'Z')) {
                    StartTag();
                    continue;
                }
            }
            Text();
        }
        return root;
    }

private:
    void SkipDeclaration()
    {
        // A comment runs to the first "-->". Any other declaration, such as "<!DOCTYPE" or
        // "<?xml", ends at the first ">". An unterminated one swallows the rest of the input.
        if (s_.substr(pos_, 4) == L"<!--") {
            size_t end = s_.find(L"-->", pos_ + 4);
            pos_ = end == std::wstring_view::npos ? s_.size() : end + 3;
            return;
        }
        size_t end = s_.find(L'>', pos_);
        pos_ = end == std::wstring_view::npos ? s_.size() : end + 1;
    }

    // Reads name characters in lower case; the result is empty when the cursor is not on one.
    std::wstring Name()
    {
        std::wstring name;
        while (pos_ < s_.size() && IsNameChar(s_[pos_]))
            name += Lower(s_[pos_++]);
        return name;
    }

    void EndTag()
    {
        // Skips "</", reads the name and then discards everything up to and including the next
        // ">", so attributes or junk in an end tag are ignored.
        pos_ += 2;
        std::wstring name = Name();
        size_t end = s_.find(L'>', pos_);
        pos_ = end == std::wstring_view::npos ? s_.size() : end + 1;
        // Close the nearest open element of that name and everything opened inside it; an end tag that matches
        // nothing open (or only the root) is ignored.
        for (size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i]->tag == name) {
                stack_.resize(i);
                return;
            }
        }
        // An unmatched "</br>" still produces a line break element. Because br is void it is never
        // on the stack, so "</br>" always reaches this line.
        if (name == L"br")
            Append(L"br");
    }

    // Reads "<name", then attributes until ">", "/>" or the end of input, and appends the element
    // to the current open element.
    void StartTag()
    {
        ++pos_;
        std::wstring name = Name();
        std::vector<std::pair<std::wstring, std::wstring>> attributes;
        bool selfClosing = false;
        while (pos_ < s_.size()) {
            wchar_t c = s_[pos_];
            if (IsSpace(c)) {
                ++pos_;
                continue;
            }
            if (c == L'>') {
                ++pos_;
                break;
            }
            // A "/" right before ">" marks the tag self-closing; any other "/" is skipped as
            // noise.
            if (c == L'/') {
                ++pos_;
                if (pos_ < s_.size() && s_[pos_] == L'>') {
                    selfClosing = true;
                    ++pos_;
                    break;
                }
                continue;
            }
            std::wstring attrName;
            // A name runs to white space, "=", ">" or a "/" after its first character, and is
            // lower-cased. A name without "=" gets an empty value.
            while (pos_ < s_.size() && !IsSpace(s_[pos_]) && s_[pos_] != L'=' && s_[pos_] != L'>' &&
                   !(s_[pos_] == L'/' && attrName.size() > 0))
                attrName += Lower(s_[pos_++]);
            if (attrName.empty()) {  // a stray "=" or the like: skip it
                ++pos_;
                continue;
            }
            while (pos_ < s_.size() && IsSpace(s_[pos_]))
                ++pos_;
            std::wstring value;
            if (pos_ < s_.size() && s_[pos_] == L'=') {
                ++pos_;
                while (pos_ < s_.size() && IsSpace(s_[pos_]))
                    ++pos_;
                // A quoted value runs to the matching quote and may contain spaces and ">"; an
                // unterminated quote takes the rest of the input. An unquoted value stops only at
                // white space or ">", so in "<a href=x/>" the value is "x/" and the tag is not
                // self-closing.
                if (pos_ < s_.size() && (s_[pos_] == L'"' || s_[pos_] == L'\'')) {
                    wchar_t quote = s_[pos_++];
                    size_t end = s_.find(quote, pos_);
                    if (end == std::wstring_view::npos)
                        end = s_.size();
                    value = DecodeEntities(s_.substr(pos_, end - pos_));
                    pos_ = std::min(end + 1, s_.size());
                } else {
                    size_t start = pos_;
                    while (pos_ < s_.size() && !IsSpace(s_[pos_]) && s_[pos_] != L'>')
                        ++pos_;
                    value = DecodeEntities(s_.substr(start, pos_ - start));
                }
            }
            // The first of repeated attributes counts, as in browsers.
            bool seen = std::any_of(attributes.begin(), attributes.end(),
                                    [&](const auto& a) { return a.first == attrName; });
            // Attributes past kMaxAttributes are still parsed, so the cursor ends past the tag,
            // but they are not stored.
            if (!seen && attributes.size() < size_t(kMaxAttributes))
                attributes.emplace_back(std::move(attrName), std::move(value));
        }
        // Attributes of these tags are discarded. Their end tags find no match above the root on
        // the stack and are ignored.
        if (name == L"body" || name == L"html" || name == L"head")
            return;  // the root stands for these
        TElement* e = Append(std::move(name));
        // At the node limit the element and its attributes are dropped, and its content then goes
        // to the current open element.
        if (!e)
            return;
        e->attributes = std::move(attributes);
        // An element at the depth limit is appended but not opened, so its content becomes its
        // following siblings.
        if (!selfClosing && !IsVoid(e->tag) && int(stack_.size()) < kMaxDepth)
            stack_.push_back(e);
    }

    void Text()
    {
        // Text runs from the cursor to the next "<". The first character is taken whatever it is,
        // which is how a stray "<" becomes text.
        size_t start = pos_++;
        while (pos_ < s_.size() && s_[pos_] != L'<')
            ++pos_;
        std::wstring text = DecodeEntities(s_.substr(start, pos_ - start));
        TElement* parent = stack_.back();
        // Adjacent text joins the previous text node. This needs no new node, so it still works
        // past the node limit.
        if (!parent->children.empty() && parent->children.back()->IsText()) {
            parent->children.back()->text += text;
            return;
        }
        if (TElement* t = Append(std::wstring()))
            t->text = std::move(text);
    }

    // Every node, text or element, counts against kMaxNodes; the result is null once the limit is
    // reached.
    TElement* Append(std::wstring tag)
    {
        if (nodes_ >= kMaxNodes)
            return nullptr;
        ++nodes_;
        auto e = std::make_unique<TElement>();
        e->tag = std::move(tag);
        e->parent = stack_.back();
        TElement* raw = e.get();
        stack_.back()->children.push_back(std::move(e));
        return raw;
    }

    std::wstring_view s_;
    size_t pos_ = 0;
    int nodes_ = 0;
    std::vector<TElement*> stack_;
};

}  // namespace

std::wstring TElement::GetAttribute(std::wstring_view name) const
{
    for (const auto& [n, v] : attributes)
        if (n == name)
            return v;
    return {};
}

std::wstring HintOf(const TElement* element)
{
    for (const TElement* e = element; e; e = e->parent)
        if (e->HasAttribute(L"title"))
            return e->GetAttribute(L"title");
    return {};
}

bool TElement::HasAttribute(std::wstring_view name) const
{
    return std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; });
}

// Splits each class attribute on white space and compares whole tokens exactly, so matching is
// case-sensitive and "a" does not match a class "ab".
bool TElement::HasClass(std::wstring_view name) const
{
    for (const auto& [n, v] : attributes) {
        if (n != L"class")
            continue;
        std::wstring_view s = v;
        size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && IsSpace(s[i]))
                ++i;
            size_t start = i;
            while (i < s.size() && !IsSpace(s[i]))
                ++i;
            if (i > start && s.substr(start, i - start) == name)
                return true;
        }
    }
    return false;
}

void AppendCodePoint(std::wstring& out, unsigned long cp)
{
    // Zero maps to U+FFFD as well, so "&#0;" never inserts a NUL.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if constexpr (sizeof(wchar_t) == 2) {
        // Example with 16-bit wchar_t: U+1F600 minus 0x10000 is 0xF600, which gives 0xD800 + 0x3D
        // = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += wchar_t(0xD800 + (cp >> 10));
            out += wchar_t(0xDC00 + (cp & 0x3FF));
            return;
        }
    }
    out += wchar_t(cp);
}

// Decodes in a single pass, so "&amp;lt;" yields "&lt;" and not "<".
std::wstring DecodeEntities(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != L'&') {
            out += text[i++];
            continue;
        }
        size_t semi = text.find(L';', i + 1);
        // The ";" must come within 12 characters of the "&". Otherwise, and also when nothing
        // matches, only the "&" is copied and scanning resumes right after it, so the rest is read
        // again as plain text.
        if (semi == std::wstring_view::npos || semi - i > 12) {
            out += text[i++];
            continue;
        }
        std::wstring_view name = text.substr(i + 1, semi - i - 1);
        bool done = false;
        // A lone "#", as in "&#;", is not numeric; it matches no name either, so it stays as
        // written. "&#x;" has no digits and also stays.
        if (name.size() >= 2 && name[0] == L'#') {
            bool hex = name[1] == L'x' || name[1] == L'X';
            std::wstring_view digits = name.substr(hex ? 2 : 1);
            unsigned long cp = 0;
            bool ok = !digits.empty();
            for (wchar_t c : digits) {
                int d = (c >= L'0' && c <= L'9') ? c - L'0'
                        : hex && c >= L'a' && c <= L'f' ? c - L'a' + 10
                        : hex && c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                         : -1;
                if (d < 0) {
                    ok = false;
                    break;
                }
                // Clamping at 0x110000 keeps long digit strings from overflowing and leaves them
                // invalid, so "&#99999999;" becomes U+FFFD.
                cp = std::min<unsigned long>(cp * (hex ? 16 : 10) + d, 0x110000);
            }
            if (ok) {
                AppendCodePoint(out, cp);
                done = true;
            }
        } else {
            for (const auto& e : kEntities) {
                if (e.name == name) {
                    AppendCodePoint(out, e.cp);
                    done = true;
                    break;
                }
            }
        }
        if (done) {
            i = semi + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::unique_ptr<TElement> ParseMarkup(std::wstring_view markup)
{
    return Parser(markup).Run();
}

// Pre-order walk with an explicit stack instead of recursion. Children are pushed last to first,
// so the first child is visited next. Each node's index is set to its slot in the result, and the
// layout uses that index to find the node's computed style.
std::vector<TElement*> DocumentOrder(TElement& root)
{
    std::vector<TElement*> all;
    std::vector<TElement*> pending{&root};
    while (!pending.empty()) {
        TElement* e = pending.back();
        pending.pop_back();
        e->index = int(all.size());
        all.push_back(e);
        for (size_t i = e->children.size(); i-- > 0;)
            pending.push_back(e->children[i].get());
    }
    return all;
}

}  // namespace ht
