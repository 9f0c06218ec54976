#include "ufrmOperationProgress.h"

namespace {

using ui::Align;
using ui::AnchorRight;
using ui::AnchorTop;
using ui::AnchorTopLeft;
using ui::ControlArgs;

// Posted to itself on losing activation: raising the window inside WM_ACTIVATE would fight the activation the
// system is in the middle of.
constexpr UINT kRaiseAgain = WM_APP + 1;

}  // namespace

TfrmOperationProgress::TfrmOperationProgress()
    : Form(ui::FormArgs{L"TfrmOperationProgress", L"", 344, 127, 0, 0, /*keyPreview*/ true, /*sizeable*/ false,
                        /*dialogFrame*/ true})
{
}

void TfrmOperationProgress::CreateComponents()
{
    // A dialog frame without a system menu: no close box, so only Cancel ends the wait.
    ::SetWindowLongW(Handle(), GWL_STYLE, ::GetWindowLongW(Handle(), GWL_STYLE) & ~WS_SYSMENU);
    lblInfo.Create(*this, ControlArgs{{{96, 10, 232, 63}, AnchorTopLeft | AnchorRight}});  // wraps at words
    lblCancelling.Create(*this, ControlArgs{{{96, 96, 58, 13}, AnchorTopLeft, Align::None, {}, false},
                                            L"Cancelling..."});
    btnCancel.Create(*this, ControlArgs{{{252, 96, 75, 23}, AnchorTop | AnchorRight}, L"Cancel"});
    btnCancel.onClick = [this] { btnCancelClick(); };
    Animate.Create(*this, ControlArgs{{{8, 16, 72, 96}, AnchorTopLeft}});
}

void TfrmOperationProgress::FormCreate()
{
    // The desktop's font: the one the desktop uses for icon captions, kept at 96 pixels per inch.
    LOGFONTW lf{};
    if (::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0)) {
        const int dpi = static_cast<int>(Dpi());
        lf.lfHeight = ::MulDiv(lf.lfHeight, 96, dpi ? dpi : 96);
        SetBaseFont(lf);
    }
    lblInfo.SetText(L"");
    InProgress = false;
    Animate.Open(::GetModuleHandleW(nullptr), L"CLOCK.AVI");

    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT r{};
    ::GetWindowRect(Handle(), &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    ::SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - w) / 2,
                   work.top + (work.bottom - work.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmOperationProgress::DoShow()
{
    Animate.Play();
    InProgress = true;
}

void TfrmOperationProgress::KeepKeys()
{
    // With no control of the window focused, the system sends its keys as system keys, which never reach
    // FormKeyPress: the window itself takes the focus then, and Esc keeps cancelling. The focus of another window
    // is left alone.
    if (!::IsWindowVisible(Handle()))
        return;
    const HWND focus = ::GetFocus();
    if (focus == Handle() || (focus && ::IsChild(Handle(), focus) && ::IsWindowEnabled(focus) &&
                              ::IsWindowVisible(focus)))
        return;
    if (!focus || ::GetActiveWindow() == Handle())
        ::SetFocus(Handle());
}

void TfrmOperationProgress::DoHide()
{
    Animate.Stop();
    InProgress = false;
}

void TfrmOperationProgress::FormDeactivate()
{
    if (InProgress)
        ::PostMessageW(Handle(), kRaiseAgain, 0, 0);
}

void TfrmOperationProgress::btnCancelClick()
{
    if (!OnCancel)
        return;
    lblCancelling.SetVisible(true);
    btnCancel.SetEnabled(false);
    KeepKeys();
    OnCancel(this);
}

void TfrmOperationProgress::FormKeyPress(wchar_t& key)
{
    if (key == 27)
        btnCancelClick();
}

LRESULT TfrmOperationProgress::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SHOWWINDOW:
        if (lp != 0)  // the owner was minimised or restored, not this window shown or hidden
            break;
        if (wp)
            DoShow();
        else
            DoHide();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE)
            FormDeactivate();
        break;
    case kRaiseAgain:
        if (InProgress)
            ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    return Form::OnMessage(msg, wp, lp);
}
