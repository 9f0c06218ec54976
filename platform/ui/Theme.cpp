/*
 * Keeps one theme for the process, taken from the system colours on first use, and a map of solid
 * brushes keyed by colour. SetCurrentTheme copies a theme in and invalidates every top-level
 * window of the calling thread, with its frame and children, so the next paints read the new
 * colours. PaintDarkFrame draws two one-pixel lines over a client edge through the window's own
 * DC.
 */
#include "Theme.h"

#include <map>

namespace ui {

namespace {

Theme& Current()
{
    // Initialised on the first call, so the system colours are read then, not when the program
    // loads.
    static Theme theme = SystemTheme();
    return theme;
}

std::map<COLORREF, HBRUSH>& Brushes()
{
    static std::map<COLORREF, HBRUSH> brushes;
    return brushes;
}

BOOL CALLBACK RepaintWindow(HWND hwnd, LPARAM)
{
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return TRUE;
}

}  // namespace

Theme SystemTheme()
{
    return Theme{::GetSysColor(COLOR_WINDOW),    ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_BTNFACE),
                 ::GetSysColor(COLOR_BTNTEXT),   RGB(229, 241, 251),              RGB(204, 228, 247),
                 ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_WINDOW),     ::GetSysColor(COLOR_WINDOWTEXT),
                 ::GetSysColor(COLOR_HIGHLIGHT), ::GetSysColor(COLOR_HIGHLIGHTTEXT), false};
}

const Theme& CurrentTheme() { return Current(); }

void SetCurrentTheme(const Theme& theme)
{
    Current() = theme;
    ::EnumThreadWindows(::GetCurrentThreadId(), RepaintWindow, 0);
}

HBRUSH ThemeBrush(COLORREF color)
{
    auto& brushes = Brushes();
    auto it = brushes.find(color);
    // Each colour gets one brush: two calls with RGB(0, 0, 0) return the same handle, and only the
    // first call creates it.
    if (it != brushes.end())
        return it->second;
    HBRUSH b = ::CreateSolidBrush(color);
    brushes.emplace(color, b);
    return b;
}

COLORREF Fade(COLORREF ink, COLORREF back)
{
    // Each channel is averaged with integer division: black ink on a white background gives
    // RGB(127, 127, 127).
    return RGB((GetRValue(ink) + GetRValue(back)) / 2, (GetGValue(ink) + GetGValue(back)) / 2,
               (GetBValue(ink) + GetBValue(back)) / 2);
}

bool PaintDarkFrame(HWND window, bool marked)
{
    if (!(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        return false;
    const Theme& t = CurrentTheme();
    HDC dc = ::GetWindowDC(window);
    if (!dc)
        return false;
    RECT r;
    ::GetWindowRect(window, &r);
    ::OffsetRect(&r, -r.left, -r.top);
    ::FrameRect(dc, &r, ThemeBrush(marked ? t.highlight : t.border));
    ::InflateRect(&r, -1, -1);
    ::FrameRect(dc, &r, ThemeBrush(::IsWindowEnabled(window) ? t.edit : t.window));
    ::ReleaseDC(window, dc);
    return true;
}

}  // namespace ui
