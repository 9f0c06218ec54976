// The simulated virtual-drive devices of the stand-in engine: the rules that need no system call. The store in the
// registry, the lock and the drive letters are in RedeZidi.cpp; README.md documents the whole behaviour.
// Portable: tested and fuzzed natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"

namespace cvsim {

struct VirtualDevice {
    std::int32_t targetId = -1;
    std::int32_t type = 3;  // REDEZIDI_DEVICE_TYPE; only DVD devices are ever added
    std::string image;      // ANSI path of the image file the device serves
    bool persistent = false;
    char letter = 0;        // 'C' to 'Z', 0 when the device has none
    std::string label;      // the image's ISO 9660 volume identifier, empty when it has none
};

// What every device answers to the information query.
constexpr const char* kDeviceVendor = "REDEZIDI";
constexpr const char* kDeviceProduct = "VIRTUAL DVD-ROM";
constexpr const char* kDeviceRevision = "1.00";

// The longest image path accepted, in ANSI characters: the system's path limit without the terminating zero.
constexpr std::size_t kMaxImagePath = 259;

enum class PathProblem { None, Empty, TooLong, InvalidName };
// Checks an image path as text, before the file is looked at. A question mark is what the conversion to the ANSI
// code page leaves for a character the code page lacks, so it (like the other wildcard) makes the name invalid.
PathProblem CheckImagePathText(std::string_view path);

// The first ISO 9660 primary volume descriptor's volume identifier, from the bytes that follow sector 16 of an
// image (the volume descriptor set, 2048 bytes a sector, ended by the terminator), trailing blanks trimmed;
// characters outside printable ASCII become '_'. Empty when there is no primary volume descriptor.
constexpr std::size_t kIsoSectorSize = 2048;
constexpr std::uint64_t kIsoDescriptorOffset = 16 * kIsoSectorSize;
constexpr std::size_t kIsoDescriptorScan = 16;  // sectors looked at, at most
std::string IsoVolumeLabel(const unsigned char* bytes, std::size_t size);

// The first drive letter from C to Z that is neither in the system's drive mask (bit 0 is A) nor held by one of
// the devices; 0 when none is free. A and B are kept for floppy drives.
char FirstFreeLetter(std::uint32_t logicalDrives, const std::vector<VirtualDevice>& devices);

// The name text a device is listed with: "TargetName=" and its volume label, or the image's file name when the
// image has no label. The image path is cut between whole characters of its code page, whose lead bytes isLead
// tells (none when it is null).
std::string DeviceName(const VirtualDevice& device, rt::LeadBytePredicate isLead);

// Fills the caller's list buffer: a 32-bit count, then 1,032-byte entries (index, target id, name as DeviceName
// gives it). The count is the number of devices; only the entries that fit whole are written, nothing past Size.
// Returns how many were written. Needs Size >= 4.
std::size_t FillDeviceList(void* buffer, std::size_t size, const std::vector<VirtualDevice>& devices,
                           rt::LeadBytePredicate isLead);

// One device as read from the store: the subkey's name and whichever values were present with the right type.
struct StoredDevice {
    std::string key;
    std::optional<std::uint32_t> type, persistent;
    std::optional<std::string> image, letter, label;
};

struct StoreRepair {
    std::vector<VirtualDevice> devices;  // the valid ones, by ascending target id
    std::vector<std::string> dropped;    // keys of entries that cannot be used: "<key>: <reason>"
    std::vector<std::int32_t> relettered;  // target ids whose letter was lost to another device: they need a new one
};
// Sorts the usable entries out of what the store held. An entry is kept when its key is a target id (decimal,
// 0 to 2^31-1), its type is DVD and it names an image; a missing persistent flag counts as not persistent; a
// missing or malformed letter, or a letter an earlier device already holds, leaves the device without one (listed
// in relettered); a missing label is empty.
StoreRepair RepairStore(const std::vector<StoredDevice>& stored);

// Target id as a store key, and back (nullopt for anything but a plain decimal in range).
std::string TargetKey(std::int32_t targetId);
std::optional<std::int32_t> ParseTargetKey(std::string_view key);

}  // namespace cvsim
