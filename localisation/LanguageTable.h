// The table of available languages that the start-up builds from the language library's files, and the choice of
// the folder whose "lang\" the library is given.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loc {

// One language file of the library. Each property asks the library again.
class IMirLangFile {
public:
    virtual ~IMirLangFile() = default;
    virtual std::wstring AppID() const = 0;
    virtual std::wstring Author() const = 0;
    virtual std::wstring Comment() const = 0;
    virtual std::wstring LanguageID() const = 0;
    virtual std::wstring NativeName() const = 0;
    virtual std::wstring NativeSubName() const = 0;
    virtual std::wstring EnglishName() const = 0;
    virtual std::wstring EnglishSubName() const = 0;
};

struct tcvlanguage {
    std::wstring name;    // display name
    std::wstring short_;  // the file's language code
};

inline constexpr int kMaxLanguages = 100;

// Entries for the files 0 to count - 1 that have a language code, at most kMaxLanguages of them (the rest are
// left out). An index for which the library gives no file is skipped.
std::vector<tcvlanguage> BuildLanguageTable(int count,
                                            const std::function<std::shared_ptr<IMirLangFile>(int)>& fileAt);

// The folder that holds the language folder: the program folder when it has "lang\", otherwise its parent.
// Both with their final backslash; a program folder without a parent is kept.
std::wstring LanguageFolderBase(const std::wstring& programFolder, bool programFolderHasLang);

}  // namespace loc
