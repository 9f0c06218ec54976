// The HTML panel's document without its window: markup and style lines, the parsed tree, the cascade with the
// hovered element, the layout, and the opacity and border-colour transitions. THtPanel drives it; tests and the
// fuzzer use it directly.
#pragma once

#include "HtLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ht {

// A list of text lines, as the panel's markup and style lists. Changes made inside a BeginUpdate/EndUpdate
// bracket are reported once, when the outermost bracket closes; outside a bracket, each change is reported.
class THtStrings {
public:
    void Clear();
    void Add(std::wstring line);
    void Assign(std::vector<std::wstring> lines);
    size_t Count() const { return lines_.size(); }
    const std::wstring& operator[](size_t i) const { return lines_[i]; }
    const std::vector<std::wstring>& Items() const { return lines_; }
    std::wstring Text() const;  // the lines joined by line breaks
    void BeginUpdate() { ++updates_; }
    void EndUpdate();

    std::function<void()> OnChange;

private:
    void Changed();
    std::vector<std::wstring> lines_;
    int updates_ = 0;
    bool dirty_ = false;
};

class THtDocument {
public:
    THtDocument();

    void SetMarkup(std::wstring_view markup);
    void SetStyleSheet(std::wstring_view text);
    // The panel's font and colour: the root's inherited values.
    void SetBaseFont(std::wstring family, float sizePx, Color color);

    // Runs the cascade (when markup, styles or hover changed since) and the layout. `now` is in seconds, for the
    // transitions.
    void Layout(int viewportWidth, double scale, ITextMeasurer& measurer, IImageSource& images, double now);
    const LayoutResult& Result() const { return layout_; }

    const TElement* ElementAt(int x, int y) const { return HitTest(layout_, x, y); }
    // Sets the element under the mouse (null: none). True when the hovered chain changed, so a new layout is due.
    bool SetHovered(const TElement* e);
    const TElement* Hovered() const { return hovered_; }
    // Advances the transitions to `now`; true while any of them still runs.
    bool Animate(double now);

    TElement* Root() { return root_.get(); }
    const TElement* FindById(std::wstring_view id) const;
    const Box* BoxOf(const TElement* e) const;
    const ComputedStyle* StyleOf(const TElement* e) const;

private:
    struct Transition {
        float opacityFrom = 1, opacityTo = 1;
        double opacityStart = 0, opacityDuration = 0;
        Color borderFrom[4]{}, borderTo[4]{};
        double borderStart = 0, borderDuration = 0;
        bool known = false;
        float OpacityAt(double now) const;
        Color BorderAt(int side, double now) const;
    };
    void Restyle(double now);
    void ApplyTransitions(double now);

    std::unique_ptr<TElement> root_;
    std::vector<TElement*> all_;
    StyleSheet sheet_;
    CascadeInput base_;
    std::vector<ComputedStyle> styles_;
    std::vector<Transition> transitions_;
    LayoutResult layout_;
    const TElement* hovered_ = nullptr;
    bool restyle_ = true;
};

}  // namespace ht
