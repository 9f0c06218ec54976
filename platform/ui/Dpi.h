// Pixels per inch, per monitor where the system offers it (Windows 10 1607 and later), else the system's.
#pragma once

#include <windows.h>

namespace ui {

unsigned DpiOfWindow(HWND hwnd);
unsigned SystemDpi();
// The system's font of the given kind scaled for `dpi`.
bool IconTitleLogFont(LOGFONTW& lf, unsigned dpi);

}  // namespace ui
