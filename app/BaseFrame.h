// The borderless base form of the options page: a layout of 623 x 407 pixels drawn at 96 pixels per inch. Forms
// grow with the screen's pixels per inch from their 96 pixels-per-inch layout, so the base adds only its size.
#pragma once

#include "Form.h"

namespace app {

class TBaseFrame : public ui::Form {
public:
    explicit TBaseFrame(const wchar_t* className) : ui::Form(Args(className)) {}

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
