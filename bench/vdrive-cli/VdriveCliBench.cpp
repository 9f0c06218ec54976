// Times the program from its start to a window shown, two ways, alternating round by round:
//   add:      "cvvd2021.exe /add <image>" to its success message shown (the message is then closed at once);
//   baseline: "cvvd2021.exe" with no work to its main window shown (the window is then closed).
// Under Wine any program takes about two seconds to end after its last window goes, so the ends are not timed.
// Prints the median and range of each, and the median and range of the rounds' ratios. Each add is undone through
// the engine before the next round, so every round starts from the same machine state. A second program folder
// (another build) is measured in the same rounds, for a before and after.
//   vdrive_cli_bench.exe <program folder> [rounds] [program folder to compare]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TestClient.h"
#include "VeraDive.h"

namespace {

double Now()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void RemoveAllDevices()
{
    std::vector<unsigned char> buf(REDEZIDI_LIST_BUFFER_SIZE);
    std::uint32_t count = 0;
    std::int32_t status = 0;
    if (VeraDive_RedeZidi_DeviceListQueryLocal(buf.data(), static_cast<std::uint32_t>(buf.size()), &count,
                                               &status) != EN_SUCCESS)
        return;
    for (std::uint32_t i = 0; i < count && i < REDEZIDI_LIST_MAX_ENTRIES; ++i) {
        REDEZIDI_DEVICE_LIST_ENTRY e;
        std::memcpy(&e, buf.data() + 4 + i * sizeof(e), sizeof(e));
        VeraDive_RedeZidi_DeviceRemove(e.m__LONG__TargetId, &status);
    }
}

std::wstring MakeImage()
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"bench.iso";
    tc::WriteTinyIso(path, "BENCH");
    return path;
}

// Milliseconds from the start of the program to a shown top-level window of the class given; negative when the
// window did not come. The window is handed back to be closed.
double TimeToWindow(tc::Process& p, const std::wstring& exe, const std::wstring& args, const wchar_t* className,
                    const wchar_t* title, HWND& window)
{
    const double start = Now();
    if (!p.Start(exe, args))
        return -1;
    const double end = start + 20000;
    for (;;) {
        const auto found = tc::FindTopWindows(className, title, p.Id());
        if (!found.empty()) {
            window = found.front();
            return Now() - start;
        }
        if (Now() > end)
            return -1;
        ::Sleep(1);
    }
}

double RunAdd(const std::wstring& exe, const std::wstring& image)
{
    tc::Process p;
    HWND box = nullptr;
    const double ms = TimeToWindow(p, exe, L"/add \"" + image + L"\"", L"TMessageForm", L"Corvanta", box);
    if (ms < 0)
        return -1;
    ::PostMessageW(tc::FindChild(box, L"Button", L"OK"), BM_CLICK, 0, 0);
    return p.WaitExit(20000) ? ms : -1;
}

double RunIdle(const std::wstring& exe)
{
    tc::Process p;
    HWND main = nullptr;
    const double ms = TimeToWindow(p, exe, L"", L"TMainForm", nullptr, main);
    if (ms < 0)
        return -1;
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    return p.WaitExit(20000) ? ms : -1;
}

struct Series {
    std::wstring exe;
    std::vector<double> add, idle, ratio;
};

void Report(const wchar_t* name, const Series& s)
{
    const auto lo = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const auto hi = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("%ls:\n", name);
    std::printf("  /add <image> to its success message shown: median %.1f ms (%.1f - %.1f)\n", Median(s.add),
                lo(s.add), hi(s.add));
    std::printf("  no work to the main window shown:          median %.1f ms (%.1f - %.1f)\n", Median(s.idle),
                lo(s.idle), hi(s.idle));
    std::printf("%ls /add to its success message shown, against start-up: ratio %.2f (rounds %.2f - %.2f)\n",
                name, Median(s.ratio), lo(s.ratio), hi(s.ratio));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vdrive_cli_bench <program folder> [rounds] [program folder to compare]\n");
        return 2;
    }
    const auto exeIn = [](std::wstring folder) {
        if (!folder.empty() && folder.back() != L'\\')
            folder += L'\\';
        return folder + L"cvvd2021.exe";
    };
    const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 15;
    // A second build (another version of the program) runs in the same rounds, so the two compare side by side.
    std::vector<Series> series{{exeIn(argv[1])}};
    if (argc > 3)
        series.push_back({exeIn(argv[3])});

    HKEY key = nullptr;
    const DWORD on = 1;
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Zidedu Rededivu Software\\RedeZidi", 0, nullptr, 0,
                      KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    ::RegSetValueExW(key, L"DriverInstalled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    ::RegCloseKey(key);
    const std::wstring image = MakeImage();
    RemoveAllDevices();

    // One unmeasured round of each: the first start of a program under Wine pays for loading it from disk.
    for (const Series& s : series) {
        RunIdle(s.exe);
        RunAdd(s.exe, image);
        RemoveAllDevices();
    }

    // Each round's add and start-up run one after the other, so their ratio sees the same load on the machine.
    for (int i = 0; i < rounds; ++i) {
        for (Series& s : series) {
            const double a = RunAdd(s.exe, image);
            RemoveAllDevices();
            const double b = RunIdle(s.exe);
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "round %d failed (add %.0f ms, idle %.0f ms)\n", i, a, b);
                return 1;
            }
            s.add.push_back(a);
            s.idle.push_back(b);
            s.ratio.push_back(a / b);
        }
    }
    std::printf("rounds: %d\n", rounds);
    Report(L"program", series[0]);
    if (series.size() > 1)
        Report(L"compared program", series[1]);
    return 0;
}
