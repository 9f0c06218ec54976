// The main window's page openers, the command line it acts on when first activated, and the routines that start
// other programs.
#include "PageOpeners.h"

#include <shellapi.h>

#include "AppStrings.h"
#include "Application.h"
#include "GrabUnit.h"
#include "MainForm.h"
#include "MakeDvdUnit.h"
#include "Marks.h"
#include "RemoveDvd.h"
#include "ShellRoutines.h"
#include "StartupRules.h"
#include "VirtualDriveRules.h"
#include "sbText.h"

namespace app {

namespace {

const wchar_t kSelfExe[] = L"cvvd2021.exe";
const wchar_t kDriverDownloader[] = L"vozoz.exe";
const wchar_t kInstallSwitch[] = L"-installvd";

// An access to one registry root, set up without opening a key or reading anything.
struct RegistryAccess {
    explicit RegistryAccess(HKEY r) : root(r) {}
    HKEY root;
};

// The remove-drive opener's "Installed": true once an access to the machine-wide registry is set up. Nothing is
// opened or read, so only a failure to set the access up leads to the driver question.
bool MachineRegistryAccess()
{
    try {
        const auto access = std::make_unique<RegistryAccess>(HKEY_LOCAL_MACHINE);
        return access->root == HKEY_LOCAL_MACHINE;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool ExistingFile(const std::wstring& path)
{
    // Opening the file follows links to their end; a link whose target is gone does not open.
    HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool isFile = ::GetFileInformationByHandle(file, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(file);
    return isFile;
}

std::vector<std::wstring> CommandLineParams()
{
    std::vector<std::wstring> args = SplitCommandLine(::GetCommandLineW());
    if (!args.empty())
        args.erase(args.begin());
    return args;
}

bool IsVistaOrLater()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExW(&info))
        return false;
#pragma GCC diagnostic pop
    return info.dwMajorVersion >= 6;
}

DWORD ExecuteAndWait(const std::wstring& fileName, const std::wstring& parameters, const std::wstring& folder,
                     bool wait, std::wstring verb, int showCommand)
{
    if (verb == L"runas" && !IsVistaOrLater())
        verb = L"open";
    if (!wait) {
        const std::wstring::size_type slash = fileName.find_last_of(L"\\/:");
        const std::wstring own = slash == std::wstring::npos ? std::wstring() : fileName.substr(0, slash + 1);
        ::ShellExecuteW(nullptr, L"open", fileName.c_str(), L"", own.c_str(), SW_SHOW);
        return 0;
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verb.c_str();
    info.lpFile = fileName.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = showCommand;
    // A program started with its window shown takes the foreground; when its window goes, the system may hand the
    // foreground to no window at all, and the user's keys then reach nothing. Ours gets it back.
    HWND before = ::GetForegroundWindow();
    DWORD owner = 0;
    if (!before || !::GetWindowThreadProcessId(before, &owner) || owner != ::GetCurrentProcessId())
        before = nullptr;
    DWORD code = 0;
    if (::ShellExecuteExW(&info) && info.hProcess) {
        auto& application = ui::Application::Instance();
        if (showCommand == SW_HIDE) {
            ::WaitForSingleObject(info.hProcess, INFINITE);
        } else {
            do {
                ::Sleep(1000);
                application.ProcessMessages();
                ::GetExitCodeProcess(info.hProcess, &code);
            } while (code == STILL_ACTIVE && !application.Terminated());
            if (before && ::IsWindow(before) && ::IsWindowVisible(before) && ::GetForegroundWindow() != before)
                ::SetForegroundWindow(before);
        }
        ::GetExitCodeProcess(info.hProcess, &code);
        ::CloseHandle(info.hProcess);
    }
    return code;
}

namespace {

template <class TPage>
TPage* PageOf(TMainForm& host, TPage*& page)
{
    if (!page) {
        auto created = std::make_unique<TPage>();
        created->CreateEmbedded(host, ui::LayoutItem{{}, ui::AnchorTopLeft, ui::Align::Client});
        // A page whose window could not be made is not kept: nothing opens, and the next opening tries again.
        if (!created->Handle())
            return nullptr;
        page = created.get();
        host.OwnedPages.push_back(std::move(created));
    }
    return page;
}

// A command-line page: no header, no transition; the start page stays the current view.
void EmbedWithoutHeader(TMainForm& host, ui::Form& page)
{
    page.EmbedIn(host, ui::LayoutItem{{}, ui::AnchorTopLeft, ui::Align::Client});
    // Laid out and raised while still hidden, so the page is painted once, at its place and size.
    host.Realign();
    page.BringToFront();
    page.Show();
}

}  // namespace

void TMainForm::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;
    rt::Mark("first activation");
    CmdRemoveDrive.clear();

    const std::vector<std::wstring> params = CommandLineParams();
    const CommandLineRequest request = InterpretCommandLine(params, ExistingFile);
    if (!params.empty())
        CmdImageFile = request.imageFile;
    CmdRemoveDrive = request.removeDrive;

    try {
        if (request.openRemovePage) {
            TRemoveDvdForm* page = PageOf(*this, RemoveDvdForm);
            if (!page || !page->Prepare())
                return;
            EmbedWithoutHeader(*this, *page);
            if (page->lvSPDL.Selected() >= 0 && !CmdRemoveDrive.empty())
                page->cxButton1Click();
        } else if (request.openAddPage) {
            TMakeDvdForm* page = PageOf(*this, MakeDvdForm);
            rt::Mark("add page created");
            if (!page || !page->Prepare())
                return;
            rt::Mark("add page prepared, driver checked");
            EmbedWithoutHeader(*this, *page);
            page->cxTextEdit1.SetText(CmdImageFile);
            rt::Mark("add page embedded");
            if (!CmdImageFile.empty())
                page->cxButton2Click();
        }
    } catch (...) {
        // A page that cannot be prepared from the command line leaves the start page as it is.
    }
}

void TMainForm::AddDriveButtClick()
{
    const std::wstring folder = ProgramFolder();
    // An installer run ends its wait early when the application is asked to end: nothing more is tried then.
    for (int attempt = 0; attempt < 2 && !ui::Application::Instance().Terminated(); ++attempt) {
        TMakeDvdForm* page = PageOf(*this, MakeDvdForm);
        if (!page)
            return;
        if (page->Prepare()) {
            showtab(*page, 4, rt::LoadResString(&SAddVirtualDrive), rt::LoadResString(&SAddVirtualDriveSub), true);
            return;
        }
        // The driver does not answer: install it from an elevated second process of this program, then ask again.
        ExecuteAndWait(folder + kSelfExe, kInstallSwitch, folder, true, L"runas", SW_SHOWNORMAL);
    }
}

void TMainForm::RemoveDriveButtClick()
{
    for (;;) {
        if (MachineRegistryAccess()) {
            TRemoveDvdForm* page = PageOf(*this, RemoveDvdForm);
            if (!page)
                return;
            try {
                if (page->Prepare())
                    showtab(*page, 5, rt::LoadResString(&SRemoveVirtualDrive),
                            rt::LoadResString(&SRemoveVirtualDriveSub), true);
            } catch (const std::exception& e) {
                // The device list could not be read: say so, as for any error the page raises.
                ShowCenteredMessage(Utf8ToWide(e.what()), ui::MsgDlgType::Error, ui::mbOK);
            }
            return;
        }
        const std::wstring question =
            rt::LoadResString(&SDriversMissing) + L"\r\n\r\n" + rt::LoadResString(&SDriversAbout);
        if (ShowCenteredMessage(question, ui::MsgDlgType::Confirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
            return;
        const std::wstring folder = ProgramFolder();
        ExecuteAndWait(folder + kDriverDownloader, kInstallSwitch, folder, true, L"runas", SW_SHOWNORMAL);
        if (ui::Application::Instance().Terminated())
            return;
    }
}

void TMainForm::MakeIsoButtActivateDetail()
{
    HelpPageName = L"burner-copy.html";
    OpenDiscToIsoPage();
}

// The page's preparation searches the drives at every opening.
void TMainForm::OpenDiscToIsoPage()
{
    TGrabForm* page = PageOf(*this, GrabForm);
    if (!page)
        return;
    // Not shown when the window closes (or the application ends) now that the page is prepared.
    if (!page->formcreate())
        return;
    showtab(*page, 6, rt::LoadResString(&SDvdToIso), rt::LoadResString(&SDvdToIsoSub), true);
}

}  // namespace app
