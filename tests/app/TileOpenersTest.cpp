// The tiles of the main window inside the test process, against the stand-in engine: tile "1" with the driver
// missing runs the installer (this program's copy beside the test, elevated, as a second process), which installs
// the driver, and the add-drive page opens, or with a driver tool that never installs it, runs it twice and gives
// up quietly; the add-drive page's Start from the tile; tile "2" lists the drives and removes the chosen one; tile
// "3" opens the disc-to-ISO page.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "GrabUnit.h"
#include "MainForm.h"
#include "MakeDvdUnit.h"
#include "RemoveDvd.h"
#include "ShellRoutines.h"
#include "TestClient.h"
#include "TileCentre.h"
#include "VeraDive.h"
#include "VirtualDeviceList.h"
#include "WindowRefusal.h"

namespace {

const wchar_t kEngineKey[] = L"Software\\Zidedu Rededivu Software\\RedeZidi";

void SetDriverInstalled(DWORD on)
{
    HKEY k = nullptr;
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEngineKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &k,
                      nullptr);
    ::RegSetValueExW(k, L"DriverInstalled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    ::RegCloseKey(k);
}

std::string ImagePath(const char* volume)
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + volume + ".iso";
    tc::WriteTinyIso(std::wstring(path.begin(), path.end()), volume);
    return path;
}

std::int32_t AddDevice(const char* volume)
{
    const std::string path = ImagePath(volume);
    std::int32_t target = -1, status = 0;
    VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, path.c_str(), &target, 0, &status);
    return target;
}

// The engine's persistent flag of a device, as the stand-in keeps it; -1 when it has none.
int PersistentFlag(std::int32_t targetId)
{
    const std::wstring key = std::wstring(kEngineKey) + L"\\Devices\\" + std::to_wstring(targetId);
    DWORD value = 0, size = sizeof(value);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"Persistent", RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6432KEY,
                       nullptr, &value, &size) != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(value);
}

// Answers every centred message box of this process with OK while it lives, and counts them.
class MessageWatch {
public:
    MessageWatch()
        : thread_([this] {
              while (!stop_) {
                  for (HWND box : tc::FindTopWindows(L"TMessageForm", nullptr, ::GetCurrentProcessId())) {
                      ++shown_;
                      ::PostMessageW(::FindWindowExW(box, nullptr, L"Button", L"OK"), BM_CLICK, 0, 0);
                      tc::WaitGone(box, 5000);
                  }
                  ::Sleep(20);
              }
          })
    {
    }
    ~MessageWatch()
    {
        stop_ = true;
        thread_.join();
    }
    int Shown() const { return shown_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> shown_{0};
    std::thread thread_;
};

ht::TElement Tile(const wchar_t* id)
{
    ht::TElement element;
    element.tag = L"a";
    element.attributes = {{L"id", id}};
    return element;
}

class Tiles : public testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::Instance().Initialize();
        std::int32_t status = 0;
        SetDriverInstalled(1);
        for (std::int32_t id : VirtualDeviceIds())
            VeraDive_RedeZidi_DeviceRemove(id, &status);
        form = std::make_unique<app::TMainForm>();
        form->Create();
        form->Show();
        app::CurrentTabIndex = -1;  // module state, kept from an earlier test's window
    }
    void TearDown() override
    {
        form.reset();
        std::int32_t status = 0;
        for (std::int32_t id : VirtualDeviceIds())
            VeraDive_RedeZidi_DeviceRemove(id, &status);
        SetDriverInstalled(1);
    }

    std::unique_ptr<app::TMainForm> form;
};

TEST_F(Tiles, AddTileWithTheDriverMissingInstallsItAndOpensThePage)
{
    SetDriverInstalled(0);
    form->dxtileUrlClick(Tile(L"1"));
    ASSERT_NE(app::MakeDvdForm, nullptr);
    EXPECT_EQ(app::CurrentTabIndex, 4) << "the driver answers after the installer ran, so the page is shown";
    EXPECT_EQ(form->Label1.Text(), L"Add Virtual Drive");
    EXPECT_EQ(form->Label2.Text(), L"Create Virtual Drive from ISO image.");
    EXPECT_TRUE(app::MakeDvdForm->Visible());
    DWORD installed = 0, size = sizeof(installed);
    EXPECT_EQ(::RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\CorvantaInt\\General", L"VDInstalled",
                             RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6432KEY, nullptr, &installed, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(installed, 1u);
}

// The driver tool beside the test program (which the installer started from the tile runs) swapped for the one
// that records its runs and never installs anything; put back afterwards.
class NeverInstallingTool {
public:
    NeverInstallingTool()
    {
        ::MoveFileExW((folder_ + L"drvinst.exe").c_str(), (folder_ + L"drvinst.real.exe").c_str(),
                      MOVEFILE_REPLACE_EXISTING);
        ::CopyFileW((folder_ + L"fake_drvinst.exe").c_str(), (folder_ + L"drvinst.exe").c_str(), FALSE);
        ::DeleteFileW((folder_ + L"drvinst.log").c_str());
        ::SetEnvironmentVariableW(L"CV_FAKE_TOOL_CHECK", L"1");
    }
    ~NeverInstallingTool()
    {
        ::SetEnvironmentVariableW(L"CV_FAKE_TOOL_CHECK", nullptr);
        ::MoveFileExW((folder_ + L"drvinst.real.exe").c_str(), (folder_ + L"drvinst.exe").c_str(),
                      MOVEFILE_REPLACE_EXISTING);
        ::DeleteFileW((folder_ + L"drvinst.log").c_str());
    }
    std::vector<std::string> Runs() const
    {
        std::ifstream in(std::filesystem::path(folder_ + L"drvinst.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.find(' ')));
        return lines;
    }

private:
    std::wstring folder_ = app::ProgramFolder();
};

TEST_F(Tiles, AddTileWithADriverThatStaysMissingRunsTheInstallerTwiceThenShowsNothing)
{
    SetDriverInstalled(0);
    NeverInstallingTool tool;
    MessageWatch messages;
    form->dxtileUrlClick(Tile(L"1"));
    EXPECT_EQ(tool.Runs(), (std::vector<std::string>{"-check", "-install", "-check", "-install"}))
        << "two installer runs, each checking and installing";
    EXPECT_EQ(app::CurrentTabIndex, -1) << "the start page stays";
    ASSERT_NE(app::MakeDvdForm, nullptr);
    EXPECT_FALSE(app::MakeDvdForm->Visible());
    EXPECT_TRUE(form->dxtile.Visible());
    EXPECT_EQ(messages.Shown(), 0);
}

// Start on the page opened from the tile, with seven devices: the sixth and seventh go, the first five stay, and
// the new one is added with the engine's persistent flag from the restart box. The page stays, with no message.
TEST_F(Tiles, AddPageStartKeepsFiveDevicesAddsTheNewOneAndStays)
{
    std::vector<std::int32_t> seven;
    for (const char* volume : {"SEVEN1", "SEVEN2", "SEVEN3", "SEVEN4", "SEVEN5", "SEVEN6", "SEVEN7"})
        seven.push_back(AddDevice(volume));
    ASSERT_EQ(VirtualDeviceIds(), seven);
    form->dxtileUrlClick(Tile(L"1"));
    ASSERT_EQ(app::CurrentTabIndex, 4);
    app::TMakeDvdForm& page = *app::MakeDvdForm;

    struct Case {
        bool restart;
        std::vector<std::int32_t> kept;  // the devices that stay, before the new one
    } cases[] = {
        {true, {seven[0], seven[1], seven[2], seven[3], seven[4]}},
        // Six now: the sixth (the one added above) goes.
        {false, {seven[0], seven[1], seven[2], seven[3], seven[4]}},
    };
    for (const Case& c : cases) {
        MessageWatch messages;
        const std::string image = ImagePath(c.restart ? "KEPT" : "GONE");
        page.cxTextEdit1.SetText(std::wstring(image.begin(), image.end()));
        page.cxCheckBox1.SetChecked(c.restart);
        page.cxButton2.Click();
        std::vector<std::int32_t> expected = c.kept;
        expected.push_back(page.ActionTargetId());
        EXPECT_EQ(VirtualDeviceIds(), expected) << "restart box " << c.restart;
        EXPECT_EQ(PersistentFlag(page.ActionTargetId()), c.restart ? 1 : 0);
        EXPECT_EQ(app::CurrentTabIndex, 4) << "the page stays";
        EXPECT_TRUE(page.Visible());
        EXPECT_EQ(messages.Shown(), 0) << "a success from the tile shows no message";
    }
}

TEST_F(Tiles, RemoveTileListsTheDrivesAndRemovesTheChosenOne)
{
    const std::int32_t first = AddDevice("FIRST");
    const std::int32_t second = AddDevice("SECOND");
    form->dxtileUrlClick(Tile(L"2"));
    ASSERT_NE(app::RemoveDvdForm, nullptr);
    EXPECT_EQ(app::CurrentTabIndex, 5);
    EXPECT_EQ(form->Label1.Text(), L"Remove Virtual Drive");
    app::TRemoveDvdForm& page = *app::RemoveDvdForm;
    ASSERT_EQ(page.lvSPDL.Count(), 2);
    EXPECT_EQ(page.lvSPDL.ItemText(0, 1), L"FIRST");
    EXPECT_EQ(page.lvSPDL.ItemText(1, 1), L"SECOND");
    EXPECT_FALSE(page.cxButton1.Enabled());
    for (int column = 0; column < 5; ++column) {
        wchar_t caption[64] = {};
        LVCOLUMNW col{LVCF_TEXT};
        col.pszText = caption;
        col.cchTextMax = 64;
        page.lvSPDL.SendMsg(LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&col));
        EXPECT_GT(page.lvSPDL.SendMsg(LVM_GETCOLUMNWIDTH, column),
                  page.lvSPDL.SendMsg(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(caption)) + 8)
            << "the whole caption shows: " << testing::PrintToString(std::wstring(caption));
    }

    page.lvSPDL.Select(0);
    EXPECT_TRUE(page.cxButton1.Enabled());
    page.cxButton1.Click();
    EXPECT_EQ(VirtualDeviceIds(), std::vector<std::int32_t>{second});
    EXPECT_NE(first, second);
    EXPECT_EQ(app::CurrentTabIndex, -1) << "a removal from the tile returns to the start page";
}

TEST_F(Tiles, RemoveTileWithTheDriverMissingSaysTheListCannotBeRead)
{
    SetDriverInstalled(0);
    // The error goes through the centred message box; a second thread answers it.
    std::thread closer([] {
        HWND box = nullptr;
        for (int i = 0; i < 500 && !box; ++i, ::Sleep(20))
            box = ::FindWindowW(L"TMessageForm", L"Corvanta");
        if (box)
            ::PostMessageW(::FindWindowExW(box, nullptr, L"Button", L"OK"), BM_CLICK, 0, 0);
    });
    form->dxtileUrlClick(Tile(L"2"));
    closer.join();
    EXPECT_EQ(app::CurrentTabIndex, -1) << "the page is not shown";
}

}  // namespace

namespace {

// Pumps the test's own messages until `done` holds.
template <class F>
bool PumpUntil(F done, DWORD timeoutMs = 10000)
{
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!done()) {
        if (::GetTickCount64() > end)
            return false;
        ui::Application::Instance().ProcessMessages();
        ::Sleep(10);
    }
    return true;
}

}  // namespace

TEST_F(Tiles, MouseClicksOnTheTilesReachTheirOpeners)
{
    // The clicks come from the system's input queue, so they run through the panel's hit test and OnUrlClick.
    ui::Application::Instance().ProcessMessages();
    struct Case {
        const wchar_t* id;
        int tabIndex;
    } cases[] = {{L"1", 4}, {L"2", 5}, {L"3", 6}};
    for (const auto& c : cases) {
        const POINT p = TileCentre(*form, c.id);
        ASSERT_GE(p.x, 0) << "tile " << c.id << " has no box";
        std::thread clicker([&] { tc::Click(form->dxtile.Handle(), p.x, p.y); });
        EXPECT_TRUE(PumpUntil([&] { return app::CurrentTabIndex == c.tabIndex; })) << "tile " << c.id;
        clicker.join();
        form->CloseTab();
    }
    EXPECT_EQ(app::HelpPageName, L"burner-copy.html") << "tile 3 names the grab's help page";
    ASSERT_NE(app::GrabForm, nullptr);
    EXPECT_EQ(::GetParent(app::GrabForm->Handle()), form->Handle());
}

TEST_F(Tiles, APageWhoseWindowCannotBeMadeOpensNothingAndTheNextOpeningMakesIt)
{
    struct Case {
        const wchar_t* id;
        const wchar_t* pageClass;
        int tabIndex;
        ui::Form* (*page)();
    } cases[] = {
        {L"1", L"TMakeDvdForm", 4, [] { return static_cast<ui::Form*>(app::MakeDvdForm); }},
        {L"2", L"TRemoveDvdForm", 5, [] { return static_cast<ui::Form*>(app::RemoveDvdForm); }},
        {L"3", L"TGrabForm", 6, [] { return static_cast<ui::Form*>(app::GrabForm); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.id);
        {
            tc::WindowRefusal refusal(c.pageClass);
            ASSERT_TRUE(refusal.Active());
            form->dxtileUrlClick(Tile(c.id));
            EXPECT_EQ(c.page(), nullptr) << "no page without a window is kept";
            EXPECT_EQ(app::CurrentTabIndex, -1) << "the tile page stays";
            EXPECT_TRUE(::IsWindowVisible(form->dxtile.Handle()));
        }
        form->dxtileUrlClick(Tile(c.id));
        ASSERT_NE(c.page(), nullptr);
        EXPECT_EQ(app::CurrentTabIndex, c.tabIndex);
        EXPECT_TRUE(c.page()->Visible());
        form->CloseTab();
    }
}

TEST_F(Tiles, APageOpenedBeforeGoesOutOfSightWhenAnotherOpensAndComesBackWithItsTile)
{
    form->dxtileUrlClick(Tile(L"2"));
    ASSERT_NE(app::RemoveDvdForm, nullptr);
    form->CloseTab();
    EXPECT_TRUE(app::RemoveDvdForm->Visible()) << "beneath the tile page, the page stays as it was";
    form->dxtileUrlClick(Tile(L"1"));
    ASSERT_NE(app::MakeDvdForm, nullptr);
    EXPECT_TRUE(app::MakeDvdForm->Visible());
    EXPECT_FALSE(app::RemoveDvdForm->Visible()) << "nothing of it shows round the page in front";
    form->CloseTab();
    form->dxtileUrlClick(Tile(L"2"));
    EXPECT_EQ(app::CurrentTabIndex, 5);
    EXPECT_TRUE(app::RemoveDvdForm->Visible());
    EXPECT_FALSE(app::MakeDvdForm->Visible());
}
