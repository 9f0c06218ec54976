// Pixels per inch, per monitor where the system offers it (Windows 10 1607 and later), else the system's.
#pragma once

#include <windows.h>

namespace ui {

unsigned DpiOfWindow(HWND hwnd);
unsigned SystemDpi();
// The screen's pixels per inch, as the forms that scale themselves when they are loaded take it: the system's,
// unless another was set (a test shows such a form as a screen it does not have would).
unsigned ScreenPixelsPerInch();
// 0 goes back to the system's.
void SetScreenPixelsPerInch(unsigned dpi);
// The system's font of the given kind scaled for `dpi`.
bool IconTitleLogFont(LOGFONTW& lf, unsigned dpi);

}  // namespace ui
