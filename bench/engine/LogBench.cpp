// The log writer's cost, side by side with what it is measured against in the same run:
//   off: Log with logging off against an empty loop of the same count;
//   on:  lines per second through Log against appending the same lines with CreateFile/WriteFile/CloseHandle.
// Prints the timings and the ratios (log writer / baseline).
#include "sbLogger.h"
#include "sbText.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void PlainAppend(const std::string& file, const std::string& line)
{
    HANDLE f = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    DWORD written;
    WriteFile(f, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(f);
}

}  // namespace

int main(int argc, char** argv)
{
    const long offCount = argc > 1 ? std::atol(argv[1]) : 50000000;
    const long onCount = argc > 2 ? std::atol(argv[2]) : 5000;
    const std::string message = "VeraDive_CdvdBurnerGrabber_Create (after create): PortID:1,BusID:0,TargetID:0,LUN:0";

    TsbLogger logger;
    logger.SetEnabled(false);
    auto t = Clock::now();
    for (long i = 0; i < offCount; ++i) {
        logger.Log(message, 0);
        asm volatile("" ::: "memory");
    }
    const double off = Seconds(t);
    t = Clock::now();
    for (long i = 0; i < offCount; ++i)
        asm volatile("" ::: "memory");
    const double empty = Seconds(t);
    std::printf("off: %ld calls, Log %.3f s, empty loop %.3f s, ratio %.2f\n", offCount, off, empty,
                empty > 0 ? off / empty : 0.0);

    logger.SetEnabled(true);
    const std::string logFile = logger.LogFileName();
    const std::string plainFile = logFile + ".plain";
    DeleteFileA(logFile.c_str());
    DeleteFileA(plainFile.c_str());
    // The baseline writes the same bytes Log writes: a stamped line and CR LF.
    const std::string line = FormatLogLine(12, 34, 56, 789, ':', message) + "\r\n";
    double on = 0, plain = 0;
    for (int round = 0; round < 2; ++round) {  // alternated, so neither side gets the warmer cache
        t = Clock::now();
        for (long i = 0; i < onCount / 2; ++i)
            logger.Log(message, 0);
        on += Seconds(t);
        t = Clock::now();
        for (long i = 0; i < onCount / 2; ++i)
            PlainAppend(plainFile, line);
        plain += Seconds(t);
    }
    const long lines = (onCount / 2) * 2;
    std::printf("on: %ld lines, Log %.0f lines/s, plain %.0f lines/s, ratio %.2f (time of Log / time of plain)\n",
                lines, on > 0 ? lines / on : 0.0, plain > 0 ? lines / plain : 0.0, plain > 0 ? on / plain : 0.0);
    DeleteFileA(logFile.c_str());
    DeleteFileA(plainFile.c_str());
    return 0;
}
