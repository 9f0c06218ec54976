// A driver tool for the installer's tests: it appends the parameter text it was started with (everything after
// its own path and the one blank that follows it) as a UTF-8 line to drvinst.log beside itself, waits
// CV_FAKE_TOOL_DELAY_MS milliseconds, and exits with CV_FAKE_TOOL_CHECK (default 1: "not present") for -check and
// 0 for every other run.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::wstring ParameterText()
{
    const wchar_t* s = ::GetCommandLineW();
    if (*s == L'"') {
        for (++s; *s && *s != L'"'; ++s) {
        }
        if (*s)
            ++s;
    } else {
        while (*s && *s != L' ' && *s != L'\t')
            ++s;
    }
    if (*s == L' ')
        ++s;
    return s;
}

int EnvNumber(const wchar_t* name, int fallback)
{
    wchar_t buf[32] = {};
    const DWORD n = ::GetEnvironmentVariableW(name, buf, 32);
    return n > 0 && n < 32 ? _wtoi(buf) : fallback;
}

}  // namespace

int wmain()
{
    const std::wstring params = ParameterText();
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring log = self;
    log = log.substr(0, log.find_last_of(L'\\') + 1) + L"drvinst.log";
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, params.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string line(static_cast<size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, params.c_str(), -1, line.data(), bytes, nullptr, nullptr);
    line += "\n";
    HANDLE f = ::CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ::WriteFile(f, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        ::CloseHandle(f);
    }
    ::Sleep(static_cast<DWORD>(EnvNumber(L"CV_FAKE_TOOL_DELAY_MS", 0)));
    return params.rfind(L"-check", 0) == 0 ? EnvNumber(L"CV_FAKE_TOOL_CHECK", 1) : 0;
}
