#include "FileDialog.h"

#include <vector>

namespace ui {

bool RunFileDialog(BOOL(WINAPI* function)(OPENFILENAMEW*), OPENFILENAMEW& ofn, const std::wstring& filter,
                   std::wstring& fileName)
{
    // The system wants the pairs separated by zeros and the list ended by two.
    std::wstring pairs = filter;
    for (wchar_t& c : pairs)
        if (c == L'|')
            c = L'\0';
    pairs.append(2, L'\0');

    std::vector<wchar_t> name(32768, L'\0');
    fileName.copy(name.data(), name.size() - 1);

    ofn.lpstrFilter = pairs.c_str();
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    if (!function(&ofn))
        return false;
    fileName = name.data();
    return true;
}

}  // namespace ui
