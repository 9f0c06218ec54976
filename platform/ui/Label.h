// Static text. Transparent on its form; the form supplies the colours.
#pragma once

#include "Control.h"

namespace ui {

class Label : public Control {
public:
    bool Create(Form& parent, const ControlArgs& args)
    {
        return CreateIn(parent, L"STATIC", args, SS_LEFT | SS_NOPREFIX);
    }
};

}  // namespace ui
