// The machine-wide store of the simulated virtual devices (Windows only; see README.md).
#pragma once

#include "VeraDive.h"
#include "VirtualDevices.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cvsim {

constexpr const char* kStoreParent = "Software\\Zidedu Rededivu Software\\RedeZidi";

// An engine result and the status that goes with it.
struct Outcome {
    EXCEPTION_NUMBER result;
    std::uint32_t status;
};

// The devices as the registry holds them, loaded under the machine-wide lock. Loading mends a damaged store and
// carries out a restart when one happened since the last load.
class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::uint32_t Load();  // 0 or the system error that kept the store from opening
    VirtualDevice* Find(std::int32_t targetId);
    std::uint32_t Save(const VirtualDevice& device);
    std::uint32_t Remove(std::int32_t targetId);  // also takes its drive letter away
    std::int32_t NextTargetId();                   // -1 when the ids are used up

    std::vector<VirtualDevice> devices;  // by ascending target id

private:
    void ReportRepair(const std::vector<std::string>& dropped);
    void Restart();

    void* FKey = nullptr;  // the Devices key
};

// Runs Body on the loaded store while holding the lock.
Outcome WithStore(const std::function<Outcome(Store&)>& body);
// Checks an image file and reads its volume label into Device (full path, label).
Outcome CheckImage(const char* path, VirtualDevice& device);
// Adds a DVD device for the image with the first free letter.
Outcome AddDevice(const char* imageFile, bool persistent, std::int32_t& targetId);

}  // namespace cvsim
