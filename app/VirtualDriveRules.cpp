/*
 * Pure functions over strings and raw buffers: reading the command line, parsing the engine's
 * device-list buffer (a 32-bit count followed by fixed-size records), deriving trim positions from
 * that count, and building the driver tool's parameter texts.
 */
#include "VirtualDriveRules.h"

#include <algorithm>
#include <cstring>

#include "VeraDive.h"
#include "sbText.h"

namespace app {

namespace {

const wchar_t kAddSwitch[] = L"/add";
const wchar_t kRemoveSwitch[] = L"/remove";
const wchar_t kHardwareId[] = L"ROOT\\VezurudeDazu ";
const char kTargetNamePrefix[] = "TargetName=";

constexpr std::size_t kCountSize = sizeof(std::uint32_t);

// Guards the unsigned subtraction, so a buffer under 4 bytes holds no records. With room for 3
// records plus 2 spare bytes after the count, the division drops the spare bytes and gives 3.
std::size_t RecordsInBuffer(std::size_t size)
{
    return size < kCountSize ? 0 : (size - kCountSize) / sizeof(REDEZIDI_DEVICE_LIST_ENTRY);
}

wchar_t LowerAsciiLetter(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

// An empty text stays empty, and "E" and "E:" both become "E:\". A three-character "E:\" or any
// longer path comes back unchanged.
std::wstring NormaliseRemoveDrive(std::wstring_view drive)
{
    std::wstring result(drive);
    if (result.size() == 2)
        result += L"\\";
    else if (result.size() == 1)
        result += L":\\";
    return result;
}

CommandLineRequest InterpretCommandLine(std::span<const std::wstring> params,
                                        const std::function<bool(const std::wstring&)>& fileExists)
{
    CommandLineRequest r;
    if (params.empty())
        return r;
    const std::wstring& first = params[0];
    // Switches compare case-sensitively, so "/ADD" is treated as a file path. A switch with no
    // argument, or with more than one, sets no path but still opens its page through the flag
    // lines below.
    if (first == kAddSwitch) {
        if (params.size() == 2)
            r.imageFile = params[1];
    } else if (first == kRemoveSwitch) {
        if (params.size() == 2)
            r.removeDrive = NormaliseRemoveDrive(params[1]);
    } else if (fileExists && fileExists(first)) {
        r.imageFile = first;
    }
    r.openRemovePage = !r.removeDrive.empty() || first == kRemoveSwitch;
    r.openAddPage = !r.imageFile.empty() || first == kAddSwitch;
    return r;
}

bool SameDriveRoot(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return LowerAsciiLetter(x) == LowerAsciiLetter(y); });
}

std::uint32_t ListCountInBuffer(const void* buffer, std::size_t size)
{
    std::uint32_t count = 0;
    // memcpy reads the count without assuming the buffer is aligned for a 32-bit load.
    if (buffer && size >= kCountSize)
        std::memcpy(&count, buffer, kCountSize);
    return count;
}

bool ListCountValid(std::uint32_t count, std::size_t size) { return count <= RecordsInBuffer(size); }

std::vector<ListedDevice> ReadDeviceList(const void* buffer, std::size_t size, std::uint32_t count)
{
    std::vector<ListedDevice> out;
    if (!buffer)
        return out;
    // Takes the smaller of the reported count and what fits, so a count of 10 with room for 3
    // reads 3 records.
    const std::size_t n = std::min<std::size_t>(count, RecordsInBuffer(size));
    const auto* bytes = static_cast<const unsigned char*>(buffer) + kCountSize;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        REDEZIDI_DEVICE_LIST_ENTRY entry;
        std::memcpy(&entry, bytes + i * sizeof(entry), sizeof(entry));
        out.push_back({entry.m__LONG__Index, entry.m__LONG__TargetId, CharArrayToText(entry.m__CHAR__Name)});
    }
    return out;
}

std::vector<std::uint32_t> TrimPositions(bool queryOk, std::uint32_t count, std::size_t bufferSize,
                                         int maxVirtualDrives)
{
    std::vector<std::uint32_t> out;
    if (!queryOk || !ListCountValid(count, bufferSize) || maxVirtualDrives < 1)
        return out;
    // With maxVirtualDrives 4 and count 6 the positions are 4, 5 and 6; a count of 3 yields none.
    for (std::uint32_t p = static_cast<std::uint32_t>(maxVirtualDrives); p <= count; ++p)
        out.push_back(p);
    return out;
}

std::string ShowTargetNameOf(const std::string& targetName)
{
    // sizeof counts the terminating zero, so the prefix length is 11.
    constexpr std::size_t prefixLength = sizeof(kTargetNamePrefix) - 1;
    if (SameTextAnsi(LeftText(targetName, static_cast<std::int32_t>(prefixLength)), kTargetNamePrefix))
        return targetName.substr(prefixLength);
    return targetName;
}

std::wstring DriverToolParameters(DriverToolRun run, std::wstring_view folder)
{
    const std::wstring package = L"\"" + std::wstring(folder) + L"vezurudedazu.inf\"";
    switch (run) {
    case DriverToolRun::Check:
        return L"-check " + std::wstring(kHardwareId);
    case DriverToolRun::Install:
        return L"-install " + std::wstring(kHardwareId) + package;
    case DriverToolRun::Update:
        return L"-update " + std::wstring(kHardwareId) + package;
    case DriverToolRun::Uninstall:
        return L"-uninstall " + std::wstring(kHardwareId) +
               L"\"You have to reboot your machine to complete uninstallation\"";
    }
    return {};
}

}  // namespace app
