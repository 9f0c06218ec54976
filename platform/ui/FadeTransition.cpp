/*
 * Freeze copies an area of the host's client into a 32-bit DIB and shows it opaque in a layered
 * popup owned by the host's root window; Play lowers the popup's alpha along SmoothDown while
 * dispatching WM_PAINT so the host repaints underneath; Release destroys the popup and frees the
 * GDI objects, and Freeze calls it first so a new capture replaces the old.
 */
#include "FadeTransition.h"

#include <cmath>

#include "Application.h"

namespace ui {

namespace {

const wchar_t kOverlayClass[] = L"TFadeOverlay";

void RegisterOverlayClass()
{
    WNDCLASSEXW wc{sizeof(wc)};
    // The overlay paints nothing itself; UpdateLayeredWindow supplies its whole picture.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kOverlayClass;
    ::RegisterClassExW(&wc);
}

}  // namespace

double SmoothDown(double t)
{
    if (t <= 0)
        return 1;
    if (t >= 1)
        return 0;
    // Half a cosine falling from 1 to 0: t 0.5 gives 0.5, t 0.25 gives about 0.85.
    return 0.5 * (1 + std::cos(t * 3.14159265358979323846));
}

void FadeTransition::Freeze(HWND host, const RECT& area)
{
    Release();
    if (!enabled || !host || !::IsWindowVisible(host) || ::IsIconic(host))
        return;
    size_ = {area.right - area.left, area.bottom - area.top};
    if (size_.cx <= 0 || size_.cy <= 0)
        return;
    origin_ = {area.left, area.top};
    ::ClientToScreen(host, &origin_);

    HDC hostDc = ::GetDC(host);
    if (!hostDc)
        return;
    BITMAPINFO bi{};
    // A negative height makes the DIB top-down, rows in screen order.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), size_.cx, -size_.cy, 1, 32, BI_RGB};
    void* bits = nullptr;
    memDc_ = ::CreateCompatibleDC(hostDc);
    bitmap_ = ::CreateDIBSection(hostDc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memDc_ && bitmap_) {
        oldBitmap_ = ::SelectObject(memDc_, bitmap_);
        ::BitBlt(memDc_, 0, 0, size_.cx, size_.cy, hostDc, area.left, area.top, SRCCOPY);
    }
    ::ReleaseDC(host, hostDc);
    if (!memDc_ || !bitmap_) {
        Release();
        return;
    }

    RegisterOverlayClass();
    // Layered and transparent, the popup lets the mouse through, and it never takes activation, so
    // input and focus stay with the host.
    overlay_ = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                 kOverlayClass, L"", WS_POPUP, origin_.x, origin_.y, size_.cx, size_.cy,
                                 ::GetAncestor(host, GA_ROOT), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!overlay_) {
        Release();
        return;
    }
    Present(255);
    ::ShowWindow(overlay_, SW_SHOWNOACTIVATE);
}

void FadeTransition::Present(BYTE alpha)
{
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
    POINT src{0, 0};
    ::UpdateLayeredWindow(overlay_, nullptr, &origin_, &size_, memDc_, &src, 0, &blend, ULW_ALPHA);
}

void FadeTransition::Play()
{
    if (!overlay_)
        return;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        // Let the new look paint underneath before and while it shows through.
        MSG msg;
        while (Application::Instance().PeekKeepingQuit(msg, WM_PAINT, WM_PAINT))
            ::DispatchMessageW(&msg);
        // A duration of zero or less ends the loop on its first pass, after one round of painting.
        const double t = durationMs > 0 ? static_cast<double>(::GetTickCount64() - start) / durationMs : 1.0;
        if (t >= 1)
            break;
        // Alpha is 255 times the share left: at t 0.5 that is 127.
        Present(static_cast<BYTE>(255 * SmoothDown(t)));
        ::Sleep(10);
    }
}

void FadeTransition::Release()
{
    if (overlay_)
        ::DestroyWindow(overlay_);
    overlay_ = nullptr;
    if (memDc_) {
        // The DC's first bitmap goes back in before the DC is deleted, so the DIB is no longer
        // selected when DeleteObject frees it.
        if (oldBitmap_)
            ::SelectObject(memDc_, oldBitmap_);
        ::DeleteDC(memDc_);
    }
    memDc_ = nullptr;
    oldBitmap_ = nullptr;
    if (bitmap_)
        ::DeleteObject(bitmap_);
    bitmap_ = nullptr;
}

}  // namespace ui
