/*
 * Exercises TsbBurner against simulated drives that are described in a temporary text file,
 * checking each case through the lines the enabled logger writes. The fixture points the engine at
 * that file through CVBURNER16_DEVICES, clears injected failures and starts every test with an
 * empty log. Tests open a drive by name or by SCSI address with PrepareGrabber and close it with
 * ShutDownGrabber or the destructor, then compare the log with the expected create, release and
 * destroy lines. InjectFailures makes a named engine function fail with a given exception, status
 * and text. Other tests cover handler failures during engine calls, the driver check in the
 * registry, action events and the thread waits.
 */
#include "sbBurner.h"
#include "sbCallBack.h"
#include "sbEngineCall.h"
#include "sbErrors.h"
#include "sbLogger.h"
#include "sbThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "EngineTestSupport.h"

using namespace enginetest;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kRedeZidiKey = "Software\\Zidedu Rededivu Software\\RedeZidi";

// Two simulated drives (CdRom0 at 1:0:0:0, CdRom1 at 1:0:1:0) and a log writer that is on.
class Burner : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        description = TempPath("cv-burner-test.devices.txt");
        // CdRom0 gets a vendor and a disc while CdRom1 has neither, so both names open but
        // describe different drives.
        WriteFileText(description, "[CdRom0]\nvendor = CORVANTA\ndisc = dvdrom C:\\a.iso\n[CdRom1]\n");
    }
    static void TearDownTestSuite() { DeleteFileA(description.c_str()); }

    void SetUp() override
    {
        // Set before every test because tests may change the environment, and the engine reads the
        // device list from this variable.
        SetEnvironmentVariableA("CVBURNER16_DEVICES", description.c_str());
        // An empty spec clears any failure a previous test injected.
        InjectFailures("");
        sbLogger = new TsbLogger;
        sbLogger->SetEnabled(true);
        logFile = sbLogger->LogFileName();
        // Removes a log left over from an earlier run so Logged() shows only this test's lines.
        DeleteFileA(logFile.c_str());
    }
    void TearDown() override
    {
        InjectFailures("");
        // The logger is torn down before the file is deleted so no later write recreates it.
        DoneLogger();
        DeleteFileA(logFile.c_str());
    }
    Lines Logged() const { return LogMessages(logFile); }
    // Opens by device name, which the SPTI transport uses, so SCSIInfo stays unset.
    static void OpenByName(TsbBurner& b, const char* name)
    {
        b.TransportType = ttSpti;
        b.DeviceName = name;
        b.PrepareGrabber();
    }
    // Deleting the log file lets a test check only the lines written after this point.
    void ForgetLog() const { DeleteFileA(logFile.c_str()); }

    static inline std::string description;
    std::string logFile;
};

const std::string kBefore = "VeraDive_CdvdBurnerGrabber_Create (before create)";
const std::string kRelease = "VeraDive_CdvdBurnerGrabber_Release";
const std::string kDestroy = "VeraDive_Destroy: Grabber";

// Builds the line logged after a create, with the four address fields in port, bus, target, LUN
// order.
std::string After(int port, int bus, int target, int lun)
{
    return "VeraDive_CdvdBurnerGrabber_Create (after create): PortID:" + std::to_string(port) + ",BusID:" +
           std::to_string(bus) + ",TargetID:" + std::to_string(target) + ",LUN:" + std::to_string(lun);
}

}  // namespace

TEST_F(Burner, CreateDefaults)
{
    TsbBurner b;
    EXPECT_EQ(b.DiscLabel, "NEW");
    EXPECT_EQ(b.TransportType, ttAspi);
    EXPECT_EQ(b.DiscType, DISC_TYPE_UNKNOWN);
    EXPECT_EQ(b.sbException, EN_SUCCESS);
    EXPECT_EQ(b.SystemError, 0u);
    EXPECT_TRUE(b.WriteModes.IsTrackAtOnce && b.WriteModes.IsDiscAtOnceRawPW && !b.WriteModes.IsTestMode);
    EXPECT_EQ(b.RedeZidiOptions.IPAddress, "127.0.0.1");
    EXPECT_EQ(b.RedeZidiOptions.IPPort, 3260);
    EXPECT_EQ(b.RedeZidiOptions.RedeZidiDeviceType.TargetID, -1);
    EXPECT_EQ(b.FIPV.FileHandle, INVALID_HANDLE_BITS);
    EXPECT_EQ(b.FBurnThreadHandle, INVALID_HANDLE_BITS);
    EXPECT_EQ(b.FEraseThreadHandle, INVALID_HANDLE_BITS);
    EXPECT_EQ(b.CdvdBurnerGrabber, nullptr);
    EXPECT_FALSE(b.DoVerify);
    EXPECT_TRUE(b.BurnFileList().empty());
    // The whole exception text buffer must start zeroed, not only its first character.
    for (char c : b.ExceptionText)
        ASSERT_EQ(c, 0);
}

TEST_F(Burner, OpensByNameByWideNameAndByAddress)
{
    TsbBurner b;
    OpenByName(b, "CdRom0");
    EXPECT_NE(b.CdvdBurnerGrabber, nullptr);
    b.ShutDownGrabber();

    b.TransportType = ttsptd;
    b.DeviceName = "CdRom1";
    b.PrepareGrabber();
    EXPECT_NE(b.CdvdBurnerGrabber, nullptr);
    b.ShutDownGrabber();

    b.TransportType = ttAspi;
    // The log shows the last four fields, so {1, 1, 0, 1, 0} appears as After(1, 0, 1, 0).
    b.SCSIInfo = {1, 1, 0, 1, 0};
    b.PrepareGrabber();
    EXPECT_NE(b.CdvdBurnerGrabber, nullptr);
    b.ShutDownGrabber();
    EXPECT_EQ(b.CdvdBurnerGrabber, nullptr);

    // The open line prints SCSIInfo whatever the transport.
    EXPECT_EQ(Logged(), (Lines{kBefore, After(0, 0, 0, 0), kRelease, kDestroy, kBefore, After(0, 0, 0, 0), kRelease,
                               kDestroy, kBefore, After(1, 0, 1, 0), kRelease, kDestroy}));
}

TEST_F(Burner, SecondPrepareClosesTheFirstHandle)
{
    TsbBurner b;
    OpenByName(b, "CdRom0");
    // A second PrepareGrabber on an open burner first releases and destroys the old handle, as the
    // expected log shows.
    b.PrepareGrabber();
    EXPECT_NE(b.CdvdBurnerGrabber, nullptr);
    EXPECT_EQ(Logged(), (Lines{kBefore, After(0, 0, 0, 0), kRelease, kDestroy, kBefore, After(0, 0, 0, 0)}));
}

TEST_F(Burner, DestroyClosesAnOpenHandle)
{
    {
        TsbBurner b;
        OpenByName(b, "CdRom0");
        ForgetLog();
    }
    EXPECT_EQ(Logged(), (Lines{kRelease, kDestroy}));
    {
        // A burner that never opened a drive writes nothing on destruction, so the log stays as
        // before.
        TsbBurner idle;
    }
    EXPECT_EQ(Logged(), (Lines{kRelease, kDestroy}));
}

TEST_F(Burner, AFailedOpenNamesCreateUnderEveryTransportAndLeavesNoHandle)
{
    struct Case { TsbTransportType transport; const char* engineFunction; } cases[] = {
        {ttAspi, "VeraDive_CdvdBurnerGrabber_Create"},
        {ttSpti, "VeraDive_CdvdBurnerGrabber_CreateEx"},
        {ttsptd, "VeraDive_CdvdBurnerGrabber_CreateExEx"},
    };
    // The message always names the plain Create function, whichever transport variant failed;
    // 0x80070005 appears as -2147024891, its signed 32-bit value.
    const std::string want =
        "VeraDive_CdvdBurnerGrabber_Create() failed, exception 6, status -2147024891, text \"Drive not ready\"";
    for (auto c : cases) {
        ForgetLog();
        // The spec format is function=exception,status,text.
        InjectFailures((std::string(c.engineFunction) + "=6,0x80070005,Drive not ready").c_str());
        TsbBurner b;
        b.TransportType = c.transport;
        b.DeviceName = "CdRom0";
        b.SCSIInfo = {1, 1, 0, 0, 0};
        try {
            b.PrepareGrabber();
            ADD_FAILURE() << "no error raised for " << c.engineFunction;
        } catch (const EsbError& e) {
            EXPECT_EQ(e.what(), want);
            // The error is attributed to the read side.
            EXPECT_EQ(e.Side, gfRead) << "the drive's failure";
        }
        EXPECT_EQ(b.Message, want) << c.engineFunction;
        EXPECT_EQ(b.CdvdBurnerGrabber, nullptr);
        EXPECT_EQ(b.sbException, 6);
        b.ShutDownGrabber();
        // No after-create line is written, and the later ShutDownGrabber logs nothing because no
        // handle was left.
        EXPECT_EQ(Logged(), (Lines{kBefore, want})) << c.engineFunction;
    }
}

TEST_F(Burner, UnsetAddressAsksForZeroZeroZeroZero)
{
    TsbBurner b;  // ttAspi and an unset SCSIInfo
    // With ttAspi and an unset address the engine is asked for 0:0:0:0, which the simulation does
    // not know, giving exception 5 and status 2.
    EXPECT_THROW(b.PrepareGrabber(), EsbError);
    EXPECT_EQ(b.Message,
              "VeraDive_CdvdBurnerGrabber_Create() failed, exception 5, status 2, text \"CreateFile(0:0:0:0) failed\"");
    // CdRom9 is absent from the device file, so opening it by name fails the same way.
    b.DeviceName = "CdRom9";
    b.TransportType = ttSpti;
    EXPECT_THROW(b.PrepareGrabber(), EsbError);
    EXPECT_EQ(b.Message, "VeraDive_CdvdBurnerGrabber_Create() failed, exception 5, status 2, text "
                         "\"CreateFile(\\\\.\\CdRom9) failed\"");
}

TEST_F(Burner, UnlockWithoutHandleOnlyClearsTheResult)
{
    TsbBurner b;
    b.sbException = EN_FAILURE;
    // With no handle open, unlocking only resets sbException to EN_SUCCESS and logs nothing.
    b.UnlockDrive();
    EXPECT_EQ(b.sbException, EN_SUCCESS);
    b.ShutDownGrabber();
    b.ShutDownFileTree();
    EXPECT_TRUE(Logged().empty());
}

TEST_F(Burner, AFailedReleaseIsLoggedAndClosingGoesOn)
{
    TsbBurner b;
    OpenByName(b, "CdRom0");
    ForgetLog();
    InjectFailures("VeraDive_CdvdBurnerGrabber_Release=8,21,Medium not present");
    // A failing release raises nothing: its failure is logged and Message set, then the grabber is
    // still destroyed and the handle cleared.
    EXPECT_NO_THROW(b.ShutDownGrabber());
    const std::string text =
        "VeraDive_CdvdBurnerGrabber_Release() failed, exception 8, status 21, text \"Medium not present\"";
    EXPECT_EQ(b.Message, text);
    EXPECT_EQ(b.CdvdBurnerGrabber, nullptr);
    EXPECT_EQ(Logged(), (Lines{kRelease, text, kDestroy}));
}

// Unlocking and closing go on whatever happens, also in the destructor: a handler that fails there is logged
// under the call's name, raises nothing and leaves nothing for a later call.
TEST_F(Burner, AHandlerFailingWhileTheDriveIsReleasedOrClosedIsOnlyLogged)
{
    InitCallBackEventer();
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("the page failed"); };
    // Makes the simulated release report progress, so the throwing handler runs inside the release
    // call.
    SetEnvironmentVariableA("CVBURNER16_REPORT", "VeraDive_CdvdBurnerGrabber_Release");
    const std::string logged = "A handler of the engine's reports failed during VeraDive_CdvdBurnerGrabber_Release: "
                               "the page failed";
    {
        TsbBurner b;
        OpenByName(b, "CdRom0");
        ForgetLog();
        sbLastPercent = 100;
        EXPECT_NO_THROW(b.ShutDownGrabber());
        EXPECT_EQ(b.CdvdBurnerGrabber, nullptr);
        EXPECT_EQ(b.sbException, EN_SUCCESS);
        EXPECT_EQ(Logged(), (Lines{kRelease, logged, kDestroy}));
        // The handler's failure was logged and is no longer held for this thread.
        EXPECT_FALSE(TakeHandlerFailure());

        OpenByName(b, "CdRom0");
        ForgetLog();
        sbLastPercent = 100;
    }  // destroyed with the drive open
    // The destructor follows the same path as ShutDownGrabber, logging the handler failure without
    // raising it.
    EXPECT_EQ(Logged(), (Lines{kRelease, logged, kDestroy}));
    EXPECT_FALSE(TakeHandlerFailure());
    SetEnvironmentVariableA("CVBURNER16_REPORT", "");
    DoneCallBackEventer();
}

std::function<void()> g_onPump;
void PumpForTest()
{
    // The hook is cleared before it runs, so it runs once and a pump reached from inside it finds
    // nothing to do.
    if (g_onPump)
        std::exchange(g_onPump, nullptr)();
}

// The keep-alive handles messages, and a message's handler may make an engine call of its own: that call reports
// to the handlers and raises only its own failure, or, when it ends by an error of its own, that error while its
// handler's failure is logged as dropped. Either way the outer call's failure is still raised when it returns.
TEST_F(Burner, AnEngineCallMadeWhileTheWindowIsKeptAliveHasItsOwnFailure)
{
    struct Case {
        bool innerCallFails;  // after its handler failed
        const char* innerRaised;
        const char* innerLogged;
    };
    // The first case lets the inner call finish after its handler fails; the second throws from
    // the inner body so its own error wins and the handler failure is logged as dropped.
    const Case cases[] = {
        {false, "inner handler failed",
         "A handler of the engine's reports failed during Inner: inner handler failed"},
        {true, "the inner call failed",
         "A handler of the engine's reports failed during Inner, which ended by another error: inner handler failed"},
    };
    InitCallBackEventer();
    std::vector<std::int32_t> reached;
    sbCallBackEventer->OnWriteProgress = [&](TObject*, std::int32_t p) {
        reached.push_back(p);
        if (p == 10)
            throw std::runtime_error("outer handler failed");
        if (p == 30)
            throw std::runtime_error("inner handler failed");
    };
    // With a total of 100 each done value is also the percentage, so report(30) passes 30 to the
    // handler.
    const auto report = [](std::int64_t done) {
        std::int64_t total = 100;
        EngineCallback(12, nullptr, &total, &done);
    };
    SetMessagePump(&PumpForTest);
    // The keep-alive is the burner's message processing, which calls PumpForTest and so runs
    // g_onPump.
    SetKeepAlive(&sbProcessMessages);
    for (const Case& c : cases) {
        ForgetLog();
        reached.clear();
        std::string inner;
        g_onPump = [&] {
            try {
                sbCallEngine("Inner", [&] {
                    report(20);
                    report(30);
                    if (c.innerCallFails)
                        throw std::runtime_error("the inner call failed");
                    report(40);
                });
            } catch (const std::exception& e) {
                inner = e.what();
            }
        };
        // Reset per case so that 10 counts as a new percentage.
        sbLastPercent = 0;
        std::string outer;
        try {
            sbCallEngine("Outer", [&] {
                report(10);
                report(15);  // no handler: the window is kept alive, where the inner call runs
                report(50);
            });
        } catch (const std::exception& e) {
            outer = e.what();
        }
        EXPECT_EQ(outer, "outer handler failed") << c.innerRaised;
        EXPECT_EQ(inner, c.innerRaised);
        // Only 10, 20 and 30 reach the handler: after the outer handler fails at 10, report(15)
        // keeps the window alive instead, running the inner call; 40 and 50 follow failures and
        // are not passed on.
        EXPECT_EQ(reached, (std::vector<std::int32_t>{10, 20, 30})) << c.innerRaised;
        EXPECT_EQ(Logged(), (Lines{c.innerLogged,
                                   "A handler of the engine's reports failed during Outer: outer handler failed"}));
        // Both calls handed over or logged their failures, so nothing is left for this thread.
        EXPECT_FALSE(TakeHandlerFailure()) << c.innerRaised;
    }
    SetKeepAlive(nullptr);
    SetMessagePump(nullptr);
    DoneCallBackEventer();
}

TEST_F(Burner, DriverCheckFollowsTheInstallState)
{
    TsbBurner b;
    DeleteMachineValue(kRedeZidiKey, "DriverInstalled");
    // With no DriverInstalled value the version call fails with exception 5, status 2, and the
    // check returns false.
    EXPECT_FALSE(b.CheckRedeZidiDriver());
    EXPECT_EQ(b.Message, "VeraDive_RedeZidi_GetVersion() failed, exception 5, status 2");
    SetMachineDword(kRedeZidiKey, "DriverInstalled", 0);
    // A value of 0 also fails and logs the same line again.
    EXPECT_FALSE(b.CheckRedeZidiDriver());

    InjectFailures("VeraDive_RedeZidi_GetVersion=1,-5");
    EXPECT_FALSE(b.CheckRedeZidiDriver());
    EXPECT_EQ(b.Message, "VeraDive_RedeZidi_GetVersion() failed, exception 1, status -5");
    InjectFailures("");
    EXPECT_EQ(Logged(), (Lines{"VeraDive_RedeZidi_GetVersion() failed, exception 5, status 2",
                               "VeraDive_RedeZidi_GetVersion() failed, exception 5, status 2",
                               "VeraDive_RedeZidi_GetVersion() failed, exception 1, status -5"}));

    ForgetLog();
    // A successful check leaves Message untouched and logs nothing, which the preset text proves.
    b.Message = "kept";
    SetMachineDword(kRedeZidiKey, "DriverInstalled", 1);
    EXPECT_TRUE(b.CheckRedeZidiDriver());
    EXPECT_EQ(b.Message, "kept");
    EXPECT_TRUE(Logged().empty());
    DeleteMachineValue(kRedeZidiKey, "DriverInstalled");
}

TEST_F(Burner, ActionEventsCarryTheBurnerAsSender)
{
    TsbBurner b;
    // Without an OnAction handler the event is dropped.
    b.DoActionEvent(nullptr, "nobody listens", litInfo);
    TObject* sender = nullptr;
    std::string message;
    b.OnAction = [&](TObject* s, const std::string& m, TsbLogItemType) {
        sender = s;
        message = m;
    };
    TObject other;
    b.DoActionEvent(&other, "Burning started", litWarning);
    // The sender passed in is replaced by the burner itself.
    EXPECT_EQ(sender, &b);
    EXPECT_EQ(message, "Burning started");
}

TEST_F(Burner, ThreadWaitsReturnAtOnceWithoutThreads)
{
    TsbBurner b;
    b.WaitBurnThread();
    b.WaitEraseThread();
    // BurnThreadDone with no thread leaves the handle invalid.
    b.BurnThreadDone();
    EXPECT_EQ(b.FBurnThreadHandle, INVALID_HANDLE_BITS);
}
