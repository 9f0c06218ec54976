// drvinst.exe from the program folder, started as the installer starts it: its exit codes and the install state
// the engine's version call answers from.
#include "TestClient.h"

#include "VeraDive.h"

#include <gtest/gtest.h>

#include "../engine/EngineTestSupport.h"

#include <windows.h>

#include <string>

using namespace enginetest;

namespace {

constexpr const char* kStateKey = "Software\\Zidedu Rededivu Software\\RedeZidi";

// Starts drvinst.exe from the program folder with one command line and returns its exit code. It
// returns ~0u when the tool cannot start or runs past 30 seconds, a value no case here expects.
DWORD RunTool(const std::wstring& parameters)
{
    tc::Process p;
    if (!p.Start(tc::ShipDir() + L"drvinst.exe", parameters) || !p.WaitExit(30000))
        return ~0u;
    return p.ExitCode();
}

// An answer to the engine's version call is what the tests take as the driver being installed.
bool EngineSeesDriver()
{
    std::uint32_t major = 0, minor = 0;
    std::int32_t status = 0;
    return VeraDive_RedeZidi_GetVersion(&major, &minor, &status) == EN_SUCCESS;
}

}  // namespace

TEST(DriverTool, InstallsChecksAndUninstallsAsTheInstallerAsks)
{
    // Clearing the DriverInstalled value starts the test with no driver, so the first check
    // answers 1.
    DeleteMachineValue(kStateKey, "DriverInstalled");
    const std::wstring folder = tc::ShipDir();
    // The blank after the device id is part of the command line these runs use.
    EXPECT_EQ(RunTool(L"-check ROOT\\VezurudeDazu "), 1u);
    EXPECT_FALSE(EngineSeesDriver());

    EXPECT_EQ(RunTool(L"-install ROOT\\VezurudeDazu \"" + folder + L"vezurudedazu.inf\""), 0u);
    EXPECT_EQ(RunTool(L"-check ROOT\\VezurudeDazu "), 0u);
    EXPECT_TRUE(EngineSeesDriver());
    EXPECT_EQ(RunTool(L"-update ROOT\\VezurudeDazu \"" + folder + L"vezurudedazu.inf\""), 0u);
    EXPECT_TRUE(EngineSeesDriver());

    // The quotes make the whole reboot message one argument, which an uninstall with a message
    // expects.
    EXPECT_EQ(RunTool(L"-uninstall ROOT\\VezurudeDazu \"You have to reboot your machine to complete uninstallation\""),
              0u);
    EXPECT_EQ(RunTool(L"-check ROOT\\VezurudeDazu "), 1u);
    EXPECT_FALSE(EngineSeesDriver());
}

TEST(DriverTool, APackageInAFolderWithBlanksInstalls)
{
    DeleteMachineValue(kStateKey, "DriverInstalled");
    // The blanks in the folder name check that the quoted package path arrives as one argument.
    const std::string folder = TempPath("cv driver package folder");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string package = folder + "\\vezurudedazu.inf";
    ASSERT_TRUE(CopyFileW((tc::ShipDir() + L"vezurudedazu.inf").c_str(),
                          std::wstring(package.begin(), package.end()).c_str(), FALSE));
    EXPECT_EQ(RunTool(L"-install ROOT\\VezurudeDazu \"" + std::wstring(package.begin(), package.end()) + L"\""), 0u);
    EXPECT_TRUE(EngineSeesDriver());
    DeleteFileA(package.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(DriverTool, BadPackagesAndGarbageArgumentsAreErrorExitsThatChangeNothing)
{
    DeleteMachineValue(kStateKey, "DriverInstalled");
    const std::string notPackage = TempPath("cv-not-a-package.inf");
    // This file has a Version section but never names the device. It fails with 13, not the 2 that
    // the missing path and the folder get.
    WriteFileText(notPackage, "[Version]\r\nSignature = \"$Windows NT$\"\r\n");
    const std::wstring notPackageW(notPackage.begin(), notPackage.end());
    const struct {
        std::wstring parameters;
        DWORD code;
    } cases[] = {
        {L"-install ROOT\\VezurudeDazu \"C:\\no such folder\\vezurudedazu.inf\"", 2},
        {L"-update ROOT\\VezurudeDazu \"C:\\windows\"", 2},
        {L"-install ROOT\\VezurudeDazu \"" + notPackageW + L"\"", 13},
        {L"", 87},
        {L"-install", 87},
        {L"-install ROOT\\VezurudeDazu", 87},
        {L"-check ROOT\\Other ", 87},
        {L"--check ROOT\\VezurudeDazu", 87},
        {L"\"\" \"\" \"\"", 87},
        {L"-check ROOT\\VezurudeDazu " + std::wstring(3000, L'x'), 87},
        {L"\xfeff\x263a -\x0441heck", 87},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunTool(c.parameters), c.code) << std::string(c.parameters.begin(), c.parameters.end());
    // None of the failing runs installed anything, so the engine still sees no driver.
    EXPECT_FALSE(EngineSeesDriver());
    DeleteFileA(notPackage.c_str());
}
