// The library's exports over LangStore. One store per process, behind a lock; no exception leaves an export.
#include "cv_lang2.h"

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <new>
#include <string>

#include "LangStore.h"

namespace {

// Every export that touches the store takes this lock first, because LangStore has no locking of
// its own.
std::mutex gLock;
lang2::LangStore& Store()
{
    // Built on first use and shared by every export of the process.
    static lang2::LangStore store;
    return store;
}

// The handle holds its own shared reference to the parsed file, so the LangFile stays alive until
// MIR_LANG2_freeMirLangFile deletes the handle.
struct FileHandle {
    std::shared_ptr<const lang2::LangFile> file;
};

// A null argument is read as the empty text.
std::wstring Arg(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }

// Copies the text with its terminating zero into an array that MIR_LANG2_freeWideString releases
// with delete[]. When memory runs out the result is null rather than an exception.
wchar_t* Give(const std::wstring& s)
{
    auto* p = new (std::nothrow) wchar_t[s.size() + 1];
    if (p)
        std::copy(s.c_str(), s.c_str() + s.size() + 1, p);
    return p;
}

// Reads one file whole, when it is not larger than a language file may be.
bool ReadWhole(const std::wstring& path, std::string& bytes)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // The size is checked before any read, so a file above the limit is never loaded into memory.
    bool ok = ::GetFileSizeEx(h, &size) && size.QuadPart >= 0 &&
              static_cast<unsigned long long>(size.QuadPart) <= lang2::kMaxLangFileSize;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD got = 0;
        // An empty file counts as read without calling ReadFile; a short read fails the file.
        ok = bytes.empty() || (::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                               got == bytes.size());
    }
    ::CloseHandle(h);
    return ok;
}

// The *.lng files of a folder in the order of their names; files that cannot be read are left out.
std::vector<std::string> ReadFolder(const std::wstring& folder)
{
    std::wstring dir = folder;
    if (!dir.empty() && dir.back() != L'\\' && dir.back() != L'/')
        dir += L'\\';
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    // The search stops after kMaxFilesPerFolder names, so in a larger folder the kept names are
    // those the system lists first, not the first after sorting.
    HANDLE find = ::FindFirstFileW((dir + L"*.lng").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.emplace_back(fd.cFileName);
        } while (names.size() < lang2::LangStore::kMaxFilesPerFolder && ::FindNextFileW(find, &fd));
        ::FindClose(find);
    }
    // std::sort compares code units, so names order by case: 'Z.lng' comes before 'a.lng'.
    std::sort(names.begin(), names.end());
    std::vector<std::string> contents;
    for (const std::wstring& name : names) {
        std::string bytes;
        // An unreadable file is dropped, so the files after it move up and indices count only
        // readable files.
        if (ReadWhole(dir + name, bytes))
            contents.push_back(std::move(bytes));
    }
    return contents;
}

// One accessor serves every metadata field, chosen by member pointer. A null handle gives null,
// and so does an exception.
template <std::wstring lang2::LangFile::*Field>
wchar_t* FileText(MIR_LANG2_FILE file)
{
    try {
        const auto* handle = static_cast<const FileHandle*>(file);
        return handle ? Give((*handle->file).*Field) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

extern "C" {

std::int32_t WINAPI MIR_LANG2_add(const wchar_t* Folder, const wchar_t* AppId1, const wchar_t* AppId2)
{
    try {
        std::lock_guard lock(gLock);
        // The folder is read from disk while the lock is held, so other exports wait for it. The
        // result is that folder's file count.
        return Store().Add(Arg(Folder), Arg(AppId1), Arg(AppId2), ReadFolder);
    } catch (...) {
        return 0;
    }
}

std::int32_t WINAPI MIR_LANG2_getLanguageCount(const wchar_t* AppId)
{
    try {
        std::lock_guard lock(gLock);
        return Store().Count(Arg(AppId));
    } catch (...) {
        return 0;
    }
}

MIR_LANG2_FILE WINAPI MIR_LANG2_getLanguageFile(const wchar_t* AppId, std::int32_t Index)
{
    try {
        std::lock_guard lock(gLock);
        auto file = Store().File(Arg(AppId), Index);
        // Each call makes a new handle, even for a file already handed out, and each handle must
        // be freed separately.
        return file ? new FileHandle{std::move(file)} : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// Deleting null does nothing, so a null handle is accepted.
void WINAPI MIR_LANG2_freeMirLangFile(MIR_LANG2_FILE File) { delete static_cast<FileHandle*>(File); }

wchar_t* WINAPI MIR_LANG2_FILE_getAppID(MIR_LANG2_FILE File) { return FileText<&lang2::LangFile::appId>(File); }
wchar_t* WINAPI MIR_LANG2_FILE_getAuthor(MIR_LANG2_FILE File) { return FileText<&lang2::LangFile::author>(File); }
wchar_t* WINAPI MIR_LANG2_FILE_getComment(MIR_LANG2_FILE File) { return FileText<&lang2::LangFile::comment>(File); }
wchar_t* WINAPI MIR_LANG2_FILE_getLanguageID(MIR_LANG2_FILE File)
{
    return FileText<&lang2::LangFile::languageId>(File);
}
wchar_t* WINAPI MIR_LANG2_FILE_getNativeName(MIR_LANG2_FILE File)
{
    return FileText<&lang2::LangFile::nativeName>(File);
}
wchar_t* WINAPI MIR_LANG2_FILE_getNativeSubName(MIR_LANG2_FILE File)
{
    return FileText<&lang2::LangFile::nativeSubName>(File);
}
wchar_t* WINAPI MIR_LANG2_FILE_getEnglishName(MIR_LANG2_FILE File)
{
    return FileText<&lang2::LangFile::englishName>(File);
}
wchar_t* WINAPI MIR_LANG2_FILE_getEnglishSubName(MIR_LANG2_FILE File)
{
    return FileText<&lang2::LangFile::englishSubName>(File);
}

void WINAPI MIR_LANG2_setCurrentLanguage(const wchar_t* Culture)
{
    try {
        std::lock_guard lock(gLock);
        // An exception is swallowed, and the caller gets no report of it.
        Store().SetCurrentLanguage(Arg(Culture));
    } catch (...) {
    }
}

wchar_t* WINAPI MIR_LANG2_getLocalString(const wchar_t* Id, const wchar_t* Default)
{
    try {
        std::lock_guard lock(gLock);
        // Default comes back only when no file of the current language has Id; it is returned as a
        // new copy, which is empty for a null Default.
        if (auto text = Store().Lookup(Arg(Id)))
            return Give(*text);
        return Give(Arg(Default));
    } catch (...) {
        return nullptr;
    }
}

// Null is accepted, so a null text returned by a failed export can be handed back as well.
void WINAPI MIR_LANG2_freeWideString(wchar_t* Text) { delete[] Text; }

}  // extern "C"
