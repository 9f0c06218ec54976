// A form: a top-level window, or a page embedded borderless into another form. Its controls are laid out from
// plain data (design rectangles at 96 pixels per inch with anchors and alignment) and follow the monitor's
// pixels per inch.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Control.h"

namespace ui {

enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };
enum class CloseAction { None, Hide, Free, Minimize };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

struct FormArgs {
    const wchar_t* className = L"TForm";  // the window class, one per kind of form
    std::wstring caption;
    int clientWidth = 400, clientHeight = 300;  // at 96 pixels per inch
    int minWidth = 0, minHeight = 0;            // outer size at 96 pixels per inch; 0: no limit
    bool keyPreview = false;
    bool sizeable = true;
    bool dialogFrame = false;  // a fixed dialog frame without minimise and maximise boxes
};

class Form : public Window {
public:
    explicit Form(FormArgs args);
    ~Form() override;

    // Creates the window hidden, then its controls (CreateComponents) and then runs FormCreate.
    void Create(HWND owner = nullptr);

    void Show();
    void Hide() { Window::SetVisible(false); }
    // Normal, minimised or maximised. A hidden form remembers a state set on it and takes it when it is shown.
    WindowState GetWindowState() const;
    void SetWindowState(WindowState state);
    // Asks FormCloseQuery, runs FormClose and hides the form; the application's main form ends the application,
    // a modal form ends its modal loop with mrCancel.
    void Close();
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    // Ends a modal loop with `result`; the loop wakes even when this runs inside a message sent from another thread.
    void SetModalResult(int result);
    bool IsModal() const { return modal_; }

    // Makes this form a borderless child of `host`, placed by the host's layout.
    void EmbedIn(Form& host, const LayoutItem& item);
    // Creates the form hidden, already a borderless child of `host` placed by `item`, then its controls and
    // FormCreate: a page that never is a window of its own (a later EmbedIn only changes its placement).
    void CreateEmbedded(Form& host, const LayoutItem& item);
    bool Embedded() const { return embedded_; }

    // Layout and fonts of the controls on this form.
    void AddChild(Window& child, const LayoutItem& item, const FontSpec* font);
    void SetChildLayout(Window& child, const LayoutItem& item);
    void RemoveChild(Window& child);
    void Realign();
    HFONT FontFor(const FontSpec& description);
    // The form's font: the application's default font at this form's pixels per inch.
    HFONT FormFont() { return FontFor(FontSpec{}); }
    void SetBaseFont(const LOGFONTW& lf96);  // the font at 96 pixels per inch
    const LOGFONTW& BaseFont() const { return baseFont_; }
    int ScaleValue(int v96) const;
    void SetClientSize96(int width, int height);
    // Scales the form, its fonts and its controls (and the pages embedded in it) to `dpi` pixels per inch from their
    // 96 pixels-per-inch layout; a form of its own also takes its design size at that density.
    void ScaleToDpi(unsigned dpi);
    bool KeyPreview() const { return args_.keyPreview; }

    // The button that Enter presses while the focus is on this form (or a page in it) and not on a push button;
    // null for none.
    void SetDefaultButton(Window* button) { defaultButton_ = button; }
    Window* DefaultButton() const { return defaultButton_; }
    // Gives `control` the focus now when this form's window is the active one, else at its next activation.
    void FocusControl(HWND control);
    // Focuses the first control in tab order; a page does this whenever it is shown.
    void FocusFirstControl();

    // Key preview: the application passes every character typed in this form (or a page embedded in it) here
    // first; setting `key` to 0 swallows it.
    virtual void FormKeyPress(wchar_t& key);
    // Keys before translation, for forms that act on keys like Enter and Esc themselves. True swallows the key.
    virtual bool PreviewKeyDown(WPARAM vk);

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void CreateComponents() {}
    // Runs once the controls exist (the form's layout is read), before FormCreate.
    virtual void Loaded() {}
    virtual void FormCreate() {}
    virtual void FormCloseQuery(bool& canClose);
    virtual void FormClose(CloseAction& action);
    virtual void Activated() {}
    virtual void FormResize() {}
    bool ParkFocus(HWND focus) override;
    void UnparkFocus(HWND control) override;

    const FormArgs& Args() const { return args_; }

private:
    struct Child {
        Window* window;
        LayoutItem item;
        bool ownFont;
        FontSpec font;
    };
    void ApplyFonts();
    // The command that shows the form, taking a state set while it was hidden.
    int TakeShowCommand();
    void OnDpiChanged(unsigned dpi, const RECT* suggested);

    FormArgs args_;
    std::vector<Child> children_;
    std::map<int, HFONT> fonts_;  // by index into fontSpecs_
    std::vector<FontSpec> fontSpecs_;
    LOGFONTW baseFont_{};
    unsigned dpi_ = 96;
    Form* host_ = nullptr;  // the form this one is embedded in; it outlives its pages
    bool embedded_ = false;
    bool statePending_ = false;  // pendingState_ waits for the next showing
    WindowState pendingState_ = WindowState::Normal;
    bool modal_ = false;
    int modalResult_ = mrNone;
    Window* defaultButton_ = nullptr;
    HWND focusOnActivation_ = nullptr;  // a top-level form's focus while it is inactive
    HWND parkedFocus_ = nullptr;        // the disabled control whose focus this form holds meanwhile
};

}  // namespace ui
