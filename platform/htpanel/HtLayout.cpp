/*
 * Turns a styled element tree into positioned boxes and text runs, then paints and hit-tests that
 * result. Layouter walks the tree from the root. Each block-level element gets a Box. Place
 * gathers inline content word by word into lines, and FinishLine positions each line. Floats are
 * recorded in a FloatContext, which narrows the lines beside them. Inline-blocks and floats are
 * first laid out at the origin and later moved into place by Translate, which moves their contents
 * too. Box 0 is always the root, and PaintBox and HitBox recurse from it through each box's items
 * in order.
 */
#include "HtLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ht {
namespace {

constexpr int kHuge = 1 << 22;  // an unbounded width, far below overflow when summed

bool IsCollapsible(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// The words of a text with whether white space stood before each, white space collapsed as browsers do.
struct Word {
    std::wstring_view text;
    bool spaceBefore;
};

// Example: " a  b " gives "a" and "b", both with spaceBefore, and sets trailingSpace. A text of
// only white space gives no words and sets trailingSpace.
std::vector<Word> SplitWords(std::wstring_view text, bool& trailingSpace)
{
    std::vector<Word> words;
    bool space = false;
    size_t i = 0;
    while (i < text.size()) {
        if (IsCollapsible(text[i])) {
            space = true;
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && !IsCollapsible(text[i]))
            ++i;
        words.push_back({text.substr(start, i - start), space});
        space = false;
    }
    trailingSpace = space;
    return words;
}

// The floats of one formatting context, as margin rectangles in the same coordinates as the lines
// they push aside.
struct FloatContext {
    std::vector<Rect> lefts, rights;  // margin boxes

    // The free horizontal range inside [x0, x1) beside the floats that reach into [y, y + h).
    std::pair<int, int> Free(int x0, int x1, int y, int h) const
    {
        // Example: in [0, 300), with a left float ending at 100 and a right float starting at 250
        // at this height, the result is [100, 250). A zero height is treated as 1, so a single
        // line top still meets the floats. The returned right edge is never less than the left, so
        // the width is never negative.
        int l = x0, r = x1;
        for (const auto& f : lefts)
            if (f.top < y + std::max(h, 1) && f.bottom > y && f.right > l)
                l = std::min(f.right, std::max(x1, l));
        for (const auto& f : rights)
            if (f.top < y + std::max(h, 1) && f.bottom > y && f.left < r)
                r = std::max(f.left, std::min(x0, r));
        return {l, std::max(l, r)};
    }

    // The nearest float bottom below y among the floats reaching y; -1 when none does.
    int NextBottom(int y) const
    {
        // Callers step past floats by moving y to this bottom and asking Free again.
        int best = INT_MAX;
        for (const auto* v : {&lefts, &rights})
            for (const auto& f : *v)
                if (f.top <= y && f.bottom > y)
                    best = std::min(best, f.bottom);
        return best == INT_MAX ? -1 : best;
    }

    int Bottom() const
    {
        // INT_MIN when there are no floats, which is why BlockBox checks for floats before using
        // it.
        int b = INT_MIN;
        for (const auto* v : {&lefts, &rights})
            for (const auto& f : *v)
                b = std::max(b, f.bottom);
        return b;
    }
};

// Used for one Layout call. Boxes and runs are appended to out_ and referred to by index, because
// appending can reallocate the vectors.
class Layouter {
public:
    Layouter(const std::vector<ComputedStyle>& styles, double scale, ITextMeasurer& measurer, IImageSource& images,
             LayoutResult& out, size_t nodeCount)
        : styles_(styles), scale_(scale), measurer_(measurer), images_(images), out_(out),
          maxContent_(nodeCount, -1)
    {
    }

    void Run(const TElement& root, int viewportWidth)
    {
        // Laid out first, the root becomes box 0. Having no outer float context, it starts its
        // own.
        BlockBox(root, 0, 0, viewportWidth, nullptr, false);
        Box& r = out_.boxes[0];
        // The root's background is reported as the canvas colour; PaintBox never fills box 0.
        out_.canvas = r.background;
        out_.width = std::max(viewportWidth, r.extent.right);
        out_.height = std::max({r.border.bottom, r.extent.bottom, 0});
    }

private:
    // Items wait in a line until FinishLine positions them. A box item has its whole margin height
    // as ascent and zero descent.
    struct LineItem {
        bool isBox;
        int index;  // box or run
        int width;  // without the space before it
        int space;  // width of the collapsed space before it, dropped at the start of a line
        int ascent, descent;
    };

    // One block container's content: lines of inline content between block-level children.
    struct Flow {
        const TElement* container;
        int x0, width;
        int y;
        FloatContext* bfc;
        std::vector<LineItem> line;
        int lineWidth = 0;
        bool pendingSpace = false;
    };

    // Styles are indexed by the element's document-order index, which is why Layout rejects a
    // style vector whose size differs from the node list.
    const ComputedStyle& StyleOf(const TElement& e) const { return styles_[size_t(e.index)]; }

    // Clamped to ±kHuge before rounding, so huge values cannot overflow int.
    int Scaled(float v) const
    {
        double d = std::clamp(double(v) * scale_, -double(kHuge), double(kHuge));
        return int(std::lround(d));
    }

    // A length in device pixels; percentages of `base`; auto gives `autoValue`.
    int Px(const Length& l, int base, int autoValue = 0) const
    {
        switch (l.unit) {
        case Length::Px:
            return Scaled(l.value);
        case Length::Percent:
            return int(std::lround(std::clamp(double(l.value) * base / 100, -double(kHuge), double(kHuge))));
        default:
            return autoValue;
        }
    }

    FontSpec Font(const ComputedStyle& s) const
    {
        // An empty family falls back to Tahoma, and the size is at least 1 device pixel.
        return {s.fontFamily.empty() ? L"Tahoma" : s.fontFamily, std::max(1, Scaled(s.fontSize)), s.fontWeight};
    }

    struct Edges {
        int m[4], b[4], p[4];
        int Horizontal() const { return m[Left] + m[Right] + b[Left] + b[Right] + p[Left] + p[Right]; }
        int Vertical() const { return m[Top] + m[Bottom] + b[Top] + b[Bottom] + p[Top] + p[Bottom]; }
    };

    Edges EdgesOf(const ComputedStyle& s, int cbWidth) const
    {
        Edges e{};
        for (int i = 0; i < 4; ++i) {
            e.m[i] = Px(s.margin[i], cbWidth);
            e.p[i] = std::max(0, Px(s.padding[i], cbWidth));
            // Margins may be negative, padding may not. Any non-zero border is at least 1 device
            // pixel, so 0.4 px at scale 1 still draws.
            e.b[i] = s.borderWidth[i] > 0 ? std::max(1, Scaled(s.borderWidth[i])) : 0;
        }
        return e;
    }

    // Copies the paint properties from the style and returns the new box's index. Any pointer into
    // out_.boxes may dangle after this call.
    int NewBox(const TElement& e, const ComputedStyle& s)
    {
        Box b;
        b.element = &e;
        b.background = s.background;
        b.opacity = s.opacity;
        for (int i = 0; i < 4; ++i)
            b.borderColor[i] = s.borderColor[i];
        out_.boxes.push_back(std::move(b));
        return int(out_.boxes.size()) - 1;
    }

    // Moves the box's border, content and extent, and recursively every box and run among its
    // items.
    void Translate(int box, int dx, int dy)
    {
        if (dx == 0 && dy == 0)
            return;
        Box& b = out_.boxes[size_t(box)];
        for (Rect* r : {&b.border, &b.content, &b.extent}) {
            r->left += dx;
            r->right += dx;
            r->top += dy;
            r->bottom += dy;
        }
        for (size_t i = 0; i < b.items.size(); ++i) {
            const Box::Ref ref = b.items[i];  // Translate never adds boxes, so `b` stays valid
            if (ref.isBox) {
                Translate(ref.index, dx, dy);
            } else {
                Rect& r = out_.runs[size_t(ref.index)].rect;
                r.left += dx;
                r.right += dx;
                r.top += dy;
                r.bottom += dy;
            }
        }
    }

    // The natural size of an image scaled to device pixels, 0 x 0 when unknown.
    ImageSize NaturalSize(const TElement& e)
    {
        // An unknown source or a non-positive natural size gives 0 x 0.
        auto n = images_.NaturalSize(e.GetAttribute(L"src"));
        if (!n || n->width <= 0 || n->height <= 0)
            return {};
        return {std::min(Scaled(float(n->width)), kHuge), std::min(Scaled(float(n->height)), kHuge)};
    }

    // The content size of an image: given sizes win; a missing one follows the natural aspect ratio.
    ImageSize ImageContentSize(const TElement& e, const ComputedStyle& s, int cbWidth, bool intrinsic)
    {
        ImageSize n = NaturalSize(e);
        bool percent = s.width.unit == Length::Percent;
        int w = (s.width.unit == Length::Auto || (percent && intrinsic)) ? -1 : Px(s.width, cbWidth);
        int h = s.height.unit == Length::Px ? Px(s.height, 0) : -1;
        if (w < 0 && h < 0)
            return n;
        if (w < 0)
            w = n.height > 0 ? int(std::lround(double(h) * n.width / n.height)) : 0;
        if (h < 0)
            h = n.width > 0 ? int(std::lround(double(w) * n.height / n.width)) : 0;
        return {std::clamp(w, 0, kHuge), std::clamp(h, 0, kHuge)};
    }

    bool IsImage(const TElement& e) const { return e.tag == L"img"; }

    // The widest the element's content gets without wrapping (percent widths count as auto here).
    int MaxContent(const TElement& e)
    {
        // Cached per element index, with -1 meaning not yet measured, because nested shrink-to-fit
        // boxes ask again for the same elements.
        int& cached = maxContent_[size_t(e.index)];
        if (cached >= 0)
            return cached;
        int best = 0, line = 0;
        bool space = false;
        Accumulate(e, line, best, space);
        cached = std::clamp(std::max(best, line), 0, kHuge);
        return cached;
    }

    int OuterIntrinsic(const TElement& c)
    {
        const ComputedStyle& s = StyleOf(c);
        // Edges are taken with a zero containing width, so percentage margins and padding count as
        // 0 here.
        Edges ed = EdgesOf(s, 0);
        int w;
        if (IsImage(c))
            w = ImageContentSize(c, s, 0, true).width;
        else if (s.width.unit == Length::Px)
            w = Px(s.width, 0);
        else
            w = MaxContent(c);
        return std::clamp(w + ed.Horizontal(), 0, kHuge);
    }

    // Simulates an unbounded line. line is the current line width, best the widest finished line,
    // and space whether collapsed white space is pending. Inline elements recurse with the same
    // state, so their words join the surrounding line.
    void Accumulate(const TElement& e, int& line, int& best, bool& space)
    {
        for (const auto& child : e.children) {
            const TElement& c = *child;
            const ComputedStyle& s = StyleOf(c);
            if (c.IsText()) {
                FontSpec f = Font(s);
                bool trailing;
                for (const auto& w : SplitWords(c.text, trailing)) {
                    // A pending space counts only between items, never at the start of a line.
                    if ((w.spaceBefore || space) && line > 0)
                        line += measurer_.Width(f, L" ");
                    line = std::min(line + measurer_.Width(f, w.text), kHuge);
                    space = false;
                }
                space = space || trailing;
                continue;
            }
            if (s.display == Display::None)
                continue;
            if (c.tag == L"br") {
                best = std::max(best, line);
                line = 0;
                space = false;
            } else if (s.floatSide != FloatSide::None) {
                line = std::min(line + OuterIntrinsic(c), kHuge);
            } else if (s.display == Display::Block) {
                // A block child ends the line, and its own outer width competes with the lines.
                best = std::max({best, line, OuterIntrinsic(c)});
                line = 0;
                space = false;
            } else if (s.display == Display::InlineBlock || IsImage(c)) {
                line = std::min(line + OuterIntrinsic(c), kHuge);
                space = false;
            } else {
                Accumulate(c, line, best, space);
            }
        }
    }

    // Lays out a block-level box (in flow, floating or inline-block) with its margin box's top left at (x, y)
    // inside a containing block `cbWidth` wide. Boxes that start a new formatting context get their own floats.
    int BlockBox(const TElement& e, int x, int y, int cbWidth, FloatContext* bfc, bool shrinkToFit)
    {
        const ComputedStyle& s = StyleOf(e);
        Edges ed = EdgesOf(s, cbWidth);
        int index = NewBox(e, s);
        bool image = IsImage(e);
        // An image uses its content size, then an explicit width wins. Shrink-to-fit takes the
        // max-content width capped by the room left: with cbWidth 300, edges 20 and max content
        // 500, that is 280. Otherwise the box fills the containing block.
        int width;
        ImageSize imageSize{};
        if (image) {
            imageSize = ImageContentSize(e, s, cbWidth, false);
            width = imageSize.width;
        } else if (s.width.unit != Length::Auto) {
            width = std::max(0, Px(s.width, cbWidth));
        } else if (shrinkToFit) {
            width = std::clamp(cbWidth - ed.Horizontal(), 0, MaxContent(e));
        } else {
            width = std::max(0, cbWidth - ed.Horizontal());
        }
        if (!shrinkToFit && !image && s.width.unit != Length::Auto) {
            // Auto margins share what the given width leaves over.
            int rest = cbWidth - width - (ed.Horizontal() - ed.m[Left] - ed.m[Right]);
            bool autoL = s.margin[Left].unit == Length::Auto, autoR = s.margin[Right].unit == Length::Auto;
            if (autoL && autoR) {
                ed.m[Left] = std::max(0, rest / 2);
            } else if (autoL) {
                ed.m[Left] = std::max(0, rest - ed.m[Right]);
            }
        }
        Box* b = &out_.boxes[size_t(index)];
        b->border.left = x + ed.m[Left];
        b->border.top = y + ed.m[Top];
        b->content.left = b->border.left + ed.b[Left] + ed.p[Left];
        b->content.top = b->border.top + ed.b[Top] + ed.p[Top];
        b->content.right = b->content.left + width;
        for (int i = 0; i < 4; ++i)
            b->borderWidth[i] = ed.b[i];

        int contentHeight = 0;
        if (image) {
            b->imageSrc = e.GetAttribute(L"src");
            contentHeight = imageSize.height;
        } else {
            // The root, shrink-to-fit boxes and floats keep their own floats. An in-flow block
            // shares its parent's context, so the parent's floats also narrow the lines inside it.
            bool ownContext = !bfc || shrinkToFit || s.floatSide != FloatSide::None || !e.parent;
            FloatContext own;
            FloatContext* context = ownContext ? &own : bfc;
            Flow flow{&e, b->content.left, width, b->content.top, context};
            int contentTop = b->content.top;
            // Children fills the lines and FinishLine flushes the last unfinished one; flow.y is
            // then the bottom of the content.
            Children(e, flow, index);
            FinishLine(flow, index);
            contentHeight = flow.y - contentTop;
            // Floats of an own context extend its height, so the container wraps its floats;
            // floats in a shared context do not count here.
            if (ownContext && (!own.lefts.empty() || !own.rights.empty()))
                contentHeight = std::max(contentHeight, own.Bottom() - contentTop);
        }
        // Fetched again because laying out the children appended boxes and may have moved the
        // vector.
        b = &out_.boxes[size_t(index)];
        // An explicit pixel height replaces the content height. Taller content overflows and is
        // still covered by the extent.
        if (s.height.unit == Length::Px)
            contentHeight = std::max(0, Px(s.height, 0));
        b->content.bottom = b->content.top + contentHeight;
        b->border.right = b->content.right + ed.p[Right] + ed.b[Right];
        b->border.bottom = b->content.bottom + ed.p[Bottom] + ed.b[Bottom];
        // Overflowing content stays visible, so the painted extent covers the children too.
        b->extent = b->border;
        // The children are already positioned, so their extents can be merged. When this box is
        // later moved by Translate, the extent moves with it.
        for (const auto& ref : b->items) {
            const Rect& r = ref.isBox ? out_.boxes[size_t(ref.index)].extent : out_.runs[size_t(ref.index)].rect;
            b->extent = {std::min(b->extent.left, r.left), std::min(b->extent.top, r.top),
                         std::max(b->extent.right, r.right), std::max(b->extent.bottom, r.bottom)};
        }
        // The margin box's size, taken before any relative offset moves the box.
        lastOuter_ = {std::max(0, b->border.right + ed.m[Right] - x), std::max(0, b->border.bottom + ed.m[Bottom] - y)};
        if (s.relative) {
            // A percentage top offset resolves against 0 and has no effect. The move happens after
            // lastOuter_ is taken, so it changes painting and hit testing but not the flow.
            int dx = Px(s.offsetLeft, cbWidth), dy = Px(s.offsetTop, 0);
            Translate(index, dx, dy);
        }
        return index;
    }

    void Children(const TElement& e, Flow& flow, int parentBox)
    {
        for (const auto& child : e.children) {
            const TElement& c = *child;
            const ComputedStyle& s = StyleOf(c);
            if (c.IsText()) {
                Text(c, s, flow, parentBox);
                continue;
            }
            if (s.display == Display::None)
                continue;
            if (c.tag == L"br") {
                // A br on an empty line still advances by one line height of its own font;
                // otherwise it just ends the current line.
                if (flow.line.empty())
                    EmptyLine(flow, s);
                else
                    FinishLine(flow, parentBox);
                flow.pendingSpace = false;
            } else if (s.floatSide != FloatSide::None) {
                Float(c, s, flow, parentBox);
            } else if (s.display == Display::Block) {
                FinishLine(flow, parentBox);
                // An in-flow block takes the flow's full width from its left edge, even beside
                // floats; only its lines move aside.
                int box = BlockBox(c, flow.x0, flow.y, flow.width, flow.bfc, false);
                out_.boxes[size_t(parentBox)].items.push_back({true, box});
                // The next block starts below this one's bottom margin, and its own top margin is
                // added to that, so vertical margins add up rather than collapse.
                flow.y += lastOuter_.second;
                flow.pendingSpace = false;
            } else if (s.display == Display::InlineBlock || IsImage(c)) {
                // Laid out shrink-to-fit at the origin, then moved onto the line by FinishLine.
                // Its margin height is its ascent, so its bottom margin edge sits on the baseline.
                int box = BlockBox(c, 0, 0, flow.width, nullptr, true);
                auto [w, h] = lastOuter_;
                Place(flow, parentBox, {true, box, w, SpaceWidth(flow), h, 0});
            } else {
                Children(c, flow, parentBox);  // an inline element: its content joins the line
            }
        }
    }

    int SpaceWidth(const Flow& flow)
    {
        if (!flow.pendingSpace)
            return 0;
        // The space before a box item is measured in the container's font.
        return measurer_.Width(Font(StyleOf(*flow.container)), L" ");
    }

    void Text(const TElement& t, const ComputedStyle& s, Flow& flow, int parentBox)
    {
        // Each word becomes its own TextRun, owned by the text's parent element and sized at the
        // origin. FinishLine positions it, and MergeRuns may join it with its neighbours.
        FontSpec font = Font(s);
        FontMetrics m = measurer_.Metrics(font);
        int space = measurer_.Width(font, L" ");
        bool trailing;
        for (const auto& w : SplitWords(t.text, trailing)) {
            if (w.spaceBefore)
                flow.pendingSpace = true;
            TextRun run;
            run.element = t.parent;
            run.text = std::wstring(w.text);
            run.font = font;
            run.color = s.color;
            run.underline = s.underline;
            run.lineThrough = s.lineThrough;
            run.baseline = m.ascent;
            int width = measurer_.Width(font, w.text);
            run.rect = {0, 0, width, m.ascent + m.descent};
            out_.runs.push_back(std::move(run));
            Place(flow, parentBox, {false, int(out_.runs.size()) - 1, width, flow.pendingSpace ? space : 0,
                                    m.ascent, m.descent});
        }
        // Trailing white space carries over to whatever item comes next, even in another element.
        if (trailing)
            flow.pendingSpace = true;
    }

    void Place(Flow& flow, int parentBox, LineItem item)
    {
        // The free width is taken at the line top with height 1, because the line's height is not
        // known until the line is finished.
        auto [l, r] = flow.bfc->Free(flow.x0, flow.x0 + flow.width, flow.y, 1);
        int avail = r - l;
        // An item that does not fit ends the current line; the first item of a line is always
        // accepted.
        if (!flow.line.empty() && flow.lineWidth + item.space + item.width > avail) {
            FinishLine(flow, parentBox);
            std::tie(l, r) = flow.bfc->Free(flow.x0, flow.x0 + flow.width, flow.y, 1);
            avail = r - l;
        }
        // Beside floats that leave no room, go down past them.
        for (int guard = 0; flow.line.empty() && item.width > avail && guard < 64; ++guard) {
            int next = flow.bfc->NextBottom(flow.y);
            // With no float bottom left to step past, the item is placed anyway and overflows.
            if (next < 0 || next <= flow.y)
                break;
            flow.y = next;
            std::tie(l, r) = flow.bfc->Free(flow.x0, flow.x0 + flow.width, flow.y, 1);
            avail = r - l;
        }
        // A space at the start of a line is dropped.
        if (flow.line.empty())
            item.space = 0;
        flow.lineWidth = std::min(flow.lineWidth + item.space + item.width, kHuge);
        flow.line.push_back(item);
        flow.pendingSpace = false;
    }

    void EmptyLine(Flow& flow, const ComputedStyle& s)
    {
        FontMetrics m = measurer_.Metrics(Font(s));
        flow.y += m.ascent + m.descent;
    }

    // The line's baseline is set by its largest ascent, and its height by that plus its largest
    // descent. The free range is taken for the full line height, the container's text-align
    // spreads the slack, and items are placed left to right. Example: free width 300 with a 200 px
    // centred line starts the items 50 px in.
    void FinishLine(Flow& flow, int parentBox)
    {
        if (flow.line.empty())
            return;
        int ascent = 0, descent = 0;
        for (const auto& it : flow.line) {
            ascent = std::max(ascent, it.ascent);
            descent = std::max(descent, it.descent);
        }
        auto [l, r] = flow.bfc->Free(flow.x0, flow.x0 + flow.width, flow.y, ascent + descent);
        int x = l;
        TextAlign align = StyleOf(*flow.container).textAlign;
        int slack = std::max(0, (r - l) - flow.lineWidth);
        if (align == TextAlign::Center)
            x += slack / 2;
        else if (align == TextAlign::Right)
            x += slack;
        Box& parent = out_.boxes[size_t(parentBox)];
        for (const auto& it : flow.line) {
            x += it.space;
            if (it.isBox) {
                // Its margin box sits on the baseline; the box was laid out with its margin box at (0, 0).
                Translate(it.index, x, flow.y + ascent - it.ascent);
            } else {
                TextRun& run = out_.runs[size_t(it.index)];
                // A run's top is the baseline minus its own ascent, so runs of different fonts
                // share one baseline.
                run.rect = {x, flow.y + ascent - it.ascent, x + it.width, flow.y + ascent + it.descent};
            }
            parent.items.push_back({it.isBox, it.index});
            x += it.width;
        }
        // This line's items were appended last, so MergeRuns looks only at them.
        MergeRuns(parent, flow.line.size());
        flow.y += ascent + descent;
        flow.line.clear();
        flow.lineWidth = 0;
    }

    // Neighbouring words of one element on one line become one run, so each is drawn with one call.
    void MergeRuns(Box& parent, size_t count)
    {
        // Only the last `count` items are considered, and kept.size() > first stops a merge from
        // reaching an earlier line. A gap between the runs adds one space character. The absorbed
        // run keeps its slot in out_.runs with empty text, which PaintBox skips. Example: "Hello"
        // at [0, 30) and "world" at [34, 64) in one span become "Hello world" at [0, 64).
        size_t first = parent.items.size() - count;
        std::vector<Box::Ref> kept(parent.items.begin(), parent.items.begin() + long(first));
        for (size_t i = first; i < parent.items.size(); ++i) {
            const Box::Ref ref = parent.items[i];
            if (!ref.isBox && !kept.empty() && !kept.back().isBox && kept.size() > first) {
                TextRun& prev = out_.runs[size_t(kept.back().index)];
                TextRun& run = out_.runs[size_t(ref.index)];
                if (prev.element == run.element && prev.font == run.font && prev.color == run.color &&
                    prev.underline == run.underline && prev.lineThrough == run.lineThrough &&
                    prev.rect.top == run.rect.top && prev.rect.bottom == run.rect.bottom) {
                    if (run.rect.left > prev.rect.right)
                        prev.text += L' ';
                    prev.text += run.text;
                    prev.rect.right = run.rect.right;
                    run.text.clear();
                    continue;
                }
            }
            kept.push_back(ref);
        }
        parent.items = std::move(kept);
    }

    void Float(const TElement& c, const ComputedStyle& s, Flow& flow, int parentBox)
    {
        // Ends the current line and lays the float out shrink-to-fit at the origin. Then, moving
        // down from float bottom to float bottom, it looks for a height where the margin box fits
        // beside the existing floats. If no bottom is left to try, a left float goes to the free
        // range's left edge, and a right float to its right edge but no further left than the left
        // edge. The float joins the parent's items, so it paints in document order, and its margin
        // box is added to the context.
        FinishLine(flow, parentBox);
        int box = BlockBox(c, 0, 0, flow.width, nullptr, true);
        auto [w, h] = lastOuter_;
        int y = flow.y;
        int x = flow.x0;
        for (int guard = 0; guard < 256; ++guard) {
            auto [l, r] = flow.bfc->Free(flow.x0, flow.x0 + flow.width, y, h);
            x = s.floatSide == FloatSide::Left ? l : r - w;
            if (w <= r - l)
                break;
            int next = flow.bfc->NextBottom(y);
            if (next < 0 || next <= y) {
                x = s.floatSide == FloatSide::Left ? l : std::max(l, r - w);
                break;
            }
            y = next;
        }
        Translate(box, x, y);
        Rect margin{x, y, x + w, y + h};
        (s.floatSide == FloatSide::Left ? flow.bfc->lefts : flow.bfc->rights).push_back(margin);
        out_.boxes[size_t(parentBox)].items.push_back({true, box});
    }

    const std::vector<ComputedStyle>& styles_;
    double scale_;
    ITextMeasurer& measurer_;
    IImageSource& images_;
    LayoutResult& out_;
    std::vector<int> maxContent_;
    std::pair<int, int> lastOuter_;  // margin box size of the box BlockBox laid out last
};

void PaintBox(const LayoutResult& layout, int index, IPainter& painter, const Rect& clip, int dx, int dy)
{
    // Paints the box, then its items in order, so later items cover earlier ones. A box whose
    // extent misses the clip, or whose opacity is zero or less, is skipped with everything inside
    // it. An opacity below 1 paints the subtree as one group over its extent.
    const Box& b = layout.boxes[size_t(index)];
    if (!b.extent.Intersects(clip) || b.opacity <= 0)
        return;
    auto moved = [&](Rect r) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; };
    bool group = b.opacity < 1;
    if (group)
        painter.BeginGroup(moved(b.extent), b.opacity);
    const Rect r = moved(b.border);
    if (b.background.a > 0 && index > 0)
        painter.FillRect(r, b.background);
    const int* w = b.borderWidth;
    // Top and bottom borders span the full width, and left and right borders fit between them, so
    // each corner is drawn once, in the top or bottom colour.
    if (w[Top] > 0)
        painter.FillRect({r.left, r.top, r.right, r.top + w[Top]}, b.borderColor[Top]);
    if (w[Bottom] > 0)
        painter.FillRect({r.left, r.bottom - w[Bottom], r.right, r.bottom}, b.borderColor[Bottom]);
    if (w[Left] > 0)
        painter.FillRect({r.left, r.top + w[Top], r.left + w[Left], r.bottom - w[Bottom]}, b.borderColor[Left]);
    if (w[Right] > 0)
        painter.FillRect({r.right - w[Right], r.top + w[Top], r.right, r.bottom - w[Bottom]}, b.borderColor[Right]);
    if (!b.imageSrc.empty() && b.content.Width() > 0 && b.content.Height() > 0)
        painter.DrawImage(moved(b.content), b.imageSrc);
    for (const auto& ref : b.items) {
        if (ref.isBox) {
            PaintBox(layout, ref.index, painter, clip, dx, dy);
            continue;
        }
        const TextRun& run = layout.runs[size_t(ref.index)];
        // Runs emptied by MergeRuns, runs outside the clip and fully transparent runs are not
        // drawn.
        if (!run.text.empty() && run.rect.Intersects(clip) && run.color.a > 0)
            painter.DrawRun(run.rect.left + dx, run.rect.top + dy, run);
    }
    if (group)
        painter.EndGroup();
}

const TElement* HitBox(const LayoutResult& layout, int index, int x, int y)
{
    // Returns the deepest element under the point. Items are tried last to first, the reverse of
    // paint order, so what is drawn on top wins. A run yields the element that owns its text. The
    // box itself counts only inside its border, and the extent check skips whole subtrees.
    const Box& b = layout.boxes[size_t(index)];
    if (!b.extent.Contains(x, y))
        return nullptr;
    for (size_t i = b.items.size(); i-- > 0;) {
        const auto& ref = b.items[i];
        if (ref.isBox) {
            if (const TElement* hit = HitBox(layout, ref.index, x, y))
                return hit;
        } else if (layout.runs[size_t(ref.index)].rect.Contains(x, y)) {
            return layout.runs[size_t(ref.index)].element;
        }
    }
    return b.border.Contains(x, y) ? b.element : nullptr;
}

}  // namespace

LayoutResult Layout(const std::vector<TElement*>& all, const std::vector<ComputedStyle>& styles, int viewportWidth,
                    double scale, ITextMeasurer& measurer, IImageSource& images)
{
    LayoutResult out;
    // An empty tree, or a style count that differs from the node count, gives an empty result.
    if (all.empty() || styles.size() != all.size())
        return out;
    // A scale outside (0.05, 20) falls back to 1, and so does NaN, which fails both comparisons.
    if (!(scale > 0.05 && scale < 20))
        scale = 1;
    Layouter layouter(styles, scale, measurer, images, out, all.size());
    layouter.Run(*all.front(), std::clamp(viewportWidth, 0, kHuge));
    return out;
}

const TElement* HitTest(const LayoutResult& layout, int x, int y)
{
    if (layout.boxes.empty())
        return nullptr;
    // A point on no box, such as one below the content, counts as the root.
    const TElement* hit = HitBox(layout, 0, x, y);
    return hit ? hit : layout.boxes[0].element;
}

// The nearest "a" element with an href, from e up through its ancestors; null when there is none.
const TElement* LinkOf(const TElement* e)
{
    for (; e; e = e->parent)
        if (e->tag == L"a" && e->HasAttribute(L"href"))
            return e;
    return nullptr;
}

// A link wins over any id; otherwise the result is the nearest element with a non-empty id, the
// element itself included.
const TElement* ClickTarget(const TElement* e)
{
    if (const TElement* link = LinkOf(e))
        return link;
    for (; e; e = e->parent)
        if (!e->GetAttribute(L"id").empty())
            return e;
    return nullptr;
}

// The clip is compared with layout coordinates; (dx, dy) only offsets what is drawn.
void Paint(const LayoutResult& layout, IPainter& painter, const Rect& clip, int dx, int dy)
{
    if (!layout.boxes.empty())
        PaintBox(layout, 0, painter, clip, dx, dy);
}

}  // namespace ht
