/*
 * Keeps the registered language folders in registration order, each with the application ids it
 * serves and the files parsed from it once, on its first registration. Count and File treat the
 * files of every folder serving an id as one list, so File's index runs through the first matching
 * folder before the next. Lookup ignores application ids and searches every folder's files in that
 * same order.
 */
#include "LangStore.h"

#include <algorithm>

namespace lang2 {

namespace {

// Any number of trailing separators is stripped, so 'C:\lang\' and 'c:\LANG' name the same folder.
std::wstring_view WithoutFinalSeparator(std::wstring_view s)
{
    while (!s.empty() && (s.back() == L'\\' || s.back() == L'/'))
        s.remove_suffix(1);
    return s;
}

// Ids compare without regard to ASCII case, so an id is stored only once whatever its case.
bool HasId(const std::vector<std::wstring>& ids, const std::wstring& id)
{
    return std::any_of(ids.begin(), ids.end(), [&](const std::wstring& known) { return EqualsAsciiNoCase(known, id); });
}

}  // namespace

int LangStore::Add(const std::wstring& folder, const std::wstring& appId1, const std::wstring& appId2,
                   const FolderReader& read)
{
    auto it = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) {
        return EqualsAsciiNoCase(WithoutFinalSeparator(f.name), WithoutFinalSeparator(folder));
    });
    if (it == folders_.end()) {
        Folder added{folder, {}, {}};
        // A folder added without a reader is registered with no files. Because a known folder is
        // never read again, a later Add with a reader leaves it empty.
        std::vector<std::string> contents = read ? read(folder) : std::vector<std::string>{};
        if (contents.size() > kMaxFilesPerFolder)
            contents.resize(kMaxFilesPerFolder);
        for (const std::string& bytes : contents)
            added.files.push_back(std::make_shared<const LangFile>(ParseLangFile(bytes)));
        folders_.push_back(std::move(added));
        it = folders_.end() - 1;
    }
    // Empty ids are not recorded.
    for (const std::wstring* id : {&appId1, &appId2}) {
        if (!id->empty() && !HasId(it->appIds, *id))
            it->appIds.push_back(*id);
    }
    // This is the folder's own file count, also when the folder was already known, and not the
    // total for either id.
    return static_cast<int>(it->files.size());
}

int LangStore::Count(const std::wstring& appId) const
{
    std::size_t count = 0;
    for (const Folder& f : folders_) {
        if (HasId(f.appIds, appId))
            count += f.files.size();
    }
    return static_cast<int>(count);
}

std::shared_ptr<const LangFile> LangStore::File(const std::wstring& appId, int index) const
{
    if (index < 0)
        return nullptr;
    // With matching folders of 3 and 2 files, index 4 passes the first folder (4-3 leaves 1) and
    // returns file 1 of the second.
    auto rest = static_cast<std::size_t>(index);
    for (const Folder& f : folders_) {
        if (!HasId(f.appIds, appId))
            continue;
        if (rest < f.files.size())
            return f.files[rest];
        rest -= f.files.size();
    }
    return nullptr;
}

std::optional<std::wstring> LangStore::Lookup(const std::wstring& key) const
{
    for (const Folder& f : folders_) {
        for (const auto& file : f.files) {
            // A file that answers but lacks the key does not end the search; later files are still
            // tried.
            if (!file->Answers(current_))
                continue;
            if (auto it = file->strings.find(key); it != file->strings.end())
                return it->second;
        }
    }
    return std::nullopt;
}

}  // namespace lang2
