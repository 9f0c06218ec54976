// The options page inside the test process, opened through the main window's Options action.
#include <gtest/gtest.h>

#include "Application.h"
#include "MainForm.h"
#include "TestClient.h"
#include "VDOptionsUnit.h"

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

    static app::TMainForm* form;
};
app::TMainForm* OptionsPage::form = nullptr;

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
