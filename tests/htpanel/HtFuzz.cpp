// Feeds markup and a style sheet to the panel's document: parse, cascade, layout, hover, hit test and paint.
// Input: markup, a zero byte, then the style sheet (without a zero byte, the input serves as both).
#include "HtDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The ascent is 4/5 of the font size and the descent is the rest, so the two always add up to the
// size; each character is half the size wide, rounded down.
class Measurer : public ht::ITextMeasurer {
public:
    ht::FontMetrics Metrics(const ht::FontSpec& f) override { return {f.size * 4 / 5, f.size - f.size * 4 / 5}; }
    int Width(const ht::FontSpec& f, std::wstring_view text) override { return int(text.size()) * (f.size / 2); }
};

class Images : public ht::IImageSource {
public:
    // The size follows from the source text, so different sources lay out differently, and a first
    // character whose code is a multiple of 50 gives zero height; an empty source has no image.
    std::optional<ht::ImageSize> NaturalSize(std::wstring_view src) override
    {
        if (src.empty())
            return std::nullopt;
        return ht::ImageSize{int(src.size()) * 7, int(src[0] % 50)};
    }
};

// Counts open groups and traps on an EndGroup with none open, so unbalanced group calls crash the
// fuzzer.
class NullPainter : public ht::IPainter {
public:
    void FillRect(const ht::Rect&, ht::Color) override {}
    void DrawRun(int, int, const ht::TextRun&) override {}
    void DrawImage(const ht::Rect&, std::wstring_view) override {}
    void BeginGroup(const ht::Rect&, float) override { ++depth; }
    void EndGroup() override
    {
        if (--depth < 0)
            __builtin_trap();
    }
    int depth = 0;
};

// Each byte becomes the character with the same code, so only code points 0–255 reach the parser.
std::wstring Widen(const std::uint8_t* data, size_t size)
{
    std::wstring s;
    s.reserve(size);
    for (size_t i = 0; i < size; ++i)
        s += wchar_t(data[i]);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // Markup is everything before the first zero byte and the sheet everything after it; without
    // one both get the whole input.
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    std::wstring markup = Widen(data, zero ? size_t(zero - data) : size);
    std::wstring style = zero ? Widen(zero + 1, size - size_t(zero - data) - 1) : markup;

    ht::THtDocument doc;
    doc.SetMarkup(markup);
    doc.SetStyleSheet(style);
    Measurer m;
    Images images;
    doc.Layout(800, 1.5, m, images, 0);
    const ht::LayoutResult& r = doc.Result();
    // Probes one point every 97 rows, up to 4000 rows, with x wrapping at 800. A hover change is
    // laid out again at time 1, then animated at 1.1, partway through any transition.
    for (int y = 0; y < r.height && y < 4000; y += 97) {
        const ht::TElement* e = doc.ElementAt(y % 800, y);
        ht::ClickTarget(e);
        if (doc.SetHovered(e))
            doc.Layout(800, 1.5, m, images, 1);
        doc.Animate(1.1);
    }
    NullPainter painter;
    // Paints with a clip far taller than any page and a negative offset; every group begun must
    // also be ended.
    ht::Paint(doc.Result(), painter, {0, 0, 800, 1 << 20}, 0, -10);
    if (painter.depth != 0)
        __builtin_trap();
    return 0;
}
