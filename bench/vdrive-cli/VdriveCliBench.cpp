// Times the program from its start to its end, two ways, alternating round by round:
//   add:      "cvvd2021.exe /add <image>": the page adds a virtual drive, the success message is closed at once;
//   baseline: "cvvd2021.exe" with no work: the main window is closed as soon as it shows.
// Prints the median of each and their ratio. Each add is undone through the engine before the next round, so
// every round starts from the same machine state.
//   vdrive_cli_bench.exe <program folder> [rounds]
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

// Milliseconds from the start of the program to its end; a negative value when a step did not happen.
double RunAdd(const std::wstring& exe, const std::wstring& image)
{
    const double start = Now();
    tc::Process p;
    if (!p.Start(exe, L"/add \"" + image + L"\""))
        return -1;
    HWND box = tc::WaitWindow(L"TMessageForm", L"Corvanta", p.Id(), 20000);
    if (!box)
        return -1;
    ::PostMessageW(tc::FindChild(box, L"Button", L"OK"), BM_CLICK, 0, 0);
    if (!p.WaitExit(20000))
        return -1;
    return Now() - start;
}

double RunIdle(const std::wstring& exe)
{
    const double start = Now();
    tc::Process p;
    if (!p.Start(exe, L""))
        return -1;
    HWND main = tc::WaitWindow(L"TMainForm", nullptr, p.Id(), 20000);
    if (!main)
        return -1;
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    if (!p.WaitExit(20000))
        return -1;
    return Now() - start;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vdrive_cli_bench <program folder> [rounds]\n");
        return 2;
    }
    std::wstring folder = argv[1];
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    const std::wstring exe = folder + L"cvvd2021.exe";
    const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 15;

    HKEY key = nullptr;
    const DWORD on = 1;
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Zidedu Rededivu Software\\RedeZidi", 0, nullptr, 0,
                      KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    ::RegSetValueExW(key, L"DriverInstalled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    ::RegCloseKey(key);
    const std::wstring image = MakeImage();
    RemoveAllDevices();

    // One unmeasured round of each: the first start of a program under Wine pays for loading it from disk.
    RunIdle(exe);
    RunAdd(exe, image);
    RemoveAllDevices();

    std::vector<double> add, idle;
    for (int i = 0; i < rounds; ++i) {
        const double a = RunAdd(exe, image);
        RemoveAllDevices();
        const double b = RunIdle(exe);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "round %d failed (add %.0f ms, idle %.0f ms)\n", i, a, b);
            return 1;
        }
        add.push_back(a);
        idle.push_back(b);
    }
    const double ma = Median(add), mi = Median(idle);
    std::printf("rounds: %d\n", rounds);
    std::printf("/add <image>, start to end:      median %.1f ms\n", ma);
    std::printf("no work, start to close:         median %.1f ms\n", mi);
    std::printf("ratio add / no work:             %.2f (aim: at most 1.5)\n", mi > 0 ? ma / mi : 0.0);
    return 0;
}
