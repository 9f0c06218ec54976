/*
 * Implements the test client's helpers: window lookup, text reading, process control, keyboard and
 * mouse input, screen capture and disc-image writing. Window searches share one filter record.
 * EnumWindows or EnumChildWindows passes it to a single callback, which appends each match in
 * enumeration order. The waiting helpers poll those searches through WaitFor every 20 ms. Input
 * helpers first bring the target's root window to the foreground, then hand the key or mouse
 * events to SendInput. Screenshots and pixel reads share one capture routine: it copies the
 * window's screen area into a DIB section, lends it to a callback, and frees every GDI object
 * afterwards.
 */
#include "TestClient.h"

#include <cstdlib>
#include <cwctype>

namespace tc {

namespace {

// The filter and result list for one enumeration. A null class name or text, or a zero pid, each
// match anything; out points at the caller's vector while the enumeration runs.
struct FindArgs {
    const wchar_t* className;
    const wchar_t* text;
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND>* out;
};

// Tests run cheapest first: visibility, then the owning process, then the class name. The text
// comes last because Text sends up to two messages with a two-second limit each.
bool Matches(HWND hwnd, const FindArgs& a)
{
    if (a.visibleOnly && !::IsWindowVisible(hwnd))
        return false;
    if (a.pid) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        if (pid != a.pid)
            return false;
    }
    if (a.className && ClassName(hwnd) != a.className)
        return false;
    if (a.text && Text(hwnd) != a.text)
        return false;
    return true;
}

// Always returns TRUE, so the walk visits every window and collects each match in the order the
// system enumerates them.
BOOL CALLBACK Collect(HWND hwnd, LPARAM lp)
{
    auto* a = reinterpret_cast<FindArgs*>(lp);
    if (Matches(hwnd, *a))
        a->out->push_back(hwnd);
    return TRUE;
}

}  // namespace

namespace {

// A Unix folder from the environment as a Windows path with a trailing backslash.
std::wstring FolderFromEnv(const char* name)
{
    // An unset variable gives an empty string, which SaveScreenshot treats as nothing to do. An
    // absolute path gets the Z: prefix, and each byte becomes one wide character with no
    // multi-byte decoding; for example /tmp/shots becomes Z:\tmp\shots\.
    const char* dir = std::getenv(name);
    std::wstring out;
    if (!dir)
        return out;
    if (dir[0] == '/')
        out = L"Z:";
    for (const char* p = dir; *p; ++p)
        out += *p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
    // The backslash is added only when missing, so /tmp/ and /tmp both give Z:\tmp\.
    if (!out.empty() && out.back() != L'\\')
        out += L'\\';
    return out;
}

}  // namespace

std::wstring ShipDir() { return FolderFromEnv("CV_SHIP_DIR"); }

namespace {

// What the screen shows of the window, copied into a device-independent bitmap of `bitsPerPixel` (bottom row first,
// as a BMP file stores it, unless `topDown`); `use` gets the bitmap's header and bits. False for a window of no size.
template <class Use>
bool CaptureScreen(HWND hwnd, WORD bitsPerPixel, bool topDown, Use use)
{
    // The window rectangle in screen coordinates, frame included. Whatever covers that area of the
    // screen is captured along with the window.
    const RECT r = ScreenRect(hwnd);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A window with no width or height returns false before any GDI object is made, so use is
    // never called.
    if (w <= 0 || h <= 0)
        return false;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    // A negative height makes the DIB top-down, with row 0 at the window's top; a positive height
    // gives bottom-up rows as a BMP file stores them. BI_RGB means no compression and no colour
    // table at 24 or 32 bits.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, topDown ? -h : h, 1, bitsPerPixel, BI_RGB};
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ::GdiFlush();
    // bits is null when CreateDIBSection fails; use is then skipped and the result is false. The
    // bitmap is deselected before DeleteObject, which does not delete an object still selected
    // into a DC.
    const bool used = bits && use(bi.bmiHeader, bits);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return used;
}

}  // namespace

std::wstring SaveScreenshot(HWND hwnd, const std::wstring& name)
{
    // Without CV_SCREENSHOT_DIR no file is written and an empty path is returned. CreateDirectoryW
    // makes only the last folder level, and its failure, including an existing folder, is ignored.
    const std::wstring dir = FolderFromEnv("CV_SCREENSHOT_DIR");
    if (dir.empty())
        return {};
    ::CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring path = dir + name + L".bmp";
    const bool ok = CaptureScreen(hwnd, 24, false, [&](BITMAPINFOHEADER header, const void* bits) {
        // Each 24-bit row is padded to a multiple of four bytes. A width of 101 gives 303 bytes,
        // which rounds to 304.
        const DWORD stride = ((static_cast<DWORD>(header.biWidth) * 3 + 3) & ~3u);
        // biHeight is positive here because the capture is bottom-up, so stride times height is
        // the pixel data size.
        const DWORD size = stride * static_cast<DWORD>(header.biHeight);
        // The total size covers both headers plus the pixel data. The data offset sits right after
        // the two headers, since 24-bit BI_RGB has no colour table.
        BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0,
                            0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
        // CREATE_ALWAYS replaces an earlier screenshot of the same name.
        HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE)
            return false;
        DWORD n = 0;
        const bool written = ::WriteFile(f, &fh, sizeof(fh), &n, nullptr) &&
                             ::WriteFile(f, &header, sizeof(header), &n, nullptr) &&
                             ::WriteFile(f, bits, size, &n, nullptr);
        ::CloseHandle(f);
        return written;
    });
    // The path is returned only when the capture and all three writes succeeded.
    return ok ? path : std::wstring();
}

std::vector<COLORREF> ScreenPixels(HWND hwnd)
{
    std::vector<COLORREF> pixels;
    // The capture is top-down, so biHeight is negative and -biHeight is the row count. 32-bit rows
    // need no padding, so width times rows DWORDs follow one another.
    CaptureScreen(hwnd, 32, true, [&](BITMAPINFOHEADER header, const void* bits) {
        // Read as a little-endian DWORD, each BI_RGB pixel has blue in the lowest byte and red in
        // the third. That is not COLORREF's usual 0x00BBGGRR order. If the capture fails, pixels
        // stays empty.
        const auto* p = static_cast<const DWORD*>(bits);
        pixels.assign(p, p + static_cast<std::size_t>(header.biWidth) * static_cast<std::size_t>(-header.biHeight));
        return true;
    });
    return pixels;
}

Process::~Process()
{
    // A process still running is killed first (exit code 255, waiting up to five seconds); then
    // both handles are closed.
    if (Running())
        Kill();
    if (pi_.hProcess)
        ::CloseHandle(pi_.hProcess);
    if (pi_.hThread)
        ::CloseHandle(pi_.hThread);
}

bool Process::Start(const std::wstring& exe, const std::wstring& arguments)
{
    // The executable is quoted as the first word of the command line; the arguments are appended
    // unchanged.
    std::wstring cmd = L"\"" + exe + L"\"";
    if (!arguments.empty())
        cmd += L" " + arguments;
    STARTUPINFOW si{sizeof(si)};
    // The working directory is the executable's folder: for C:\app\cv.exe it is C:\app.
    const std::wstring dir = exe.substr(0, exe.find_last_of(L'\\'));
    // A writable buffer is passed because CreateProcessW may modify the command line. Handles are
    // not inherited.
    return ::CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi_) !=
           FALSE;
}

bool Process::Running() const
{
    // A zero-time wait that times out means the process has not yet signalled its end.
    return pi_.hProcess && ::WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::WaitExit(DWORD timeoutMs)
{
    return pi_.hProcess && ::WaitForSingleObject(pi_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const
{
    // Without a started process the result stays STILL_ACTIVE.
    DWORD code = STILL_ACTIVE;
    if (pi_.hProcess)
        ::GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

// TerminateProcess does not wait, so the process is given up to five seconds to end.
void Process::Kill()
{
    if (pi_.hProcess) {
        ::TerminateProcess(pi_.hProcess, 255);
        ::WaitForSingleObject(pi_.hProcess, 5000);
    }
}

std::vector<HWND> FindTopWindows(const wchar_t* className, const wchar_t* title, DWORD pid, bool visibleOnly)
{
    std::vector<HWND> out;
    FindArgs a{className, title, pid, visibleOnly, &out};
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&a));
    return out;
}

HWND WaitWindow(const wchar_t* className, const wchar_t* title, DWORD pid, DWORD timeoutMs)
{
    HWND found = nullptr;
    // Polls every 20 ms until a matching visible top-level window exists, keeping the first one in
    // enumeration order. Returns null on time-out.
    WaitFor(
        [&] {
            auto w = FindTopWindows(className, title, pid);
            found = w.empty() ? nullptr : w.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

bool WaitGone(HWND hwnd, DWORD timeoutMs)
{
    // A window counts as gone once it is destroyed or merely hidden.
    return WaitFor([&] { return !::IsWindow(hwnd) || !::IsWindowVisible(hwnd); }, timeoutMs);
}

std::vector<HWND> FindChildren(HWND parent, const wchar_t* className, const wchar_t* text, bool visibleOnly)
{
    std::vector<HWND> out;
    // EnumChildWindows visits descendants at every depth, and the process filter stays off (pid
    // 0).
    FindArgs a{className, text, 0, visibleOnly, &out};
    ::EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&a));
    return out;
}

HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* text, bool visibleOnly)
{
    auto v = FindChildren(parent, className, text, visibleOnly);
    return v.empty() ? nullptr : v.front();
}

std::wstring Text(HWND hwnd)
{
    // Through the window's own procedure, so controls of another process answer too; never hang on a busy one.
    DWORD_PTR len = 0;
    // SMTO_ABORTIFHUNG returns at once for a hung thread, and the two-second limit bounds a busy
    // one. Either failure gives an empty string.
    if (!::SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &len))
        return {};
    // One extra character is reserved for the terminating zero that WM_GETTEXT writes. The string
    // is then cut to the count actually copied, which can be below the reported length.
    std::wstring s(len + 1, L'\0');
    DWORD_PTR got = 0;
    if (!::SendMessageTimeoutW(hwnd, WM_GETTEXT, s.size(), reinterpret_cast<LPARAM>(s.data()), SMTO_ABORTIFHUNG, 2000,
                               &got))
        return {};
    s.resize(got);
    return s;
}

std::wstring ClassName(HWND hwnd)
{
    // Class names longer than 255 characters are truncated.
    wchar_t buf[256] = {};
    ::GetClassNameW(hwnd, buf, 256);
    return buf;
}

SIZE ClientSize(HWND hwnd)
{
    RECT r{};
    ::GetClientRect(hwnd, &r);
    // The client rectangle starts at 0,0, so right and bottom are its width and height.
    return {r.right, r.bottom};
}

RECT ScreenRect(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

bool Visible(HWND hwnd) { return ::IsWindowVisible(hwnd) != FALSE; }

namespace {

void BringToFront(HWND hwnd)
{
    HWND root = ::GetAncestor(hwnd, GA_ROOT);
    ::SetForegroundWindow(root);
    // SetForegroundWindow can be refused. The wait then simply gives up after two seconds and the
    // input goes to whatever window is in front.
    WaitFor([&] { return ::GetForegroundWindow() == root; }, 2000);
}

}  // namespace

void SendChord(HWND hwnd, std::initializer_list<WORD> keys)
{
    BringToFront(hwnd);
    // All key-downs are queued in the given order, then the key-ups in reverse. For example,
    // {VK_MENU, VK_F4} gives Alt down, F4 down, F4 up, Alt up, and SendInput delivers them as one
    // batch.
    std::vector<INPUT> in;
    for (WORD vk : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = vk;
        in.push_back(down);
    }
    for (auto k = keys.end(); k != keys.begin();) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *--k;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(up);
    }
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

void SendKey(HWND hwnd, WORD vk) { SendChord(hwnd, {vk}); }

void TypeText(HWND hwnd, const std::wstring& text)
{
    // Letter keys have the upper-case character codes as virtual-key codes, so lower-case letters
    // are raised; digits map to their own codes.
    for (wchar_t c : text)
        SendKey(hwnd, static_cast<WORD>(::towupper(c)));
}

HWND FocusOf(HWND hwnd)
{
    GUITHREADINFO info{sizeof(info)};
    // Reads the focus of the thread that owns the window, which may be in another process. Failure
    // gives null.
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(hwnd, nullptr), &info) ? info.hwndFocus : nullptr;
}

namespace {

// The input that moves the pointer to a point of the screen.
INPUT MoveTo(POINT p)
{
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT move{};
    move.type = INPUT_MOUSE;
    // Absolute coordinates span 0 to 65535 across the primary screen, rounded by half the screen
    // size. On a 1920-pixel screen, x 1919 gives (1919*65535+960)/1919 = 65535.
    move.mi.dx = (p.x * 65535 + sw / 2) / (sw - 1);
    move.mi.dy = (p.y * 65535 + sh / 2) / (sh - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return move;
}

}  // namespace

void MoveMouse(POINT p)
{
    INPUT move = MoveTo(p);
    ::SendInput(1, &move, sizeof(INPUT));
    // The move is processed asynchronously, so this waits up to a second until the cursor reports
    // exactly that point.
    WaitFor([&] {
        POINT c{};
        return ::GetCursorPos(&c) && c.x == p.x && c.y == p.y;
    }, 1000);
}

void Click(HWND hwnd, int x, int y)
{
    RECT r{};
    ::GetClientRect(hwnd, &r);
    // Negative coordinates choose the centre: a 200 by 100 client area gives 100,50.
    Clicks(hwnd, {POINT{x < 0 ? r.right / 2 : x, y < 0 ? r.bottom / 2 : y}});
}

void Clicks(HWND hwnd, std::initializer_list<POINT> points)
{
    if (points.size() == 0)
        return;
    // Points are converted from client to screen coordinates once, before the window is raised.
    std::vector<POINT> screen(points);
    for (POINT& p : screen)
        ::ClientToScreen(hwnd, &p);
    // Like a user: the window comes to the front first, the pointer moves there, then the button goes down and up.
    BringToFront(hwnd);
    // MoveMouse waits until the pointer is at the first point. A later point adds a move to the
    // batch only when it differs from the one before, so two equal points give two clicks at one
    // spot.
    MoveMouse(screen.front());
    std::vector<INPUT> in;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (i > 0 && (screen[i].x != screen[i - 1].x || screen[i].y != screen[i - 1].y))
            in.push_back(MoveTo(screen[i]));
        for (const DWORD button : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT press{};
            press.type = INPUT_MOUSE;
            press.mi.dwFlags = button;
            in.push_back(press);
        }
    }
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

std::wstring MessageText(HWND box)
{
    std::wstring said;
    // The longest Static text wins, and ties keep the first label found. A box with no Static
    // child gives an empty string.
    for (HWND label : FindChildren(box, L"Static", nullptr))
        if (Text(label).size() > said.size())
            said = Text(label);
    return said;
}

bool WriteTinyIso(const std::wstring& path, const std::string& volume)
{
    // 18 sectors of 2048 bytes, all zero except the descriptors in sectors 16 and 17.
    std::string data(2048 * 18, '\0');
    // Sector 16 gets type 1 (primary volume descriptor) and sector 17 type 255 (set terminator).
    // Each type byte is followed by the standard identifier CD001 and version 1.
    for (const auto& [sector, kind] : {std::pair{16, 1}, std::pair{17, 255}}) {
        const size_t o = static_cast<size_t>(sector) * 2048;
        data[o] = static_cast<char>(kind);
        data.replace(o + 1, 5, "CD001");
        data[o + 6] = 1;
    }
    // The volume identifier is 32 bytes at offset 40 of the primary descriptor. Longer names are
    // cut and shorter ones padded with spaces, so DATA becomes DATA plus 28 spaces.
    std::string id = volume.substr(0, 32);
    id.resize(32, ' ');
    data.replace(16 * 2048 + 40, 32, id);
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Succeeds only when every byte was written.
    const bool ok = ::WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
                    written == data.size();
    ::CloseHandle(f);
    return ok;
}

}  // namespace tc
