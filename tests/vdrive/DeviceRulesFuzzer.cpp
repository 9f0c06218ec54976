// Fuzz target for the stand-in engine's virtual-device rules: the volume label reader over raw image bytes, and
// the store repair and list fill over store entries made from the same bytes (one entry a line, its fields
// separated by '|': key, type, persistent, image, letter, label; an empty field is a missing value).
#include "VirtualDevices.h"

#include "VeraDive.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cvsim::IsoVolumeLabel(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cvsim::CheckImagePathText(text);

    std::vector<cvsim::StoredDevice> stored;
    for (const std::string_view line : Split(text, '\n')) {
        const auto f = Split(line, '|');
        cvsim::StoredDevice s;
        s.key = std::string(f[0]);
        auto number = [&](std::size_t i) -> std::optional<std::uint32_t> {
            if (i >= f.size() || f[i].empty())
                return std::nullopt;
            return static_cast<std::uint32_t>(static_cast<unsigned char>(f[i][0]) - '0');
        };
        auto textAt = [&](std::size_t i) -> std::optional<std::string> {
            if (i >= f.size() || f[i].empty())
                return std::nullopt;
            return std::string(f[i]);
        };
        s.type = number(1);
        s.persistent = number(2);
        s.image = textAt(3);
        s.letter = textAt(4);
        s.label = textAt(5);
        stored.push_back(std::move(s));
        if (stored.size() > 64)
            break;
    }
    const cvsim::StoreRepair repair = cvsim::RepairStore(stored);
    std::vector<unsigned char> buffer(REDEZIDI_LIST_BUFFER_SIZE);
    cvsim::FillDeviceList(buffer.data(), buffer.size(), repair.devices, nullptr);
    cvsim::FirstFreeLetter(size ? data[0] * 0x01010101u : 0, repair.devices);
    return 0;
}
