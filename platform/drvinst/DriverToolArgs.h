// What the stand-in driver tool drvinst.exe is asked to do, decided from its arguments. Portable: the decision
// and the package check are tested natively; drvinst.cpp carries them out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drvtool {

// The one device the tool knows.
constexpr std::wstring_view kHardwareId = L"ROOT\\VezurudeDazu";

// Exit codes. The installer relies only on 0 from -check meaning "installed".
enum ExitCode : int {
    kExitOk = 0,
    kExitNotInstalled = 1,     // -check: the driver is not there
    kExitNoPackage = 2,        // the package description is missing or is a folder
    kExitAccessDenied = 5,     // the install state could not be written
    kExitBadPackage = 13,      // the package does not describe this device
    kExitBadArguments = 87,    // anything the tool does not understand
};

enum class Command { None, Check, Install, Update, Uninstall };

struct Request {
    Command command = Command::None;  // None: the arguments were not understood
    std::wstring package;             // -install, -update: the package description's path
    std::wstring message;             // -uninstall: the text to show the user, may be empty
};

// Args are the arguments after the program's name, quotes already removed. Accepted:
//   -check <id>     -install <id> <package>     -update <id> <package>     -uninstall <id> [<message>]
// with <id> the hardware id above (letter case aside) and the switch also written with '/'.
Request ParseRequest(const std::vector<std::wstring>& args);

// True when the text of a package description names the hardware id (letter case aside).
bool PackageNamesDevice(std::string_view text);

}  // namespace drvtool
