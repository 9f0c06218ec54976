// The process-wide log writer of the engine binding. Logging is off unless the engine vendor's registry switch
// says otherwise (read once, at creation); then every line is appended to "<executable name>.log" beside the
// executable, as "hh:nn:ss.zzz: text", the file opened and closed for each line. The file is in the system code
// page, without a byte-order mark, as people and their tools have always read it: the lines come in UTF-8, as the
// binding's messages are, and are converted here (the rule is in the runtime's CodePage.h).
#pragma once

#include "sbTypes2.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// HKEY_LOCAL_MACHINE key and subkey of the switch; values "LogEnabled" and "LogLevel" hold decimal texts.
constexpr const char* SB_VENDOR_KEY = "Software\\Zidedu Rededivu Software";
constexpr const char* SB_LOG_SUBKEY = "VidaZiveDizaviDizede";

class TsbLogger : public TPersistent {
public:
    TsbLogger();  // reads the switch from the registry

    std::int32_t Level() const { return FLevel; }
    void SetLevel(std::int32_t Value) { FLevel = Value; }
    bool Enabled() const { return FEnabled.load(std::memory_order_relaxed); }
    void SetEnabled(bool Value) { FEnabled.store(Value, std::memory_order_relaxed); }

    // Computed on first use and kept for the life of the process; empty when the program's folder has no name in
    // the code page, and then every line is lost.
    std::string LogFileName();
    // Appends one line when enabled: AMessage is UTF-8; a letter the code page lacks is written as its default
    // character. ALevel has no effect. Safe to call from several threads at once.
    void Log(const std::string& AMessage, std::int32_t ALevel = 0)
    {
        (void)ALevel;
        if (Enabled())
            WriteLine(AMessage);
    }

private:
    void WriteLine(const std::string& AMessage);
    std::string LogFileNameLocked();

    std::int32_t FLevel = 0;
    std::atomic<bool> FEnabled{false};
    std::string FLogFileName;
    bool FLogFileNameKnown = false;
    char FTimeSeparator = ':';
    std::mutex FLock;
};

// The log file of an executable: its folder, its name without the extension, ".log", in the code page; empty when
// the code page cannot hold it exactly (a look-alike could name another folder, one that may be someone else's).
std::string LogFileNameForExe(const std::wstring& ExePath);

extern TsbLogger* sbLogger;  // set between InitLogger and DoneLogger

// Start-up and shut-down steps of the log writer: the first of the program's own start-up steps.
void InitLogger();
void DoneLogger();

// Logs through sbLogger when it exists (level 0).
void sbLog(const std::string& AMessage);
