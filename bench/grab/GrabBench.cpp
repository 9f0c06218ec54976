// Grabbing one data track of a simulated disc into an image file through the grab action (drive test, the
// engine's read with its progress reports through the callback bridge), side by side in the same run with a plain
// copy of the same image: CopyFileW, and a ReadFile/WriteFile loop in 128 KB blocks. Prints the median of each
// and the grab's ratio to both copies.
//   grab_bench [megabytes] [rounds]
#include "sbBurner.h"
#include "sbCallBack.h"
#include "sbClasses.h"
#include "sbLogger.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Takes the vector by value, so sorting leaves the caller's timings as recorded. For an even count
// it picks the upper of the two middle values, for example index 2 of 4. Every caller passes at
// least one value, since rounds is at least 1.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Temp(const char* name)
{
    // GetTempPathA returns the folder with a trailing backslash, so the name is appended directly.
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

bool WriteWhole(const std::string& path, const std::string& data)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Only a complete write counts as success; a short write also returns false.
    const bool ok = WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
                    written == data.size();
    CloseHandle(f);
    return ok;
}

bool CopyByBlocks(const std::string& from, const std::string& to)
{
    HANDLE in = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    HANDLE out = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    bool ok = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE;
    std::vector<char> buffer(128 * 1024);
    // The loop ends at end of file (a successful read of 0 bytes, which leaves ok true), at a
    // failed read, or at a short or failed write.
    while (ok) {
        DWORD got = 0, written = 0;
        ok = ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr);
        if (!ok || got == 0)
            break;
        ok = WriteFile(out, buffer.data(), got, &written, nullptr) && written == got;
    }
    // Each handle is closed on its own, since either of the two opens may have failed.
    if (in != INVALID_HANDLE_VALUE)
        CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // std::max turns a non-numeric argument (for which atoi gives 0) or a negative one into 1.
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 48;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const std::string image = Temp("cv-grab-bench.iso"), description = Temp("cv-grab-bench.devices.txt");
    const std::string grabbed = Temp("cv-grab-bench-out.iso"), copied = Temp("cv-grab-bench-copy.iso");
    // The shift turns megabytes into bytes: 48 << 20 = 50331648.
    std::string data(static_cast<std::size_t>(megabytes) << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 2048);
    if (!WriteWhole(image, data) || !WriteWhole(description, "[CdRom0]\nread = cdr dvdrom\ndisc = dvdrom " + image +
                                                                   "\n")) {
        std::fprintf(stderr, "cannot write the image or the drive description\n");
        return 1;
    }
    // The description names the drive CdRom0 with the image as its disc. The variable is set
    // before the logger, the eventer and the burner are set up.
    SetEnvironmentVariableA("CVBURNER16_DEVICES", description.c_str());
    InitLogger();  // off unless the registry switch says otherwise, as in the program
    InitCallBackEventer();
    int progressEvents = 0;
    // Counted across all rounds and divided by rounds when printed, which gives the average per
    // grab.
    sbCallBackEventer->OnWriteProgress = [&](TObject*, std::int32_t) { ++progressEvents; };

    TsbBurner burner;
    // The device name matches the [CdRom0] section written to the description above.
    burner.TransportType = ttSpti;
    burner.DeviceName = "CdRom0";
    try {
        burner.PrepareGrabber();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    TsbGrabAction action;
    TsbGrabTrack* track = action.GrabTrackList().Add();
    track->TrackNumber = 1;
    track->FileName = grabbed;
    TsbActionList list;
    list.Burner = &burner;
    list.Add()->Action = &action;

    std::vector<double> grab, copyFile, blocks;
    for (int r = 0; r < rounds; ++r) {
        // Deleting first makes every round grab into a new file, just as the first round does.
        DeleteFileA(grabbed.c_str());
        auto t = Clock::now();
        action.RunAction(list.Items(0));
        grab.push_back(MillisSince(t));
        // The first failed round ends the run with the burner's message and leaves the temporary
        // files in place.
        if (!action.FinalSuccess()) {
            std::fprintf(stderr, "grab failed: %s\n", burner.Message.c_str());
            return 1;
        }
        DeleteFileA(copied.c_str());
        t = Clock::now();
        CopyFileA(image.c_str(), copied.c_str(), FALSE);
        copyFile.push_back(MillisSince(t));
        DeleteFileA(copied.c_str());
        t = Clock::now();
        CopyByBlocks(image, copied);
        blocks.push_back(MillisSince(t));
    }
    // Medians keep a single slow round from shifting the results.
    const double g = Median(grab), c = Median(copyFile), b = Median(blocks);
    std::printf("track of %d MB, %d rounds (median), %d progress events per grab\n", megabytes, rounds,
                progressEvents / rounds);
    std::printf("grab action           %8.1f ms\n", g);
    // A ratio above 1 means the grab took longer than the copy.
    std::printf("CopyFile              %8.1f ms   grab / CopyFile       = %.2f\n", c, g / c);
    std::printf("ReadFile/WriteFile    %8.1f ms   grab / ReadFile loop  = %.2f\n", b, g / b);
    // The grabber is shut down before its files are deleted. The eventer and the logger are then
    // finished in the reverse order of their start.
    burner.ShutDownGrabber();
    for (const auto& f : {image, description, grabbed, copied})
        DeleteFileA(f.c_str());
    DoneCallBackEventer();
    DoneLogger();
    return 0;
}
