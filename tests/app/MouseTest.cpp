// The mouse as a user meets it: the program started as its own process and clicked from here with real input. A
// double-click on a tile opens its page and does nothing more, though a control of the page now lies under the
// pointer; a click of its own on that page still works.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Application.h"
#include "MainForm.h"
#include "MakeDvdUnit.h"
#include "TestClient.h"
#include "TileCentre.h"

namespace {

const wchar_t kEngineKey[] = L"Software\\Zidedu Rededivu Software\\RedeZidi";
const wchar_t kGeneralKey[] = L"Software\\CorvantaInt\\General";
const wchar_t kRestartBox[] = L"Create drive on restart";

std::wstring Program() { return tc::ShipDir() + L"cvvd2021.exe"; }

// A window's rectangle in the client coordinates of `main`.
RECT RectIn(HWND main, HWND window)
{
    RECT r = tc::ScreenRect(window);
    ::MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Checked(HWND box) { return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The program with its tiles, the driver installed, wearing the shipped light skin by its full path, so that a main
// window of this process wears it too and lays its tiles out alike.
class Mouse : public testing::Test {
protected:
    void SetUp() override
    {
        const DWORD installed = 1;
        ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kEngineKey, L"DriverInstalled", REG_DWORD, &installed, sizeof(installed));
        const std::wstring skin = tc::ShipDir() + L"SKINS\\Windows 11 Light\\Windows 11 Light.vsf";
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kGeneralKey, L"DSkin22", REG_SZ, skin.c_str(),
                          static_cast<DWORD>((skin.size() + 1) * sizeof(wchar_t)));
        process = std::make_unique<tc::Process>();
        ASSERT_TRUE(process->Start(Program(), L""));
        main = tc::WaitWindow(L"TMainForm", nullptr, process->Id());
        ASSERT_NE(main, nullptr);
        panel = tc::FindChild(main, L"CvHtPanel", nullptr, true);
        ASSERT_NE(panel, nullptr);
        ASSERT_NO_FATAL_FAILURE(MeasureAddTileAndBox());
    }
    void TearDown() override
    {
        if (main && ::IsWindow(main))
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        if (process)
            process->WaitExit(10000);
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kGeneralKey, L"DSkin22");
    }

    // Where, in the program's client area, the add page's restart box will lie once the add tile opened the page, and
    // a point of the tile over it: measured on a main window of this process brought to the program's size, which
    // opens its own add page and goes again.
    void MeasureAddTileAndBox()
    {
        ui::Application::Instance().Initialize();
        auto layout = std::make_unique<app::TMainForm>();
        layout->Create();
        layout->Show();
        const RECT outer = tc::ScreenRect(main);
        ::SetWindowPos(layout->Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ui::Application::Instance().ProcessMessages();
        RECT tile = TileRect(*layout, L"1");
        ::MapWindowPoints(layout->dxtile.Handle(), layout->Handle(), reinterpret_cast<POINT*>(&tile), 2);
        layout->AddDriveButtClick();
        ASSERT_NE(app::MakeDvdForm, nullptr);
        box = RectIn(layout->Handle(), app::MakeDvdForm->cxCheckBox1.Handle());
        layout.reset();
        RECT both{};
        ASSERT_TRUE(::IntersectRect(&both, &tile, &box)) << "the add tile lies over the restart box of its page";
        overBox = {(both.left + both.right) / 2, (both.top + both.bottom) / 2};
    }

    // The restart box of the program's add page, once the page is open.
    HWND WaitRestartBox()
    {
        HWND found = nullptr;
        tc::WaitFor([&] { return (found = tc::FindChild(main, L"Button", kRestartBox, true)) != nullptr; });
        return found;
    }

    std::unique_ptr<tc::Process> process;
    HWND main = nullptr, panel = nullptr;
    // In the program's client coordinates.
    RECT box{};
    POINT overBox{};
};

// The second click of a double-click on the add tile lands on the restart box of the page the first one opened: it
// would ask for a drive that comes back after every restart.
TEST_F(Mouse, ADoubleClickOnTheAddTileOpensThePageAndLeavesTheBoxUnderItUnticked)
{
    const POINT p = overBox;
    tc::Clicks(main, {p, p});
    const HWND restart = WaitRestartBox();
    ASSERT_NE(restart, nullptr) << "the first click opened the add page";
    const RECT shown = RectIn(main, restart);
    ASSERT_TRUE(::PtInRect(&shown, p)) << "the box lies under the pointer";
    ::Sleep(1000);  // the fade is over, and the second click has come
    tc::SaveScreenshot(main, L"mouse-add-page-after-a-double-click-on-its-tile");
    EXPECT_FALSE(Checked(restart)) << "the second click of the double-click ticked the box";
    EXPECT_FALSE(::IsWindowVisible(panel)) << "the page stays open";

    // Once the double-click is over, a click of its own at the same point ticks the box.
    tc::Click(main, p.x, p.y);
    EXPECT_TRUE(tc::WaitFor([&] { return Checked(restart); }, 5000));
}

// A click on the page right after the click on the tile that opened it, but outside the system's double-click
// rectangle, is a click of its own: it ticks the box.
TEST_F(Mouse, AClickOnThePageRightAfterItsTileCountsOutsideTheDoubleClickRectangle)
{
    const POINT p = overBox;
    const POINT q{box.left + 8, (box.top + box.bottom) / 2};  // on the box's square, away from the tile's point
    ASSERT_GT(std::abs(q.x - p.x), ::GetSystemMetrics(SM_CXDOUBLECLK));

    tc::Clicks(main, {p, q});
    const HWND restart = WaitRestartBox();
    ASSERT_NE(restart, nullptr);
    EXPECT_TRUE(tc::WaitFor([&] { return Checked(restart); }, 5000)) << "the click on the page ticked the box";
    ::Sleep(500);
    tc::SaveScreenshot(main, L"mouse-add-page-after-a-click-right-after-its-tile");
}

}  // namespace
