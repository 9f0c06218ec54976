/*
 * Implements the virtual-drive rules that need no system call: checking an image path's text,
 * reading the ISO 9660 volume label from an image's descriptor sectors, picking a free drive
 * letter, building each device's listing name and the caller's list buffer, and sorting raw store
 * entries into a consistent device list. RepairStore runs ParseTargetKey and CheckImagePathText on
 * each entry, then sorts by target id before letters are checked, so a letter two devices share
 * stays with the lower id. FillDeviceList calls DeviceName for each entry it writes. No function
 * keeps state between calls; each works only on its arguments.
 */
#include "VirtualDevices.h"

#include "SimDescription.h"
#include "VeraDive.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace cvsim {

// The checks run in this order and the first one that fails answers, so an empty path is Empty and
// a 300-character path is TooLong even if it also holds a wildcard.
PathProblem CheckImagePathText(std::string_view path)
{
    if (path.empty())
        return PathProblem::Empty;
    if (path.size() > kMaxImagePath)
        return PathProblem::TooLong;
    // Control characters below 0x20 are refused as well, so a path holding a tab is InvalidName
    // just as one holding '*' is.
    if (path.find_first_of("?*") != std::string_view::npos)
        return PathProblem::InvalidName;
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20)
            return PathProblem::InvalidName;
    return PathProblem::None;
}

// Bytes must begin at the first volume descriptor, sector 16 of the image. Each 2,048-byte sector
// is one descriptor, with its type in byte 0 and the standard identifier in bytes 1 to 5. Scanning
// stops at a sector that does not fit in Size, after 16 sectors, at a sector without the
// identifier, or at the terminator, so a primary descriptor beyond any of these is never found.
std::string IsoVolumeLabel(const unsigned char* bytes, std::size_t size)
{
    if (!bytes)
        return {};
    // (sector + 1) * 2048 <= size keeps the whole descriptor inside the buffer: with size 4,096
    // sectors 0 and 1 are looked at, with 4,095 only sector 0.
    for (std::size_t sector = 0; sector < kIsoDescriptorScan && (sector + 1) * kIsoSectorSize <= size; ++sector) {
        const unsigned char* d = bytes + sector * kIsoSectorSize;
        if (std::memcmp(d + 1, "CD001", 5) != 0)
            return {};  // not a volume descriptor: the set has ended or never began
        if (d[0] == 255)
            return {};  // the set's terminator
        if (d[0] != 1)
            continue;  // a boot record or a supplementary descriptor
        // The volume identifier is the 32 bytes at offset 40 of a primary descriptor. It is cut at
        // the first zero byte; find gives npos when there is none, and min then keeps all 32.
        // Padding blanks are trimmed after that.
        std::string label(reinterpret_cast<const char*>(d + 40), 32);
        label.resize(std::min(label.find('\0'), label.size()));
        while (!label.empty() && label.back() == ' ')
            label.pop_back();
        // Replacement comes after trimming, so "DISC\x01" followed by blanks becomes "DISC_"
        // rather than keeping the blanks.
        for (char& c : label)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                c = '_';
        return label;
    }
    return {};
}

// Bit (letter - 'A') of the mask marks a letter the system already uses: with mask 0x0C (C and D
// in use) and a device holding E, the answer is 'F'.
char FirstFreeLetter(std::uint32_t logicalDrives, const std::vector<VirtualDevice>& devices)
{
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (logicalDrives & (1u << (letter - 'A')))
            continue;
        const bool held = std::any_of(devices.begin(), devices.end(),
                                      [&](const VirtualDevice& d) { return d.letter == letter; });
        if (!held)
            return letter;
    }
    return 0;
}

// The label wins when there is one; otherwise the text after the last backslash, slash or colon is
// used, found with isLead so the trail byte of a double-byte character is not taken for a
// separator. "D:\img\disc.iso" without a label gives "TargetName=disc.iso"; a path with no
// separator is used whole.
std::string DeviceName(const VirtualDevice& device, rt::LeadBytePredicate isLead)
{
    if (!device.label.empty())
        return "TargetName=" + device.label;
    const auto cut = rt::FindLastOfAnsi(device.image, "\\/:", isLead);
    return "TargetName=" + (cut == std::string::npos ? device.image : device.image.substr(cut + 1));
}

// Entries are built on the stack and copied with memcpy, so the byte buffer needs no alignment.
// The count written first is the full device count even when fewer entries fit: with Size 2,068
// and three 1,032-byte entries, room is (2068 - 4) / 1032 = 2, so two entries are written and 2
// returned while the count says 3.
std::size_t FillDeviceList(void* buffer, std::size_t size, const std::vector<VirtualDevice>& devices,
                           rt::LeadBytePredicate isLead)
{
    auto* out = static_cast<unsigned char*>(buffer);
    const auto count = static_cast<std::uint32_t>(devices.size());
    std::memcpy(out, &count, sizeof count);
    // Relies on Size >= 4; the list query checks this before calling.
    const std::size_t room = (size - sizeof count) / sizeof(REDEZIDI_DEVICE_LIST_ENTRY);
    const std::size_t written = std::min(room, devices.size());
    for (std::size_t i = 0; i < written; ++i) {
        REDEZIDI_DEVICE_LIST_ENTRY entry{};
        entry.m__LONG__Index = static_cast<std::int32_t>(i);
        entry.m__LONG__TargetId = devices[i].targetId;
        CopyText(entry.m__CHAR__Name, sizeof entry.m__CHAR__Name, DeviceName(devices[i], isLead));
        std::memcpy(out + sizeof count + i * sizeof entry, &entry, sizeof entry);
    }
    return written;
}

std::string TargetKey(std::int32_t targetId) { return std::to_string(targetId); }

// Accepts only the text TargetKey makes for a non-negative id: digits only, no sign, no leading
// zero ("07" is refused, "0" kept), at most ten digits. Ten digits fit in the 64-bit value without
// overflow, and the INT32_MAX check then refuses "2147483648".
std::optional<std::int32_t> ParseTargetKey(std::string_view key)
{
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : key) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The first failing check names the reason, so a key "abc" with no type is dropped as "abc: not a
// target id". Only entries that pass every earlier check reach seen, so a dropped entry never
// makes a later one with the same id a duplicate.
StoreRepair RepairStore(const std::vector<StoredDevice>& stored)
{
    StoreRepair repair;
    std::set<std::int32_t> seen;
    for (const StoredDevice& s : stored) {
        const auto id = ParseTargetKey(s.key);
        const char* problem = nullptr;
        if (!id)
            problem = "not a target id";
        else if (!s.type || *s.type != REDEZIDI_DEVICE_TYPE_DVD)
            problem = "no DVD device type";
        else if (!s.image || CheckImagePathText(*s.image) != PathProblem::None)
            problem = "no usable image path";
        else if (!seen.insert(*id).second)
            problem = "duplicate target id";
        if (problem) {
            repair.dropped.push_back(s.key + ": " + problem);
            continue;
        }
        VirtualDevice d;
        d.targetId = *id;
        d.image = *s.image;
        d.persistent = s.persistent.value_or(0) != 0;
        d.label = s.label.value_or("");
        if (s.letter && s.letter->size() == 1) {
            // Clearing bit 0x20 turns an ASCII "d" into 'D'; any result outside C to Z leaves the
            // device without a letter.
            const char c = static_cast<char>((*s.letter)[0] & ~0x20);  // upper case
            if (c >= 'C' && c <= 'Z')
                d.letter = c;
        }
        repair.devices.push_back(d);
    }
    // Sorting before letters are checked makes the lowest target id keep a shared letter: ids 5
    // and 2 both stored with "E" leave E with 2, and 5 loses it.
    std::sort(repair.devices.begin(), repair.devices.end(),
              [](const VirtualDevice& a, const VirtualDevice& b) { return a.targetId < b.targetId; });
    std::set<char> taken;
    for (VirtualDevice& d : repair.devices) {
        if (d.letter && !taken.insert(d.letter).second)
            d.letter = 0;
        // Devices that had no usable letter in the store are listed here too, not only those that
        // lost theirs to a lower id.
        if (!d.letter)
            repair.relettered.push_back(d.targetId);
    }
    return repair;
}

}  // namespace cvsim
