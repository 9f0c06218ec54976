/*
 * Wraps the language library's C functions. TMirLangFile owns one file handle and frees it when
 * destroyed, and every text the library returns is copied and handed straight back through
 * TakeLibraryString. getLocalString looks up a translation and passes it through the post-filter
 * hook. InitResourceStringRedirection overwrites the runtime's string loader, so later
 * resource-string loads run TranslatedLoadResString instead.
 */
#include "MirLang2.h"

#include <cstring>
#include <system_error>

#include "cv_lang2.h"

namespace loc {

namespace {

class TMirLangFile final : public IMirLangFile {
public:
    explicit TMirLangFile(MIR_LANG2_FILE pFile) : pHandle(pFile) {}
    // Copies are forbidden because two objects would each free the same handle.
    TMirLangFile(const TMirLangFile&) = delete;
    TMirLangFile& operator=(const TMirLangFile&) = delete;
    ~TMirLangFile() override { MIR_LANG2_freeMirLangFile(pHandle); }

    std::wstring AppID() const override { return Take(MIR_LANG2_FILE_getAppID(pHandle)); }
    std::wstring Author() const override { return Take(MIR_LANG2_FILE_getAuthor(pHandle)); }
    std::wstring Comment() const override { return Take(MIR_LANG2_FILE_getComment(pHandle)); }
    std::wstring LanguageID() const override { return Take(MIR_LANG2_FILE_getLanguageID(pHandle)); }
    std::wstring NativeName() const override { return Take(MIR_LANG2_FILE_getNativeName(pHandle)); }
    std::wstring NativeSubName() const override { return Take(MIR_LANG2_FILE_getNativeSubName(pHandle)); }
    std::wstring EnglishName() const override { return Take(MIR_LANG2_FILE_getEnglishName(pHandle)); }
    std::wstring EnglishSubName() const override { return Take(MIR_LANG2_FILE_getEnglishSubName(pHandle)); }

private:
    static std::wstring Take(wchar_t* p) { return TMirLangManager::TakeLibraryString(p); }
    MIR_LANG2_FILE pHandle;
};

}  // namespace

std::int32_t TMirLangManager::add(const std::wstring& Folder, const std::wstring& AppId1, const std::wstring& AppId2)
{
    return MIR_LANG2_add(Folder.c_str(), AppId1.c_str(), AppId2.c_str());
}

std::int32_t TMirLangManager::getCount(const std::wstring& sAppId)
{
    return MIR_LANG2_getLanguageCount(sAppId.c_str());
}

std::shared_ptr<IMirLangFile> TMirLangManager::getLanguageFile(const std::wstring& sAppID, std::int32_t nIndex)
{
    MIR_LANG2_FILE handle = MIR_LANG2_getLanguageFile(sAppID.c_str(), nIndex);
    // A missing file comes back as a null pointer, which BuildLanguageTable skips.
    if (!handle)
        return nullptr;
    return std::make_shared<TMirLangFile>(handle);
}

std::wstring TMirLangManager::TakeLibraryString(wchar_t* P)
{
    std::wstring text = P ? std::wstring(P) : std::wstring();
    MIR_LANG2_freeWideString(P);
    return text;
}

std::wstring TMirLangManager::getLocalString(const std::wstring& sId, const std::wstring& sDefault)
{
    const std::wstring translated = TakeLibraryString(MIR_LANG2_getLocalString(sId.c_str(), sDefault.c_str()));
    return PassLocalStringHook(sId, sDefault, translated);
}

void setCurrentLanguage(const std::wstring& Culture) { MIR_LANG2_setCurrentLanguage(Culture.c_str()); }

void PatchJump(void* Target, const void* Replacement)
{
    // The offset counts from the end of the five-byte instruction. For example, Target 0x1000 and
    // Replacement 0x3000 give 0x3000 - 0x1005 = 0x1FFB.
    const auto from = reinterpret_cast<std::intptr_t>(Target) + 5;
    const auto displacement = static_cast<long long>(reinterpret_cast<std::intptr_t>(Replacement)) - from;
    // The instruction holds a signed 32-bit offset, so a replacement farther away than that cannot
    // be reached.
    if (displacement < INT32_MIN || displacement > INT32_MAX)
        throw std::system_error(ERROR_INVALID_ADDRESS, std::system_category(), "PatchJump: target out of reach");
    // 0xE9 is the near jump with a 32-bit relative offset; the next four bytes hold the offset in
    // the processor's byte order.
    unsigned char code[5] = {0xE9};
    const auto rel = static_cast<std::int32_t>(displacement);
    std::memcpy(code + 1, &rel, sizeof(rel));

    SIZE_T written = 0;
    // A write of fewer than five bytes also counts as a failure.
    if (!::WriteProcessMemory(::GetCurrentProcess(), Target, code, sizeof(code), &written) ||
        written != sizeof(code))
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "WriteProcessMemory");
    // The processor must not run stale copies of the overwritten bytes.
    ::FlushInstructionCache(::GetCurrentProcess(), Target, sizeof(code));
}

std::wstring TranslatedLoadResString(const rt::TResStringRec* Rec)
{
    if (!Rec)
        return {};
    const std::uintptr_t identifier = Rec->Identifier;
    std::wstring text;
    // Values below 0x10000 are string-table identifiers, loaded from the record's module or from
    // the program's instance when Module is null. Larger values point at the text itself, as
    // ReplaceResourceString sets them.
    if (identifier < 0x10000) {
        wchar_t buffer[4096];
        HMODULE module = Rec->Module ? *Rec->Module : rt::HInstance;
        const int n = ::LoadStringW(module, static_cast<UINT>(identifier), buffer, static_cast<int>(std::size(buffer)));
        // A failed load gives an empty text, which is still looked up.
        text.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    } else {
        text = reinterpret_cast<const wchar_t*>(identifier);
    }
    // The untranslated text serves both as the key's tail and as the fallback.
    return TMirLangManager::getLocalString(ResourceStringKey(text), text);
}

void InitResourceStringRedirection()
{
    // Clearing the hook first lets translations pass unfiltered until the language set-up installs
    // FilterTranslatedString.
    OnLocalString = nullptr;
    OnLocalStringData = 0;
    PatchJump(reinterpret_cast<void*>(&rt::LoadResString), reinterpret_cast<const void*>(&TranslatedLoadResString));
}

}  // namespace loc
