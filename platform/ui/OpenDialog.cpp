#include "OpenDialog.h"

#include <commdlg.h>

#include <vector>

namespace ui {

namespace {

// The common dialogs library (and the printing libraries it pulls in) is loaded the first time a dialog opens,
// not at every start of the program.
using GetOpenFileNameFn = BOOL(WINAPI*)(OPENFILENAMEW*);

GetOpenFileNameFn OpenFileNameFunction()
{
    static const auto fn = [] {
        HMODULE dll = ::LoadLibraryW(L"comdlg32.dll");
        return dll ? reinterpret_cast<GetOpenFileNameFn>(
                         reinterpret_cast<void*>(::GetProcAddress(dll, "GetOpenFileNameW")))
                   : nullptr;
    }();
    return fn;
}

}  // namespace

bool OpenDialog::Execute(HWND owner)
{
    const GetOpenFileNameFn getOpenFileName = OpenFileNameFunction();
    if (!getOpenFileName)
        return false;

    // The system wants the pairs separated by zeros and the list ended by two.
    std::wstring pairs = filter;
    for (wchar_t& c : pairs)
        if (c == L'|')
            c = L'\0';
    pairs.append(2, L'\0');

    std::vector<wchar_t> name(32768, L'\0');
    fileName.copy(name.data(), name.size() - 1);

    OPENFILENAMEW ofn{sizeof(ofn)};
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = pairs.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!getOpenFileName(&ofn))
        return false;
    fileName = name.data();
    return true;
}

}  // namespace ui
