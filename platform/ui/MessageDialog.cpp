/*
 * Builds the message dialog at run time. The constructor takes its caption from the dialog type
 * and uses OK when no buttons are given. CreateComponents measures the message in the form's font
 * and sizes the client in 96-dpi units. It then creates the icon, the text and one button for each
 * chosen flag, in the fixed order Yes, No, OK, Cancel. Clicking a button sets its modal result.
 * PreviewKeyDown uses the Esc result and the buttons that CreateComponents made, so keys are only
 * handled properly after CreateComponents has run.
 */
#include "MessageDialog.h"

#include <algorithm>

#include "PlatformStrings.h"

namespace ui {

namespace {

// The captions are the platform's resource strings, loaded when a dialog is made, so they come in the language the
// program speaks.
struct ButtonInfo {
    MsgDlgButton button;
    const rt::TResStringRec* caption;
    int result;
};
// Buttons appear left to right in this order, whatever the order of the flags.
const ButtonInfo kButtons[] = {
    {mbYes, &rt::SMsgDlgYes, mrYes},
    {mbNo, &rt::SMsgDlgNo, mrNo},
    {mbOK, &rt::SMsgDlgOK, mrOk},
    {mbCancel, &rt::SMsgDlgCancel, mrCancel},
};

std::wstring DefaultCaption(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return rt::LoadResString(&rt::SMsgDlgWarning);
    case MsgDlgType::Error: return rt::LoadResString(&rt::SMsgDlgError);
    case MsgDlgType::Information: return rt::LoadResString(&rt::SMsgDlgInformation);
    case MsgDlgType::Confirmation: return rt::LoadResString(&rt::SMsgDlgConfirm);
    // Custom gets an empty caption here and no icon below.
    default: return L"";
    }
}

LPCWSTR SystemIcon(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return IDI_WARNING;
    case MsgDlgType::Error: return IDI_ERROR;
    case MsgDlgType::Information: return IDI_INFORMATION;
    case MsgDlgType::Confirmation: return IDI_QUESTION;
    default: return nullptr;
    }
}

}  // namespace

MessageDialog::MessageDialog(std::wstring message, MsgDlgType type, MsgDlgButtons buttons)
    : Form(FormArgs{L"TMessageForm", DefaultCaption(type), 200, 100, 0, 0, false, false, true}),
      message_(std::move(message)), type_(type), buttons_(buttons ? buttons : mbOK)
{
}

MessageDialog::~MessageDialog() = default;

int MessageDialog::Width() const
{
    const RECT r = Bounds();
    return r.right - r.left;
}

int MessageDialog::Height() const
{
    const RECT r = Bounds();
    return r.bottom - r.top;
}

void MessageDialog::SetPosition(int left, int top) const
{
    ::SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MessageDialog::CreateComponents()
{
    // Measured at 96 pixels per inch; the form scales everything to its monitor.
    const int margin = 12, iconSize = 32, gap = 10, buttonW = 75, buttonH = 25, buttonGap = 6;
    HDC dc = ::GetDC(Handle());
    HGDIOBJ old = ::SelectObject(dc, FormFont());
    // Measured, not drawn: DT_CALCRECT wraps at half the screen width (at least 220 pixels) and
    // sets tr's right and bottom.
    RECT tr{0, 0, std::max(220, ::GetSystemMetrics(SM_CXSCREEN) / 2), 0};
    ::DrawTextW(dc, message_.c_str(), -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    ::SelectObject(dc, old);
    ::ReleaseDC(Handle(), dc);
    // DrawText measured at this form's pixels per inch; the layout is at 96.
    const int textW = ::MulDiv(tr.right - tr.left, 96, static_cast<int>(Dpi())) + 4;
    const int textH = ::MulDiv(tr.bottom - tr.top, 96, static_cast<int>(Dpi())) + 2;

    const bool hasIcon = SystemIcon(type_) != nullptr;
    const int textLeft = margin + (hasIcon ? iconSize + gap : 0);
    // The body is as tall as the taller of the icon and the text.
    const int bodyH = std::max(hasIcon ? iconSize : 0, textH);

    std::vector<const ButtonInfo*> shown;
    for (const auto& b : kButtons)
        if (buttons_ & b.button)
            shown.push_back(&b);
    // Example: Yes and No give 2 * 75 + 6 = 156 units.
    const int buttonsW = static_cast<int>(shown.size()) * buttonW + (static_cast<int>(shown.size()) - 1) * buttonGap;
    // The client is wide enough for the text row or for the button row with its margins, whichever
    // is wider.
    const int clientW = std::max(textLeft + textW + margin, buttonsW + 2 * margin);
    const int buttonsTop = margin + bodyH + 2 * gap;
    const int clientH = buttonsTop + buttonH + margin;
    SetClientSize96(clientW, clientH);

    if (hasIcon) {
        icon_.Create(*this, ControlArgs{{{margin, margin, iconSize, iconSize}}});
        ::SetWindowLongW(icon_.Handle(), GWL_STYLE, ::GetWindowLongW(icon_.Handle(), GWL_STYLE) | SS_ICON);
        icon_.SendMsg(STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, SystemIcon(type_))));
        ::SetWindowPos(icon_.Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    // The text is centred against the icon. Example: body 32, text 16 puts the text at 12 + 8 =
    // 20.
    const int textTop = margin + (bodyH - textH) / 2;
    text_.Create(*this, ControlArgs{{{textLeft, textTop, textW, textH}}, message_});

    // Enter presses OK or Yes; Esc gives the result of Cancel, else No, else OK.
    int defaultResult = (buttons_ & mbOK) ? mrOk : (buttons_ & mbYes) ? mrYes : mrNone;
    // Example: Yes and No make Esc give No; OK alone makes Esc give OK.
    cancelResult_ = (buttons_ & mbCancel) ? mrCancel : (buttons_ & mbNo) ? mrNo : (buttons_ & mbOK) ? mrOk : mrCancel;
    // The button row is centred in the client area.
    int x = (clientW - buttonsW) / 2;
    Button* focus = nullptr;
    for (const ButtonInfo* b : shown) {
        auto button = std::make_unique<Button>();
        const bool isDefault = b->result == defaultResult;
        button->Create(*this,
                       ControlArgs{{{x, buttonsTop, buttonW, buttonH}}, rt::LoadResString(b->caption), b->result},
                       isDefault);
        const int result = b->result;
        // The lambda holds `this`; the buttons are owned by the dialog and destroyed with it.
        button->onClick = [this, result] { SetModalResult(result); };
        // Focus goes to the default button, otherwise to the first button shown.
        if (isDefault || !focus)
            focus = button.get();
        buttonControls_.push_back(std::move(button));
        x += buttonW + buttonGap;
    }
    if (focus)
        focus->SetFocus();
    if (type_ == MsgDlgType::Error)
        ::MessageBeep(MB_ICONHAND);
    else if (type_ == MsgDlgType::Warning)
        ::MessageBeep(MB_ICONEXCLAMATION);
}

bool MessageDialog::PreviewKeyDown(WPARAM vk)
{
    if (vk == VK_ESCAPE) {
        // Esc closes the dialog with the Cancel result worked out in CreateComponents, whatever
        // has focus.
        SetModalResult(cancelResult_);
        return true;
    }
    if (vk == VK_RETURN) {
        // Enter presses the focused button; if focus is on none of them, the key goes on
        // unhandled.
        HWND focused = ::GetFocus();
        for (auto& b : buttonControls_)
            if (b->Handle() == focused) {
                b->Click();
                return true;
            }
    }
    return false;
}

}  // namespace ui
