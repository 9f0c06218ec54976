// The colours our windows and controls paint with. The style manager replaces the current theme; by default it
// is the system's own look.
#pragma once

#include <windows.h>

namespace ui {

struct Theme {
    COLORREF window;      // form backgrounds
    COLORREF windowText;  // text on forms
    COLORREF face;        // buttons and panels
    COLORREF faceText;
    COLORREF hot;         // a control under the mouse
    COLORREF pressed;
    COLORREF border;
    COLORREF edit;        // edit fields and lists
    COLORREF editText;
    COLORREF highlight;   // selection, progress
    COLORREF highlightText;
    bool dark;
};

const Theme& CurrentTheme();
// Replaces the current theme and repaints every top-level window of this thread.
void SetCurrentTheme(const Theme& theme);
Theme SystemTheme();
// Brushes of the current theme's colours, owned by the theme.
HBRUSH ThemeBrush(COLORREF color);
// The colour halfway between two: a disabled control's text faded into its background.
COLORREF Fade(COLORREF ink, COLORREF back);
// Paints a window's client edge as a frame of the current theme: one line of the border colour (the highlight
// colour when `marked`) and the field's colour inside. False when the window has no client edge.
bool PaintDarkFrame(HWND window, bool marked);

}  // namespace ui
