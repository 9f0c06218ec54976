// The disc-to-ISO page inside the test process, opened from a main window of the test process, against the stand-in
// engine's simulated drives; and helpers for the program as a second process.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "GrabUnit.h"
#include "MainForm.h"
#include "TestClient.h"
#include "TileCentre.h"
#include "sbCallBack.h"

namespace grabtest {

namespace fs = std::filesystem;

inline constexpr std::size_t kSector = 2048;

inline std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `action` (which may show the page's message boxes) while a second thread answers every box with OK; the
// texts of the boxes, in order.
inline std::vector<std::wstring> Answered(const std::function<void()>& action)
{
    std::atomic<bool> done{false};
    std::vector<std::wstring> texts;
    std::thread answerer([&] {
        while (!done) {
            const std::vector<HWND> boxes = tc::FindTopWindows(L"TMessageForm", L"Corvanta", ::GetCurrentProcessId());
            if (HWND box = boxes.empty() ? nullptr : boxes.front()) {
                texts.push_back(tc::MessageText(box));
                ::PostMessageW(tc::FindChild(box, L"Button", L"OK"), BM_CLICK, 0, 0);
                tc::WaitGone(box, 5000);
            }
            ::Sleep(20);
        }
    });
    action();
    done = true;
    answerer.join();
    return texts;
}

class GrabPage : public testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::Instance().Initialize();
        if (!sbCallBackEventer) {
            InitCallBackEventer();
            ownBridge = true;
        }
        folder = fs::temp_directory_path() / "cv grab page test";
        fs::remove_all(folder);
        fs::create_directories(folder);
        description = folder / "devices.txt";
        image = folder / "disc.img";
        ::SetEnvironmentVariableW(L"CVBURNER16_DEVICES", description.wstring().c_str());
        ::SetEnvironmentVariableW(L"CVBURNER16_FAIL", nullptr);
        // The search finds a drive's letter among the system's DOS device names, where nothing puts a simulated
        // drive: this test does.
        ::DefineDosDeviceW(DDD_RAW_TARGET_PATH, L"R:", L"\\Device\\CdRom0");
        form = std::make_unique<app::TMainForm>();
        form->Create();
        form->Show();
    }
    void TearDown() override
    {
        form.reset();
        ::DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, L"R:",
                           L"\\Device\\CdRom0");
        ::SetEnvironmentVariableW(L"CVBURNER16_DEVICES", nullptr);
        ::SetEnvironmentVariableW(L"CVBURNER16_FAIL", nullptr);
        ::SetEnvironmentVariableW(L"CVBURNER16_BAD_SECTOR", nullptr);
        if (ownBridge)
            DoneCallBackEventer();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // One drive R: that reads CDs and DVDs, holding `disc` (a description's disc line and tracks).
    void Describe(const std::string& disc)
    {
        std::ofstream(description, std::ios::binary)
            << "[CdRom0]\nvendor = CORVANTA\nproduct = DVD-RW SIM\nread = cdr cde dvdrom dvdr\n"
               "write = cdr dvdr\n"
            << disc;
    }
    // A DVD of three data tracks of 4, 3 and 2 sectors over an image whose bytes differ from sector to sector.
    // `more`: further settings of the drive.
    void DescribeThreeTracks(const std::string& more = "")
    {
        std::string data(9 * kSector, '\0');
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i / kSector * 31 + i % 251);
        std::ofstream(image, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
        Describe("disc = dvdrom " + image.string() + "\ntracks = data 4, data 3, data\n" + more);
    }
    std::string Track(int first, int count) const
    {
        return ReadAll(image).substr(static_cast<std::size_t>(first) * kSector,
                                     static_cast<std::size_t>(count) * kSector);
    }
    app::TGrabForm& Open()
    {
        form->MakeIsoButtActivateDetail();
        EXPECT_NE(app::GrabForm, nullptr);
        app::TGrabForm& page = *app::GrabForm;
        page.edit5.SetText(folder.wstring());
        return page;
    }
    // Presses Start; the text of the one message box it showed, or empty when it showed none.
    std::wstring Start(app::TGrabForm& page)
    {
        const std::vector<std::wstring> texts = Answered([&] { page.cxButton5.Click(); });
        EXPECT_LE(texts.size(), 1u);
        return texts.empty() ? std::wstring() : texts.back();
    }

    fs::path folder, description, image;
    std::unique_ptr<app::TMainForm> form;
    bool ownBridge = false;
};

// Real input given to this process arrives in its queue a moment later: once it waits there, the next message
// handling takes it.
inline void WaitUntilTheInputIsQueued()
{
    tc::WaitFor([] { return HIWORD(::GetQueueStatus(QS_MOUSEBUTTON | QS_KEY)) != 0; }, 10000);
}

// The text of the one message box the program shows within a while, answered with a click on OK (or the Enter key
// when `screenshot` names a picture of the box to save first); empty when none.
inline std::wstring AnswerBox(DWORD pid, const wchar_t* screenshot = nullptr)
{
    HWND box = tc::WaitWindow(L"TMessageForm", nullptr, pid, 15000);
    if (!box)
        return {};
    const std::wstring text = tc::MessageText(box);
    if (screenshot) {
        ::Sleep(200);  // painted
        tc::SaveScreenshot(box, screenshot);
        tc::SendKey(box, VK_RETURN);
    } else {
        tc::Click(tc::FindChild(box, L"Button", L"OK"));
    }
    tc::WaitGone(box, 5000);
    return text;
}

// Opens the disc-to-ISO page of the program's main window with a click on its tile; the page once it lists the
// described drive, or null.
inline HWND OpenGrabPageOf(HWND main, app::TMainForm& layout)
{
    if (!ClickTileOf(main, layout, L"3"))
        return nullptr;
    HWND page = nullptr;
    tc::WaitFor([&] {
        page = tc::FindChild(main, L"TGrabForm", nullptr, true);
        HWND drives = page ? tc::FindChild(page, L"ComboBox", nullptr) : nullptr;
        return drives && tc::Text(drives) == L"[R:] DVD-RW SIM, DVD-ROM";
    });
    return page;
}

// The page's controls of a class from the top down: its two edits (the folder first), its two lists (the drives
// first).
inline std::vector<HWND> FromTheTop(HWND page, const wchar_t* className)
{
    std::vector<HWND> controls = tc::FindChildren(page, className, nullptr, true);
    std::sort(controls.begin(), controls.end(),
              [](HWND a, HWND b) { return tc::ScreenRect(a).top < tc::ScreenRect(b).top; });
    return controls;
}
inline std::vector<HWND> FolderAndFileEdits(HWND page) { return FromTheTop(page, L"Edit"); }

// The program as a second process with its engine log on (the setting is read once, at its start), and what it
// logged since the last Mark: the page logs a line as each of its opens of a drive begins, and one once it opened.
class LoggedProgram {
public:
    static constexpr const char* kOpening = "VeraDive_CdvdBurnerGrabber_Create (before create)";
    static constexpr const char* kOpened = "VeraDive_CdvdBurnerGrabber_Create (after create)";

    ~LoggedProgram()
    {
        std::error_code ignored;
        fs::remove(log_, ignored);
    }
    // Starts the program, with the stand-in engine reporting from the functions `report` names (CVBURNER16_REPORT)
    // when it is not null; its main window, or null.
    HWND Start(const wchar_t* report = nullptr)
    {
        const wchar_t* key = L"Software\\Zidedu Rededivu Software\\VidaZiveDizaviDizede";
        fs::remove(log_);
        ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, L"LogEnabled", REG_SZ, L"1", 2 * sizeof(wchar_t));
        ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", report);
        const bool started = process.Start(tc::ShipDir() + L"cvvd2021.exe", L"");
        ::SetEnvironmentVariableW(L"CVBURNER16_REPORT", nullptr);
        HWND main = started ? tc::WaitWindow(L"TMainForm", nullptr, process.Id()) : nullptr;
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, key, L"LogEnabled");
        return main;
    }
    void Mark() { mark_ = ReadAll(log_).size(); }
    // How often `line` was logged since the last Mark.
    std::size_t Logged(const std::string& line) const
    {
        const std::string since = ReadAll(log_).substr(mark_);
        std::size_t n = 0;
        for (std::size_t at = since.find(line); at != std::string::npos; at = since.find(line, at + 1))
            ++n;
        return n;
    }

    tc::Process process;

private:
    fs::path log_ = fs::path(tc::ShipDir()) / "cvvd2021.log";
    std::size_t mark_ = 0;
};

}  // namespace grabtest
