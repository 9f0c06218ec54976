#pragma once

#include <commctrl.h>

#include "Control.h"
#include "Theme.h"

namespace ui {

class ProgressBar : public Control {
public:
    bool Create(Form& parent, const ControlArgs& args) { return CreateIn(parent, PROGRESS_CLASSW, args, PBS_SMOOTH); }
    void SetRange(int minimum, int maximum) { SendMsg(PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum); }
    void SetPosition(int position) { SendMsg(PBM_SETPOS, static_cast<WPARAM>(position)); }
    int Position() const { return static_cast<int>(SendMsg(PBM_GETPOS)); }
    // A bar that only shows that something runs: a block sliding along it every `intervalMs`.
    void SetMarquee(bool on, unsigned intervalMs = 30)
    {
        const LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
        ::SetWindowLongW(Handle(), GWL_STYLE, on ? (style | PBS_MARQUEE) : (style & ~PBS_MARQUEE));
        SendMsg(PBM_SETMARQUEE, on, intervalMs);
    }

protected:
    // Under a dark theme the bar paints itself in the theme's colours: the system's visual style would paint a
    // light field. A marquee keeps the system's animation.
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override
    {
        const bool own = CurrentTheme().dark && !(::GetWindowLongW(Handle(), GWL_STYLE) & PBS_MARQUEE);
        if (own && msg == WM_ERASEBKGND)
            return 1;
        if (own && msg == WM_PAINT) {
            PAINTSTRUCT ps;
            Paint(::BeginPaint(Handle(), &ps));
            ::EndPaint(Handle(), &ps);
            return 0;
        }
        return Control::OnMessage(msg, wp, lp);
    }

private:
    void Paint(HDC dc) const
    {
        const Theme& t = CurrentTheme();
        RECT r = ClientRect();
        ::FrameRect(dc, &r, ThemeBrush(t.border));
        ::InflateRect(&r, -1, -1);
        ::FillRect(dc, &r, ThemeBrush(t.edit));
        PBRANGE range{};
        SendMsg(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        const long long span = static_cast<long long>(range.iHigh) - range.iLow;
        const long long done = static_cast<long long>(Position()) - range.iLow;
        if (span <= 0 || done <= 0)
            return;
        RECT bar = r;
        bar.right = r.left + static_cast<LONG>((r.right - r.left) * (done < span ? done : span) / span);
        ::FillRect(dc, &bar, ThemeBrush(t.highlight));
    }
};

}  // namespace ui
