// The language table built from the library's files, and the folder whose "lang\" is registered.
#include <gtest/gtest.h>

#include "LanguageTable.h"

namespace {

// A language file whose five texts are given by the test; its AppID is fixed at "vozoz", and its
// author and comment are empty.
struct FakeFile : loc::IMirLangFile {
    std::wstring id, nativeName, nativeSub, englishName, englishSub;
    FakeFile(std::wstring i, std::wstring nn, std::wstring ns, std::wstring en, std::wstring es)
        : id(std::move(i)), nativeName(std::move(nn)), nativeSub(std::move(ns)), englishName(std::move(en)),
          englishSub(std::move(es))
    {
    }
    std::wstring AppID() const override { return L"vozoz"; }
    std::wstring Author() const override { return {}; }
    std::wstring Comment() const override { return {}; }
    std::wstring LanguageID() const override { return id; }
    std::wstring NativeName() const override { return nativeName; }
    std::wstring NativeSubName() const override { return nativeSub; }
    std::wstring EnglishName() const override { return englishName; }
    std::wstring EnglishSubName() const override { return englishSub; }
};

// A negative count means one entry per file. Indexes past the end of the vector give nullptr, the
// same as a gap in the library's list.
std::vector<loc::tcvlanguage> Build(const std::vector<std::shared_ptr<loc::IMirLangFile>>& files, int count = -1)
{
    return loc::BuildLanguageTable(count < 0 ? static_cast<int>(files.size()) : count, [&](int i) {
        return i < static_cast<int>(files.size()) ? files[static_cast<std::size_t>(i)] : nullptr;
    });
}

TEST(LanguageTable, NamesCodesAndGaps)
{
    // Of these five entries, the file with an empty LanguageID and the null entry are left out.
    // That leaves three rows, in input order.
    const auto table = Build({
        std::make_shared<FakeFile>(L"de-de", L"Deutsch", L"Deutschland", L"German", L"Germany"),
        std::make_shared<FakeFile>(L"", L"Broken", L"File", L"Broken", L"File"),
        nullptr,
        std::make_shared<FakeFile>(L"fr-fr", L"Fran\u00e7ais", L"", L"French", L"France"),
        std::make_shared<FakeFile>(L"xx", L"", L"", L"", L""),
    });
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].name, L"Deutsch (Deutschland)");
    EXPECT_EQ(table[0].short_, L"de-de");
    // A native name without its variant gives the English names.
    EXPECT_EQ(table[1].name, L"French (France)");
    EXPECT_EQ(table[1].short_, L"fr-fr");
    // With every name empty, the English pair is used and still formatted as "name (sub)", which
    // gives " ()".
    EXPECT_EQ(table[2].name, L" ()");
    EXPECT_EQ(table[2].short_, L"xx");
}

TEST(LanguageTable, AtMostOneHundredEntries)
{
    std::vector<std::shared_ptr<loc::IMirLangFile>> files;
    // There are 130 files but the table stops at 100. It keeps the first ones in order, so the
    // last row is "l99".
    for (int i = 0; i < 130; ++i)
        files.push_back(std::make_shared<FakeFile>(L"l" + std::to_wstring(i), L"N", L"S", L"E", L"S"));
    const auto table = Build(files);
    ASSERT_EQ(table.size(), 100u);
    EXPECT_EQ(table.back().short_, L"l99");
    EXPECT_TRUE(Build(files, 0).empty());
    // A negative count, like zero, gives an empty table.
    EXPECT_TRUE(loc::BuildLanguageTable(-5, [&](int i) { return files.at(static_cast<std::size_t>(i)); }).empty());
}

TEST(LanguageTable, FolderBase)
{
    // Each case is a program folder with its trailing backslash, whether "lang\" exists inside it,
    // and the folder whose "lang\" is expected.
    struct Case {
        const wchar_t* programFolder;
        bool hasLang;
        const wchar_t* base;
    } cases[] = {
        {L"C:\\Program Files\\Corvanta\\", true, L"C:\\Program Files\\Corvanta\\"},
        {L"C:\\Program Files\\Corvanta\\", false, L"C:\\Program Files\\"},
        {L"C:\\Corvanta\\bin\\", false, L"C:\\Corvanta\\"},
        {L"C:\\Corvanta\\", false, L"C:\\"},
        // A folder without a parent keeps itself rather than becoming a relative path.
        {L"C:\\", false, L"C:\\"},
        {L"", false, L""},
    };
    // Without "lang\", the parent is used and keeps its trailing backslash. For example,
    // "C:\Corvanta\bin\" gives "C:\Corvanta\". An empty folder stays empty.
    for (const Case& c : cases)
        EXPECT_EQ(loc::LanguageFolderBase(c.programFolder, c.hasLang), c.base) << c.programFolder;
}

}  // namespace
