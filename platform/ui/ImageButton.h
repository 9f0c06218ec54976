// An image button: an owner-drawn push button showing an image of an image list above its caption, flat until
// the mouse is over it. The custom-image kind only shows the image and takes no input.
#pragma once

#include <functional>

#include "Control.h"
#include "ImageList.h"

namespace ui {

class TscButton : public Control {
public:
    enum class Kind { TransparentPush, CustomImage };
    // Where the image goes: above the caption (the main window's buttons) or left of it (the pages' buttons).
    enum class GlyphLayout { Top, Left };

    std::function<void()> onClick;

    bool Create(Form& parent, const ControlArgs& args, Kind kind = Kind::TransparentPush);
    void SetImages(const ImageList* images) { images_ = images; Invalidate(); }
    void SetImageIndex(int index) { imageIndex_ = index; Invalidate(); }
    void SetGlyphLayout(GlyphLayout layout) { layout_ = layout; Invalidate(); }
    // A button of its own colours, filled even when the mouse is not over it (a page's main action); without
    // them it shows the form's colours.
    void SetColors(COLORREF back, COLORREF text) { fill_ = {true, back, text}; Invalidate(); }
    int ImageIndex() const { return imageIndex_; }
    void Click() { SendMsg(BM_CLICK); }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void Paint(const DRAWITEMSTRUCT& dis);

    const ImageList* images_ = nullptr;
    int imageIndex_ = -1;
    Kind kind_ = Kind::TransparentPush;
    GlyphLayout layout_ = GlyphLayout::Top;
    bool hot_ = false;
    struct Fill {
        bool on = false;
        COLORREF back = 0, text = 0;
    } fill_;
};

}  // namespace ui
