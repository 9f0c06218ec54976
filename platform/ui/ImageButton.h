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

    std::function<void()> onClick;

    bool Create(Form& parent, const ControlArgs& args, Kind kind = Kind::TransparentPush);
    void SetImages(const ImageList* images) { images_ = images; Invalidate(); }
    void SetImageIndex(int index) { imageIndex_ = index; Invalidate(); }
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
    bool hot_ = false;
};

}  // namespace ui
