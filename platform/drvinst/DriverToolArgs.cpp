/*
 * Turns the tool's argument list into a Request and checks a package description's text for the
 * hardware id. ParseRequest first requires the second argument to equal kHardwareId, ignoring
 * case. It then reads the switch from the first argument and lets each command accept only its own
 * argument count. Anything else leaves the command as None.
 */
#include "DriverToolArgs.h"

#include <algorithm>
#include <cwctype>

namespace drvtool {
namespace {

bool SameLetters(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

Command SwitchOf(std::wstring_view arg)
{
    // A switch needs a leading '-' or '/' and at least one character after it, so a bare "-" or a
    // word without a prefix gives None.
    if (arg.size() < 2 || (arg[0] != L'-' && arg[0] != L'/'))
        return Command::None;
    arg.remove_prefix(1);
    if (SameLetters(arg, L"check"))
        return Command::Check;
    if (SameLetters(arg, L"install"))
        return Command::Install;
    if (SameLetters(arg, L"update"))
        return Command::Update;
    if (SameLetters(arg, L"uninstall"))
        return Command::Uninstall;
    return Command::None;
}

}  // namespace

Request ParseRequest(const std::vector<std::wstring>& args)
{
    Request request;
    if (args.size() < 2 || !SameLetters(args[1], kHardwareId))
        return request;
    const Command command = SwitchOf(args[0]);
    switch (command) {
    case Command::Check:
        if (args.size() == 2)
            request.command = command;
        break;
    case Command::Install:
    case Command::Update:
        // An empty package path is refused, so {"-install", id, ""} stays None.
        if (args.size() == 3 && !args[2].empty()) {
            request.command = command;
            request.package = args[2];
        }
        break;
    case Command::Uninstall:
        // The message is optional: two arguments give an empty message, three set it, and four or
        // more are refused.
        if (args.size() <= 3) {
            request.command = command;
            if (args.size() == 3)
                request.message = args[2];
        }
        break;
    case Command::None:
        break;
    }
    return request;
}

bool PackageNamesDevice(std::string_view text)
{
    const std::string_view id = "ROOT\\VezurudeDazu";
    // Only ASCII A-Z are lowered, so any other letters must match exactly.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return std::search(text.begin(), text.end(), id.begin(), id.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace drvtool
