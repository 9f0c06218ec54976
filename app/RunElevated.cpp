/*
 * Starts another program through the shell without waiting: elevated with runas from major version
 * 6, otherwise a plain open with the caller's owner and show command.
 */
#include "RunElevated.h"

#include <shellapi.h>

namespace app {

namespace {

// Major version 6 or more; false when the version cannot be read.
bool VistaOrLater()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    return ::GetVersionExW(&info) && info.dwMajorVersion >= 6;
}

}  // namespace

void RunElevated(HWND owner, const std::wstring& fileName, const std::wstring& parameters, int showCommand)
{
    if (VistaOrLater()) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        // The call finishes its work before returning, so the borrowed string pointers need only
        // outlive it.
        info.fMask = SEE_MASK_NOASYNC;
        info.lpVerb = L"runas";
        info.lpFile = fileName.c_str();
        info.lpParameters = parameters.c_str();
        info.nShow = SW_SHOWNORMAL;
        ::ShellExecuteExW(&info);
    } else {
        ::ShellExecuteW(owner, L"open", fileName.c_str(), parameters.c_str(), L"", showCommand);
    }
}

}  // namespace app
