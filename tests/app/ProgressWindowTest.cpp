// The operation progress window inside this test program: its layout, its Cancel rules and its clock.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Application.h"
#include "TestClient.h"
#include "ufrmOperationProgress.h"

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        ui::Application::Instance().ProcessMessages();
        ::Sleep(20);
    }
}

class ProgressWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::Instance().Initialize();
        form.Create();
        ASSERT_NE(form.Handle(), nullptr);
    }
    void Esc()
    {
        ::PostMessageW(form.btnCancel.Handle(), WM_CHAR, 27, 1);
        Pump();
    }
    // What a user does (real input from a second thread) while this thread handles the window's messages, until
    // the handler has been called `want` times in all or a while has passed.
    void ByUser(const std::function<void()>& act, int want)
    {
        std::thread input(act);
        for (int i = 0; i < 100 && cancels < want; ++i)
            Pump();
        input.join();
        Pump();
        EXPECT_EQ(cancels, want);
    }

    TfrmOperationProgress form;
    int cancels = 0;
    TObject* sender = nullptr;
};

TEST_F(ProgressWindow, LayoutAndStartState)
{
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, form.ScaleValue(344));
    EXPECT_EQ(client.bottom, form.ScaleValue(127));
    const LONG style = ::GetWindowLongW(form.Handle(), GWL_STYLE);
    EXPECT_EQ(style & WS_SYSMENU, 0) << "no system menu, so no close box";
    EXPECT_EQ(form.btnCancel.Text(), L"Cancel");
    EXPECT_EQ(form.lblCancelling.Text(), L"Cancelling...");
    EXPECT_EQ(form.lblInfo.Text(), L"");
    EXPECT_FALSE(form.lblCancelling.Visible());
    EXPECT_FALSE(form.InProgress);
    EXPECT_TRUE(form.Animate.Open(::GetModuleHandleW(nullptr), L"CLOCK.AVI")) << "the clock is in the resources";
}

TEST_F(ProgressWindow, ShownWhileInProgressAndHiddenAfter)
{
    form.Show();
    Pump();
    EXPECT_TRUE(form.InProgress);
    form.Hide();
    Pump();
    EXPECT_FALSE(form.InProgress);
}

TEST_F(ProgressWindow, CancelWithoutHandlerChangesNothing)
{
    form.Show();
    form.btnCancel.Click();
    Esc();
    EXPECT_FALSE(form.lblCancelling.Visible());
    EXPECT_TRUE(form.btnCancel.Enabled());
    form.Hide();
}

TEST_F(ProgressWindow, CancelAndEscCallTheHandlerEachTime)
{
    form.OnCancel = [this](TObject* s) {
        ++cancels;
        sender = s;
    };
    form.Show();
    form.btnCancel.Click();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(sender, static_cast<TObject*>(&form));
    EXPECT_TRUE(form.lblCancelling.Visible());
    EXPECT_FALSE(form.btnCancel.Enabled());
    Esc();  // the button is disabled now; Esc still asks again
    EXPECT_EQ(cancels, 2);
    form.Hide();
}

// Real input: a mouse click on Cancel disables the button, and each Esc typed afterwards still asks again.
TEST_F(ProgressWindow, EveryTypedEscCancelsAfterAClickOnCancel)
{
    form.OnCancel = [this](TObject*) { ++cancels; };
    form.Show();
    Pump();
    ByUser([&] { tc::Click(form.btnCancel.Handle()); }, 1);
    EXPECT_FALSE(form.btnCancel.Enabled());
    ByUser([&] { tc::SendKey(form.Handle(), VK_ESCAPE); }, 2);
    ByUser([&] { tc::SendKey(form.Handle(), VK_ESCAPE); }, 3);
    form.Hide();
}

// Real input: with Cancel hidden from the start, and in a second window with Cancel hidden while it holds the
// focus, a typed Esc still asks to stop.
TEST_F(ProgressWindow, EscCancelsWhileCancelIsNotAllowed)
{
    form.OnCancel = [this](TObject*) { ++cancels; };
    form.SetAllowCancel(false);
    EXPECT_FALSE(form.btnCancel.Visible());
    form.Show();
    Pump();
    ByUser([&] { tc::SendKey(form.Handle(), VK_ESCAPE); }, 1);
    form.SetAllowCancel(true);
    EXPECT_TRUE(form.btnCancel.Visible());
    form.Hide();

    TfrmOperationProgress second;
    second.Create();
    second.OnCancel = [this](TObject*) { ++cancels; };
    second.Show();
    Pump();
    ASSERT_EQ(::GetFocus(), second.btnCancel.Handle()) << "the window opens with the focus on Cancel";
    second.SetAllowCancel(false);
    ByUser([&] { tc::SendKey(second.Handle(), VK_ESCAPE); }, 2);
    second.Hide();
}

TEST_F(ProgressWindow, ComesBackToTheFrontWhileInProgress)
{
    form.Show();
    Pump();
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 200, 100,
                                   nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(other);
    ::SetActiveWindow(other);
    Pump();
    // Walking down the z-order from the progress window meets the other window.
    bool otherBelow = false;
    for (HWND w = ::GetWindow(form.Handle(), GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
        otherBelow = otherBelow || w == other;
    EXPECT_TRUE(otherBelow);
    ::DestroyWindow(other);
    form.Hide();
}

}  // namespace
