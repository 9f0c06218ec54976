// A second process that looks at a window as a user meets it while its program is busy:
//   window_probe <window handle in decimal> <esc|close> <screenshot name>
// It asks the window's thread to answer (WM_NULL, at most a second), has the window painted anew and waits at most
// a second for the painting, saves a screenshot, and then presses Esc or Alt+F4 (close) on the keyboard.
// Exit code: 0 when the window answered and painted; otherwise 1 when it did not answer, plus 2 when it did not
// paint; 4 for wrong arguments.
#include <windows.h>

#include <cwchar>
#include <string>

#include "TestClient.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 4;
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(argv[1], nullptr, 10)));
    const std::wstring action = argv[2];
    if (!::IsWindow(window) || (action != L"esc" && action != L"close"))
        return 4;

    DWORD_PTR answer = 0;
    const bool answered =
        ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &answer) != 0;

    // The whole window, its pages and controls included, to be painted again.
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    const auto unpainted = [window] {
        if (::GetUpdateRect(window, nullptr, FALSE))
            return true;
        for (HWND child : tc::FindChildren(window, nullptr, nullptr, true))
            if (::GetUpdateRect(child, nullptr, FALSE))
                return true;
        return false;
    };
    const bool painted = tc::WaitFor([&] { return !unpainted(); }, 1000);
    tc::SaveScreenshot(window, argv[3]);

    if (action == L"esc")
        tc::SendKey(window, VK_ESCAPE);
    else
        tc::SendChord(window, {VK_MENU, VK_F4});
    return (answered ? 0 : 1) | (painted ? 0 : 2);
}
