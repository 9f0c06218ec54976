// Static text. Transparent on its form; the form supplies the colours.
#pragma once

#include "Control.h"

namespace ui {

class Label : public Control {
public:
    // With `showAccessKey` an "&" underlines the character after it, as on a caption naming the control beside it;
    // otherwise it shows as itself.
    bool Create(Form& parent, const ControlArgs& args, bool showAccessKey = false)
    {
        return CreateIn(parent, L"STATIC", args, SS_LEFT | (showAccessKey ? 0 : SS_NOPREFIX));
    }
};

}  // namespace ui
