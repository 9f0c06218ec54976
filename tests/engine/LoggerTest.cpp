#include "sbLogger.h"
#include "sbText.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <regex>
#include <thread>

using namespace enginetest;

namespace {

const std::string kLogKey = std::string(SB_VENDOR_KEY) + "\\" + SB_LOG_SUBKEY;

class Logger : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteMachineValue(kLogKey.c_str(), "LogEnabled");
        DeleteMachineValue(kLogKey.c_str(), "LogLevel");
        TsbLogger probe;
        logFile = probe.LogFileName();
        DeleteFileA(logFile.c_str());
    }
    void TearDown() override
    {
        DeleteMachineValue(kLogKey.c_str(), "LogEnabled");
        DeleteFileA(logFile.c_str());
    }
    std::string logFile;
};

}  // namespace

TEST_F(Logger, TheSwitchIsADecimalText)
{
    struct Case { const char* value; bool enabled; } cases[] = {
        {nullptr, false}, {"0", false}, {"abc", false}, {"", false}, {"1", true}, {"2", true}, {"-1", true},
        {"1x", false},
    };
    for (auto c : cases) {
        DeleteMachineValue(kLogKey.c_str(), "LogEnabled");
        if (c.value)
            SetMachineText(kLogKey.c_str(), "LogEnabled", c.value);
        TsbLogger logger;
        EXPECT_EQ(logger.Enabled(), c.enabled) << (c.value ? c.value : "(missing)");
        logger.Log("VeraDive_Destroy: Grabber", 0);
        EXPECT_EQ(FileExists(logFile), c.enabled) << (c.value ? c.value : "(missing)");
        DeleteFileA(logFile.c_str());
    }
    // A switch of another registry type does not count.
    SetMachineDword(kLogKey.c_str(), "LogEnabled", 1);
    EXPECT_FALSE(TsbLogger().Enabled());
}

TEST_F(Logger, LevelIsReadTheSameWay)
{
    SetMachineText(kLogKey.c_str(), "LogLevel", "3");
    EXPECT_EQ(TsbLogger().Level(), 3);
    SetMachineText(kLogKey.c_str(), "LogLevel", "three");
    EXPECT_EQ(TsbLogger().Level(), 0);
}

TEST_F(Logger, OneStampedLinePerCallBesideTheExecutable)
{
    SetMachineText(kLogKey.c_str(), "LogEnabled", "1");
    TsbLogger logger;
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string want = exe;
    want.replace(want.size() - 4, 4, ".log");
    EXPECT_EQ(logger.LogFileName(), want);

    logger.Log("VeraDive_Destroy: Grabber", 0);
    logger.Log("second", 7);
    char sep[8] = ":";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, sep, sizeof sep);
    const std::string s = sep[0] == '.' ? "\\." : std::string(1, sep[0]);
    const std::regex line("\xEF\xBB\xBF"  // the byte-order mark of a new UTF-8 file, once
                          "\\d\\d" + s + "\\d\\d" + s + "\\d\\d\\.\\d\\d\\d: VeraDive_Destroy: Grabber\r\n"
                          "\\d\\d" + s + "\\d\\d" + s + "\\d\\d\\.\\d\\d\\d: second\r\n");
    const std::string text = ReadFileText(logFile);
    EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST_F(Logger, FileNameIsTheExecutableNameCutAtTheLastDot)
{
    EXPECT_EQ(LogFileNameForExe(L"C:\\Tools\\Disk.Tool.exe"), "C:\\Tools\\Disk.Tool.log");
    EXPECT_EQ(LogFileNameForExe(L"C:\\Tools\\plain"), "C:\\Tools\\plain.log");
}

TEST_F(Logger, AnUnwritableFileLosesTheLineQuietly)
{
    SetMachineText(kLogKey.c_str(), "LogEnabled", "1");
    const std::string folder = TempPath("cv-engine-log-folder");
    CreateDirectoryA(folder.c_str(), nullptr);
    // A folder where the file should be: the open fails, nothing is reported.
    EXPECT_NO_THROW(AppendLineToFile(folder, "lost"));
    RemoveDirectoryA(folder.c_str());
}

TEST_F(Logger, ConcurrentCallersLeaveWholeLines)
{
    SetMachineText(kLogKey.c_str(), "LogEnabled", "1");
    TsbLogger logger;
    constexpr int kLines = 300;
    const std::string a(200, 'a'), b(300, 'b');
    std::thread t1([&] { for (int i = 0; i < kLines; ++i) logger.Log(a, 0); });
    std::thread t2([&] { for (int i = 0; i < kLines; ++i) logger.Log(b, 0); });
    t1.join();
    t2.join();
    int as = 0, bs = 0;
    for (const std::string& m : LogMessages(logFile)) {
        if (m == a)
            ++as;
        else if (m == b)
            ++bs;
        else
            ADD_FAILURE() << "torn line: " << m.substr(0, 40);
    }
    EXPECT_EQ(as, kLines);
    EXPECT_EQ(bs, kLines);
}
