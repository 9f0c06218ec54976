// A test client: drives the program from a second process as a user would. It finds windows by class and
// title, reads their texts, sizes and visibility, sends keys and clicks, and waits for windows to come or go.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace tc {

// The shipped program folder (from CV_SHIP_DIR, a Unix path under Wine) with a trailing backslash.
std::wstring ShipDir();

// A started process of the program under test.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // Starts `exe` with `arguments` (a command-line tail, quoted by the caller).
    bool Start(const std::wstring& exe, const std::wstring& arguments);
    DWORD Id() const { return pi_.dwProcessId; }
    bool Running() const;
    // Waits for the end; false when it did not end within `timeoutMs`.
    bool WaitExit(DWORD timeoutMs);
    DWORD ExitCode() const;
    void Kill();

private:
    PROCESS_INFORMATION pi_{};
};

// Top-level windows of `pid` (all processes when 0) with the class and title given (either may be null: any).
std::vector<HWND> FindTopWindows(const wchar_t* className, const wchar_t* title, DWORD pid = 0,
                                 bool visibleOnly = true);
HWND WaitWindow(const wchar_t* className, const wchar_t* title, DWORD pid = 0, DWORD timeoutMs = 10000);
bool WaitGone(HWND hwnd, DWORD timeoutMs = 10000);
// Waits until `condition` holds, pumping nothing; false on time-out.
template <class F>
bool WaitFor(F condition, DWORD timeoutMs = 10000)
{
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (::GetTickCount64() > end)
            return false;
        ::Sleep(20);
    }
    return true;
}

// Child windows (all depths) of `parent` with the class and text given (either null: any).
std::vector<HWND> FindChildren(HWND parent, const wchar_t* className, const wchar_t* text, bool visibleOnly = false);
HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* text, bool visibleOnly = false);

std::wstring Text(HWND hwnd);
std::wstring ClassName(HWND hwnd);
SIZE ClientSize(HWND hwnd);
RECT ScreenRect(HWND hwnd);
bool Visible(HWND hwnd);

// Brings the window to the front and types a key into it.
void SendKey(HWND hwnd, WORD vk);
// Moves the pointer to a point of the screen, as a user does, and waits until it is there.
void MoveMouse(POINT screen);
// Brings the window to the front and presses `keys` together (a modifier such as VK_MENU first), releasing them in
// reverse order.
void SendChord(HWND hwnd, std::initializer_list<WORD> keys);
// Brings the window to the front and types `text` (letters and digits) key by key.
void TypeText(HWND hwnd, const std::wstring& text);
// The window holding the keyboard focus in the thread of `hwnd`, or null.
HWND FocusOf(HWND hwnd);
// Clicks at a point of the window's client area (the centre by default).
void Click(HWND hwnd, int x = -1, int y = -1);
// Clicks at the points of the window's client area one after the other, all sent at once, so they come well within
// the system's double-click time: two clicks at one point are a double-click.
void Clicks(HWND hwnd, std::initializer_list<POINT> points);
// What a message box says: the longest of its captions (the others are its icon and empty ones).
std::wstring MessageText(HWND box);

// Saves what the screen shows of the window as a 24-bit BMP in the folder named by CV_SCREENSHOT_DIR (a Unix
// path under Wine); does nothing when it is not set. Returns the file written, or empty.
std::wstring SaveScreenshot(HWND hwnd, const std::wstring& name);
// What the screen shows of the window, pixel by pixel from its top-left corner (0x00RRGGBB); empty for a window of
// no size.
std::vector<COLORREF> ScreenPixels(HWND hwnd);

// Writes a small disc image (18 sectors) whose ISO 9660 primary volume descriptor names `volume` (at most 32
// characters), followed by the set terminator. False when the file cannot be written.
bool WriteTinyIso(const std::wstring& path, const std::string& volume);

}  // namespace tc
