// Controls placed on a form: creation arguments as plain data, and the base that ties a control to the form's
// layout and fonts.
#pragma once

#include <string>

#include "Layout.h"
#include "Window.h"

namespace ui {

class Form;

// A font relative to the form's: bold and a size change in points, or a face and pixel height of its own
// (at 96 pixels per inch).
struct FontSpec {
    bool bold = false;
    int sizeDelta = 0;
    const wchar_t* face = nullptr;
    int height96 = 0;
    bool operator==(const FontSpec&) const = default;
};

struct ControlArgs {
    LayoutItem layout;  // position and size at 96 pixels per inch, anchors, alignment; `visible` at start
    std::wstring text;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    FontSpec font;
};

class Control : public Window {
public:
    ~Control() override;
    Form* ParentForm() const { return parent_; }
    void SetVisible(bool visible) override;

protected:
    // Creates the system control `className` on `parent` and registers it with the form's layout.
    bool CreateIn(Form& parent, const wchar_t* className, const ControlArgs& args, DWORD style, DWORD exStyle = 0);
    // Same for a window class of ours (registered by the caller with StaticWndProc).
    bool CreateOwnIn(Form& parent, const wchar_t* className, const ControlArgs& args, DWORD style,
                     DWORD exStyle = 0);

private:
    void JoinForm(Form& parent, const ControlArgs& args);

    Form* parent_ = nullptr;
};

}  // namespace ui
