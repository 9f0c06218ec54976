// The borderless base page: a layout of 623 x 407 pixels drawn at 96 pixels per inch. Its Loaded step scales it
// to the screen's pixels per inch once the page's controls exist. The options page derives from it.
#pragma once

#include "Dpi.h"
#include "Form.h"

namespace app {

class TBaseFrame : public ui::Form {
public:
    explicit TBaseFrame(const wchar_t* className) : ui::Form(Args(className)) {}

protected:
    // The page, its fonts and its controls grow with the screen: multiplier the screen's pixels per inch, divisor 96.
    void Loaded() override { ScaleToDpi(ui::ScreenPixelsPerInch()); }

private:
    static ui::FormArgs Args(const wchar_t* className)
    {
        ui::FormArgs args;
        args.className = className;
        args.clientWidth = 623;
        args.clientHeight = 407;
        args.sizeable = false;
        return args;
    }
};

}  // namespace app
