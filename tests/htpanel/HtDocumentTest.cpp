/*
 * Tests the panel's HTML-like engine without a window: markup parsing, entity decoding, title
 * hints, bounds on depth and node count, colour and length parsing, the cascade with its
 * selectors, hover restyling, start-page layout, hit testing, hover transitions and text wrapping.
 * Dump renders a tree as compact text so each parse case compares as one string. Style parses
 * markup and a sheet and runs Cascade, and Styled keeps the tree alive while its styles are looked
 * up by id. The StartPage fixture fills a THtStrings inside one update bracket, then lays the page
 * out 843 px wide at scale 1 with fixed measurer and images.
 */
#include "HtDocument.h"
#include "StartPage.h"

#include <gtest/gtest.h>

using namespace ht;
using namespace htpanel_test;

namespace {

// The tree in a compact form: tags with their attributes, text in quotes.
std::wstring Dump(const TElement& e)
{
    // Text nodes print in quotes; an element prints its tag, its attributes in stored order and
    // its children in parentheses, e.g. "body(div id=x('y'))".
    if (e.IsText())
        return L"'" + e.text + L"'";
    std::wstring s = e.tag;
    for (const auto& [n, v] : e.attributes)
        s += L" " + n + L"=" + v;
    if (!e.children.empty()) {
        s += L"(";
        for (size_t i = 0; i < e.children.size(); ++i)
            s += (i ? L"," : L"") + Dump(*e.children[i]);
        s += L")";
    }
    return s;
}

std::wstring Parsed(std::wstring_view markup)
{
    auto root = ParseMarkup(markup);
    return Dump(*root);
}

// Owns the tree so the element pointers in all stay valid for as long as the computed styles are
// read.
struct Styled {
    std::unique_ptr<TElement> root;
    std::vector<TElement*> all;
    StyleSheet sheet;
    std::vector<ComputedStyle> styles;
    const ComputedStyle& Of(std::wstring_view id)
    {
        // Takes the first element in document order with the id and indexes styles by the
        // element's own index field; a missing id throws, so the test fails instead of reading
        // past the vector.
        for (auto* e : all)
            if (!e->IsText() && e->id() == id)
                return styles[size_t(e->index)];
        throw std::runtime_error("no such id");
    }
};

// hovered is a pointer to the test's own pointer: the predicate reads it at each query, so the
// caller can change the hovered element later. Without it no hover predicate is set.
Styled Style(std::wstring_view markup, std::wstring_view sheetText, const TElement** hovered = nullptr)
{
    Styled s;
    s.root = ParseMarkup(markup);
    s.all = DocumentOrder(*s.root);
    s.sheet.Parse(sheetText);
    CascadeInput in;
    in.sheet = &s.sheet;
    if (hovered)
        in.hovered = [hovered](const TElement& e) { return *hovered == &e; };
    s.styles = Cascade(s.all, in);
    return s;
}

}  // namespace

TEST(Markup, MalformedInputStillGivesATree)
{
    // The cases show the parser's rules. Open tags close at the end, and stray close tags are
    // dropped. An unterminated quote takes the rest of the tag as the value. Names are lowercased
    // but values are kept. img and br take no children. Comments vanish, and an unclosed one drops
    // the rest. The first duplicate attribute wins. html and body wrappers fold into the root and
    // lose their attributes. Adjacent text merges, and a trailing "<" stays text.
    struct Case {
        const wchar_t* markup;
        const wchar_t* tree;
    } cases[] = {
        {L"<div><span>text", L"body(div(span('text')))"},
        {L"</div>text</span>", L"body('text')"},
        {L"<div id=\"a>b</div>", L"body(div id=a>b</div>)"},
        {L"<<>> a < b", L"body('<<>> a < b')"},
        {L"<DIV CLASS=\"Panel\" Id=x>y</div>", L"body(div class=Panel id=x('y'))"},
        {L"<img src=4><br/>x<br>", L"body(img src=4,br,'x',br)"},
        {L"<!-- <div> -->x<!-- open", L"body('x')"},
        {L"<a id=1 id=2 href>t</a>", L"body(a id=1 href=('t'))"},
        {L"<div><span></div>after", L"body(div(span),'after')"},
        {L"<html><body class=x><div>a</div></body></html>", L"body(div('a'))"},
        {L"<div =x alt = 'q'>", L"body(div x= alt=q)"},
        {L"<span>a</b>b</span>", L"body(span('ab'))"},
        {L"x<", L"body('x<')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.markup), c.tree) << c.markup;
}

TEST(Markup, EntitiesDecodeAndUnknownOnesStay)
{
    // Known entities decode; an unknown name stays as written; a surrogate or out-of-range number
    // becomes U+FFFD; a bare "&" and "&amp" without a semicolon stay; &nbsp becomes U+00A0.
    std::wstring want = L"a & b < A B &bogus; \xFFFD \xFFFD & &amp c\xA0";
    EXPECT_EQ(DecodeEntities(L"a &amp; b &lt; &#65; &#x42; &bogus; &#xD800; &#9999999; & &amp c&nbsp;"), want);
    // Entities decode in attribute values as well as in text.
    EXPECT_EQ(Parsed(L"<a href=\"x?a=1&amp;b=2\">&quot;q&quot;</a>"), L"body(a href=x?a=1&b=2('\"q\"'))");
}

TEST(Markup, HintsComeFromTheNearestTitle)
{
    auto root = ParseMarkup(L"<div id=a title=\"Add a drive\"><span id=b>text</span><a id=c title=\"\">x</a>"
                            L"<img id=d title='Pic &amp; more'></div><div id=e>none</div>");
    const auto nodes = DocumentOrder(*root);
    // Returns null for an unknown id, which would then reach HintOf as the null case.
    auto byId = [&](const wchar_t* id) -> const TElement* {
        for (const TElement* n : nodes)
            if (n->id() == id)
                return n;
        return nullptr;
    };
    EXPECT_EQ(HintOf(byId(L"a")), L"Add a drive");
    EXPECT_EQ(HintOf(byId(L"b")), L"Add a drive") << "inherited from the ancestor";
    EXPECT_EQ(HintOf(byId(L"b")->children.at(0).get()), L"Add a drive") << "a text node too";
    // An empty title is still the nearest one, so it stops the search before the ancestor's title
    // is reached.
    EXPECT_EQ(HintOf(byId(L"c")), L"") << "an empty title hides the ancestor's";
    EXPECT_EQ(HintOf(byId(L"d")), L"Pic & more");
    EXPECT_EQ(HintOf(byId(L"e")), L"");
    EXPECT_EQ(HintOf(nullptr), L"");
}

TEST(Markup, NestingAndSizeAreBounded)
{
    std::wstring deep;
    // 5000 nested divs: the depth counted from the innermost text node up to the root must stay
    // within kMaxDepth, yet the text must still be kept.
    for (int i = 0; i < 5000; ++i)
        deep += L"<div>";
    deep += L"bottom";
    auto root = ParseMarkup(deep);
    auto all = DocumentOrder(*root);
    int depth = 0;
    for (const TElement* e = all.back(); e->parent; e = e->parent)
        ++depth;
    EXPECT_LE(depth, kMaxDepth);
    EXPECT_EQ(all.back()->text, L"bottom");

    std::wstring wide;
    // Three times kMaxNodes void elements: the tree may hold at most kMaxNodes plus the root.
    for (int i = 0; i < 3 * kMaxNodes; ++i)
        wide += L"<br>";
    EXPECT_LE(DocumentOrder(*ParseMarkup(wide)).size(), size_t(kMaxNodes) + 1);
}

TEST(Style, ValuesParse)
{
    // Three hex digits each double, so #333 is 0x33 = 51 per channel.
    EXPECT_EQ(ParseColor(L"#333"), (Color{51, 51, 51, 255}));
    EXPECT_EQ(ParseColor(L"#dfe7ef"), (Color{0xdf, 0xe7, 0xef, 255}));
    // Alpha 0.55 × 255 = 140.25 is stored as 140; in the next case the channels clamp to 0–255 and
    // the function name ignores case.
    EXPECT_EQ(ParseColor(L"rgba(15,26,42,0.55)"), (Color{15, 26, 42, 140}));
    EXPECT_EQ(ParseColor(L"RGB(300, -4, 7)"), (Color{255, 0, 7, 255}));
    EXPECT_EQ(ParseColor(L"White"), (Color{255, 255, 255, 255}));
    for (const wchar_t* bad : {L"#12", L"#1234567", L"#ggg", L"rgb(1,2)", L"rgb(", L"", L"bluish", L"rgba(1,2,3,x)"})
        EXPECT_FALSE(ParseColor(bad)) << bad;

    EXPECT_EQ(ParseLength(L"10"), (Length{Length::Px, 10}));
    EXPECT_EQ(ParseLength(L"80%"), (Length{Length::Percent, 80}));
    EXPECT_EQ(ParseLength(L"auto"), (Length{Length::Auto, 0}));
    // Points convert at 96/72, so 12pt is 16 px; 1e999px overflows and is rejected.
    EXPECT_EQ(ParseLength(L"12pt"), (Length{Length::Px, 16}));
    EXPECT_EQ(ParseLength(L"1e999px"), std::nullopt);
    EXPECT_FALSE(ParseLength(L"10vw"));
    EXPECT_FALSE(ParseLength(L"px"));
}

TEST(Style, DefaultSheetGivesThePanelItsLook)
{
    const TElement* hovered = nullptr;
    // hovered stays null, so the panel shows its resting look; the link wraps the panel as on the
    // start page.
    auto s = Style(L"<a id=t href=1><div class=panel id=p>x</div></a>", DefaultStyleSheet(), &hovered);
    const ComputedStyle& panel = s.Of(L"p");
    EXPECT_EQ(panel.display, Display::InlineBlock);
    EXPECT_EQ(panel.width, (Length{Length::Px, 360}));
    EXPECT_EQ(panel.height, (Length{Length::Px, 120}));
    EXPECT_EQ(panel.margin[Left], (Length{Length::Px, 5}));
    EXPECT_FLOAT_EQ(panel.opacity, 0.7f);
    EXPECT_FLOAT_EQ(panel.borderWidth[Top], 1);
    EXPECT_EQ(panel.borderColor[Right], (Color{51, 51, 51, 255}));
    EXPECT_TRUE(panel.relative);
    // Each transition declaration adds one property: both that the panel animates are kept.
    EXPECT_FLOAT_EQ(panel.opacityTransition, 0.2f);
    EXPECT_FLOAT_EQ(panel.borderColorTransition, 0.2f);
    EXPECT_FALSE(s.Of(L"t").underline);
    // styles[0] belongs to the root, which carries the page font and background.
    EXPECT_EQ(s.styles[0].fontFamily, L"Segoe UI Light");
    EXPECT_EQ(s.styles[0].background, (Color{51, 51, 51, 255}));
}

TEST(Style, CascadeOrderAndSelectors)
{
    struct Case {
        const wchar_t* sheet;
        const wchar_t* markup;
        Color want;  // of the element with id "t"
    } cases[] = {
        {L"#t {color:red} .c {color:blue} div {color:green}", L"<div id=t class=c>", {255, 0, 0, 255}},
        {L".c {color:blue} div.c {color:green}", L"<div id=t class=c>", {0, 128, 0, 255}},
        {L"div {color:blue} div {color:green}", L"<div id=t>", {0, 128, 0, 255}},
        {L"#t {color:red}", L"<div id=t style='color:#0000ff'>", {0, 0, 255, 255}},
        {L".a .b {color:red}", L"<div class=a><span><i id=t class=b>", {255, 0, 0, 255}},
        {L".a > .b {color:red}", L"<div class=a><span><i id=t class=b>", {0, 0, 0, 255}},
        {L"div > span > .b, x {color:red}", L"<div class=a><span><i id=t class=b>", {255, 0, 0, 255}},
        {L"a[href] {color:red} i {color:blue}", L"<a href=1><i id=t>", {0, 0, 255, 255}},
        {L"i::before, i {color:red}", L"<i id=t>", {0, 0, 0, 255}},
        {L"div {color: red", L"<div id=t>", {255, 0, 0, 255}},
        {L"i{;;color:;:red;color:blue}", L"<i id=t>", {0, 0, 255, 255}},
        {L";;; i{color:blue}", L"<i id=t>", {0, 0, 0, 255}},
        {L"i{color:blue} }}}{{{", L"<i id=t>", {0, 0, 255, 255}},
        {L"@media screen { i {color:red} } i {color:green}", L"<i id=t>", {0, 128, 0, 255}},
        {L"/* i {color:red} */ i {color:green /* c */}", L"<i id=t>", {0, 128, 0, 255}},
        {L"div {color:red} i {color:inherit}", L"<div><i id=t>", {255, 0, 0, 255}},
        {L"i {color:red !important; color:blue}", L"<i id=t>", {0, 0, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Style(c.markup, c.sheet).Of(L"t").color, c.want) << c.sheet << " on " << c.markup;
}

TEST(Style, HoverRulesFollowTheHoveredChain)
{
    const TElement* hovered = nullptr;
    std::wstring_view sheet = L".p {opacity:0.5} .p:hover {opacity:1} a:hover .p {border: solid 2px white}";
    auto s = Style(L"<a href=1><div id=p class=p><span id=in>x</span></div></a>", sheet, &hovered);
    // Without hover only the first rule applies.
    EXPECT_FLOAT_EQ(s.Of(L"p").opacity, 0.5f);

    THtDocument doc;
    doc.SetMarkup(L"<a href=1><div id=p class=p><span id=in>x</span></div></a>");
    doc.SetStyleSheet(sheet);
    FixedMeasurer m;
    FixedImages images;
    // Styles are refreshed by Layout, so each hover change is followed by a new layout before
    // StyleOf is read.
    doc.Layout(400, 1, m, images, 0);
    const TElement* p = doc.FindById(L"p");
    // SetHovered returns true when the hovered element changes; hovering the inner span also
    // counts for its ancestors, so both :hover rules now match the panel.
    EXPECT_TRUE(doc.SetHovered(doc.FindById(L"in")));
    doc.Layout(400, 1, m, images, 0);
    EXPECT_FLOAT_EQ(doc.StyleOf(p)->opacity, 1);
    EXPECT_FLOAT_EQ(doc.StyleOf(p)->borderWidth[Left], 2);
    EXPECT_TRUE(doc.SetHovered(nullptr));
    doc.Layout(400, 1, m, images, 0);
    EXPECT_FLOAT_EQ(doc.StyleOf(p)->opacity, 0.5f);
}

class StartPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // BeginUpdate and EndUpdate bracket the Clear and every Add, so OnChange fires once at
        // EndUpdate rather than once per edit.
        THtStrings lines;
        int changes = 0;
        lines.OnChange = [&] { ++changes; };
        lines.BeginUpdate();
        lines.Clear();
        for (auto& l : StartPageLines())
            lines.Add(l);
        lines.EndUpdate();
        ASSERT_EQ(changes, 1);  // one layout per bracket
        doc.SetMarkup(lines.Text());
        doc.SetStyleSheet(DefaultStyleSheet());
        doc.Layout(843, 1, measurer, images, 0);
    }

    // Tiles are found by the link's id, and the box looked up is the link's first child; an
    // unknown id gives an empty rectangle.
    Rect BorderOf(std::wstring_view id)
    {
        const TElement* a = doc.FindById(id);
        // The tile's box is the panel inside the link.
        const TElement* panel = a ? a->children.at(0).get() : nullptr;
        const Box* b = doc.BoxOf(panel);
        return b ? b->border : Rect{};
    }

    THtDocument doc;
    FixedMeasurer measurer;
    FixedImages images;
};

TEST_F(StartPage, TilesStackCentredInTheColumnAt96Dpi)
{
    // The column is 80% of 843 = 674 wide; a tile is 360 + 2 * 5 padding + 2 * 1 border = 372 wide and 132 high,
    // 5 margin around; two do not fit side by side, so they stack, centred, below the heading line of 17.
    // The column floats below the header: 10 margin + 8 + 60 of the logo (240 wide at 4:1).
    EXPECT_EQ(BorderOf(L"1"), (Rect{151, 100, 523, 232}));
    EXPECT_EQ(BorderOf(L"2"), (Rect{151, 242, 523, 374}));
    EXPECT_EQ(BorderOf(L"3"), (Rect{151, 384, 523, 516}));
    // The last tile ends at 516 and its 5 px bottom margin gives the page height of 521.
    EXPECT_EQ(doc.Result().height, 521);
    EXPECT_EQ(doc.Result().canvas, (Color{51, 51, 51, 255}));

    const Box* logo = nullptr;
    for (const Box& b : doc.Result().boxes)
        if (b.imageSrc == L"file://cv-virtualdrive.png")
            logo = &b;
    ASSERT_TRUE(logo);
    // 240 × 60 logo: from (20, 18) to (260, 78).
    EXPECT_EQ(logo->content, (Rect{20, 18, 260, 78}));
}

TEST_F(StartPage, LayoutScalesWithPixelsPerInch)
{
    doc.Layout(1686, 2, measurer, images, 0);
    // Twice the width at scale 2 doubles every coordinate: 151 → 302, 100 → 200, 523 → 1046, 232 →
    // 464.
    EXPECT_EQ(BorderOf(L"1"), (Rect{302, 200, 1046, 464}));
}

TEST_F(StartPage, HitTestFindsTheTileId)
{
    struct Case {
        int x, y;
        const wchar_t* id;  // what a click there goes to; empty: nothing
    } cases[] = {
        {337, 308, L"2"}, {152, 101, L"1"}, {522, 515, L"3"}, {337, 237, L"column-content"},
        {600, 300, L"column-content"}, {40, 40, L""}, {337, 600, L""},
    };
    for (const auto& c : cases) {
        const TElement* target = ClickTarget(doc.ElementAt(c.x, c.y));
        EXPECT_EQ(target ? target->id() : L"", c.id) << c.x << "," << c.y;
    }
    // A point on the tile's text lands on a text node, and LinkOf walks up from it to the
    // enclosing link.
    const TElement* onText = doc.ElementAt(BorderOf(L"1").left + 190, BorderOf(L"1").top + 75);
    ASSERT_TRUE(LinkOf(onText));
    EXPECT_EQ(LinkOf(onText)->id(), L"1");
}

TEST_F(StartPage, HoverFadesTheTileInOverItsTransition)
{
    const TElement* tile = doc.FindById(L"2")->children.at(0).get();
    ASSERT_TRUE(doc.SetHovered(doc.ElementAt(337, 308)));
    // The layout at time 10 starts the 0.2 s transition from the resting 0.7 towards the hover
    // opacity.
    doc.Layout(843, 1, measurer, images, 10.0);
    EXPECT_FLOAT_EQ(doc.BoxOf(tile)->opacity, 0.7f);
    // Animate returns true while a transition runs: halfway at 10.1 the opacity is about (0.7 +
    // 0.99) / 2 = 0.845.
    EXPECT_TRUE(doc.Animate(10.1));
    EXPECT_NEAR(doc.BoxOf(tile)->opacity, 0.845f, 0.01f);
    // Past the end it returns false and the box holds the hover values.
    EXPECT_FALSE(doc.Animate(10.25));
    EXPECT_FLOAT_EQ(doc.BoxOf(tile)->opacity, 0.99f);
    EXPECT_EQ(doc.BoxOf(tile)->borderColor[Top], (Color{255, 255, 255, 255}));
    // Moving within the tile changes nothing; leaving it fades back from where it is.
    EXPECT_FALSE(doc.SetHovered(doc.ElementAt(338, 309)));
    doc.SetHovered(nullptr);
    doc.Layout(843, 1, measurer, images, 20.0);
    doc.Animate(20.1);
    // Leaving starts at 0.99 and heads back to 0.7, so halfway is again about 0.845.
    EXPECT_NEAR(doc.BoxOf(tile)->opacity, 0.845f, 0.01f);
}

TEST(Layout, WrapsTextAndAlignsIt)
{
    THtDocument doc;
    // The unitless "10" in the padding counts as px, giving 10 px on the left and on the right.
    doc.SetMarkup(L"<div id=d style='width:100px; text-align:right; padding:0 10'>aaaa bbbb cccc dd</div>");
    doc.SetStyleSheet(L"");
    doc.SetBaseFont(L"Tahoma", 20, {0, 0, 0, 255});
    FixedMeasurer m;  // 10 px a character, lines of 20
    FixedImages images;
    doc.Layout(500, 1, m, images, 0);
    std::vector<std::pair<std::wstring, Rect>> runs;
    for (const auto& r : doc.Result().runs)
        if (!r.text.empty())
            runs.push_back({r.text, r.rect});
    ASSERT_EQ(runs.size(), 2u);
    // The content runs from x = 10 to 110, so 100 px holds 10 characters. "aaaa bbbb" is 9
    // characters, 90 px, and right-aligned it starts at 20; "cccc dd" is 70 px and starts at 40.
    EXPECT_EQ(runs[0], (std::pair<std::wstring, Rect>{L"aaaa bbbb", {20, 0, 110, 20}}));
    EXPECT_EQ(runs[1], (std::pair<std::wstring, Rect>{L"cccc dd", {40, 20, 110, 40}}));
    // The border box is 100 + 2 × 10 = 120 wide, with two lines of 20 each.
    EXPECT_EQ(doc.BoxOf(doc.FindById(L"d"))->border, (Rect{0, 0, 120, 40}));
}

TEST(Layout, HostileSizesStayBounded)
{
    THtDocument doc;
    // Huge widths, negative margins, a 1e30 padding, a vast percentage, an outsized font and a
    // negative float width: layout must still give a height from 0 up to 2^24.
    doc.SetMarkup(L"<div style='width:99999999px;margin:-99999px;padding:1e30'><img src=4 style='width:100000%'>"
                  L"<span style='font-size:99999px'>x</span></div><div style='float:left;width:-5px'>");
    doc.SetStyleSheet(L"");
    FixedMeasurer m;
    FixedImages images;
    doc.Layout(800, 1, m, images, 0);
    EXPECT_GE(doc.Result().height, 0);
    EXPECT_LT(doc.Result().height, 1 << 24);
}
