#include "StyleManager.h"

#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include "CodePage.h"
#include "FillIn.h"
#include "PlatformStrings.h"
#include "StyleFile.h"
#include "Theme.h"

namespace style {

namespace {

struct Entry {
    std::wstring name;
    bool system = false;
    StyleData data;
};

struct State {
    std::vector<Entry> entries;  // index 0: the system's look; the rest in order of registration
    std::size_t active = 0;
    bool resourcesRead = false;
    HHOOK hook = nullptr;
};

State& S()
{
    static State state = [] {
        State s;
        s.entries.push_back(Entry{StyleManager::kSystemStyleName, true, {}});
        return s;
    }();
    return state;
}

// Reads the whole file; false with a reason.
bool ReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        error = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? "the file does not exist"
                                                                       : "the file cannot be opened";
        return false;
    }
    LARGE_INTEGER size{};
    bool ok = ::GetFileSizeEx(f, &size) != FALSE;
    // A compressed style is never larger than its text.
    if (ok && std::uint64_t(size.QuadPart) > kMaxStyleTextBytes + 64) {
        error = "the file is too large for a style file";
        ::CloseHandle(f);
        return false;
    }
    bytes.resize(ok ? std::size_t(size.QuadPart) : 0);
    DWORD got = 0;
    ok = ok && (bytes.empty() || ::ReadFile(f, bytes.data(), DWORD(bytes.size()), &got, nullptr)) &&
         got == bytes.size();
    ::CloseHandle(f);
    if (!ok)
        error = "the file cannot be read";
    return ok;
}

bool SameName(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

// Styles carried in the program's resources, registered once, on first need. A resource the build put there is
// expected to be valid; one that is not is left unregistered rather than stopping the program.
void ReadResourceStyles()
{
    State& s = S();
    if (s.resourcesRead)
        return;
    s.resourcesRead = true;
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC res = ::FindResourceW(module, L"WINDOWSDARK", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = res ? ::LoadResource(module, res) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data)
        return;
    const StyleParse parsed =
        ParseStyle(std::span(static_cast<const std::uint8_t*>(data), ::SizeofResource(module, res)));
    if (parsed.ok())
        s.entries.push_back(Entry{rt::Utf8ToWide(parsed.style.name), false, parsed.style});
}

// The title bar follows a dark style on systems that offer it (Windows 10 1809 and later; attribute 19 before
// 20H1, 20 after).
void SetDarkTitleBar(HWND hwnd, bool dark)
{
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static const SetAttribute set = [] {
        HMODULE dwm = ::LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return dwm ? reinterpret_cast<SetAttribute>(
                         reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmSetWindowAttribute")))
                   : nullptr;
    }();
    if (!set)
        return;
    const BOOL value = dark ? TRUE : FALSE;
    if (FAILED(set(hwnd, 20, &value, sizeof value)))
        set(hwnd, 19, &value, sizeof value);
}

bool IsClass(HWND hwnd, const wchar_t* name)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(hwnd, cls, 64);
    return ::lstrcmpiW(cls, name) == 0;
}

// One window, as the active style wants it; `undo` takes back what an earlier non-system style set.
void StyleWindow(HWND hwnd, bool undo)
{
    // The system's own dialogs (file and folder choosers, message boxes) keep the system's look throughout: a
    // dark list inside a light dialog would be worse than either.
    if (HWND root = ::GetAncestor(hwnd, GA_ROOT); root && IsClass(root, L"#32770"))
        return;
    const Entry& e = S().entries[S().active];
    const bool dark = !e.system && e.data.dark;
    const bool child = (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    if (!child) {
        if (dark || undo)
            SetDarkTitleBar(hwnd, dark);
        return;
    }
    if (dark)
        ::SetWindowTheme(hwnd, L"DarkMode_Explorer", nullptr);
    else if (undo)
        ::SetWindowTheme(hwnd, nullptr, nullptr);
    if (IsClass(hwnd, WC_LISTVIEWW) && (!e.system || undo)) {
        const ui::Theme& t = ui::CurrentTheme();
        ListView_SetBkColor(hwnd, t.edit);
        ListView_SetTextBkColor(hwnd, t.edit);
        ListView_SetTextColor(hwnd, t.editText);
    }
}

BOOL CALLBACK StyleChild(HWND hwnd, LPARAM undo)
{
    StyleWindow(hwnd, undo != 0);
    return TRUE;
}

BOOL CALLBACK StyleTopLevel(HWND hwnd, LPARAM undo)
{
    StyleWindow(hwnd, undo != 0);
    ::EnumChildWindows(hwnd, StyleChild, undo);
    return TRUE;
}

// Windows created while a style of our own is active take it as they are created.
LRESULT CALLBACK AfterMessage(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION) {
        const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
        if (m->message == WM_CREATE && m->lResult != -1)
            StyleWindow(m->hwnd, false);
    }
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

ui::Theme ThemeOf(const StyleData& d)
{
    const auto& c = d.colors;
    return ui::Theme{c[kWindow],    c[kWindowText], c[kFace],      c[kFaceText],      c[kHot],  c[kPressed],
                     c[kBorder],    c[kEdit],       c[kEditText],  c[kHighlight],     c[kHighlightText], d.dark};
}

void Activate(std::size_t index)
{
    State& s = S();
    const bool undo = !s.entries[s.active].system;
    s.active = index;
    const Entry& e = s.entries[index];
    ui::SetCurrentTheme(e.system ? ui::SystemTheme() : ThemeOf(e.data));
    ::EnumThreadWindows(::GetCurrentThreadId(), StyleTopLevel, undo ? 1 : 0);
    if (!e.system && !s.hook)
        s.hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, ::GetCurrentThreadId());
    else if (e.system && s.hook) {
        ::UnhookWindowsHookEx(s.hook);
        s.hook = nullptr;
    }
}

}  // namespace

StyleManager::Handle StyleManager::LoadFromFile(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (ReadWholeFile(path, bytes, reason)) {
        StyleParse parsed = ParseStyle(bytes);
        if (parsed.ok()) {
            ReadResourceStyles();
            State& s = S();
            s.entries.push_back(Entry{rt::Utf8ToWide(parsed.style.name), false, std::move(parsed.style)});
            return Handle(s.entries.size() - 1);
        }
        reason = parsed.error;
    }
    throw StyleError(
        rt::WideToUtf8(rt::FillIn(rt::LoadResString(&rt::SStyleFileUnreadable), {path, rt::Utf8ToWide(reason)})));
}

void StyleManager::SetStyle(Handle handle)
{
    if (handle <= 0 || std::size_t(handle) >= S().entries.size())
        throw StyleError(
            rt::WideToUtf8(rt::FillIn(rt::LoadResString(&rt::SStyleHandleInvalid), {std::to_wstring(handle)})));
    Activate(std::size_t(handle));
}

void StyleManager::SetStyle(const std::wstring& name)
{
    ReadResourceStyles();
    const auto& entries = S().entries;
    // The system's look keeps its name; among the other styles the latest registered under a name wins.
    if (SameName(name, kSystemStyleName))
        return Activate(0);
    for (std::size_t i = entries.size(); i-- > 1;)
        if (SameName(entries[i].name, name))
            return Activate(i);
    throw StyleError(rt::WideToUtf8(rt::FillIn(rt::LoadResString(&rt::SStyleNotFound), {name})));
}

std::vector<std::wstring> StyleManager::StyleNames()
{
    ReadResourceStyles();
    std::vector<std::wstring> names;
    for (const Entry& e : S().entries)
        names.push_back(e.name);
    return names;
}

std::wstring StyleManager::ActiveStyleName() { return S().entries[S().active].name; }

bool StyleManager::ActiveStyleIsDark()
{
    const Entry& e = S().entries[S().active];
    return !e.system && e.data.dark;
}

}  // namespace style
