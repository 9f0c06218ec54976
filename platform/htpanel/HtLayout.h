// Layout of the HTML panel: block, inline-block and floating boxes with width, height, margin, padding and
// border; text wrapped into lines and aligned; images sized from their attributes or their natural size.
// Measured against an abstract text measurer and image lookup, so it runs the same on any system. Lengths come
// out in device pixels: CSS pixels times `scale`.
#pragma once

#include "HtStyle.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool operator==(const Rect&) const = default;
};

struct FontSpec {
    std::wstring family;
    int size = 17;  // em height in device pixels
    int weight = 400;
    bool operator==(const FontSpec&) const = default;
};

struct FontMetrics {
    int ascent = 0, descent = 0;
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual FontMetrics Metrics(const FontSpec& font) = 0;
    virtual int Width(const FontSpec& font, std::wstring_view text) = 0;
};

struct ImageSize {
    int width = 0, height = 0;
};

// Natural sizes of images by their `src` as written ("4" for an image-list index, "file://name.png").
class IImageSource {
public:
    virtual ~IImageSource() = default;
    virtual std::optional<ImageSize> NaturalSize(std::wstring_view src) = 0;
};

struct TextRun {
    const TElement* element = nullptr;  // the element holding the text
    Rect rect;
    int baseline = 0;  // from rect.top
    std::wstring text;
    FontSpec font;
    Color color;
    bool underline = false, lineThrough = false;
};

struct Box {
    struct Ref {
        bool isBox;
        int index;  // into LayoutResult::boxes or ::runs
    };
    const TElement* element = nullptr;
    Rect border;   // border box
    Rect content;  // content box
    Rect extent;   // everything painted by this box and its content
    int borderWidth[4]{};
    Color borderColor[4]{};
    Color background{};
    float opacity = 1;
    std::wstring imageSrc;  // set for images: drawn into the content box
    std::vector<Ref> items;  // child boxes and text runs in painting order
};

struct LayoutResult {
    std::vector<Box> boxes;  // boxes[0] is the root
    std::vector<TextRun> runs;
    int width = 0, height = 0;  // the document's size
    Color canvas{};             // the root's background, which fills the whole panel
};

// Lays out the tree whose nodes are `all` (document order, root first) with their computed styles.
LayoutResult Layout(const std::vector<TElement*>& all, const std::vector<ComputedStyle>& styles, int viewportWidth,
                    double scale, ITextMeasurer& measurer, IImageSource& images);

// The deepest element whose box or text lies under the point; the root when nothing else does.
const TElement* HitTest(const LayoutResult& layout, int x, int y);

// What a click on `e` goes to: the nearest enclosing link, else the nearest enclosing element with an id.
const TElement* ClickTarget(const TElement* e);
// The nearest enclosing link (an `a` with an href), for the pointer's shape.
const TElement* LinkOf(const TElement* e);

class IPainter {
public:
    virtual ~IPainter() = default;
    virtual void FillRect(const Rect& r, Color c) = 0;
    virtual void DrawRun(int x, int y, const TextRun& run) = 0;  // x, y: top left of the run
    virtual void DrawImage(const Rect& r, std::wstring_view src) = 0;
    // Everything painted until EndGroup is blended over what lies beneath at `opacity`.
    virtual void BeginGroup(const Rect& bounds, float opacity) = 0;
    virtual void EndGroup() = 0;
};

// Paints what intersects `clip` (document coordinates), moved by (dx, dy).
void Paint(const LayoutResult& layout, IPainter& painter, const Rect& clip, int dx, int dy);

}  // namespace ht
