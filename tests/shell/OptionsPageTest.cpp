// The options page inside the test process, opened through the main window's Options action and the tile ids, and
// when its window cannot be made; its base page at several screens' pixels per inch; and the autostart routine that
// nothing in the program calls, driven directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "Application.h"
#include "BaseFrame.h"
#include "CheckBox.h"
#include "Dpi.h"
#include "Layout.h"
#include "MainForm.h"
#include "ProductConstants.h"
#include "TestClient.h"
#include "VDOptionsUnit.h"
#include "WindowRefusal.h"

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kValue[] = L"RUDU Vari";
const wchar_t kGeneralKey[] = L"Software\\CorvantaInt\\General";

class OptionsPage : public testing::Test {
protected:
    // The main window with the shipped light skin, as the program shows it.
    static void SetUpTestSuite()
    {
        ui::Application::Instance().Initialize();
        const std::wstring skin = tc::ShipDir() + L"SKINS\\Windows 11 Light\\Windows 11 Light.vsf";
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kGeneralKey, L"DSkin22", REG_SZ, skin.c_str(),
                          DWORD((skin.size() + 1) * sizeof(wchar_t)));
        form = new app::TMainForm();
        form->Create();
        form->Show();
    }
    static void TearDownTestSuite()
    {
        delete form;
        form = nullptr;
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kGeneralKey, L"DSkin22");
    }
    void SetUp() override { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue); }
    void TearDown() override { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue); }

    static void SetRunValue(DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue, type, data, size), ERROR_SUCCESS);
    }
    static void Open()
    {
        form->cxButton3Click();
        ui::Application::Instance().ProcessMessages();
    }

    static std::wstring RunValue()
    {
        wchar_t data[1024] = {};
        DWORD size = sizeof(data) - sizeof(wchar_t), type = 0;
        if (::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValue, RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS)
            return L"<none>";
        return type == REG_SZ ? std::wstring(data) : L"<not text>";
    }

    static app::TMainForm* form;
};
app::TMainForm* OptionsPage::form = nullptr;

ht::TElement Tile(const wchar_t* id)
{
    ht::TElement element;
    element.tag = L"a";
    element.attributes = {{L"id", id}};
    return element;
}

// The help action opens a web address; the shell under Wine hands it to its browser starter, which is given no
// browser here, so nothing outside the test starts.
class NoWebBrowser {
public:
    NoWebBrowser()
    {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers", REG_SZ, L"cv-no-browser", sizeof(L"cv-no-browser"));
    }
    ~NoWebBrowser() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers"); }

private:
    static constexpr const wchar_t* kKey = L"Software\\Wine\\WineBrowser";
};

TEST_F(OptionsPage, TileIdsHundredAndHundredTwoOpenTheOptionsAndTheHelp)
{
    form->dxtileUrlClick(Tile(L"100"));
    ui::Application::Instance().ProcessMessages();
    ASSERT_NE(app::OptionsForm, nullptr);
    EXPECT_EQ(app::CurrentTabIndex, 1);
    EXPECT_EQ(form->Label1.Text(), L"Configuration");
    EXPECT_TRUE(app::OptionsForm->Visible());
    form->CloseTab();

    // The help action leaves the culture it looked the section up with lower-cased.
    NoWebBrowser none;
    const std::wstring culture = app::CVStrings::UICulture;
    app::CVStrings::UICulture = L"DE-DE";
    form->dxtileUrlClick(Tile(L"102"));
    EXPECT_EQ(app::CVStrings::UICulture, L"de-de");
    EXPECT_EQ(app::CurrentTabIndex, -1) << "help opens no page";
    app::CVStrings::UICulture = culture;
}

// The base page scales itself when it is loaded: a layout drawn at 96 pixels per inch grows by the screen's pixels
// per inch / 96, fonts included, also where the screen differs from what the system reports (here the test sets it).
class TestFrame : public app::TBaseFrame {
public:
    TestFrame() : TBaseFrame(L"TTestFrame") {}
    ui::CheckBox box;

protected:
    void CreateComponents() override { box.Create(*this, ui::ControlArgs{{{24, 24, 577, 21}}, L"box"}); }
};

// The screen the forms that scale themselves read, for one test.
class Screen {
public:
    explicit Screen(unsigned dpi) { ui::SetScreenPixelsPerInch(dpi); }
    ~Screen() { ui::SetScreenPixelsPerInch(0); }
};

LONG FontHeight(HWND control)
{
    LOGFONTW lf{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
    return lf.lfHeight;
}

TEST(BaseFrame, LoadedScalesThePageFromItsLayoutAt96ToTheScreensPixelsPerInch)
{
    ui::Application::Instance().Initialize();
    const LONG font96 = ui::Application::Instance().DefaultFont().lfHeight;
    struct Case {
        unsigned screen;
        LONG width;  // of the client area
        RECT box;    // left, top, width, height
        LONG font;
    } cases[] = {
        {96, 623, {24, 24, 577, 21}, font96},
        {144, 935, {36, 36, 866, 32}, ui::ScaleForDpi(font96, 144)},
        {192, 1246, {48, 48, 1154, 42}, ui::ScaleForDpi(font96, 192)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " pixels per inch");
        Screen screen(c.screen);
        TestFrame frame;
        frame.Create();
        ASSERT_NE(frame.Handle(), nullptr);
        EXPECT_FALSE(::GetWindowLongW(frame.Handle(), GWL_STYLE) & WS_THICKFRAME);
        // (A window of its own keeps the system's frame, whose caption need not follow, so only the width is exact.)
        EXPECT_EQ(tc::ClientSize(frame.Handle()).cx, c.width);
        RECT box = tc::ScreenRect(frame.box.Handle());
        ::MapWindowPoints(HWND_DESKTOP, frame.Handle(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right - box.left, c.box.right);
        EXPECT_EQ(box.bottom - box.top, c.box.bottom);
        EXPECT_EQ(FontHeight(frame.box.Handle()), c.font);
    }
    static_assert(std::is_base_of_v<app::TBaseFrame, app::TOptionsForm>, "the options page is such a page");
}

TEST_F(OptionsPage, APageWhoseWindowCannotBeMadeIsNotOpenedAndTheNextOpeningMakesIt)
{
    // The page of an earlier test goes, so this opening has to make it.
    std::erase_if(form->OwnedPages, [](const auto& page) { return page.get() == app::OptionsForm; });
    ASSERT_EQ(app::OptionsForm, nullptr);
    {
        tc::WindowRefusal refusal(L"TOptionsForm");
        ASSERT_TRUE(refusal.Active());
        Open();
        EXPECT_EQ(app::OptionsForm, nullptr);
        EXPECT_EQ(app::CurrentTabIndex, -1) << "the tile page stays";
        EXPECT_TRUE(::IsWindowVisible(form->dxtile.Handle()));
    }
    Open();
    ASSERT_NE(app::OptionsForm, nullptr);
    EXPECT_EQ(app::CurrentTabIndex, 1);
    EXPECT_TRUE(app::OptionsForm->Visible());
    form->CloseTab();
}

TEST_F(OptionsPage, SetTrayAutostartWritesTheRunValueStartsTheLauncherAndDeletesTheValue)
{
    const std::wstring program = tc::ShipDir() + L"cvvd2021.exe";
    const auto before = tc::FindTopWindows(L"TTrayForm", nullptr, 0, false);
    app::SetTrayAutostart(true, program);
    EXPECT_EQ(RunValue(), program + L" -tray") << "the path without quotes, a blank and -tray";
    EXPECT_TRUE(app::IsTrayAutostartSet());

    // The launcher runs at once: a new process in tray mode. It is ended as its own Exit would, icon and all.
    HWND launcher = nullptr;
    EXPECT_TRUE(tc::WaitFor(
        [&] {
            for (HWND w : tc::FindTopWindows(L"TTrayForm", nullptr, 0, false))
                if (std::find(before.begin(), before.end(), w) == before.end())
                    launcher = w;
            return launcher != nullptr;
        },
        15000))
        << "the launcher was started";
    if (launcher) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(launcher, &pid);
        EXPECT_NE(pid, ::GetCurrentProcessId());
        HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
        ::PostMessageW(launcher, WM_CLOSE, 0, 0);
        if (process) {
            if (::WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
                ::TerminateProcess(process, 1);
            ::CloseHandle(process);
        }
    }

    app::SetTrayAutostart(false, program);
    EXPECT_EQ(RunValue(), L"<none>");
    app::SetTrayAutostart(false, program);  // nothing to delete: nothing happens
    EXPECT_FALSE(app::IsTrayAutostartSet());
}

TEST_F(OptionsPage, TheUnboundHandlerAppliesTheBoxThroughSetTrayAutostart)
{
    // Only the cleared box is applied here: a ticked one would start this test program as a launcher.
    SetRunValue(REG_SZ, L"x", sizeof(L"x"));
    Open();
    ASSERT_TRUE(app::OptionsForm->cxCheckBox1.Checked());
    app::OptionsForm->cxCheckBox1.SetChecked(false);
    EXPECT_TRUE(app::IsTrayAutostartSet()) << "clearing the box alone changes nothing";
    app::OptionsForm->cxCheckBox1PropertiesChange();
    EXPECT_FALSE(app::IsTrayAutostartSet());
    form->CloseTab();
}

TEST_F(OptionsPage, ShowsUnderItsHeaderWhetherTheLauncherStartsAtLogOn)
{
    const wchar_t data[] = L"C:\\Program Files\\Corvanta\\cvvd2021.exe -tray";
    SetRunValue(REG_SZ, data, sizeof(data));
    Open();
    ASSERT_NE(app::OptionsForm, nullptr);
    app::TOptionsForm& page = *app::OptionsForm;
    EXPECT_EQ(::GetParent(page.Handle()), form->Handle()) << "embedded in the main window";
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(app::CurrentTabIndex, 1);
    EXPECT_EQ(form->Label1.Text(), L"Configuration");
    EXPECT_EQ(form->Label2.Text(), L"");
    EXPECT_EQ(form->scImage1.ImageIndex(), 1);
    EXPECT_EQ(page.cxCheckBox1.Text(), L"Run as &Tray on Startup");
    EXPECT_TRUE(page.cxCheckBox1.Checked());
    EXPECT_FALSE(page.cxButton6.Visible()) << "the page is left with the back button or Esc";
    ::RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_ERASE);
    tc::SaveScreenshot(form->Handle(), L"options-page");

    form->CloseTab();
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue);
    Open();
    EXPECT_EQ(app::OptionsForm, &page) << "the page is created once";
    EXPECT_FALSE(page.cxCheckBox1.Checked()) << "read again at every opening";
    form->CloseTab();
}

TEST_F(OptionsPage, AnyDataOfTheValueCountsAndTickingWritesNothing)
{
    const DWORD number = 0;
    SetRunValue(REG_DWORD, &number, sizeof(number));
    Open();
    EXPECT_TRUE(app::OptionsForm->cxCheckBox1.Checked());
    SetRunValue(REG_SZ, L"", sizeof(wchar_t));
    EXPECT_TRUE(app::IsTrayAutostartSet());

    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue);
    Open();
    ::SendMessageW(app::OptionsForm->cxCheckBox1.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(app::OptionsForm->cxCheckBox1.Checked());
    EXPECT_FALSE(app::IsTrayAutostartSet()) << "the box shows the setting; it does not change it";
    form->CloseTab();
}

TEST_F(OptionsPage, AMissingRunKeyReadsAsOffAndIsCreated)
{
    HKEY key = nullptr;
    DWORD values = 0, subkeys = 0;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                           nullptr, nullptr);
        ::RegCloseKey(key);
        if (values || subkeys)
            GTEST_SKIP() << "the Run key holds other entries";
        ASSERT_EQ(::RegDeleteKeyW(HKEY_CURRENT_USER, kRunKey), ERROR_SUCCESS);
    }
    EXPECT_FALSE(app::IsTrayAutostartSet());
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    ::RegCloseKey(key);
}

}  // namespace
