// Under Wine: the language library through its exports, the redirected resource-string loader end to end, the
// start-up rewrite of records (and of one in a read-only view it cannot change), the language set-up from the registry, the language table
// from a lang folder with good and broken files, and the program started with German chosen in the registry.
#include <gtest/gtest.h>

#include <windows.h>

#include "CVBStrings.h"
#include "CVLanguages.h"
#include "InitLanguage.h"
#include "LocalisationTestIds.h"
#include "MirLang2.h"
#include "PostFilter.h"
#include "ProductConstants.h"
#include "TestClient.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "cv_lang2.h"

namespace {

std::wstring TempRoot()
{
    static const std::wstring root = TestFolder(L"cvloc-");
    return root;
}

std::string Utf8(const std::wstring& s)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A program folder of its own: <root>\<name>\ with lang\ holding `files`.
std::wstring ProgramFolderWith(const wchar_t* name, const std::vector<std::pair<std::wstring, std::string>>& files)
{
    const std::wstring folder = TempRoot() + name + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"lang").c_str(), nullptr);
    for (const auto& [file, bytes] : files)
        WriteBytes(folder + L"lang\\" + file, bytes);
    return folder;
}

// Translations of the test's own string table (LocalisationTest.rc) in the made-up language "tt".
std::string TestLanguageFile()
{
    std::string f = "[Language]\nLanguageID=tt\nCodes=T\nNativeName=Test\nNativeSubName=Land\n[Strings]\n"
                    "pas.resourcestring.Hello 2009=Hallo 2009\n"
                    "pas.resourcestring.Text at an address=Text an einer Adresse\n"
                    "pas.resourcestring.=(no such string)\n"
                    "pas.resourcestring.Line#13#10(c) 2010 %APPNAME%=Zeile#13#10(c) 2010 %APPNAME%\n"
                    "pas.resourcestring.Zeile\\r\\n(c) 2015 Corvanta 2022=looked up again 2009\n"
                    "pas.resourcestring.Greek=";
    f += Utf8(L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac") + "\n";
    f += "pas.resourcestring.Empty translation=\n";
    f += "pas.resourcestring." + std::string(4095, 'x') + "=cut at 4095\n";
    return f;
}

class Redirection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool patched = [] {
            loc::InitResourceStringRedirection();
            loc::TMirLangManager::add(ProgramFolderWith(L"redirect", {{L"tt.lng", TestLanguageFile()}}) + L"lang\\",
                                      L"test1", L"test2");
            return true;
        }();
        (void)patched;
    }
    void SetUp() override
    {
        loc::setCurrentLanguage(L"T");
        loc::OnLocalString = nullptr;
    }
    void TearDown() override { loc::OnLocalString = nullptr; }
};

constexpr rt::TResStringRec kHello{&rt::HInstance, IdsTestHello};
constexpr rt::TResStringRec kMissing{&rt::HInstance, IdsTestMissing};
constexpr rt::TResStringRec kLong{&rt::HInstance, IdsTestLong};
constexpr rt::TResStringRec kUntranslated{&rt::HInstance, IdsTestUntranslated};
constexpr rt::TResStringRec kEmptyTranslation{&rt::HInstance, IdsTestEmptyTranslation};
// Records the start-up rewrite changes; writable variables like every record of the program.
constinit rt::TResStringRec kToRewrite{&rt::HInstance, IdsTestToRewrite};
constinit rt::TResStringRec kGreek{&rt::HInstance, IdsTestGreek};
constinit rt::TResStringRec kSetUpRewrite{&rt::HInstance, IdsTestHello2};

std::uintptr_t IdentifierOf(const rt::TResStringRec& rec)
{
    return *static_cast<const volatile std::uintptr_t*>(&rec.Identifier);
}

TEST_F(Redirection, RuntimeLoaderComesTranslated)
{
    EXPECT_EQ(rt::LoadResString(&kHello), L"Hallo 2009") << "without a hook, exactly what the library returned";
    const rt::TResStringRec atAddress{&rt::HInstance, reinterpret_cast<std::uintptr_t>(L"Text at an address")};
    EXPECT_EQ(rt::LoadResString(&atAddress), L"Text an einer Adresse");
    EXPECT_EQ(rt::LoadResString(nullptr), L"");
    // A missing id is the empty text, looked up under the bare prefix.
    EXPECT_EQ(rt::LoadResString(&kMissing), L"(no such string)");
    // A text longer than the loader's buffer is looked up by its first 4095 characters.
    EXPECT_EQ(rt::LoadResString(&kLong), L"cut at 4095");
    EXPECT_EQ(rt::LoadResString(&kUntranslated), L"No translation 2009 %APPNAME%");
    // Texts loaded by number stay as the string table has them.
    EXPECT_EQ(rt::LoadStr(IdsTestHello), L"Hello 2009");

    // Another language, and none: the library gives the untranslated text.
    loc::setCurrentLanguage(L"-");
    EXPECT_EQ(rt::LoadResString(&kHello), L"Hello 2009");
}

TEST_F(Redirection, PostFilterOnceInstalled)
{
    loc::OnLocalString = loc::FilterTranslatedString;
    EXPECT_EQ(rt::LoadResString(&kHello), L"Hallo 2015");
    EXPECT_EQ(rt::LoadResString(&kUntranslated), L"No translation 2015 Corvanta 2022");
    EXPECT_EQ(rt::LoadResString(&kEmptyTranslation), L"Empty translation");
    EXPECT_EQ(rt::LoadStr(IdsTestUntranslated), L"No translation 2009 %APPNAME%");
}

// A record in a read-only view of a file: its protection cannot be raised.
struct ReadOnlyRecord {
    HANDLE file = INVALID_HANDLE_VALUE, mapping = nullptr;
    rt::TResStringRec* rec = nullptr;
    explicit ReadOnlyRecord(const rt::TResStringRec& value)
    {
        const std::wstring path = TempRoot() + L"record.bin";
        WriteBytes(path, std::string(reinterpret_cast<const char*>(&value), sizeof(value)));
        file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        rec = static_cast<rt::TResStringRec*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    }
    ~ReadOnlyRecord()
    {
        ::UnmapViewOfFile(rec);
        ::CloseHandle(mapping);
        ::CloseHandle(file);
    }
};

bool Writable(const void* address)
{
    MEMORY_BASIC_INFORMATION page{};
    if (!::VirtualQuery(address, &page, sizeof(page)))
        return false;
    return (page.Protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

// The rewrite changes records in place, so they must be variables: a record the compiler took for a constant
// would lie in read-only memory, and its readers might never look at it again.
TEST(ResourceRecords, EveryRecordTheStartUpRewriteChangesIsWritableStorage)
{
    const auto records = app::CVBStrings::RewriteList();
    ASSERT_FALSE(records.empty());
    for (const rt::TResStringRec* rec : records)
        EXPECT_TRUE(Writable(rec)) << "record of string " << rec->Identifier;
}

TEST_F(Redirection, StartUpRewriteOfRecords)
{
    EXPECT_TRUE(Writable(&kToRewrite));

    ReadOnlyRecord stuck(kHello);
    ASSERT_NE(stuck.rec, nullptr);
    DWORD old = 0;
    if (::VirtualProtect(stuck.rec, sizeof(*stuck.rec), PAGE_READWRITE, &old))
        GTEST_SKIP() << "this system lets a read-only file view become writable";

    loc::OnLocalString = loc::FilterTranslatedString;
    rt::TResStringRec* list[] = {stuck.rec, &kToRewrite, nullptr, &kGreek};
    loc::RewriteResourceStrings(list);

    EXPECT_EQ(stuck.rec->Identifier, static_cast<std::uintptr_t>(IdsTestHello)) << "kept its string-table id";
    EXPECT_EQ(rt::LoadResString(stuck.rec), L"Hallo 2015");

    ASSERT_GE(IdentifierOf(kToRewrite), 0x10000u);
    // The escapes decoded and 2010 settled as 2015 (the filter alone keeps 2010), "%APPNAME%" filled in.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(IdentifierOf(kToRewrite)), L"Zeile\r\n(c) 2015 Corvanta 2022");
    EXPECT_TRUE(Writable(&kToRewrite)) << "the record's page keeps its protection";
    // Later loads read the rewritten text, look it up again and filter the answer again.
    EXPECT_EQ(rt::LoadResString(&kToRewrite), L"looked up again 2015");

    if (::GetACP() == 1252) {
        // Only what the system's 8-bit code page holds survives the rewrite.
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(IdentifierOf(kGreek)), L"????????");
    }
    EXPECT_FALSE(loc::ReplaceResourceString(nullptr, L"x"));
}

const wchar_t kGeneral[] = L"Software\\CorvantaInt\\General";

std::string GermanFile()
{
    return "[Language]\nLanguageID=de-de\nCodes=G\nNativeName=Deutsch\nNativeSubName=Deutschland\n[Strings]\n"
           "pas.resourcestring.Hello 2009=Hallo #39Welt#39 2009 %APPNAME%\n";
}

TEST_F(Redirection, LanguageSetUpFromTheRegistry)
{
    const std::wstring folder = ProgramFolderWith(L"setup", {{L"de.lng", GermanFile()}});
    WriteBytes(folder + L"UPDATE.INI", "[General]\r\nCVLanguage=xx\r\n");
    {
        RegistryValue user(HKEY_CURRENT_USER, kGeneral, L"Language", L"FR");
        RegistryValue machine(HKEY_LOCAL_MACHINE, kGeneral, L"Language", L"G");
        std::wstring code = L"before";
        rt::TResStringRec* list[] = {&kSetUpRewrite};
        loc::InitLanguage(code, folder, list);
        EXPECT_EQ(code, L"G");
        EXPECT_EQ(app::CVStrings::UICulture, L"G");
        EXPECT_EQ(app::CVStrings::ChosenLanguage, L"G");
        EXPECT_EQ(app::CVStrings::LanguageMarker, L"Int");
        EXPECT_EQ(app::CVStrings::UpdateLanguage, L"xx");
        EXPECT_EQ(loc::OnLocalString, &loc::FilterTranslatedString);
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(IdentifierOf(kSetUpRewrite)), L"Hallo 'Welt' 2015 Corvanta 2022");
    }
    {
        RegistryValue machine(HKEY_LOCAL_MACHINE, kGeneral, L"Language", L"--");
        RegistryValue setup(HKEY_LOCAL_MACHINE, L"Software\\CorvantaInt", L"ReferSetupLanguage", L"PL");
        std::wstring code;
        loc::InitLanguage(code, folder, {});
        EXPECT_EQ(code, L"PL");
        EXPECT_EQ(app::CVStrings::UICulture, L"PL");
    }
    {
        // An empty value is a choice too: no language, no automatic choice.
        RegistryValue user(HKEY_CURRENT_USER, kGeneral, L"Language", L"");
        std::wstring code = L"before";
        loc::InitLanguage(code, folder, {});
        EXPECT_EQ(code, L"");
        EXPECT_EQ(app::CVStrings::UICulture, L"");
        EXPECT_EQ(loc::OnLocalString, &loc::FilterTranslatedString);
    }
    app::CVStrings::UICulture = L"en-us";
}

TEST(LanguageLibrary, TableFromALangFolderWithGoodAndBrokenFiles)
{
    const std::wstring folder = ProgramFolderWith(
        L"table", {
                      {L"1-de.lng", GermanFile()},
                      {L"2-garbage.lng", std::string("\x00\xff\x13[Language]\x00=\x80", 16)},
                      {L"3-nocode.lng", "[Language]\nNativeName=Nobody\nNativeSubName=Nowhere\n"},
                      {L"4-fr.lng", "[Language]\nLanguageID=fr-fr\nNativeName=Fran\xC3\xA7" "ais\n"
                                    "EnglishName=French\nEnglishSubName=France\n"},
                      {L"5-empty.lng", ""},
                      {L"not-a-language.txt", GermanFile()},
                  });
    loc::InitLanguageTable(folder);
    EXPECT_EQ(loc::LanguageFolder, folder + L"lang\\");
    EXPECT_EQ(loc::TMirLangManager::getCount(L"vozoz"), 5);
    ASSERT_EQ(loc::LanguageCount, 2);
    EXPECT_EQ(loc::Languages[0].name, L"Deutsch (Deutschland)");
    EXPECT_EQ(loc::Languages[0].short_, L"de-de");
    EXPECT_EQ(loc::Languages[1].name, L"French (France)");
    EXPECT_EQ(loc::Languages[1].short_, L"fr-fr");

    const auto file = loc::TMirLangManager::getLanguageFile(L"vozoz", 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->AppID(), L"");
    EXPECT_EQ(file->NativeName(), L"Deutsch");
    EXPECT_EQ(loc::TMirLangManager::getLanguageFile(L"vozoz", 5), nullptr);
    EXPECT_EQ(loc::TMirLangManager::TakeLibraryString(nullptr), L"");
    MIR_LANG2_freeMirLangFile(nullptr);
    EXPECT_EQ(MIR_LANG2_FILE_getAuthor(nullptr), nullptr);

    // A program folder without "lang\" registers its parent's.
    const std::wstring bin = folder + L"bin\\";
    ::CreateDirectoryW(bin.c_str(), nullptr);
    loc::InitLanguageTable(bin);
    EXPECT_EQ(loc::LanguageFolder, folder + L"lang\\");
    EXPECT_EQ(loc::LanguageCount, 2) << "the same folder is not listed twice";
    loc::DoneLanguageTable();
    EXPECT_EQ(loc::LanguageCount, 0);
}

TEST(LanguageLibrary, EmptyTextsReachTheLibraryAsTexts)
{
    wchar_t* text = MIR_LANG2_getLocalString(L"", L"");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"");
    MIR_LANG2_freeWideString(text);
    MIR_LANG2_freeWideString(nullptr);
    EXPECT_EQ(loc::TMirLangManager::getLocalString(L"no such key", L"default"), L"default");
}

TEST(Program, StartsInTheLanguageTheRegistryChooses)
{
    RegistryValue user(HKEY_CURRENT_USER, kGeneral, L"Language", L"G");
    tc::Process p;
    ASSERT_TRUE(p.Start(tc::ShipDir() + L"cvvd2021.exe", L""));
    HWND main = tc::WaitWindow(L"TMainForm", L"Corvanta Virtuelles Laufwerk", p.Id());
    ASSERT_NE(main, nullptr) << "no German main window";
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(p.WaitExit(10000));
}

}  // namespace
