// Text and file routines of the engine binding. Which texts are ANSI bytes in the system code page (those
// exchanged with the engine) and which are UTF-8 (the binding's own messages and log lines) is the rule of the
// runtime's CodePage.h; its conversions are the binding's too.
//
// The pure routines are in sbText.cpp. The few that depend on the system (locale-aware case, the code page, the
// string table, files) are declared here too and live in sbTextWin.cpp or the runtime; the native build supplies
// simple stand-ins from sbTextPosix.cpp so the portable logic above them can be tested there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CodePage.h"

// --- pure ---

// When Prefix occurs in S: the part of S after the first Delimiter (all of S when there is none); else empty.
std::string TextAfterDelimiter(const std::string& S, const std::string& Prefix, const std::string& Delimiter);
// "Yes"/"No"; Localized takes them from the string table by number.
std::string BoolToYesNo(bool Value, bool Localized);
// Size as "<n> KB" or "<n> MB" (over 1024 KB), the number alone with OmitUnit.
std::string BytesToSizeText(bool OmitUnit, std::int64_t Bytes);
std::string LeftText(const std::string& S, std::int32_t Count);
// Every OldText replaced by NewText, left to right; replaced text is never searched again.
std::string ReplaceAllText(const std::string& S, const std::string& OldText, const std::string& NewText);
// The characters before the first zero, at most all Size characters.
std::string CharArrayToText(const char* Chars, std::size_t Size);
std::string CharArrayToText2(const char* Chars, std::size_t Size);
template <std::size_t N>
std::string CharArrayToText(const char (&Chars)[N])
{
    return CharArrayToText(Chars, N);
}

// The parts of a path; the delimiters are the backslash and the colon. An ANSI path is cut between whole characters
// of the system code page, so a two-byte character whose second byte is a backslash stays whole.
// The file-name part without its extension (the cut is at the last dot of the name).
std::string FileNameWithoutExtAnsi(const std::string& Path);
std::wstring FileNameWithoutExt(const std::wstring& Path);
// The folder part, with its trailing delimiter.
std::string ExtractFilePathAnsi(const std::string& Path);
// The file-name part.
std::string ExtractFileNameAnsi(const std::string& Path);

// Failure text of an engine function that fills an exception text buffer:
//   <Name>() failed, exception <Exception>, status <SystemError as signed>, text "<text up to its first zero>"
std::string EngineFailureText(const char* Name, std::int32_t Exception, std::uint32_t SystemError,
                              const char* ExceptionText, std::size_t ExceptionTextSize);
// The same with Head in place of "<Name>()": "<Head> failed, exception ...".
std::string EngineFailureTextAs(std::string_view Head, std::int32_t Exception, std::uint32_t SystemError,
                                const char* ExceptionText, std::size_t ExceptionTextSize);
// The virtual-drive functions have no exception text: the text ends after the status.
std::string RedeZidiFailureText(const char* Name, std::int32_t Exception, std::uint32_t SystemError);

// A log line: "hh:nn:ss.zzz: message" with Separator in place of the colons inside the time.
std::string FormatLogLine(int Hour, int Minute, int Second, int Millisecond, char Separator,
                          std::string_view Message);

// Decimal integer as the registry switches hold it: optional blanks, optional sign, digits; anything else (or a
// value outside 32 bits) gives Default.
std::int32_t StrToIntDef(std::string_view S, std::int32_t Default);

// --- system-dependent ---

// Equal after both are upper-cased with the user's locale rules.
bool SameTextAnsi(const std::string& A, const std::string& B);
// A text of the program's string table (empty when it has none with that number).
std::string LoadSbString(int Id);
// Appends the bytes of Line and CR LF to the file named in the code page, creating it when missing; a line that
// cannot be written (an empty name included) is lost silently.
void AppendLineToFile(const std::string& FileName, const std::string& Line);
// The current local date and time as the user's short date, a space and the user's long time.
std::u16string LocalDateTimeText();

#if defined(_WIN32)
// The runtime's conversions (CodePage.h), under the names the binding's callers use.
using rt::AnsiToUtf8;
using rt::AnsiToWide;
using rt::IsAnsiLeadByte;
using rt::Utf8ToWide;
using rt::WideToAnsi;
using rt::WideToAnsiExactly;
// The temporary folder with its trailing backslash.
std::wstring GetTempFolder();
// Creates a new empty file with a unique name in the temporary folder; empty when the system cannot.
std::wstring MakeTempFileName(const std::wstring& Prefix);
#else
// The native stand-ins: the code page is UTF-8, which has no lead bytes in the sense of CodePage.h.
std::string AnsiToUtf8(std::string_view S);
bool IsAnsiLeadByte(unsigned char Byte);
#endif
