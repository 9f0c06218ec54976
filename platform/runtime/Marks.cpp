/*
 * Appends one line per mark to the file named by CV_MARKS. The file is opened on the first mark
 * through a function-local static. When the variable is unset or too long, or the open fails, the
 * handle stays invalid and every mark returns at once.
 */
#include "Marks.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>

namespace rt {

namespace {

struct MarkFile {
    HANDLE file = INVALID_HANDLE_VALUE;
    ULONGLONG created = 0;  // 100 ns units, system time

    MarkFile()
    {
        wchar_t path[MAX_PATH];
        const DWORD n = ::GetEnvironmentVariableW(L"CV_MARKS", path, MAX_PATH);
        // A result of MAX_PATH or more is the size the path would need, so such a path is not
        // used.
        if (n == 0 || n >= MAX_PATH)
            return;
        FILETIME creation, exit, kernel, user;
        if (!::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user))
            return;
        created = (ULONGLONG(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
        // Appended to by several runs, also by processes that overlap.
        file = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
};

}  // namespace

void Mark(const char* name)
{
    static MarkFile marks;
    if (marks.file == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    ::GetSystemTimePreciseAsFileTime(&now);
    const ULONGLONG t = (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    PROCESS_MEMORY_COUNTERS memory{sizeof memory};
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
    char line[200];
    // Ticks are 100 ns, so dividing by 10000 gives milliseconds: 25,000,000 ticks print as 2500.0.
    const int n = std::snprintf(line, sizeof line, "%lu %.1f %.1f %.1f %s\r\n", ::GetCurrentProcessId(),
                                double(t - marks.created) / 10000.0, double(memory.WorkingSetSize) / 1048576.0,
                                double(memory.PagefileUsage) / 1048576.0, name);
    DWORD written = 0;
    // snprintf returns the full length even when it cut the line, so at most 199 bytes are
    // written.
    if (n > 0)
        ::WriteFile(marks.file, line, DWORD(n < int(sizeof line) ? n : sizeof line - 1), &written, nullptr);
}

}  // namespace rt
