#include "Control.h"

#include "DialogKeys.h"
#include "Form.h"

namespace ui {

// The form lays the new control out with the others and gives it the form's font unless it has its own.
void Control::JoinForm(Form& parent, const ControlArgs& a)
{
    const bool ownFont = a.font != FontSpec{};
    parent.AddChild(*this, a.layout, ownFont ? &a.font : nullptr);
    if (!ownFont)
        SetFont(parent.FormFont(), false);
    TakeKeyboardCues(Handle());
}

bool Control::CreateIn(Form& parent, const wchar_t* className, const ControlArgs& a, DWORD style, DWORD exStyle)
{
    parent_ = &parent;
    const LRect r = ScaleForDpi(a.layout.design, parent.Dpi());
    const DWORD visible = a.layout.visible ? WS_VISIBLE : 0;
    // Siblings may overlap (the header band lies under the header's controls): each paints only what it shows.
    if (!CreateControl(className, a.text.c_str(), style | a.style | visible | WS_CLIPSIBLINGS, exStyle | a.exStyle, r.left, r.top,
                       r.width, r.height, parent.Handle(), a.id))
        return false;
    JoinForm(parent, a);
    return true;
}

bool Control::CreateOwnIn(Form& parent, const wchar_t* className, const ControlArgs& a, DWORD style, DWORD exStyle)
{
    parent_ = &parent;
    const LRect r = ScaleForDpi(a.layout.design, parent.Dpi());
    const DWORD visible = a.layout.visible ? WS_VISIBLE : 0;
    if (!CreateOwn(className, a.text.c_str(), style | a.style | visible | WS_CHILD | WS_CLIPSIBLINGS, exStyle | a.exStyle, r.left,
                   r.top, r.width, r.height, parent.Handle(),
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(a.id))))
        return false;
    JoinForm(parent, a);
    return true;
}

// Controls are members of their form, so the form is still there when they go.
Control::~Control()
{
    if (parent_)
        parent_->RemoveChild(*this);
}

void Control::SetVisible(bool visible)
{
    const bool was = Visible();
    Window::SetVisible(visible);
    // Aligned controls give their room back when hidden and take it when shown.
    if (was != visible && parent_)
        parent_->Realign();
}

}  // namespace ui
