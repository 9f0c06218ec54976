// The page transition: Freeze captures how an area of a window looks, Play fades that picture out over the new
// look. The picture lies in a layered window above the host, so the host's own painting goes on underneath.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

class FadeTransition {
public:
    FadeTransition() = default;
    FadeTransition(const FadeTransition&) = delete;
    FadeTransition& operator=(const FadeTransition&) = delete;
    ~FadeTransition() { Release(); }

    std::wstring effect = L"[ FADE ] - SmoothDown";
    int durationMs = 400;
    bool enabled = true;

    // `area` is in the host's client coordinates. Nothing is captured for a hidden or minimised host.
    void Freeze(HWND host, const RECT& area);
    // Fades the captured picture out; blocks for the duration while the host repaints.
    void Play();
    // Drops the captured picture. Play and Release are safe without a Freeze.
    void Release();
    bool Frozen() const { return overlay_ != nullptr; }

private:
    void Present(BYTE alpha);

    HWND overlay_ = nullptr;
    HDC memDc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    POINT origin_{};
    SIZE size_{};
};

// The fade's curve: the share of the old picture still shown at `t` (0..1): slow at both ends.
double SmoothDown(double t);

}  // namespace ui
