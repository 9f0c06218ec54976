#include "OpenDialog.h"

#include <commdlg.h>

#include <vector>

namespace ui {

bool OpenDialog::Execute(HWND owner)
{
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
    if (!::GetOpenFileNameW(&ofn))
        return false;
    fileName = name.data();
    return true;
}

}  // namespace ui
