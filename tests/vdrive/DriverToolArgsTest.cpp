// The stand-in driver tool's reading of its arguments, as the installer passes them and as garbage.
#include "DriverToolArgs.h"

#include <gtest/gtest.h>

using namespace drvtool;

// Each case gives the arguments and the command, package and message that ParseRequest must
// return. Check and uninstall carry no package, and the uninstall message may be left out. The
// last case shows that a switch may start with '/' and that both the switch and the device id
// match in any letter case.
TEST(DriverToolArgs, TheInstallersFourRuns)
{
    const std::wstring package = L"C:\\Program Files\\Corvanta VD\\vezurudedazu.inf";
    const struct {
        std::vector<std::wstring> args;
        Command command;
        std::wstring package, message;
    } cases[] = {
        {{L"-check", L"ROOT\\VezurudeDazu"}, Command::Check, L"", L""},
        {{L"-install", L"ROOT\\VezurudeDazu", package}, Command::Install, package, L""},
        {{L"-update", L"ROOT\\VezurudeDazu", package}, Command::Update, package, L""},
        {{L"-uninstall", L"ROOT\\VezurudeDazu", L"You have to reboot your machine to complete uninstallation"},
         Command::Uninstall, L"", L"You have to reboot your machine to complete uninstallation"},
        {{L"-uninstall", L"ROOT\\VezurudeDazu"}, Command::Uninstall, L"", L""},
        {{L"/CHECK", L"root\\vezurudedazu"}, Command::Check, L"", L""},
    };
    for (const auto& c : cases) {
        const Request r = ParseRequest(c.args);
        EXPECT_EQ(r.command, c.command) << c.args[0];
        EXPECT_EQ(r.package, c.package);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(DriverToolArgs, AnythingElseIsNotUnderstood)
{
    // These are refused: a missing or extra argument, another device, an empty package, a switch
    // without its '-' or with extra characters, an unknown switch, swapped order, and
    // 5000-character arguments.
    const std::vector<std::vector<std::wstring>> cases{
        {},
        {L"-check"},
        {L"-check", L"ROOT\\OtherDevice"},
        {L"-check", L"ROOT\\VezurudeDazu", L"extra"},
        {L"-install", L"ROOT\\VezurudeDazu"},
        {L"-install", L"ROOT\\VezurudeDazu", L""},
        {L"-update", L"ROOT\\VezurudeDazu", L"a.inf", L"b.inf"},
        {L"-uninstall", L"ROOT\\VezurudeDazu", L"one", L"two"},
        {L"-", L"ROOT\\VezurudeDazu"},
        {L"check", L"ROOT\\VezurudeDazu"},
        {L"-remove", L"ROOT\\VezurudeDazu"},
        {L"ROOT\\VezurudeDazu", L"-check"},
        {L"-check\u00e9", L"ROOT\\VezurudeDazu"},
        {std::wstring(5000, L'-'), std::wstring(5000, L'x')},
    };
    // The argument count in the message narrows down which case failed.
    for (const auto& args : cases)
        EXPECT_EQ(ParseRequest(args).command, Command::None) << args.size();
}

TEST(DriverToolArgs, APackageMustNameTheDevice)
{
    EXPECT_TRUE(PackageNamesDevice("[Models]\r\n%Desc% = Install, ROOT\\VezurudeDazu\r\n"));
    EXPECT_TRUE(PackageNamesDevice("root\\vezurudedazu"));
    EXPECT_FALSE(PackageNamesDevice(""));
    EXPECT_FALSE(PackageNamesDevice("ROOT\\Vezurude"));
    // These 18 bytes hold both halves of the id with a NUL between them, and that must not count
    // as the id.
    EXPECT_FALSE(PackageNamesDevice(std::string("ROOT\\Vezurude\0Dazu", 18)));
}
