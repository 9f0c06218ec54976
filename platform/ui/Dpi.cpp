/*
 * Finds pixels per inch from the screen, a window or a set override, and the icon-title font for a
 * given DPI; the per-DPI user32 functions are looked up by name, so a system without them falls
 * back to the system DPI.
 */
#include "Dpi.h"

namespace ui {

namespace {

template <class Fn>
Fn User32Function(const char* name)
{
    // Looked up once per function type; a null result sends every caller to its fallback.
    static HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

unsigned SystemDpi()
{
    HDC dc = ::GetDC(nullptr);
    // A failed screen DC or a reading of zero or less falls back to 96.
    const int dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc)
        ::ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

namespace {
unsigned screenPixelsPerInch = 0;  // 0: the system's
}  // namespace

unsigned ScreenPixelsPerInch() { return screenPixelsPerInch ? screenPixelsPerInch : SystemDpi(); }

void SetScreenPixelsPerInch(unsigned dpi) { screenPixelsPerInch = dpi; }

unsigned DpiOfWindow(HWND hwnd)
{
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && hwnd) {
        // A zero from GetDpiForWindow also ends in the system DPI.
        if (UINT dpi = getDpiForWindow(hwnd))
            return dpi;
    }
    return SystemDpi();
}

bool IconTitleLogFont(LOGFONTW& lf, unsigned dpi)
{
    using SpiForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto spiForDpi = User32Function<SpiForDpiFn>("SystemParametersInfoForDpi");
    if (spiForDpi && spiForDpi(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0, dpi))
        return true;
    if (!::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        return false;
    const unsigned sys = SystemDpi();
    // The plain call gives the font for the system DPI, so its height is rescaled: -12 at 96
    // becomes -18 at 144.
    if (sys != dpi)
        lf.lfHeight = ::MulDiv(lf.lfHeight, static_cast<int>(dpi), static_cast<int>(sys));
    return true;
}

}  // namespace ui
