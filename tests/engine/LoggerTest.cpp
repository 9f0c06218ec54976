#include "sbLogger.h"
#include "sbText.h"

#include <gtest/gtest.h>

#include "../CodePageRun.h"
#include "EngineTestSupport.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <thread>

using namespace enginetest;
using Lines = std::vector<std::string>;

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
    // No byte-order mark: the file starts with the time of its first line.
    const std::regex line("\\d\\d" + s + "\\d\\d" + s + "\\d\\d\\.\\d\\d\\d: VeraDive_Destroy: Grabber\r\n"
                          "\\d\\d" + s + "\\d\\d" + s + "\\d\\d\\.\\d\\d\\d: second\r\n");
    const std::string text = ReadFileText(logFile);
    EXPECT_TRUE(std::regex_match(text, line)) << text;
}

// The lines come in UTF-8 and are written in the code page, in a new log and below the lines of an old one.
TEST_F(Logger, LinesAreCodePageBytesUnderCodePage1252)
{
    CV_REQUIRE_CODE_PAGE(1252);
    SetMachineText(kLogKey.c_str(), "LogEnabled", "1");
    TsbLogger logger;
    logger.Log("J\xC3\xBCrgen");
    logger.Log("track ą 2");  // a letter the code page lacks: its default character
    std::string text = ReadFileText(logFile);
    ASSERT_GE(text.size(), 2u);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[0])) && std::isdigit(static_cast<unsigned char>(text[1])))
        << text;
    EXPECT_EQ(LogMessages(logFile), (Lines{"J\xFCrgen", "track ? 2"}));

    WriteFileText(logFile, "J\xFCrgen\r\n");
    logger.Log("J\xC3\xBCrgen");
    text = ReadFileText(logFile);
    EXPECT_EQ(text.substr(0, 8), "J\xFCrgen\r\n") << text;
    EXPECT_EQ(text.size(), 8u + 14u + 8u) << text;
    EXPECT_EQ(text.substr(8 + 14), "J\xFCrgen\r\n") << text;
}

TEST_F(Logger, ALetterOfTheCodePageIsItsByteUnderCodePage1250)
{
    CV_REQUIRE_CODE_PAGE(1250);
    SetMachineText(kLogKey.c_str(), "LogEnabled", "1");
    TsbLogger logger;
    logger.Log("track ą 2");
    EXPECT_EQ(LogMessages(logFile), Lines{"track \xB9 2"});
}

TEST_F(Logger, FileNameIsTheExecutableNameCutAtTheLastDot)
{
    EXPECT_EQ(LogFileNameForExe(L"C:\\Tools\\Disk.Tool.exe"), "C:\\Tools\\Disk.Tool.log");
    EXPECT_EQ(LogFileNameForExe(L"C:\\Tools\\plain"), "C:\\Tools\\plain.log");
}

namespace {

std::wstring TempFolderW()
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return dir;
}

// Runs a program and waits for it; its exit code, or -1 when it does not start.
long RunProgram(const std::wstring& exe)
{
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, 30000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<long>(code);
}

// The names of the files in a folder, sorted.
std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A program folder the code page cannot hold exactly has no log: not there, and not where the look-alike name (the
// full-width T read as T) would lead, a folder that may be someone else's. The lines are lost quietly.
TEST_F(Logger, AProgramFolderOutsideTheCodePageWritesNoLogUnderCodePage1252)
{
    CV_REQUIRE_CODE_PAGE(1252);
    EXPECT_EQ(LogFileNameForExe(L"C:\\\uff34ools\\cvvd2021.exe"), "");
    EXPECT_EQ(LogFileNameForExe(L"C:\\J\u00fcrgen\\cvvd2021.exe"), "C:\\J\xFCrgen\\cvvd2021.log");

    SetMachineText(kLogKey.c_str(), "LogEnabled", "1");
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring helper = self;
    helper.replace(helper.find_last_of(L'\\') + 1, std::wstring::npos, L"log_line_helper.exe");
    const std::wstring base = TempFolderW() + L"cv-engine-log-";
    const std::wstring fullWidth = base + L"\uff34ools\\", lookAlike = base + L"Tools\\", plain = base + L"plain\\";
    for (const std::wstring& folder : {fullWidth, lookAlike, plain})
        CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(helper.c_str(), (fullWidth + L"cvvd.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(helper.c_str(), (plain + L"cvvd.exe").c_str(), FALSE));

    EXPECT_EQ(RunProgram(plain + L"cvvd.exe"), 0);
    EXPECT_EQ(FilesIn(plain), (std::vector<std::wstring>{L"cvvd.exe", L"cvvd.log"})) << "where the folder has a name";
    EXPECT_EQ(RunProgram(fullWidth + L"cvvd.exe"), 0);
    EXPECT_EQ(FilesIn(fullWidth), std::vector<std::wstring>{L"cvvd.exe"});
    EXPECT_EQ(FilesIn(lookAlike), std::vector<std::wstring>{});

    for (const std::wstring& folder : {fullWidth, lookAlike, plain}) {
        for (const std::wstring& name : FilesIn(folder))
            DeleteFileW((folder + name).c_str());
        RemoveDirectoryW(folder.c_str());
    }
}

// A line that cannot be written is lost and leaves everything as it was; the writer goes on.
TEST_F(Logger, AnUnwritableFileLosesTheLineQuietly)
{
    const std::string missingFolder = TempPath("cv-engine-log-missing");
    AppendLineToFile(missingFolder + "\\x.log", "lost");
    EXPECT_FALSE(FileExists(missingFolder));
    AppendLineToFile("", "lost");

    // A folder in the log file's place: the line is lost; once the file can be written, the next line is there.
    SetMachineText(kLogKey.c_str(), "LogEnabled", "1");
    TsbLogger logger;
    ASSERT_TRUE(CreateDirectoryA(logFile.c_str(), nullptr));
    logger.Log("lost");
    EXPECT_TRUE(GetFileAttributesA(logFile.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(RemoveDirectoryA(logFile.c_str())) << "nothing was written into it";
    logger.Log("written");
    EXPECT_EQ(LogMessages(logFile), Lines{"written"});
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
