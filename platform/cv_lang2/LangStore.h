// The language library's state: the language folders registered for application ids, the files read from them,
// the current language, and the lookup of a text by key. No window system here: the folder is read through a
// function the caller gives.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LangFile.h"

namespace lang2 {

class LangStore {
public:
    // The contents of a folder's language files, in the order they are to be listed.
    using FolderReader = std::function<std::vector<std::string>(const std::wstring& folder)>;

    // At most this many files of one folder are read.
    static constexpr std::size_t kMaxFilesPerFolder = 1000;

    // Makes the files of `folder` available under both application ids. A folder given again (the same text,
    // without regard to ASCII case and a final separator) is not read again; it only gains the ids. The result
    // is the number of files of that folder.
    int Add(const std::wstring& folder, const std::wstring& appId1, const std::wstring& appId2,
            const FolderReader& read);

    int Count(const std::wstring& appId) const;
    // The index-th file (from 0) of those Count lists, or null. The file stays valid as long as its holder keeps it.
    std::shared_ptr<const LangFile> File(const std::wstring& appId, int index) const;

    void SetCurrentLanguage(const std::wstring& culture) { current_ = culture; }
    const std::wstring& CurrentLanguage() const { return current_; }

    // The text of `key` in the first file (in the order of registration) that answers to the current language
    // and has it; none when no file does.
    std::optional<std::wstring> Lookup(const std::wstring& key) const;

private:
    struct Folder {
        std::wstring name;
        std::vector<std::wstring> appIds;
        std::vector<std::shared_ptr<const LangFile>> files;
    };
    std::vector<Folder> folders_;
    std::wstring current_;
};

}  // namespace lang2
