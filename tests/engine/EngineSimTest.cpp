// The stand-in engine itself, called as the binding calls it.
#include "VeraDive.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <cstring>

using namespace enginetest;

namespace {

class EngineSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = TempPath("cv-engine-sim.devices.txt");
        SetEnvironmentVariableA("CVBURNER16_DEVICES", path.c_str());
        InjectFailures("");
    }
    void TearDown() override
    {
        InjectFailures("");
        DeleteFileA(path.c_str());
    }
    EXCEPTION_NUMBER Open(const char* name, VERADIVE_HANDLE& h)
    {
        return VeraDive_CdvdBurnerGrabber_CreateEx(&h, text, sizeof text, &error, &cdb, nullptr, nullptr, name, 0);
    }

    std::string path;
    char text[1024] = {};
    std::int32_t error = 0;
    CDB_FAILURE_INFORMATION cdb{};
};

struct Report {
    DWORD thread;
    SCSI_DEVICE_ADDRESS address;
    std::string name;
    void* context;
};
std::vector<Report> g_reports;

void VDCALL Collect(std::uint32_t number, void* context, void* p1, void* p2)
{
    if (number == 10)
        g_reports.push_back({GetCurrentThreadId(), *static_cast<SCSI_DEVICE_ADDRESS*>(p1),
                             static_cast<const char*>(p2), context});
}

}  // namespace

TEST_F(EngineSim, ABrokenDescriptionIsReportedWithItsLine)
{
    WriteFileText(path, "[CdRom0]\nvendor = X\nwrong line\n");
    VERADIVE_HANDLE h = reinterpret_cast<VERADIVE_HANDLE>(1);
    EXPECT_EQ(Open("CdRom0", h), EN_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(h, nullptr);
    EXPECT_NE(std::string(text).find(path + "(3): "), std::string::npos) << text;
    EXPECT_EQ(VeraDive_FindDevice(5, 0, Collect, nullptr), EN_INVALID_INPUT_PARAMETER);

    // Mended, it is read again.
    WriteFileText(path, "[CdRom0]\nvendor = X\n");
    EXPECT_EQ(Open("cdrom0", h), EN_SUCCESS);
    EXPECT_EQ(VeraDive_Destroy(&h), EN_SUCCESS);
    EXPECT_EQ(h, nullptr);
}

TEST_F(EngineSim, WithoutADescriptionThereAreNoDrives)
{
    VERADIVE_HANDLE h = nullptr;
    EXPECT_EQ(Open("CdRom0", h), EN_SYSTEM_CALL_FAILED);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(h, nullptr);
}

TEST_F(EngineSim, FindDeviceReportsEachDriveOnTheCallingThread)
{
    WriteFileText(path, "[CdRom0]\n[CdRom1]\naddress = 3 0 2 1\n");
    g_reports.clear();
    int list = 0;
    EXPECT_EQ(VeraDive_FindDevice(5, 0, Collect, &list), EN_SUCCESS);
    ASSERT_EQ(g_reports.size(), 2u);
    for (const Report& r : g_reports) {
        EXPECT_EQ(r.thread, GetCurrentThreadId());
        EXPECT_EQ(r.context, &list);
        EXPECT_EQ(r.address.m__BOOLEAN__IsValid, 1);
    }
    EXPECT_EQ(g_reports[0].name, "CdRom0");
    EXPECT_EQ(g_reports[1].address.m__UCHAR__PortID, 3);
    EXPECT_EQ(g_reports[1].address.m__UCHAR__LUN, 1);
}

TEST_F(EngineSim, HandlesAreCheckedAndReleasedOnce)
{
    WriteFileText(path, "[CdRom0]\n");
    VERADIVE_HANDLE h = nullptr;
    ASSERT_EQ(Open("CdRom0", h), EN_SUCCESS);
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_Release(h, text, sizeof text, &error, &cdb), EN_SUCCESS);
    VERADIVE_HANDLE copy = h;
    EXPECT_EQ(VeraDive_Destroy(&h), EN_SUCCESS);
    EXPECT_EQ(VeraDive_Destroy(&h), EN_SUCCESS);  // already nil: nothing to do
    EXPECT_EQ(VeraDive_Destroy(&copy), EN_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(VeraDive_Destroy(nullptr), EN_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_Release(copy, text, sizeof text, &error, &cdb), EN_INVALID_INPUT_PARAMETER);
}

TEST_F(EngineSim, InjectedFailuresFillTheCallersBuffersWithinTheirSize)
{
    InjectFailures("*=24,-7,a rather long exception text");
    char small[8];
    std::memset(small, 'x', sizeof small);
    VERADIVE_HANDLE h = nullptr;
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_CreateEx(&h, small, 6, &error, &cdb, nullptr, nullptr, "CdRom0", 0),
              EN_SYSTEM_CALL_FAILED_EX);
    EXPECT_STREQ(small, "a rat");
    EXPECT_EQ(small[6], 'x');
    EXPECT_EQ(error, -7);
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_TestUnitReady(nullptr, text, sizeof text, &error, &cdb),
              EN_SYSTEM_CALL_FAILED_EX);
    EXPECT_STREQ(text, "a rather long exception text");
}

TEST_F(EngineSim, FunctionsNotSimulatedYetAnswerNotImplemented)
{
    EXPECT_EQ(VeraDive_CdvdBurnerGrabber_Blank(nullptr, text, sizeof text, &error, &cdb, 1), EN_NOT_IMPLEMENTED);
    EXPECT_EQ(VeraDive_UDF2_VolumeDestroy(nullptr), EN_NOT_IMPLEMENTED);
}
