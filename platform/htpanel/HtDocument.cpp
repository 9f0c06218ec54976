/*
 * Holds an HTML panel's document. THtStrings collects markup lines and reports changes, holding
 * them back while updates_ is above zero. THtDocument parses markup, keeps a style sheet and base
 * font, and runs cascade and layout. Style work is deferred: setters and hover changes only set
 * restyle_, and the next Layout recomputes styles before laying out. Per-element Transition
 * records, indexed by each element's position in document order, interpolate opacity and border
 * colours over time, and Layout and Animate write their current values into the laid-out boxes.
 */
#include "HtDocument.h"

#include <algorithm>

namespace ht {

void THtStrings::Clear()
{
    lines_.clear();
    Changed();
}

void THtStrings::Add(std::wstring line)
{
    lines_.push_back(std::move(line));
    Changed();
}

void THtStrings::Assign(std::vector<std::wstring> lines)
{
    lines_ = std::move(lines);
    Changed();
}

std::wstring THtStrings::Text() const
{
    std::wstring text;
    for (const auto& line : lines_) {
        text += line;
        text += L'\n';
    }
    return text;
}

void THtStrings::EndUpdate()
{
    // OnChange fires once, when the outermost update ends and something changed inside it; an
    // EndUpdate with updates_ already at zero is ignored.
    if (updates_ > 0 && --updates_ == 0 && dirty_) {
        dirty_ = false;
        if (OnChange)
            OnChange();
    }
}

void THtStrings::Changed()
{
    if (updates_ > 0) {
        dirty_ = true;
        return;
    }
    if (OnChange)
        OnChange();
}

THtDocument::THtDocument()
{
    SetMarkup({});
}

void THtDocument::SetMarkup(std::wstring_view markup)
{
    // The hovered pointer and the old boxes refer to elements of the old tree, so both are cleared
    // before it is replaced.
    hovered_ = nullptr;
    layout_ = {};
    root_ = ParseMarkup(markup);
    all_ = DocumentOrder(*root_);
    // Every element starts with an unknown transition, so its first restyle jumps straight to the
    // computed values.
    transitions_.assign(all_.size(), {});
    restyle_ = true;
}

void THtDocument::SetStyleSheet(std::wstring_view text)
{
    sheet_ = {};
    sheet_.Parse(text);
    restyle_ = true;
}

void THtDocument::SetBaseFont(std::wstring family, float sizePx, Color color)
{
    base_.baseFontFamily = std::move(family);
    base_.baseFontSize = sizePx;
    base_.baseColor = color;
    restyle_ = true;
}

bool THtDocument::SetHovered(const TElement* e)
{
    if (e == hovered_)
        return false;
    // Only a change of which elements match :hover matters; within one tile the chain often stays the same.
    auto chain = [](const TElement* x) {
        std::vector<const TElement*> v;
        for (; x; x = x->parent)
            v.push_back(x);
        return v;
    };
    bool changed = chain(e) != chain(hovered_);
    hovered_ = e;
    if (changed)
        restyle_ = true;
    return changed;
}

void THtDocument::Restyle(double now)
{
    const TElement* hovered = hovered_;
    base_.sheet = &sheet_;
    // An element counts as hovered when it is the hovered element or one of that element's
    // ancestors; the pointer is captured by value for this cascade.
    base_.hovered = [hovered](const TElement& e) {
        for (const TElement* x = hovered; x; x = x->parent)
            if (x == &e)
                return true;
        return false;
    };
    styles_ = Cascade(all_, base_);
    for (size_t i = 0; i < all_.size(); ++i) {
        const ComputedStyle& s = styles_[i];
        Transition& t = transitions_[i];
        // A new target opacity starts a transition from the value shown now; for example, halfway
        // through 0 to 1, a new target of 0.2 starts from about 0.5. On the first pass the
        // duration is zero, so there is no fade-in.
        if (!t.known || s.opacity != t.opacityTo) {
            float from = t.known ? t.OpacityAt(now) : s.opacity;
            double duration = t.known ? s.opacityTransition : 0;
            t.opacityFrom = from;
            t.opacityTo = s.opacity;
            t.opacityStart = now;
            t.opacityDuration = duration;
        }
        // The running border animation is left alone only when all four sides still match their
        // old targets.
        bool borderChanged = !t.known || !std::equal(std::begin(s.borderColor), std::end(s.borderColor), t.borderTo);
        if (borderChanged) {
            for (int side = 0; side < 4; ++side) {
                t.borderFrom[side] = t.known ? t.BorderAt(side, now) : s.borderColor[side];
                t.borderTo[side] = s.borderColor[side];
            }
            t.borderStart = now;
            t.borderDuration = t.known ? s.borderColorTransition : 0;
        }
        t.known = true;
    }
    restyle_ = false;
}

void THtDocument::Layout(int viewportWidth, double scale, ITextMeasurer& measurer, IImageSource& images, double now)
{
    if (restyle_)
        Restyle(now);
    // Layout rebuilds the boxes, so the transition values are written back into them afterwards.
    layout_ = ht::Layout(all_, styles_, viewportWidth, scale, measurer, images);
    ApplyTransitions(now);
}

float THtDocument::Transition::OpacityAt(double now) const
{
    if (opacityDuration <= 0 || now >= opacityStart + opacityDuration)
        return opacityTo;
    // For example, start 10 and duration 0.5 at now 10.25 give f = 0.5, halfway between from and
    // to.
    double f = std::clamp((now - opacityStart) / opacityDuration, 0.0, 1.0);
    return float(opacityFrom + (opacityTo - opacityFrom) * f);
}

Color THtDocument::Transition::BorderAt(int side, double now) const
{
    if (borderDuration <= 0 || now >= borderStart + borderDuration)
        return borderTo[side];
    double f = std::clamp((now - borderStart) / borderDuration, 0.0, 1.0);
    // Rounds to the nearest value: going from 0 to 255 at f = 0.5 gives 128.
    auto mix = [f](std::uint8_t a, std::uint8_t b) { return std::uint8_t(a + (b - a) * f + 0.5); };
    const Color& a = borderFrom[side];
    const Color& b = borderTo[side];
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

void THtDocument::ApplyTransitions(double now)
{
    for (Box& b : layout_.boxes) {
        // Boxes with no element, or with an index outside the table, keep their styled values.
        if (!b.element || size_t(b.element->index) >= transitions_.size())
            continue;
        const Transition& t = transitions_[size_t(b.element->index)];
        b.opacity = t.OpacityAt(now);
        for (int side = 0; side < 4; ++side)
            b.borderColor[side] = t.BorderAt(side, now);
    }
}

bool THtDocument::Animate(double now)
{
    ApplyTransitions(now);
    // Returns true while any opacity or border transition is still under way, so the caller knows
    // to keep animating.
    for (const Transition& t : transitions_)
        if ((t.opacityDuration > 0 && now < t.opacityStart + t.opacityDuration) ||
            (t.borderDuration > 0 && now < t.borderStart + t.borderDuration))
            return true;
    return false;
}

const TElement* THtDocument::FindById(std::wstring_view id) const
{
    for (const TElement* e : all_)
        if (!e->IsText() && e->GetAttribute(L"id") == id)
            return e;
    return nullptr;
}

const Box* THtDocument::BoxOf(const TElement* e) const
{
    // This is a linear search, and the first box is returned when an element has several.
    for (const Box& b : layout_.boxes)
        if (b.element == e)
            return &b;
    return nullptr;
}

const ComputedStyle* THtDocument::StyleOf(const TElement* e) const
{
    // Checking all_[index] == e rejects an element from another or older tree whose index happens
    // to be in range.
    if (!e || size_t(e->index) >= styles_.size() || all_[size_t(e->index)] != e)
        return nullptr;
    return &styles_[size_t(e->index)];
}

}  // namespace ht
