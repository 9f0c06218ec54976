// Whole-process start-up: the time from launching a program to its first visible top-level window, and the
// program's peak memory, for the program and for a minimal window program in the same run, alternating.
//   startup_bench <program.exe> <baseline.exe> [rounds]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double peakMb = 0;
};

// Passed to the enumeration callback: the process id to match and the first visible window found,
// null until then.
struct Find {
    DWORD pid;
    HWND found;
};

// Returning FALSE stops EnumWindows at the first visible top-level window owned by that process.
BOOL CALLBACK FindShown(HWND hwnd, LPARAM lp)
{
    auto* f = reinterpret_cast<Find*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == f->pid && IsWindowVisible(hwnd)) {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

bool RunOnce(const std::wstring& exe, Sample& s)
{
    // Quoted so a path with spaces stays one argument. It is a mutable string because
    // CreateProcessW may write into its command-line buffer.
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    const std::wstring dir = exe.substr(0, exe.find_last_of(L'\\'));
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    // The clock starts before CreateProcessW, so process creation counts toward the time.
    QueryPerformanceCounter(&t0);
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
        return false;
    Find find{pi.dwProcessId, nullptr};
    // At most 30,000 polls, with a sleep of at least 1 ms after each miss. The time is recorded
    // either way, but the call returns false when no window came.
    for (int i = 0; i < 30000 && !find.found; ++i) {
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&find));
        if (!find.found)
            Sleep(1);
    }
    QueryPerformanceCounter(&t1);
    // Ticks to milliseconds: 2,500,000 ticks at 10,000,000 per second is 250 ms.
    s.ms = 1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(f.QuadPart);
    // Let the window settle, then read the peak.
    Sleep(300);
    PROCESS_MEMORY_COUNTERS pmc{sizeof(pmc)};
    if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof(pmc)))
        s.peakMb = static_cast<double>(std::max(pmc.PeakWorkingSetSize, pmc.PeakPagefileUsage)) / (1024.0 * 1024.0);
    if (find.found)
        PostMessageW(find.found, WM_CLOSE, 0, 0);
    // The window is closed with WM_CLOSE first; after 10 s of waiting the process is terminated.
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return find.found != nullptr;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Takes the upper middle for even counts, so {1,2,3,4} gives 3; an empty list gives 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench program.exe baseline.exe [rounds]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, _wtoi(argv[3])) : 10;
    std::vector<double> pt, pm, bt, bm;
    Sample warm;
    RunOnce(argv[1], warm);  // first start-ups fill caches: not counted
    RunOnce(argv[2], warm);
    for (int i = 0; i < rounds; ++i) {
        Sample p, b;
        // Short-circuit: if the program fails, the baseline is not run that round. Either failure
        // ends the run with code 1.
        if (!RunOnce(argv[1], p) || !RunOnce(argv[2], b)) {
            std::fprintf(stderr, "startup_bench: a program showed no window\n");
            return 1;
        }
        pt.push_back(p.ms);
        pm.push_back(p.peakMb);
        bt.push_back(b.ms);
        bm.push_back(b.peakMb);
    }
    const double t = Median(pt), tb = Median(bt), m = Median(pm), mb = Median(bm);
    std::printf("launch to shown window: program %.1f ms (%.1f - %.1f), minimal window program %.1f ms "
                "(%.1f - %.1f), ratio %.2f\n",
                t, Min(pt), Max(pt), tb, Min(bt), Max(bt), tb > 0 ? t / tb : 0);
    std::printf("peak memory: program %.1f MB (%.1f - %.1f), minimal window program %.1f MB (%.1f - %.1f), "
                "ratio %.2f\n",
                m, Min(pm), Max(pm), mb, Min(bm), Max(bm), mb > 0 ? m / mb : 0);
    return 0;
}
