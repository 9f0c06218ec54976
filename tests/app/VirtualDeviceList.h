// The engine's virtual devices as its list call gives them, for tests that set up or check the virtual drives.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "VeraDive.h"

// Every entry of the list, in the engine's order; none when the list cannot be read.
inline std::vector<REDEZIDI_DEVICE_LIST_ENTRY> VirtualDeviceEntries()
{
    std::vector<unsigned char> buf(REDEZIDI_LIST_BUFFER_SIZE);
    std::uint32_t count = 0;
    std::int32_t status = 0;
    std::vector<REDEZIDI_DEVICE_LIST_ENTRY> entries;
    if (VeraDive_RedeZidi_DeviceListQueryLocal(buf.data(), static_cast<std::uint32_t>(buf.size()), &count,
                                               &status) != EN_SUCCESS)
        return entries;
    for (std::uint32_t i = 0; i < count && i < REDEZIDI_LIST_MAX_ENTRIES; ++i) {
        REDEZIDI_DEVICE_LIST_ENTRY e;
        std::memcpy(&e, buf.data() + 4 + i * sizeof(e), sizeof(e));
        entries.push_back(e);
    }
    return entries;
}

// The target ids of the virtual devices.
inline std::vector<std::int32_t> VirtualDeviceIds()
{
    std::vector<std::int32_t> ids;
    for (const REDEZIDI_DEVICE_LIST_ENTRY& e : VirtualDeviceEntries())
        ids.push_back(e.m__LONG__TargetId);
    return ids;
}
