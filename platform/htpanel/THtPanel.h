// The HTML panel: a child window that shows markup with a style sheet (see HtDocument.h for what it
// understands), hands clicks on links to OnUrlClick, follows the mouse for :hover, shows an element's `title` as a
// hint (tooltip), scrolls vertically when the page is taller than the panel, and zooms and pans with touch gestures
// where the system offers them.
// CSS pixels are scaled by the window's pixels per inch / 96.
#pragma once

#include "Control.h"
#include "GdiRender.h"
#include "HtDocument.h"

#include <functional>
#include <string>

namespace ht {

class THtPanel : public ui::Control {
public:
    THtPanel();
    ~THtPanel() override;

    // On a form, placed by its layout.
    bool Create(ui::Form& parent, const ui::ControlArgs& args);
    // On any window, at a fixed place.
    bool Create(HWND parent, int x, int y, int width, int height, int id = 0);

    // The markup and the style sheet as lines. Each change lays the page out again, except inside an update
    // bracket (the panel's or the list's own), which lays it out once when it closes.
    THtStrings& Lines() { return lines_; }
    THtStrings& Styles() { return styles_; }
    void BeginUpdate();
    void EndUpdate();

    // Images for `src` given as an index. Not owned; the list must outlive the panel or be replaced first.
    void SetImages(HIMAGELIST images);
    // The folder, with a trailing backslash, that "file://" image names are read from. Takes effect at the next
    // layout (Relayout, or a change of the lines).
    std::wstring mydir;
    // The font the page inherits: face and height in pixels at 96 pixels per inch.
    void SetPageFont(std::wstring face, int height96);
    // The text colour where the style sheet sets none.
    void SetFontColor(COLORREF color);
    void Relayout();

    // A click on a link, or on an element with an id: the element is handed over.
    std::function<void(const TElement&)> OnUrlClick;

    THtDocument& Document() { return doc_; }
    int ScrollPos() const { return scrollY_; }
    void SetScrollPos(int y);
    int LayoutCount() const { return layoutCount_; }
    // The hint of the element under the mouse; the tooltip shows it while it is not empty. The tooltip window
    // exists from the first hint on.
    const std::wstring& Hint() const { return hint_; }
    HWND HintWindow() const { return tip_; }
    // Paints the visible part of the page into `dc` (client coordinates).
    void PaintTo(HDC dc, const RECT& clip);
    // The same picture as PaintTo, as the window paints it: band by band through a back buffer of
    // kBandHeight rows.
    void PaintBuffered(HDC dc, const RECT& area);
    static constexpr LONG kBandHeight = 96;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Prepare();
    void SetHint(std::wstring hint, POINT at = {});
    void CreateHintWindow(POINT at);
    // PaintTo onto a surface of `width` x `height` device pixels whose origin the DC's viewport places.
    void PaintSurface(HDC dc, const RECT& clip, int width, int height);
    void ContentChanged();
    void LayoutNow(int width);
    void UpdateScrollBar();
    void OnMouseMove(int x, int y);
    void OnPaint();
    bool OnGesture(WPARAM wp, LPARAM lp);
    void StartAnimation();
    double Scale() const;
    // The keyboard: the arrow keys move through the links, Enter and Space click the one chosen.
    bool OnKey(WPARAM vk);
    void FocusLink(const TElement* link);
    // What the focus cue frames for a link: the box of the link or of its first element that has one.
    const Box* LinkBox(const TElement* link) const;

    THtStrings lines_, styles_;
    THtDocument doc_;
    GdiFonts fonts_;
    GdiMeasurer measurer_{fonts_};
    GdiImages images_;
    std::wstring fontFace_ = L"Tahoma";
    int fontHeight96_ = 17;
    Color fontColor_{0, 0, 0, 255};
    int updates_ = 0;
    bool pending_ = false;
    bool inLayout_ = false;
    bool tracking_ = false;
    bool animating_ = false;
    bool scrollBar_ = false;
    int scrollY_ = 0;
    int layoutCount_ = 0;
    double zoom_ = 1;
    double gestureZoom_ = 1;
    unsigned gestureDistance_ = 0;
    int gestureY_ = 0;
    const TElement* pressed_ = nullptr;
    HWND tip_ = nullptr;  // owned by the panel's window, which destroys it
    std::wstring hint_;
    const TElement* focusedLink_ = nullptr;  // the link the keyboard chose, or null
    HBITMAP back_ = nullptr;
    SIZE backSize_{};
};

}  // namespace ht
