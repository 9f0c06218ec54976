// The program's texts and their encodings, and every conversion between them.
//
// Which text holds what:
// - Texts exchanged with the disc engine (file and device names, volume labels, the engine's exception texts) and
//   the file names handed to the system's ANSI functions are ANSI byte strings in the system code page (GetACP),
//   single or double byte. The log file is in that code page too: its lines are read by people and their tools.
// - The engine binding's own messages (the engine object's Message, the errors it raises, the lines handed to the
//   log writer) are UTF-8, so that they hold every letter whatever the code page; an engine text that goes into
//   one is converted with AnsiToUtf8. Settings, style and language files that are UTF-8 stay UTF-8 when read.
// - The user interface works in UTF-16 (std::wstring).
// A text crosses from one to another through the functions below and nowhere else. Where a character has no place
// in the code page, a text written for people gets the code page's default character (no look-alikes, so a
// log line never shows a letter that was not there), and a name that must find the same file again converts
// exactly or not at all (WideToAnsiExactly).
//
// An ANSI text is cut only where its characters are whole: in code pages 932, 936, 949 and 950 the second byte of
// many characters is a backslash (0x5C), so a byte search for a path delimiter can land inside a character.
// FindLastOfAnsi is that search; it is portable and takes the lead-byte test as an argument, so that the native
// build can test it with any code page's rule. The conversions and the system's lead-byte test are Win32.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// True when the byte starts a two-byte character of the code page in question.
using LeadBytePredicate = bool (*)(unsigned char);

// The position of the last byte of Text that is one of Chars and a character of its own (never the second byte of
// a two-byte character); npos when there is none. Without IsLead every byte is a character. A lead byte at the
// very end, with nothing after it, counts as a character of its own.
std::size_t FindLastOfAnsi(std::string_view Text, std::string_view Chars, LeadBytePredicate IsLead);

#if defined(_WIN32)
// The lead-byte test of the system code page.
bool IsAnsiLeadByte(unsigned char Byte);

// What WideToAnsi writes for a character the code page lacks.
enum class Substitute {
    DefaultChar,  // the code page's default character
    LookAlike,    // the system's best-fit character where it knows one (a full-width T becomes T), else the default
};

std::wstring AnsiToWide(std::string_view Text);
std::string WideToAnsi(std::wstring_view Text, Substitute How = Substitute::DefaultChar);
// True, with Ansi set, when Text converts to the code page exactly: false for a character the code page lacks or one
// it would replace by a look-alike (such as a full-width letter), since such a name could name another file. An
// empty text converts to the empty text.
bool WideToAnsiExactly(std::wstring_view Text, std::string& Ansi);

// Malformed UTF-8 becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view Text);
std::string WideToUtf8(std::wstring_view Text);

std::string AnsiToUtf8(std::string_view Text);
// Characters the code page lacks become its default character.
std::string Utf8ToAnsi(std::string_view Text);
#endif

}  // namespace rt
