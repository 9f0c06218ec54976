// Under Wine: the secondary start-up steps: the quiet library load and the RAR binding with and without the
// library, the key file and its registry switches, the shared constants, the temporary folder and the size of
// the borderless base form.
#include <gtest/gtest.h>

#include <windows.h>

#include "BaseFrame.h"
#include "Dpi.h"
#include "ProductConstants.h"
#include "SecondarySteps.h"
#include "TestFiles.h"

namespace {

// Turns an exported address into a pointer of function type F, going through void*, so an entry
// can be called with the signature the test expects.
template <typename F>
F* As(FARPROC p)
{
    return reinterpret_cast<F*>(reinterpret_cast<void*>(p));
}

TEST(SecondarySteps, TempPathEndsInABackslash)
{
    // File names are appended straight to the temporary path, so it must be non-empty and end in a
    // backslash.
    const std::wstring temp = app::GetWindowsTempPath();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), L'\\');
}

TEST(SecondarySteps, RarLibraryMissingGivesTheFallbacks)
{
    EXPECT_EQ(app::LoadLibraryQuiet(L"no-such-library-here.dll"), nullptr);
    // Without the library, InitRarLibrary leaves RarLibraryLoaded false and still fills entries 0
    // to 7 with callable fallbacks. The checks below fix what each returns: 15 for entries 0 and
    // 1, 0 for entry 2, 12 for entries 3 and 4, 13 for entries 5 and 6, which take one pointer,
    // and nothing for entry 7.
    app::InitRarLibrary();
    ASSERT_FALSE(app::RarLibraryLoaded);
    using Plain = int WINAPI();
    using OneArg = int WINAPI(void*);
    EXPECT_EQ(As<Plain>(app::RarEntries[0])(), 15);
    EXPECT_EQ(As<Plain>(app::RarEntries[1])(), 15);
    EXPECT_EQ(As<Plain>(app::RarEntries[2])(), 0);
    EXPECT_EQ(As<Plain>(app::RarEntries[3])(), 12);
    EXPECT_EQ(As<Plain>(app::RarEntries[4])(), 12);
    EXPECT_EQ(As<OneArg>(app::RarEntries[5])(nullptr), 13);
    EXPECT_EQ(As<OneArg>(app::RarEntries[6])(nullptr), 13);
    As<void WINAPI()>(app::RarEntries[7])();
    app::DoneRarLibrary();
}

TEST(SecondarySteps, RarLibraryPresentStaysLoadedWithItsEntries)
{
    // The test library lies in a folder of its own, put on the library search path for this test.
    ASSERT_TRUE(::SetDllDirectoryW(CV_FAKE_RAR_DIR));
    app::InitRarLibrary();
    ::SetDllDirectoryW(nullptr);
    ASSERT_TRUE(app::RarLibraryLoaded);
    HMODULE loaded = ::GetModuleHandleW(L"cvunrar5.dll");
    ASSERT_NE(loaded, nullptr);
    // A bound entry holds exactly the address GetProcAddress gives for that export name.
    EXPECT_EQ(app::RarEntries[0], ::GetProcAddress(loaded, "A"));
    EXPECT_NE(app::RarEntries[0], nullptr);
    EXPECT_EQ(app::RarEntries[1], nullptr) << "a missing export leaves its entry empty";
    EXPECT_NE(app::RarEntries[2], nullptr);
    // DoneRarLibrary clears the flag and unloads the module, so GetModuleHandleW no longer finds
    // it.
    app::DoneRarLibrary();
    EXPECT_FALSE(app::RarLibraryLoaded);
    EXPECT_EQ(::GetModuleHandleW(L"cvunrar5.dll"), nullptr);
}

// Sets a DWORD value of 1 under HKLM kKey, creating the key if missing, and deletes that value
// when it goes out of scope; it does not restore an earlier value.
class RegistrySwitch {
public:
    explicit RegistrySwitch(const wchar_t* name) : name_(name)
    {
        HKEY key = nullptr;
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        const DWORD one = 1;
        ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
        ::RegCloseKey(key);
    }
    ~RegistrySwitch() { ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kKey, name_); }

private:
    static constexpr const wchar_t* kKey = L"Software\\CorvantaInt\\General";
    // Only the pointer is kept, so the name must outlive the switch; the tests pass string
    // literals.
    const wchar_t* name_;
};

// LoadMasterKey needs both zipnew1.dat in the folder and UseMaster set. The first two loads each
// lack one of them, and each must leave MasterKeyLoaded false.
TEST(SecondarySteps, MasterKeyFile)
{
    const std::wstring folder = TestFolder(L"cvkey-");
    const std::wstring keyFile = folder + L"zipnew1.dat";
    ::DeleteFileW(keyFile.c_str());
    {
        RegistrySwitch master(L"UseMaster");
        app::LoadMasterKey(folder);
        EXPECT_FALSE(app::MasterKeyLoaded) << "no key file";
    }
    // The explicit length of 9 also takes the literal's terminating null, so 9 bytes are written,
    // the size checked further down.
    WriteBytes(keyFile, std::string("\x30\x82\x01\x0a key", 9));
    app::LoadMasterKey(folder);
    EXPECT_FALSE(app::MasterKeyLoaded) << "no UseMaster value";
    EXPECT_FALSE(app::ForensicMode);
    {
        RegistrySwitch master(L"UseMaster");
        RegistrySwitch forensic(L"UseForensic");
        // With the file and both switches in place, the key loads, UseForensic turns ForensicMode
        // on, and MasterKeyData holds the whole file.
        app::LoadMasterKey(folder);
        EXPECT_TRUE(app::MasterKeyLoaded);
        EXPECT_TRUE(app::ForensicMode);
        EXPECT_EQ(app::MasterKeyData.size(), 9u);
        // The switches are still set here, so only the empty file can make this load fail, and
        // that failure clears MasterKeyLoaded again.
        WriteBytes(keyFile, "");
        app::LoadMasterKey(folder);
        EXPECT_FALSE(app::MasterKeyLoaded) << "an empty key file";
    }
    app::DoneMasterKey();
    ::DeleteFileW(keyFile.c_str());
}

TEST(SecondarySteps, SharedConstants)
{
    // Every shared cell must read -1 after InitSharedConstants, and the language setting, platform
    // flag and third skin name are fixed by it as well.
    app::InitSharedConstants();
    for (std::int32_t cell : app::SharedCells)
        EXPECT_EQ(cell, -1);
    EXPECT_EQ(app::CVBStrings::LanguageSetting, L"Int");
    EXPECT_FALSE(app::IsWin9x);
    EXPECT_EQ(app::SkinFileNames[2], L"win8.skinres");
}

}  // namespace
