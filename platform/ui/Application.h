// The application object: the hidden application window, the main form, the title, the default font and the
// message loop with key preview, used in every mode of the program.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "DoubleClick.h"

namespace ui {

class Form;

class Application {
public:
    static Application& Instance();

    // Creates the application window; the calling thread becomes the one that owns the program's windows.
    void Initialize();
    void SetMainFormOnTaskBar(bool value) { mainFormOnTaskBar_ = value; }
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetTitle(const std::wstring& title);
    const std::wstring& Title() const { return title_; }
    // The hidden top-level window of the application.
    HWND Handle() const { return handle_; }

    // The first form registered becomes the main form.
    void RegisterForm(Form& form);
    void UnregisterForm(Form& form);
    Form* MainForm() const { return mainForm_; }
    void SetShowMainForm(bool value) { showMainForm_ = value; }

    // The default font for forms: a LOGFONT at 96 pixels per inch.
    void SetDefaultFont(const LOGFONTW& lf96) { defaultFont_ = lf96; hasDefaultFont_ = true; }
    const LOGFONTW& DefaultFont();

    // Activation of the application (it becomes the foreground application).
    std::function<void()> onActivate;

    // Runs the message loop until the main form closes or Terminate is called.
    void Run();
    // Asks the message loop to end. Asked again, it asks again: a quit that some loop took and did not pass on is
    // never waited for in vain.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Takes the next message within `first`..`last` from the queue, as PeekMessage with PM_REMOVE does, except for
    // the quit, which PeekMessage hands out whatever the filter: it stays for the loop that ends on it (it is posted
    // again) and false is returned, as for an empty queue.
    bool PeekKeepingQuit(MSG& msg, UINT first, UINT last);
    // True on the thread that owns the program's windows, and on any thread before Initialize.
    bool OnWindowsThread() const;
    // Handles the messages waiting in the queue of the thread that owns the windows and returns; on any other thread
    // it does nothing.
    void ProcessMessages();
    // Handles one message; false when it was WM_QUIT (it is then posted again for the outer loop).
    bool HandleMessage(MSG& msg);
    // For a click that puts something else under the pointer (a page in place of the tile that opened it): the
    // second click of the double-click begun by the last left-button press, when it comes within the system's
    // double-click time and rectangle, reaches no window, its release included.
    void DropRestOfDoubleClick();
    void NotifyActivateApp(bool active);

    // While some part of the program waits in a call that handles no messages (a page holding for the engine),
    // the pointer over the program's windows is the wait pointer: at once, and whenever it moves over one of them
    // (ShowsWaitPointer). Nested; the last EndWait gives the pointer of the window under it back.
    void BeginWait();
    void EndWait();
    bool Waiting() const { return waits_ > 0; }
    // For a window procedure: true when `msg` is WM_SETCURSOR while the program waits; the wait pointer is set.
    bool ShowsWaitPointer(UINT msg) const;

private:
    Application() = default;
    static LRESULT CALLBACK AppWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    HWND handle_ = nullptr;
    std::atomic<DWORD> windowsThread_{0};  // 0 until Initialize
    Form* mainForm_ = nullptr;
    std::wstring title_;
    LOGFONTW defaultFont_{};
    bool hasDefaultFont_ = false;
    bool mainFormOnTaskBar_ = false;
    bool showMainForm_ = true;
    bool terminated_ = false;
    bool active_ = false;
    int waits_ = 0;
    DoubleClickRest doubleClickRest_;
};

}  // namespace ui
