// The system-dependent text and file routines (see sbText.h).
#include "sbText.h"

#include <windows.h>

#include <vector>

// Uppercases copies of both strings with the system's ANSI rules, then compares byte by byte.
// Strings of different lengths are unequal without any conversion.
bool SameTextAnsi(const std::string& A, const std::string& B)
{
    if (A.size() != B.size())
        return false;
    std::string a = A, b = B;
    // The lengths are equal here, so when a is empty b is empty too, and both calls can be
    // skipped.
    if (!a.empty()) {
        CharUpperBuffA(a.data(), static_cast<DWORD>(a.size()));
        CharUpperBuffA(b.data(), static_cast<DWORD>(b.size()));
    }
    return a == b;
}

std::string LoadSbString(int Id)
{
    // The texts are resources of the program itself (sbStrings.rc), so the executable's module is searched.
    char buf[1024];
    // LoadStringA returns the number of characters copied, cut to fit buf. It returns 0 when no
    // string has this Id, and the result is then empty.
    const int n = LoadStringA(GetModuleHandleW(nullptr), static_cast<UINT>(Id), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

void AppendLineToFile(const std::string& FileName, const std::string& Line)
{
    if (FileName.empty())
        return;
    // OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA puts every write at its end. The
    // sharing flags let other handles keep the file open meanwhile.
    HANDLE f = CreateFileA(FileName.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    // One write per line, so concurrent writers (other processes included) never split a line.
    const std::string data = Line + "\r\n";
    DWORD written = 0;
    WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(f);
}

// Joins the user's short date and default time format with a space. The wide characters are copied
// one by one into char16_t, both UTF-16 on Windows.
std::u16string LocalDateTimeText()
{
    wchar_t date[128] = L"", time[128] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 128);
    std::wstring text = std::wstring(date) + L" " + time;
    return std::u16string(text.begin(), text.end());
}

std::wstring GetTempFolder()
{
    wchar_t buf[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    // GetTempPathW returns the length without the terminator, or the size it needs when buf is too
    // small. Anything over MAX_PATH therefore means the path did not fit.
    if (n == 0 || n > MAX_PATH)
        return {};
    std::wstring folder(buf, n);
    if (folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

std::wstring MakeTempFileName(const std::wstring& Prefix)
{
    std::vector<wchar_t> name(MAX_PATH + 1, L'\0');
    // With 0 as the unique number, GetTempFileNameW creates an empty file under a new name in the
    // temp folder. On failure the result is empty.
    if (GetTempFileNameW(GetTempFolder().c_str(), Prefix.c_str(), 0, name.data()) == 0)
        return {};
    return name.data();
}
