// The decisions of the virtual-drive pages, the page openers and the driver installer that need no window
// system: what the command line asks for, which devices the add-drive page trims, how a device's name is shown,
// and the parameter texts of the driver tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the main window does with its command line at its first activation. `params` are the parameters
// without the program path; `fileExists` answers whether a path names an existing file.
struct CommandLineRequest {
    std::wstring imageFile;    // CmdImageFile
    std::wstring removeDrive;  // CmdRemoveDrive, normalised
    bool openRemovePage = false;
    bool openAddPage = false;
};
CommandLineRequest InterpretCommandLine(std::span<const std::wstring> params,
                                        const std::function<bool(const std::wstring&)>& fileExists);

// The drive after "/remove": a letter alone or a letter and colon gains the rest of "E:\"; any other text is
// kept as it is, letter case included.
std::wstring NormaliseRemoveDrive(std::wstring_view drive);

// Equal after the letters A to Z are lower-cased (no other character changes).
bool SameDriveRoot(std::wstring_view a, std::wstring_view b);

// One record of the engine's local device list.
struct ListedDevice {
    std::int32_t index = 0;
    std::int32_t targetId = 0;
    std::string name;  // the characters before the first zero of the record's name field
};

// The records of a device-list buffer of `size` bytes for a reported `count`. Records that would lie beyond
// the buffer are never read, so a count above what the buffer holds yields only the records inside it.
std::vector<ListedDevice> ReadDeviceList(const void* buffer, std::size_t size, std::uint32_t count);

// The count in the buffer's first 32 bits (0 for a buffer shorter than that).
std::uint32_t ListCountInBuffer(const void* buffer, std::size_t size);

// True when `count` records fit in a list buffer of `size` bytes.
bool ListCountValid(std::uint32_t count, std::size_t size);

// The 1-based list positions the add-drive page removes before it adds a device: every position from
// `maxVirtualDrives` to `count`. Nothing when the list query failed or its count does not fit the buffer: the
// positions then name no records that can be read.
std::vector<std::uint32_t> TrimPositions(bool queryOk, std::uint32_t count, std::size_t bufferSize,
                                         int maxVirtualDrives);

// The name as the remove-drive page shows it: a name starting with "TargetName=" (in any letter case) shows
// the text after that "="; any other name is shown whole.
std::string ShowTargetNameOf(const std::string& targetName);

// The runs of the driver tool and the parameter text of each; `folder` is the program folder with its trailing
// backslash.
enum class DriverToolRun { Check, Install, Update, Uninstall };
std::wstring DriverToolParameters(DriverToolRun run, std::wstring_view folder);

}  // namespace app
