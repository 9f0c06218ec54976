// The language library's file format and store: metadata, escapes, broken input, folders under application ids,
// the current language and the lookup.
#include <gtest/gtest.h>

#include <map>

#include "LangStore.h"

namespace {

// Exercises the parser: a BOM, a comment, blanks around metadata names and values, a lower-case
// "codes" key with empty entries, a value containing '=', a repeated key, escapes, an empty
// translation, a line without '=', and a section other than [Strings] whose keys are dropped.
const char kGerman[] =
    "\xEF\xBB\xBF; a comment\r\n"
    "[Language]\r\n"
    "  AppID = cvvd \r\n"
    "LanguageID=de-de\r\n"
    "codes=G, DE ,,\r\n"
    "NativeName=Deutsch\r\n"
    "NativeSubName=Deutschland\r\n"
    "EnglishName=German\r\n"
    "EnglishSubName=Germany\r\n"
    "Author=A. Translator\r\n"
    "Comment=x=y\r\n"
    "\r\n"
    "[Strings]\r\n"
    "pas.resourcestring.&Close=&Schlie\xC3\x9F" "en\r\n"
    "pas.resourcestring.&Close=second one loses\r\n"
    "pas.resourcestring. Image Options = Abbildoptionen \r\n"
    "pas.resourcestring.Line\\r\\nbreak=Zeilen\\r\\numbruch\r\n"
    "pas.resourcestring.a\\=b=c\\\\d\\x\r\n"
    "pas.resourcestring.Grabbing:\\s=Auslesen:\\s\r\n"
    "\\;starts with a semicolon=ok\r\n"
    "pas.resourcestring.untranslated=\r\n"
    "no separator here\r\n"
    "[Other]\r\n"
    "pas.resourcestring.ignored=ignored\r\n";

TEST(LangFile, ReadsMetadataAndTexts)
{
    const lang2::LangFile f = lang2::ParseLangFile(kGerman);
    EXPECT_EQ(f.appId, L"cvvd");
    EXPECT_EQ(f.languageId, L"de-de");
    EXPECT_EQ(f.codes, (std::vector<std::wstring>{L"G", L"DE"}));
    EXPECT_EQ(f.nativeName, L"Deutsch");
    EXPECT_EQ(f.nativeSubName, L"Deutschland");
    EXPECT_EQ(f.englishName, L"German");
    EXPECT_EQ(f.englishSubName, L"Germany");
    EXPECT_EQ(f.author, L"A. Translator");
    EXPECT_EQ(f.comment, L"x=y");

    const std::map<std::wstring, std::wstring> expected = {
        {L"pas.resourcestring.&Close", L"&Schlie\u00dfen"},
        {L"pas.resourcestring. Image Options ", L" Abbildoptionen "},
        {L"pas.resourcestring.Line\r\nbreak", L"Zeilen\r\numbruch"},
        {L"pas.resourcestring.a=b", L"c\\d\\x"},
        {L"pas.resourcestring.Grabbing: ", L"Auslesen: "},
        {L";starts with a semicolon", L"ok"},
    };
    // The strings are copied into a std::map so the comparison does not depend on the order that
    // f.strings holds them in.
    const std::map<std::wstring, std::wstring> read(f.strings.begin(), f.strings.end());
    EXPECT_EQ(read, expected);

    // A file answers to its languageId or any of its codes, ignoring case. "de-at" is neither, and
    // "" and "-" never match.
    EXPECT_TRUE(f.Answers(L"de-DE"));
    EXPECT_TRUE(f.Answers(L"g"));
    EXPECT_TRUE(f.Answers(L"DE"));
    EXPECT_FALSE(f.Answers(L"de-at"));
    EXPECT_FALSE(f.Answers(L""));
    EXPECT_FALSE(f.Answers(L"-"));
}

TEST(LangFile, BrokenInput)
{
    // Invalid UTF-8 (a lone continuation byte, a cut sequence, an overlong form, a surrogate) becomes U+FFFD.
    const lang2::LangFile f = lang2::ParseLangFile(
        "[Language]\nLanguageID=a\x80" "b\xC3\n[Strings]\nk=\xC0\xAF|\xED\xA0\x80|\xF0\x9F\x92\xBF\n");
    // The lone 0x80 and the sequence cut by the line end each become one U+FFFD.
    EXPECT_EQ(f.languageId, L"a\ufffdb\ufffd");
    ASSERT_EQ(f.strings.count(L"k"), 1u);
    // The expected four-byte character is built to match wchar_t's width: a surrogate pair where
    // wchar_t is 2 bytes, one unit otherwise.
    const std::wstring disc = sizeof(wchar_t) == 2 ? std::wstring(L"\xd83d\xdcbf") : std::wstring(1, wchar_t(0x1F4BF));
    EXPECT_EQ(f.strings.at(L"k"), L"\ufffd|\ufffd|" + disc);

    EXPECT_TRUE(lang2::ParseLangFile("").languageId.empty());
    // Nine bytes with NULs and stray brackets must parse to no strings without failing.
    EXPECT_TRUE(lang2::ParseLangFile(std::string("\0\0\xff\xfe[\n]=\n[", 9)).strings.empty());
    // UTF-16 is not the format: nothing usable comes out of it.
    EXPECT_TRUE(lang2::ParseLangFile(std::string("\xff\xfe[\0L\0", 6)).languageId.empty());

    std::string huge(lang2::kMaxLangFileSize + 1, 'x');
    // The 25-byte header overwrites the start, yet a file one byte over kMaxLangFileSize is
    // refused whole.
    huge.replace(0, 25, "[Language]\nLanguageID=zz\n");
    EXPECT_TRUE(lang2::ParseLangFile(huge).languageId.empty());
}

// Folders made of file contents, counting how often each is read.
struct Folders {
    std::map<std::wstring, std::vector<std::string>> contents;
    std::map<std::wstring, int> reads;
    // The reader captures this, so the Folders object must outlive every call the store makes
    // through it.
    lang2::LangStore::FolderReader Reader()
    {
        return [this](const std::wstring& folder) {
            ++reads[folder];
            auto it = contents.find(folder);
            // An unknown folder yields no files, which Add reports as 0 (see the missing folder
            // below).
            return it == contents.end() ? std::vector<std::string>{} : it->second;
        };
    }
};

std::string File(const char* id, const char* codes, const char* strings)
{
    return std::string("[Language]\nLanguageID=") + id + "\nCodes=" + codes + "\n[Strings]\n" + strings;
}

TEST(LangStore, FoldersIdsAndLookup)
{
    Folders disk;
    disk.contents[L"C:\\p\\lang\\"] = {File("de-de", "G", "k=Deutsch\nonly-de=nur\n"), "garbage\x01\x02",
                                       File("fr-fr", "FR", "k=Fran\xC3\xA7" "ais\n")};
    disk.contents[L"C:\\other\\"] = {File("de-de", "", "k=zweite Datei\nonly-other=andere\n")};
    lang2::LangStore store;

    // The unparsable "garbage" content still counts, so Add returns 3. Both ids then list the same
    // three files, and ids match without case.
    EXPECT_EQ(store.Add(L"C:\\p\\lang\\", L"veded", L"vozoz", disk.Reader()), 3);
    EXPECT_EQ(store.Count(L"vozoz"), 3);
    EXPECT_EQ(store.Count(L"VEDED"), 3);
    EXPECT_EQ(store.Count(L"cvvd"), 0);
    // The same folder again is not read again; it gains the new ids.
    EXPECT_EQ(store.Add(L"c:\\P\\LANG", L"cvvd", L"rado", disk.Reader()), 3);
    EXPECT_EQ(disk.reads[L"C:\\p\\lang\\"], 1);
    EXPECT_EQ(disk.reads[L"c:\\P\\LANG"], 0);
    EXPECT_EQ(store.Count(L"rado"), 3);
    // An empty id registers nothing, as Count(L"") confirms below.
    EXPECT_EQ(store.Add(L"C:\\other\\", L"rado", L"", disk.Reader()), 1);
    EXPECT_EQ(store.Count(L"rado"), 4);
    EXPECT_EQ(store.Count(L"vozoz"), 3);
    EXPECT_EQ(store.Count(L""), 0);
    EXPECT_EQ(store.Add(L"C:\\missing\\", L"x", L"y", disk.Reader()), 0);

    // Indices follow registration order per id: "rado" has the first folder's three files at 0 to
    // 2 and the other folder's file at 3. Index 1 is the garbage file, with an empty languageId.
    ASSERT_NE(store.File(L"rado", 3), nullptr);
    EXPECT_EQ(store.File(L"rado", 3)->strings.at(L"k"), L"zweite Datei");
    EXPECT_TRUE(store.File(L"rado", 1)->languageId.empty());
    EXPECT_EQ(store.File(L"rado", 4), nullptr);
    EXPECT_EQ(store.File(L"rado", -1), nullptr);
    EXPECT_EQ(store.File(L"nobody", 0), nullptr);

    // No language chosen: nothing is translated.
    EXPECT_FALSE(store.Lookup(L"k"));
    // Only the first folder's de-de file has code G, because the second one's codes are empty.
    store.SetCurrentLanguage(L"G");
    EXPECT_EQ(store.Lookup(L"k"), L"Deutsch");
    EXPECT_FALSE(store.Lookup(L"only-other")) << "that file does not answer to G";
    // Files answering to the language are asked in the order of their folders' registration.
    store.SetCurrentLanguage(L"DE-de");
    // "DE-de" matches both de-de files by id. The first folder answers "k", and "only-other" falls
    // through to the second folder.
    EXPECT_EQ(store.Lookup(L"k"), L"Deutsch");
    EXPECT_EQ(store.Lookup(L"only-other"), L"andere");
    store.SetCurrentLanguage(L"fr-FR");
    EXPECT_EQ(store.Lookup(L"k"), L"Fran\u00e7ais");
    EXPECT_FALSE(store.Lookup(L"only-de"));
    // None of these names a loaded language, so nothing is translated.
    for (const wchar_t* culture : {L"-", L"--", L"", L"JP"}) {
        store.SetCurrentLanguage(culture);
        EXPECT_FALSE(store.Lookup(L"k")) << culture;
    }
}

TEST(LangStore, AFileHandedOutOutlivesTheStore)
{
    Folders disk;
    disk.contents[L"d"] = {File("de-de", "", "k=v\n")};
    std::shared_ptr<const lang2::LangFile> kept;
    {
        lang2::LangStore store;
        store.Add(L"d", L"a", L"b", disk.Reader());
        // File hands out a shared_ptr, so the parsed file stays alive after the store is
        // destroyed.
        kept = store.File(L"a", 0);
    }
    EXPECT_EQ(kept->languageId, L"de-de");
}

}  // namespace
