/*
 * Implements the log writer. The constructor reads the on/off switch and the level from the
 * registry, and the user's time separator from the locale. Each enabled line is converted to the
 * code page, stamped with the local time and appended to the file beside the executable, all under
 * one lock.
 */
#include "sbLogger.h"

#include "sbText.h"

#include <windows.h>

#include <vector>

TsbLogger* sbLogger = nullptr;

namespace {

// A registry value read as text and converted; a missing value, another type or a non-number gives 0.
std::int32_t ReadIntText(HKEY key, const char* name)
{
    char buf[64];
    // One byte is kept back for the terminating zero written below; a value too long for the
    // buffer fails the query and gives 0.
    DWORD type = 0, size = sizeof buf - 1;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
        return 0;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return 0;
    buf[size] = 0;
    return StrToIntDef(buf, 0);
}

std::wstring ExePath()
{
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        // A result equal to the buffer size means the path was cut short, so the buffer is doubled
        // and the call repeated.
        if (n < buf.size())
            return std::wstring(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

TsbLogger::TsbLogger()
{
    HKEY vendor = nullptr;
    // Created when missing, as the engine vendor's own tools expect; whether that works plays no role.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, SB_VENDOR_KEY, 0, nullptr, 0, KEY_READ, nullptr, &vendor, nullptr) ==
        ERROR_SUCCESS)
        RegCloseKey(vendor);
    HKEY key = nullptr;
    const std::string path = std::string(SB_VENDOR_KEY) + "\\" + SB_LOG_SUBKEY;
    // Without the key the defaults stay: disabled, level 0.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        FEnabled = ReadIntText(key, "LogEnabled") != 0;
        FLevel = ReadIntText(key, "LogLevel");
        RegCloseKey(key);
    }
    char sep[8] = "";
    // The count includes the terminating zero, so a result above one means a separator exists;
    // only its first character is used.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, sep, sizeof sep) > 1)
        FTimeSeparator = sep[0];
}

std::string LogFileNameForExe(const std::wstring& ExePath)
{
    const auto delim = ExePath.find_last_of(L"\\:");
    const std::wstring folder = delim == std::wstring::npos ? std::wstring() : ExePath.substr(0, delim + 1);
    std::string name;
    if (!rt::WideToAnsiExactly(folder + FileNameWithoutExt(ExePath) + L".log", name))
        return {};
    return name;
}

std::string TsbLogger::LogFileNameLocked()
{
    // The caller holds FLock. An empty result is kept as well, so a name that failed is not worked
    // out again.
    if (!FLogFileNameKnown) {
        FLogFileName = LogFileNameForExe(ExePath());
        FLogFileNameKnown = true;
    }
    return FLogFileName;
}

std::string TsbLogger::LogFileName()
{
    std::lock_guard<std::mutex> hold(FLock);
    return LogFileNameLocked();
}

void TsbLogger::WriteLine(const std::string& AMessage)
{
    // The conversion runs before the lock is taken. The time is read under the lock, so the stamps
    // in the file follow the order of the lines.
    const std::string message = rt::Utf8ToAnsi(AMessage);
    std::lock_guard<std::mutex> hold(FLock);
    const std::string file = LogFileNameLocked();
    if (file.empty())
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    AppendLineToFile(file,
                     FormatLogLine(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, FTimeSeparator, message));
}

void InitLogger() { sbLogger = new TsbLogger; }

void DoneLogger()
{
    if (TsbLogger* logger = sbLogger) {
        // The pointer is cleared before the object is deleted, so a later sbLog finds none.
        sbLogger = nullptr;
        delete logger;
    }
}

void sbLog(const std::string& AMessage)
{
    if (sbLogger)
        sbLogger->Log(AMessage, 0);
}
