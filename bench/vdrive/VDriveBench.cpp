// The stand-in engine's virtual-drive calls with 15 devices present, per call, side by side with a plain
// registry read (open the engine's key, read one value, close) in the same run:
//   list:   DeviceListQueryLocal into the 16,384-byte buffer;
//   add:    DeviceAddLocalEx of a 16th device, timed together with nothing else;
//   remove: DeviceRemove of that device.
// Prints microseconds per call and the ratio to the registry read. Needs an image file as its first argument.
#include "VeraDive.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

constexpr const char* kStateKey = "Software\\Zidedu Rededivu Software\\RedeZidi";

bool RegistryRead()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kStateKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0, size = sizeof value;
    const bool ok = RegQueryValueExA(key, "DriverInstalled", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                     &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vdrive_bench <image file> [rounds]\n");
        return 2;
    }
    const char* image = argv[1];
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    HKEY key;
    DWORD one = 1;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kStateKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    RegSetValueExA(key, "DriverInstalled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(key);

    std::vector<std::int32_t> present;
    std::int32_t status = 0;
    for (int i = 0; i < 15; ++i) {
        std::int32_t id = -1;
        if (VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, image, &id, 0, &status) != EN_SUCCESS) {
            std::fprintf(stderr, "cannot add device %d, status %d\n", i + 1, status);
            return 1;
        }
        present.push_back(id);
    }

    std::vector<unsigned char> buffer(REDEZIDI_LIST_BUFFER_SIZE);
    double list = 0, add = 0, remove = 0, registry = 0;
    for (int r = 0; r < rounds; ++r) {
        auto t = Clock::now();
        RegistryRead();
        registry += MicrosSince(t);

        std::uint32_t count = 0;
        t = Clock::now();
        VeraDive_RedeZidi_DeviceListQueryLocal(buffer.data(), REDEZIDI_LIST_BUFFER_SIZE, &count, &status);
        list += MicrosSince(t);
        if (count != 15) {
            std::fprintf(stderr, "expected 15 devices, the list has %u\n", count);
            return 1;
        }

        std::int32_t id = -1;
        t = Clock::now();
        const EXCEPTION_NUMBER added =
            VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, image, &id, 0, &status);
        add += MicrosSince(t);
        if (added != EN_SUCCESS) {
            std::fprintf(stderr, "add failed, status %d\n", status);
            return 1;
        }
        t = Clock::now();
        VeraDive_RedeZidi_DeviceRemove(id, &status);
        remove += MicrosSince(t);
    }
    for (const std::int32_t id : present)
        VeraDive_RedeZidi_DeviceRemove(id, &status);

    const double base = registry / rounds;
    std::printf("%d rounds with 15 devices present; baseline: one registry value read %.1f us\n", rounds, base);
    for (const auto& [name, total] : {std::pair{"list", list}, std::pair{"add", add}, std::pair{"remove", remove}})
        std::printf("%-6s %9.1f us per call, ratio %6.1f to the registry read\n", name, total / rounds,
                    base > 0 ? total / rounds / base : 0.0);
    return 0;
}
