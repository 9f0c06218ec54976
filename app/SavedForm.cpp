#include "SavedForm.h"

#include <stdexcept>
#include <vector>

#include "Form.h"

namespace app {

namespace {

const wchar_t kSettingsKey[] = L"Software\\CorvantaInt";

// The settings key, opened for reading and writing only when it exists: the store never creates it, so without it a
// load finds nothing and a save writes nothing.
class SettingsKey {
public:
    SettingsKey()
    {
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ | KEY_WRITE, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;
    ~SettingsKey()
    {
        if (key_)
            ::RegCloseKey(key_);
    }

    StoredInt Read(const std::wstring& name) const
    {
        if (!key_)
            return {};
        DWORD type = 0, value = 0, size = sizeof(value);
        const LSTATUS st = ::RegQueryValueExW(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                              &size);
        if (st == ERROR_FILE_NOT_FOUND)
            return {};
        if (st != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
            return {StoredInt::Unreadable, 0};
        return {StoredInt::Value, static_cast<std::int32_t>(value)};
    }

    // Writes the values in order; false at the first that cannot be written.
    bool Write(const std::vector<NamedInt>& values) const
    {
        if (!key_)
            return false;
        for (const NamedInt& v : values) {
            const DWORD data = static_cast<DWORD>(v.value);
            if (::RegSetValueExW(key_, v.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                 sizeof(data)) != ERROR_SUCCESS)
                return false;
        }
        return true;
    }

private:
    HKEY key_ = nullptr;
};

PlaceRect ToPlaceRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const PlaceRect& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK CollectWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM lp)
{
    MONITORINFO mi{sizeof(mi)};
    if (::GetMonitorInfoW(monitor, &mi))
        reinterpret_cast<std::vector<PlaceRect>*>(lp)->push_back(ToPlaceRect(mi.rcWork));
    return TRUE;
}

std::vector<PlaceRect> WorkAreas()
{
    std::vector<PlaceRect> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

POINT WorkspaceOffset(HWND hwnd)
{
    if (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        return {0, 0};
    MONITORINFO mi{sizeof(mi)};
    if (!::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi))
        return {0, 0};
    return {mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top};
}

// The work areas in the coordinates of the placement call, which counts from the primary work area's corner rather
// than the screen's (for every window but a tool window).
std::vector<PlaceRect> WorkAreasForPlacement(HWND hwnd)
{
    std::vector<PlaceRect> areas = WorkAreas();
    const POINT offset = WorkspaceOffset(hwnd);
    for (PlaceRect& a : areas)
        a = {a.left - offset.x, a.top - offset.y, a.right - offset.x, a.bottom - offset.y};
    return areas;
}

std::int32_t StateOf(const ui::Form* form, HWND hwnd)
{
    if (form)
        return static_cast<std::int32_t>(form->GetWindowState());
    if (::IsIconic(hwnd))
        return kStateMinimized;
    return ::IsZoomed(hwnd) ? kStateMaximized : kStateNormal;
}

}  // namespace

ui::Form* TSavedForm::Owner() const { return dynamic_cast<ui::Form*>(ui::Window::FromHandle(Fhandle)); }

void TSavedForm::RefreshPrefix()
{
    Fprefix = PlacementPrefix(SavedName, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

void TSavedForm::LoadWithRequest(bool setmax)
{
    bool execute = true;
    if (OnLoadRequest)
        OnLoadRequest(*this, execute);
    if (execute)
        IniLoad(setmax);
}

void TSavedForm::SaveWithRequest(bool custommode, const tcustomdata& data)
{
    bool execute = true;
    if (OnSaveRequest)
        OnSaveRequest(*this, execute);
    if (execute)
        IniSave(custommode, data);
}

void TSavedForm::IniLoad(bool setmax)
{
    if (OnBeforeLoad)
        OnBeforeLoad();
    RefreshPrefix();
    IniLoadPos(setmax);
    if (OnAfterLoad)
        OnAfterLoad();
}

void TSavedForm::IniLoadPos(bool setmax)
{
    if (!Fhandle)
        return;
    const SettingsKey key;
    const StoredIntReader read = [&key](const std::wstring& name) { return key.Read(name); };
    const PlacementBounds b = LoadBounds(read, Fprefix, ::GetSystemMetrics(SM_CXSCREEN),
                                         ::GetSystemMetrics(SM_CYSCREEN), formdefaultwidth, formdefaultheight);
    ui::Form* form = Owner();

    // Stored positions are taken as they are, except one that leaves the window on no monitor at all (a monitor
    // since removed, or damaged values): that window is moved onto the nearest one rather than lost. The check looks
    // at where the window really went, after the size limits of the form and the system.
    if (setmax) {
        place = WINDOWPLACEMENT{sizeof(WINDOWPLACEMENT)};
        place.showCmd = SW_HIDE;
        place.rcNormalPosition = ToRect(RestoredRect(b));
        ::SetWindowPlacement(Fhandle, &place);
        WINDOWPLACEMENT now{sizeof(WINDOWPLACEMENT)};
        if (::GetWindowPlacement(Fhandle, &now)) {
            const PlaceRect went = ToPlaceRect(now.rcNormalPosition);
            const PlaceRect kept = KeepOnScreen(went, WorkAreasForPlacement(Fhandle));
            if (kept != went) {
                place.rcNormalPosition = ToRect(kept);
                ::SetWindowPlacement(Fhandle, &place);
            }
        }
    } else {
        ::SetWindowPos(Fhandle, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT now{};
        ::GetWindowRect(Fhandle, &now);
        const PlaceRect kept = KeepOnScreen(ToPlaceRect(now), WorkAreas());
        if (kept != ToPlaceRect(now))
            ::SetWindowPos(Fhandle, nullptr, kept.left, kept.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    const std::int32_t state = LoadState(read, Fprefix, StateOf(form, Fhandle));
    startingmax = state == kStateMaximized;
    if (setmax && form && (state == kStateNormal || state == kStateMaximized))
        form->SetWindowState(static_cast<ui::WindowState>(state));
}

void TSavedForm::IniSave(bool custommode, const tcustomdata& data)
{
    RefreshPrefix();
    IniSavePos(custommode, data);
}

void TSavedForm::IniSavePos(bool custommode, const tcustomdata& data)
{
    const SettingsKey key;
    if (custommode) {
        if (!key.Write(CustomSaveValues(Fprefix, data)))
            throw std::runtime_error("the window placement cannot be written");
        return;
    }
    // What cannot be written is given up silently: the window closes all the same.
    if (!Fhandle)
        return;
    const std::int32_t state = StateOf(Owner(), Fhandle);
    WINDOWPLACEMENT wp{sizeof(WINDOWPLACEMENT)};
    if (::GetWindowPlacement(Fhandle, &wp)) {
        key.Write(PlacementSaveValues(Fprefix, ToPlaceRect(wp.rcNormalPosition), state));
    } else {
        RECT r{};
        ::GetWindowRect(Fhandle, &r);
        key.Write(PlacementSaveValues(
            Fprefix, RestoredRect(PlacementBounds{r.left, r.top, r.right - r.left, r.bottom - r.top}), state));
    }
}

}  // namespace app
