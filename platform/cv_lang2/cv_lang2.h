// cv_lang2.dll: the language library. Plain functions with the standard calling convention, exported by their
// bare names. Texts going in are zero-terminated UTF-16 texts the caller owns for the call; texts coming out are
// owned by the library and must be handed back with MIR_LANG2_freeWideString (null counts as the empty text).
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef CV_LANG2_BUILD
#define CV_LANG2_API __declspec(dllexport)
#else
#define CV_LANG2_API __declspec(dllimport)
#endif

extern "C" {

// One language file, from MIR_LANG2_getLanguageFile until MIR_LANG2_freeMirLangFile.
typedef void* MIR_LANG2_FILE;

// Makes the language files (*.lng) of Folder available under both application ids; the number of files.
CV_LANG2_API std::int32_t WINAPI MIR_LANG2_add(const wchar_t* Folder, const wchar_t* AppId1, const wchar_t* AppId2);
CV_LANG2_API std::int32_t WINAPI MIR_LANG2_getLanguageCount(const wchar_t* AppId);
// Index from 0; null past the count.
CV_LANG2_API MIR_LANG2_FILE WINAPI MIR_LANG2_getLanguageFile(const wchar_t* AppId, std::int32_t Index);
CV_LANG2_API void WINAPI MIR_LANG2_freeMirLangFile(MIR_LANG2_FILE File);

CV_LANG2_API wchar_t* WINAPI MIR_LANG2_FILE_getAppID(MIR_LANG2_FILE File);
CV_LANG2_API wchar_t* WINAPI MIR_LANG2_FILE_getAuthor(MIR_LANG2_FILE File);
CV_LANG2_API wchar_t* WINAPI MIR_LANG2_FILE_getComment(MIR_LANG2_FILE File);
CV_LANG2_API wchar_t* WINAPI MIR_LANG2_FILE_getLanguageID(MIR_LANG2_FILE File);
CV_LANG2_API wchar_t* WINAPI MIR_LANG2_FILE_getNativeName(MIR_LANG2_FILE File);
CV_LANG2_API wchar_t* WINAPI MIR_LANG2_FILE_getNativeSubName(MIR_LANG2_FILE File);
CV_LANG2_API wchar_t* WINAPI MIR_LANG2_FILE_getEnglishName(MIR_LANG2_FILE File);
CV_LANG2_API wchar_t* WINAPI MIR_LANG2_FILE_getEnglishSubName(MIR_LANG2_FILE File);

// Later lookups answer from the files whose language id or codes name Culture; none: every lookup gives Default.
CV_LANG2_API void WINAPI MIR_LANG2_setCurrentLanguage(const wchar_t* Culture);
// The text of Id in the current language, or Default when no file of it has a text for Id.
CV_LANG2_API wchar_t* WINAPI MIR_LANG2_getLocalString(const wchar_t* Id, const wchar_t* Default);
CV_LANG2_API void WINAPI MIR_LANG2_freeWideString(wchar_t* Text);

}  // extern "C"
