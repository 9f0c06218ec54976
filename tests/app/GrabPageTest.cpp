// The disc-to-ISO page inside the test process, opened from the main window's tile, against the stand-in
// engine's simulated drives: what it lists, what Start refuses, and the image files a grab writes.
#include <gtest/gtest.h>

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
#include "sbCallBack.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSector = 2048;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `action` (which may show the page's message boxes) while a second thread answers every box with OK; the
// texts of the boxes, in order.
std::vector<std::wstring> Answered(const std::function<void()>& action)
{
    std::atomic<bool> done{false};
    std::vector<std::wstring> texts;
    std::thread answerer([&] {
        while (!done) {
            const std::vector<HWND> boxes = tc::FindTopWindows(L"TMessageForm", L"Corvanta", ::GetCurrentProcessId());
            if (HWND box = boxes.empty() ? nullptr : boxes.front()) {
                std::wstring text;
                for (HWND label : tc::FindChildren(box, L"Static", nullptr))
                    if (tc::Text(label).size() > text.size())
                        text = tc::Text(label);
                texts.push_back(text);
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
    void DescribeThreeTracks()
    {
        std::string data(9 * kSector, '\0');
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i / kSector * 31 + i % 251);
        std::ofstream(image, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
        Describe("disc = dvdrom " + image.string() + "\ntracks = data 4, data 3, data\n");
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

TEST_F(GrabPage, TheButtonsColumnHoldsTheGermanRefreshCaptionWithAMargin)
{
    Describe("");
    app::TGrabForm& page = Open();
    page.cxButton1.SetText(L"&Aktualisieren");
    HDC dc = ::GetDC(page.cxButton1.Handle());
    HGDIOBJ old = ::SelectObject(dc, page.cxButton1.Font());
    RECT text{};
    ::DrawTextW(dc, L"&Aktualisieren", -1, &text, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(page.cxButton1.Handle(), dc);
    const RECT button = page.cxButton1.ClientRect();
    EXPECT_GE(button.right - (text.right - text.left), 2 * page.ScaleValue(10))
        << "at least ten pixels (at 96 per inch) on either side of the caption";
}

TEST_F(GrabPage, WithoutADriveThatReadsDiscsTheListIsDisabledAndStartDoesNothing)
{
    std::ofstream(description) << "[CdRom0]\nproduct = WRITER ONLY\nwrite = cdr\n";
    app::TGrabForm& page = Open();
    EXPECT_EQ(app::CurrentTabIndex, 6);
    EXPECT_FALSE(page.lvdevices2.Enabled());
    EXPECT_EQ(page.lvdevices2.Text(), L"No burner or media available");
    EXPECT_EQ(page.ComboBox2.Count(), 0);
    EXPECT_EQ(Start(page), L"");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "nothing written beside the description";
}

TEST_F(GrabPage, StartRefusesADriveThatWasEmptyAtTheSearchUntilRefresh)
{
    Describe("disc = none\n");
    app::TGrabForm& page = Open();
    ASSERT_TRUE(page.lvdevices2.Enabled());
    EXPECT_EQ(page.lvdevices2.Text(), L"[R:] DVD-RW SIM, Empty");
    ASSERT_EQ(page.ComboBox2.Count(), 1);
    EXPECT_EQ(page.ComboBox2.Item(0), L"All tracks");
    EXPECT_EQ(Start(page), L"No media inserted.");

    DescribeThreeTracks();
    EXPECT_EQ(Start(page), L"No media inserted.") << "a disc inserted since counts after Refresh";
    page.cxButton1.Click();
    EXPECT_EQ(page.lvdevices2.Text(), L"[R:] DVD-RW SIM, DVD-ROM");
    EXPECT_EQ(Start(page), L"Image grabbing finished.");
}

TEST_F(GrabPage, AllTracksOfAThreeTrackDiscBecomeNumberedImages)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    EXPECT_EQ(form->Label1.Text(), L"DVD to ISO");
    EXPECT_EQ(form->Label2.Text(), L"Grab DVD and save as ISO image.");
    EXPECT_EQ(page.cxLabel1.Text(), L"&Drives:");
    EXPECT_EQ(page.cxLabel2.Text(), L"Select &Track:");
    EXPECT_EQ(page.cxLabel3.Text(), L"Destination &Folder:");
    EXPECT_EQ(page.cxLabel4.Text(), L"Destination File &name:");
    EXPECT_EQ(page.cxButton1.Text(), L"&Refresh");
    EXPECT_EQ(page.cxButton5.Text(), L"&Start");
    EXPECT_EQ(page.cxButton6.Text(), L"&Close");
    EXPECT_FALSE(page.cxButton2.Visible());
    EXPECT_EQ(page.edit6.Text(), L"CVTrack1.iso");
    EXPECT_EQ(page.lvdevices2.Text(), L"[R:] DVD-RW SIM, DVD-ROM");
    ASSERT_EQ(page.ComboBox2.Count(), 4);
    EXPECT_EQ(page.ComboBox2.Text(), L"All tracks");
    EXPECT_EQ(page.ComboBox2.Item(1).rfind(L"Size: 8 KB, ", 0), 0u) << testing::PrintToString(page.ComboBox2.Item(1));
    ::RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_ERASE);
    tc::SaveScreenshot(form->Handle(), L"grab-page");

    // Clicks that arrive while the grab runs (its progress handles them) find a busy page: no second search
    // closes the drive under the grab, no second grab starts.
    for (ui::Window* button : {static_cast<ui::Window*>(&page.cxButton1), static_cast<ui::Window*>(&page.cxButton5)})
        ::PostMessageW(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Start(page), L"Image grabbing finished.");
    EXPECT_EQ(page.cxProgressBar1.Position(), 100);
    EXPECT_EQ(page.ComboBox2.Count(), 4);
    EXPECT_TRUE(ReadAll(folder / "CVTrack1.iso") == Track(0, 4));
    EXPECT_TRUE(ReadAll(folder / "CVTrack2.iso") == Track(4, 3));
    EXPECT_TRUE(ReadAll(folder / "CVTrack3.iso") == Track(7, 2));
    EXPECT_FALSE(fs::exists(folder / "CVTrack1.iso.iso"));
    EXPECT_TRUE(page.cxButton5.Enabled() && page.lvdevices2.Enabled()) << "the page is usable again";
}

TEST_F(GrabPage, OneChosenTrackGoesToTheNamedFileOnly)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    page.ComboBox2.SetItemIndex(2);
    page.edit5.SetText((folder / "").wstring());  // with its backslash: none is added
    page.edit6.SetText(L"image.iso");
    EXPECT_EQ(Start(page), L"Image grabbing finished.");
    EXPECT_TRUE(ReadAll(folder / "image.iso") == Track(4, 3));
    EXPECT_FALSE(fs::exists(folder / "CVTrack1.iso"));
    EXPECT_FALSE(fs::exists(folder / "CVTrack2.iso"));
}

TEST_F(GrabPage, ANameTheCodePageCannotHoldWritesNoFile)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    // A full-width "d" would become a plain one on the way to the engine, naming another file.
    for (const wchar_t* name : {L"\uff44isc.iso", L"\u65e5\u672c.iso"}) {
        page.ComboBox2.SetItemIndex(1);
        page.edit6.SetText(name);
        EXPECT_EQ(Start(page), L"") << "no track was read, so no message";
    }
    EXPECT_FALSE(fs::exists(folder / "disc.iso"));
    EXPECT_FALSE(fs::exists(folder / "??.iso"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "only the description and the image";
}

TEST_F(GrabPage, InvalidDiscInformationSearchesAgainBeforeStartGivesUp)
{
    DescribeThreeTracks();
    ::SetEnvironmentVariableW(L"CVBURNER16_FAIL", L"VeraDive_CdvdBurnerGrabber_GetDiscInformation=8,0,Not ready");
    app::TGrabForm& page = Open();
    EXPECT_EQ(Start(page), L"Media not writeable.") << "the search again finds the disc information invalid";

    // The search again finds no drive at all: nothing is chosen, so nothing is read.
    std::ofstream(description, std::ios::trunc) << "; no drives\n";
    EXPECT_EQ(Start(page), L"No media inserted.");
    EXPECT_FALSE(page.lvdevices2.Enabled());
    EXPECT_FALSE(fs::exists(folder / "CVTrack1.iso"));
}

TEST_F(GrabPage, DialogsSetTheFolderFileAndBaseName)
{
    DescribeThreeTracks();
    app::TGrabForm& page = Open();
    const fs::path other = folder / "other";
    fs::create_directories(other);

    // The user types a name into the save dialog and saves, once with the ISO filter reported as chosen.
    const auto save = [&](const std::wstring& typed) {
        std::wstring title;
        std::thread user([&] {
            HWND dialog = tc::WaitWindow(L"#32770", nullptr, ::GetCurrentProcessId());
            if (!dialog)
                return;
            title = tc::Text(dialog);
            ::SetWindowTextW(tc::FindChild(dialog, L"Edit", nullptr, true), typed.c_str());
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        page.cxButton4.Click();
        user.join();
        return title;
    };
    EXPECT_EQ(save((other / "disc.ISO").wstring()), L"Select image filename");
    EXPECT_EQ(page.edit5.Text(), (other / "").wstring());
    EXPECT_EQ(page.edit6.Text(), L"disc.ISO");
    EXPECT_EQ(app::grabUnit::GrabTrackBaseName, L"disc");

    page.SaveDialog1TypeChange(1);
    save((other / "disc.ISO").wstring());
    EXPECT_EQ(page.edit6.Text(), L"disc.ISO.iso");
    EXPECT_EQ(app::grabUnit::GrabTrackBaseName, L"disc.ISO");
    app::grabUnit::GrabFilterIndex = 0;

    EXPECT_EQ(Start(page), L"Image grabbing finished.");
    EXPECT_TRUE(ReadAll(other / "disc.ISO1.iso") == Track(0, 4)) << "all tracks, named by the chosen base name";

    // The folder browser, opened at a folder, confirmed.
    page.SelDirForm.path = folder.wstring();
    std::thread user([] {
        if (HWND browser = tc::WaitWindow(L"#32770", nullptr, ::GetCurrentProcessId()))
            ::PostMessageW(browser, WM_COMMAND, IDOK, 0);
    });
    page.cxButton3.Click();
    user.join();
    EXPECT_EQ(page.edit5.Text(), folder.wstring());
}

}  // namespace
