// Native stand-ins for the system-dependent text routines, so the portable logic builds and runs on Linux for
// the sanitizer tests. The program itself uses sbTextWin.cpp.
#include "sbText.h"

#include "sbStringIds.h"

#include <cctype>
#include <cstdio>
#include <ctime>

bool SameTextAnsi(const std::string& A, const std::string& B)
{
    if (A.size() != B.size())
        return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(A[i])) != std::toupper(static_cast<unsigned char>(B[i])))
            return false;
    return true;
}

std::string LoadSbString(int Id)
{
    switch (Id) {
#define SB_STRING(id, text) \
    case id:                \
        return text;
#include "sbStringTable.inc"
#undef SB_STRING
    default:
        return {};
    }
}

void AppendLineToFile(const std::string& FileName, const std::string& Line)
{
    if (FileName.empty())
        return;
    if (std::FILE* f = std::fopen(FileName.c_str(), "ab")) {
        std::fwrite(Line.data(), 1, Line.size(), f);
        std::fwrite("\r\n", 1, 2, f);
        std::fclose(f);
    }
}

// The native stand-in's code page is UTF-8 already.
std::string AnsiToUtf8(std::string_view S) { return std::string(S); }

bool IsAnsiLeadByte(unsigned char) { return false; }

std::u16string LocalDateTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
    return std::u16string(buf, buf + n);
}
