// drvinst.exe: the stand-in driver tool shipped beside the program. It keeps the virtual-drive driver's install
// state where the stand-in engine reads it (README.md of cvburner16: DriverInstalled under the engine vendor's
// key, 32-bit registry view). The installer runs it hidden and looks only at the exit code of -check.
#include "DriverToolArgs.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kStateKey = "Software\\Zidedu Rededivu Software\\RedeZidi";
constexpr DWORD kMaxPackageBytes = 64 * 1024;

bool DriverInstalled()
{
    DWORD value = 0, size = sizeof value, type = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kStateKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return false;
    const LONG r = RegQueryValueExA(key, "DriverInstalled", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS && type == REG_DWORD && value != 0;
}

int SetDriverInstalled(DWORD value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kStateKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return drvtool::kExitAccessDenied;
    const LONG r = RegSetValueExA(key, "DriverInstalled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                  sizeof value);
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? drvtool::kExitOk : drvtool::kExitAccessDenied;
}

// Installs (or updates) from the package description: it must be a file that names our device.
int Install(const std::wstring& package)
{
    const DWORD attributes = GetFileAttributesW(package.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return drvtool::kExitNoPackage;
    HANDLE f = CreateFileW(package.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return drvtool::kExitNoPackage;
    std::string text(kMaxPackageBytes, '\0');
    DWORD got = 0;
    if (!ReadFile(f, text.data(), kMaxPackageBytes, &got, nullptr))
        got = 0;
    CloseHandle(f);
    text.resize(got);
    if (!drvtool::PackageNamesDevice(text))
        return drvtool::kExitBadPackage;
    return SetDriverInstalled(1);
}

int Run(const drvtool::Request& request)
{
    switch (request.command) {
    case drvtool::Command::Check:
        return DriverInstalled() ? drvtool::kExitOk : drvtool::kExitNotInstalled;
    case drvtool::Command::Install:
    case drvtool::Command::Update:
        return Install(request.package);
    case drvtool::Command::Uninstall: {
        const int code = SetDriverInstalled(0);
        // Run hidden, the tool has no one to show the message to but its output.
        if (code == drvtool::kExitOk && !request.message.empty())
            std::fwprintf(stdout, L"%ls\n", request.message.c_str());
        return code;
    }
    case drvtool::Command::None:
        break;
    }
    std::fputs("usage: drvinst -check|-install|-update|-uninstall ROOT\\VezurudeDazu [\"package or message\"]\n",
               stderr);
    return drvtool::kExitBadArguments;
}

}  // namespace

int main()
{
    try {
        int argc = 0;
        LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
        if (!argv)
            return drvtool::kExitBadArguments;
        std::vector<std::wstring> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        LocalFree(argv);
        return Run(drvtool::ParseRequest(args));
    } catch (...) {
        return drvtool::kExitBadArguments;
    }
}
