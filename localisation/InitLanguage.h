// The language set-up the program runs once at the start of its main sequence, and the rewrite of the shell's
// shared texts that ends it.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "ResString.h"

namespace loc {

// That piece of information of the user's default locale ("" when the system has none).
std::wstring GetUserLocaleInfo(LCTYPE type);

// The text through the system's ANSI code page and back, with escapes, years and brand rewritten.
std::wstring ReadLanguageString(const std::wstring& s);

// Points the record at a copy of `text` that lives until the process ends. False (and the record unchanged) when
// the record cannot be made writable.
bool ReplaceResourceString(rt::TResStringRec* rec, const std::wstring& text);

// Loads each record through the translating loader, rewrites the text and makes it the record's text.
void RewriteResourceStrings(std::span<rt::TResStringRec* const> records);

// Chooses the language (registry, the setup's choice, the user's locale), gives the library the program's
// "lang\" folder and the culture, installs the post-filter and rewrites `rewriteList`. languageCode receives the
// chosen code.
void InitLanguage(std::wstring& languageCode, const std::wstring& programFolder,
                  std::span<rt::TResStringRec* const> rewriteList);

}  // namespace loc
