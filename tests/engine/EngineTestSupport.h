// Helpers of the Windows engine tests: the registry of the private test prefix, the stand-in engine's drive
// description and failure list, the log writer and callback bridge, and the lines of the log file.
#pragma once

#include "sbCallBack.h"
#include "sbLogger.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace enginetest {

inline void SetMachineText(const char* key, const char* name, const char* value)
{
    HKEY k;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
    RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
    RegCloseKey(k);
}

inline void SetMachineDword(const char* key, const char* name, DWORD value)
{
    HKEY k;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
    RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(k);
}

inline void DeleteMachineValue(const char* key, const char* name)
{
    HKEY k;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_WRITE, &k) == ERROR_SUCCESS) {
        RegDeleteValueA(k, name);
        RegCloseKey(k);
    }
}

inline std::string TempPath(const std::string& name)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

inline void WriteFileText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The lines of a log file (code-page bytes) without their "hh:nn:ss.zzz: " stamps.
inline std::vector<std::string> LogMessages(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFileText(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line.size() >= 14 ? line.substr(14) : "<short>" + line);
    }
    return lines;
}

// A fresh log writer that is on, its file deleted, and a fresh callback bridge with the percentage reset; returns the
// log file's path. The caller ends both with DoneCallBackEventer and DoneLogger.
inline std::string StartLogAndCallbackBridge()
{
    sbLogger = new TsbLogger;
    sbLogger->SetEnabled(true);
    const std::string logFile = sbLogger->LogFileName();
    DeleteFileA(logFile.c_str());
    InitCallBackEventer();
    sbLastPercent = 0;
    return logFile;
}

// The failure list the stand-in engine reads on every call (see platform/cvburner16/README.md).
inline void InjectFailures(const char* entries) { SetEnvironmentVariableA("CVBURNER16_FAIL", entries); }

}  // namespace enginetest
