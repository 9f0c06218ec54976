// Applying skins on Windows: pictures and icons into image lists, the fallback to "blank.png", settings.ini, the
// style manager with its errors, and the program opening despite a skin it cannot apply.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "HtDocument.h"
#include "Skins.h"
#include "StyleManager.h"
#include "TestClient.h"
#include "Theme.h"
#include "Application.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Form.h"
#include "ListView.h"

namespace fs = std::filesystem;

namespace app {
namespace {

// Shipped icon folder of the light skin; the tests load it directly and copy single files out of
// it to build partial skins.
const fs::path kLightIcons = fs::path(CV_RESOURCES) / "skins" / "SKINS" / "Windows 11 Light" / "icons";
// Holds the pictures and icons the loaders are tried on, with a matching ".bgra" file of the exact
// bitmap bytes expected for each PNG.
const fs::path kFixtures = CV_IMAGING_FIXTURES;

// The seven picture files of the first image list. Removing kPictures[5] is expected to blank
// index 5 alone, so a picture's position here is the index checked in list1.
const char* const kPictures[] = {"icon_menu_internet_48.png", "icon_menu_settings_48.png", "icon_menu_help_48.png",
                                 "icon_sub_back.png",         "vdrive_mount_48.png",       "vdrive_unmount_48.png",
                                 "vdrive_disc-to-iso_48.png"};

// A scratch folder, removed with everything in it.
class TempDir {
public:
    // The counter and process id together keep the folder name unique within one run and between
    // test processes running at the same time.
    TempDir()
    {
        static int n = 0;
        path_ = fs::temp_directory_path() / ("cv-skins-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                             std::to_string(++n));
        fs::create_directories(path_);
    }
    // The error_code form of remove_all does not throw, so a file still held open cannot make the
    // destructor throw; the folder may then be left behind.
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    // Folder with a trailing backslash, the form the icon loader is given throughout these tests.
    std::wstring Dir() const { return path_.wstring() + L"\\"; }

private:
    fs::path path_;
};

// Parent folders are made first so nested skin paths can be written in one call. Binary mode
// writes "\n" unchanged instead of "\r\n". The temporary stream is flushed and closed at the end
// of the statement.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The list's image drawn over opaque grey: 48 x 48 pixels, 0xAARRGGBB.
std::vector<std::uint32_t> Drawn(const ui::ImageList& list, int index)
{
    BITMAPINFO bi{};
    // A negative height makes the rows top-down, so px[0] is the top-left pixel; 32 bits per pixel
    // in BI_RGB order gives 0xAARRGGBB words.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 48, -48, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP target = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<std::uint32_t*>(bits);
    // Every channel starts at 0x80, so a fully transparent image leaves each pixel at 0xFF808080
    // and anything drawn shows as a difference from it.
    std::fill(px, px + 48 * 48, 0xFF808080u);
    // The DIB section is selected into a memory DC so that ImageList_Draw writes straight into px.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, target);
    ::ImageList_Draw(list.Handle(), index, dc, 0, 0, ILD_NORMAL);
    ::GdiFlush();
    // The copy is taken only after GdiFlush, because GDI may batch drawing calls and the bits need
    // not be written before then.
    std::vector<std::uint32_t> out(px, px + 48 * 48);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(target);
    // The old bitmap is put back before the DC and bitmap are deleted, because a bitmap still
    // selected into a DC cannot be deleted.
    return out;
}

// Whether drawing the image changes the background visibly (by more than one level in a channel).
bool DrawsSomething(const ui::ImageList& list, int index)
{
    // Shifts 0, 8 and 16 test blue, green and red; alpha is ignored. A channel of 0x81 counts as
    // unchanged, one of 0x82 as drawn, which allows for rounding when near-transparent pixels are
    // blended.
    for (std::uint32_t p : Drawn(list, index))
        for (int shift : {0, 8, 16})
            if (std::abs(int(p >> shift & 0xFF) - 0x80) > 1)
                return true;
    // Reached only when every pixel is within one level of the grey, as with blank.png.
    return false;
}

// list1 holds the 48-pixel pictures and list2 the 32-pixel icon, which the tests expect to come
// from icon_go.ico.
struct Lists {
    ui::ImageList list1, list2;
    Lists()
    {
        list1.Create(48, 48);
        list2.Create(32, 32);
    }
};

// From the full shipped folder: seven pictures in list1, one icon in list2, and each picture
// leaves a visible mark.
TEST(SkinIcons, ShippedIconFilesFillBothLists)
{
    Lists l;
    LoadSkinIcons(kLightIcons.wstring() + L"\\", l.list1, l.list2);
    ASSERT_EQ(l.list1.Count(), 7);
    EXPECT_EQ(l.list2.Count(), 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(DrawsSomething(l.list1, i)) << "image " << i;
}

// With only the seven PNGs and blank.png copied, list1 is still complete and list2 stays empty.
TEST(SkinIcons, PictureFilesAloneStillFillIndicesZeroToSix)
{
    TempDir dir;
    for (const char* picture : kPictures)
        fs::copy_file(kLightIcons / picture, dir.Path() / picture);
    fs::copy_file(kLightIcons / "blank.png", dir.Path() / "blank.png");
    Lists l;
    LoadSkinIcons(dir.Dir(), l.list1, l.list2);
    ASSERT_EQ(l.list1.Count(), 7);
    EXPECT_EQ(l.list2.Count(), 0) << "icon_go.ico has no picture substitute";
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(DrawsSomething(l.list1, i)) << "image " << i;
    // The picture's alpha is kept: the corner of the round back arrow lets the background through.
    EXPECT_EQ(Drawn(l.list1, 3)[0] & 0xFFFFFF, 0x808080u);
}

// A missing picture is expected to become blank.png at its own index, so the images after it stay
// at their indices.
TEST(SkinIcons, MissingPictureBecomesBlankSoLaterIndicesStay)
{
    TempDir dir;
    for (const char* picture : kPictures)
        if (std::string(picture) != "vdrive_unmount_48.png")
            fs::copy_file(kLightIcons / picture, dir.Path() / picture);
    fs::copy_file(kLightIcons / "blank.png", dir.Path() / "blank.png");
    Lists l;
    LoadSkinIcons(dir.Dir(), l.list1, l.list2);
    ASSERT_EQ(l.list1.Count(), 7);
    EXPECT_TRUE(DrawsSomething(l.list1, 4));
    // blank.png leaves the grey background untouched, which sets index 5 apart from its drawn
    // neighbours.
    EXPECT_FALSE(DrawsSomething(l.list1, 5)) << "blank.png in place of the missing picture";
    EXPECT_TRUE(DrawsSomething(l.list1, 6));

    // Without blank.png too, the skin cannot be completed.
    fs::remove(dir.Path() / "blank.png");
    // With blank.png also removed, nothing can take the missing picture's place, and the loader
    // must throw a SkinError whose text names blank.png.
    Lists again;
    try {
        LoadSkinIcons(dir.Dir(), again.list1, again.list2);
        ADD_FAILURE() << "a missing blank.png was accepted";
    } catch (const SkinError& e) {
        EXPECT_NE(std::string(e.what()).find("blank.png"), std::string::npos) << e.what();
    }
}

// Returns the raw pixel bytes of a DIB section. GetObjectW fills a whole DIBSECTION only for a DIB
// section, so the first check fails for any other kind of bitmap. The size is stride times rows;
// for example, 48 x 48 at 32 bits gives 192 x 48 = 9216 bytes.
std::vector<std::uint8_t> BitmapBytes(HBITMAP bitmap)
{
    DIBSECTION ds{};
    EXPECT_EQ(::GetObjectW(bitmap, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    const auto* p = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
    return {p, p + std::size_t(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight};
}

// A missing fixture yields an empty vector, so the comparison fails instead of crashing.
std::vector<std::uint8_t> Fixture(const char* name)
{
    std::ifstream in(kFixtures / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The PNG colour types are 6 (RGBA), 0 with tRNS (grey with a transparency key) and 2 (RGB). Each
// bitmap must equal its .bgra fixture byte for byte.
TEST(SkinPictures, BitmapTakesTheDecodersBytesAndAlpha)
{
    // An alpha channel, a transparency key (tRNS) and an opaque picture.
    for (const char* name : {"type6-depth8", "type0-depth8-trns", "type2-depth8"}) {
        HBITMAP bitmap = nullptr;
        LoadPngAsBitmap(bitmap, (kFixtures / (std::string(name) + ".png")).wstring());
        ASSERT_NE(bitmap, nullptr) << name;
        EXPECT_EQ(BitmapBytes(bitmap), Fixture((std::string(name) + ".bgra").c_str())) << name;
        ::DeleteObject(bitmap);
    }

    // A 1 x 1 bitmap stands in as an existing target, to show that an empty path leaves the handle
    // unchanged and does not throw.
    HBITMAP kept = ::CreateBitmap(1, 1, 1, 32, nullptr);
    HBITMAP target = kept;
    LoadPngAsBitmap(target, L"");
    EXPECT_EQ(target, kept) << "an empty path leaves the target";
    ::DeleteObject(kept);

    // A cut-off PNG must raise a SkinError that gives the reason and the file name.
    const std::wstring broken = (kFixtures / "truncated.png").wstring();
    try {
        HBITMAP none = nullptr;
        LoadPngAsBitmap(none, broken);
        ADD_FAILURE() << "a truncated picture was accepted";
    } catch (const SkinError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot read the picture"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("truncated.png"), std::string::npos) << e.what();
    }
}

TEST(SkinPictures, IconOfTheAskedSizeOrAnErrorNamingTheFile)
{
    HICON icon = LoadSkinIcon((kLightIcons / "vdrive_mount.ico").wstring(), 48);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo hands out new copies of the colour and mask bitmaps, and the caller must delete
    // them; the colour bitmap's size is the size the icon was loaded at.
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP bm{};
    ::GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 48);
    EXPECT_EQ(bm.bmHeight, 48);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);

    // A damaged .ico file must raise a SkinError that names the file.
    try {
        LoadSkinIcon((kFixtures / "outside.ico").wstring(), 48);
        ADD_FAILURE() << "a broken icon file was accepted";
    } catch (const SkinError& e) {
        EXPECT_NE(std::string(e.what()).find("outside.ico"), std::string::npos) << e.what();
    }
}

// The eleven colour keys a style file must give; a missing one is refused. Only window, #102030,
// is checked, as RGB(0x10, 0x20, 0x30) in the current theme.
const std::string kStyleColours = "window = #102030\nwindow-text = #ffffff\nface = #000000\nface-text = #000000\n"
                                  "hot = #000000\npressed = #000000\nborder = #000000\nedit = #000000\n"
                                  "edit-text = #000000\nhighlight = #000000\nhighlight-text = #000000\n";

// A skin as the program reads it: its parts and the colour state it writes.
struct Skin {
    // These receive what the skin supplies; the tests read them back from this Skin after
    // ApplySkin.
    std::wstring iconFolder, imageDir;
    ht::THtStrings styles;
    Lists lists;
    // Starts at 0 here; the tests show that ApplySkin sets slots 0 to 17 to -1 and then fills them
    // from settings.ini.
    std::int32_t colors[100] = {};
    std::int32_t formColor = -1;
    std::uint8_t aero = 0;
    std::wstring caption, subCaption, top, header;
    // Builds the SkinParts from this Skin's members, so what ApplySkin writes can be checked
    // through them afterwards.
    SkinParts Parts()
    {
        return SkinParts{iconFolder, styles, imageDir, lists.list1, lists.list2,
                         SkinTargets{colors, formColor, aero, caption, subCaption, top, header}};
    }
};

// A skin folder with a style file, settings.ini and the shipped icons.
fs::path MakeSkin(const TempDir& dir, const std::string& style, const std::string& settings)
{
    // The style file takes the folder's name, "My Skin.vsf", next to settings.ini and a full copy
    // of the shipped icons in "icons".
    const fs::path folder = dir.Path() / "My Skin";
    WriteFile(folder / "My Skin.vsf", style);
    WriteFile(folder / "settings.ini", settings);
    fs::create_directories(folder / "icons");
    for (const auto& entry : fs::directory_iterator(kLightIcons))
        fs::copy_file(entry.path(), folder / "icons" / entry.path().filename());
    return folder / "My Skin.vsf";
}

// Icons names the icon subfolder relative to the skin, so imageDir becomes "<skin folder>\icons\".
// Style.1 and Style.2 become the style lines in that order. CaptionColor is kept as text, and the
// [Filelist] Color is expected in colour slot 0.
const std::string kSettings = "[General]\nIcons=icons\n[Tile]\nStyle.1=body {color: red;}\nStyle.2=.panel {}\n"
                              "CaptionColor=#abcdef\n[Filelist]\nColor=#010203\n";

// The old style line and the 5s in every colour slot show what is replaced: the style lines are
// replaced, not appended to; slots 0 to 17 are reset; slot 18 keeps its 5.
TEST(ApplySkin, SettingsStyleAndIconsOfASkinFolder)
{
    TempDir dir;
    const fs::path vsf = MakeSkin(dir, "VSF 1\nname = My Skin\n" + kStyleColours, kSettings);
    Skin skin;
    skin.styles.Add(L"old line");
    std::fill(std::begin(skin.colors), std::end(skin.colors), 5);
    ApplySkin(vsf.wstring(), skin.Parts());

    EXPECT_EQ(skin.iconFolder, L"icons");
    EXPECT_EQ(skin.imageDir, vsf.parent_path().wstring() + L"\\icons\\");
    EXPECT_EQ(skin.styles.Items(), (std::vector<std::wstring>{L"body {color: red;}", L".panel {}"}));
    // #010203 is stored with its bytes reversed as 0x00BBGGRR: red 01, green 02, blue 03 gives
    // 0x030201.
    EXPECT_EQ(skin.colors[0], 0x030201);
    EXPECT_EQ(skin.colors[1], -1) << "slots 0 to 17 start at -1";
    EXPECT_EQ(skin.colors[16], 0x00B98711);
    EXPECT_EQ(skin.colors[18], 5);
    EXPECT_EQ(skin.caption, L"#abcdef");
    EXPECT_EQ(style::StyleManager::ActiveStyleName(), L"My Skin");
    EXPECT_EQ(ui::CurrentTheme().window, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(skin.lists.list1.Count(), 7);
    EXPECT_EQ(skin.lists.list2.Count(), 1);
}

TEST(ApplySkin, StyleFileThatCannotBeLoadedStopsTheSkinWithItsReason)
{
    // The style manager's state is shared by every test in the process, so a known style is set
    // first to see that a failure leaves it in place.
    style::StyleManager::SetStyle(L"Windows");
    TempDir dir;
    const fs::path vsf = MakeSkin(dir, "VSF 1\nbogus = 1\n", kSettings);
    Skin skin;
    try {
        ApplySkin(vsf.wstring(), skin.Parts());
        ADD_FAILURE() << "a broken style file was accepted";
    } catch (const style::StyleError& e) {
        const std::string path = vsf.string();
        EXPECT_EQ(std::string(e.what()), "Cannot load the style file \"" + path + "\": line 2: unknown key \"bogus\".");
    }
    // Two style lines are present, so settings.ini was read before the style file failed; the
    // empty list1 shows that the icons were not reached.
    EXPECT_EQ(skin.styles.Count(), 2u) << "settings.ini came first";
    EXPECT_EQ(skin.lists.list1.Count(), 0) << "the icons come after the style";
    EXPECT_EQ(style::StyleManager::ActiveStyleName(), L"Windows");
}

// A name with no folder selects a style the program already has, and settings.ini is then read
// from the current folder, so the test moves into the scratch folder and restores the old one at
// the end.
TEST(ApplySkin, BareNameActivatesARegisteredStyleWithSettingsFromTheCurrentFolder)
{
    TempDir dir;
    WriteFile(dir.Path() / "settings.ini", "[Tile]\nStyle.1=a {}\n");
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());

    Skin skin;
    ApplySkin(L"Windows10 Dark", skin.Parts());  // carried in the program's resources
    EXPECT_EQ(style::StyleManager::ActiveStyleName(), L"Windows10 Dark");
    EXPECT_TRUE(style::StyleManager::ActiveStyleIsDark());
    EXPECT_EQ(ui::CurrentTheme().window, RGB(0x20, 0x20, 0x20));
    EXPECT_EQ(skin.styles.Count(), 1u);
    // No [General] Icons entry, so no icons are loaded.
    EXPECT_EQ(skin.lists.list1.Count(), 0) << "no icon folder named";

    // An unknown bare name does not throw and leaves the active style as it was.
    ApplySkin(L"No Such Style", skin.Parts());
    EXPECT_EQ(style::StyleManager::ActiveStyleName(), L"Windows10 Dark") << "an unknown name is ignored";

    ApplySkin(L"Windows", skin.Parts());
    EXPECT_EQ(style::StyleManager::ActiveStyleName(), L"Windows");
    // Going back to "Windows" restores the system's colours.
    EXPECT_EQ(ui::CurrentTheme().window, ui::SystemTheme().window);
    fs::current_path(before);
}

// A .vsf path that does not exist changes neither the style lines nor the active style, yet slot 0
// is expected at -1 although the Skin starts it at 0, so the colour slots are still reset.
TEST(ApplySkin, PathToAMissingFileKeepsStyleAndPage)
{
    style::StyleManager::SetStyle(L"Windows10 Dark");
    TempDir dir;
    Skin skin;
    skin.styles.Add(L"kept");
    ApplySkin((dir.Path() / "Gone" / "Gone.vsf").wstring(), skin.Parts());
    EXPECT_EQ(style::StyleManager::ActiveStyleName(), L"Windows10 Dark");
    EXPECT_EQ(skin.styles.Items(), std::vector<std::wstring>{L"kept"});
    EXPECT_EQ(skin.colors[0], -1);
    // Restores the default style for the tests that follow, since the style is shared
    // process-wide.
    style::StyleManager::SetStyle(L"Windows");
}

// Each failure has its own sentence, and an unknown handle also throws. StyleNames is expected to
// list the two built-in styles first, "Windows" and then "Windows10 Dark".
TEST(StyleManager, ErrorsSayWhatIsWrong)
{
    TempDir dir;
    const std::wstring missing = dir.Dir() + L"none.vsf";
    try {
        style::StyleManager::LoadFromFile(missing);
        ADD_FAILURE();
    } catch (const style::StyleError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot load the style file \"" + (dir.Path() / "none.vsf").string() + "\": the file does not exist.");
    }
    try {
        style::StyleManager::SetStyle(L"Nope");
        ADD_FAILURE();
    } catch (const style::StyleError& e) {
        EXPECT_EQ(std::string(e.what()), "Style \"Nope\" not found.");
    }
    EXPECT_THROW(style::StyleManager::SetStyle(style::StyleManager::Handle(9999)), style::StyleError);
    const auto names = style::StyleManager::StyleNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], L"Windows");
    EXPECT_EQ(names[1], L"Windows10 Dark");
}

// List views take the style's field colours, also those created after the style was activated; the system's
// look gives them back their own.
TEST(StyleManager, ListViewsFollowTheActiveStyle)
{
    // Registers the list view window class before any list view is created.
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    // A list view with no parent, used to read the control's own default background.
    const auto listView = [] {
        return ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    };
    // A plain host window, so that the list views are children of an ordinary window and not of a
    // dialog.
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    // Made before the dark style is active, to check that existing list views are recoloured.
    HWND before = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    style::StyleManager::SetStyle(L"Windows10 Dark");
    const COLORREF field = ui::CurrentTheme().edit;
    EXPECT_EQ(ListView_GetBkColor(before), field) << "a list view that was there";
    HWND after = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(ListView_GetBkColor(after), field) << "a list view created later";
    EXPECT_EQ(ListView_GetTextColor(after), ui::CurrentTheme().editText);
    // "#32770" is the system dialog class; list views inside it are expected to keep the system's
    // colours.
    HWND systemDialog = ::CreateWindowExW(0, L"#32770", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND inDialog = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD, 0, 0, 100, 100, systemDialog, nullptr, nullptr, nullptr);
    EXPECT_NE(ListView_GetBkColor(inDialog), field) << "a system dialog's list keeps the system's look";
    ::DestroyWindow(systemDialog);

    // Back to the system look: existing list views get the system field colour again.
    style::StyleManager::SetStyle(L"Windows");
    EXPECT_EQ(ListView_GetBkColor(after), ui::SystemTheme().edit);
    HWND plain = listView();
    // Read from a list view with no parent, created under the system look, as the untouched
    // default.
    const COLORREF systemDefault = ListView_GetBkColor(plain);
    ::DestroyWindow(plain);
    HWND later = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    // Destroying the parent also destroys its child list views.
    EXPECT_EQ(ListView_GetBkColor(later), systemDefault) << "the system's look leaves new list views alone";
    ::DestroyWindow(parent);
}

// Under a dark style, push buttons, edit fields and drop-down lists paint their faces and frames in the style's
// colours rather than the system's light ones; the focused field is framed in the highlight colour.
TEST(StyleManager, ControlsPaintInTheDarkStylesColours)
{
    // The program's manifest asks for version 6 of the common controls, whose buttons ask their parent how to
    // paint; this test program has none, so the controls are made under the program's manifest.
    ACTCTXW context{sizeof context};
    const std::wstring manifest = std::filesystem::path(CV_RESOURCES "/app.manifest").wstring();
    context.lpSource = manifest.c_str();
    HANDLE actCtx = ::CreateActCtxW(&context);
    ASSERT_NE(actCtx, INVALID_HANDLE_VALUE);
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(::ActivateActCtx(actCtx, &cookie));
    // Undoes the activation on every way out of the test, including an early return from a failed
    // ASSERT. Declared before the page, it is destroyed after it.
    struct Deactivate {
        HANDLE ctx;
        ULONG_PTR cookie;
        ~Deactivate()
        {
            ::DeactivateActCtx(0, cookie);
            ::ReleaseActCtx(ctx);
        }
    } deactivate{actCtx, cookie};

    // The application is set up before any form is created.
    ui::Application::Instance().Initialize();
    style::StyleManager::SetStyle(L"Windows10 Dark");
    const ui::Theme& t = ui::CurrentTheme();
    ASSERT_TRUE(t.dark);

    class Page : public ui::Form {
    public:
        // The controls are placed apart so that each pixel probe reads a single control.
        Page() : Form(ui::FormArgs{L"TDarkControlsPage", L"Dark controls", 360, 200}) {}
        ui::Button button;
        ui::Edit edit, focused;
        ui::ComboBox list;
        ui::ListView rows;

    protected:
        void CreateComponents() override
        {
            button.Create(*this, ui::ControlArgs{{{20, 20, 100, 30}}, L"Refresh"});
            edit.Create(*this, ui::ControlArgs{{{20, 70, 200, 24}}, L"text"});
            list.Create(*this, ui::ControlArgs{{{20, 110, 200, 24}}});
            list.Add(L"All tracks");
            // Selecting item 0 gives the drop-down a text, as in use.
            list.SetItemIndex(0);
            focused.Create(*this, ui::ControlArgs{{{20, 150, 200, 24}}, L"focus"});
            rows.Create(*this, ui::ControlArgs{{{240, 20, 110, 100}}});
            // One 40-pixel column, so the header has both a column and an empty part to its right.
            rows.AddColumn(L"ID", 40);
        }
    } page;
    // The page must be shown, in front and painted, because the checks read pixels from the
    // screen. Focus goes to the last field so that its frame is drawn in the highlight colour.
    page.Create();
    page.Show();
    ::SetForegroundWindow(page.Handle());
    ::SetFocus(page.focused.Handle());
    // Handles pending messages first; the forced redraw that follows paints everything, frames
    // included, before sampling.
    ui::Application::Instance().ProcessMessages();
    ::RedrawWindow(page.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // GetPixel on the screen DC reads what is actually visible, so another window over the page
    // would change the results.
    HDC screen = ::GetDC(nullptr);
    // Converts control-relative coordinates into screen coordinates through the control's screen
    // rectangle.
    const auto at = [&](const ui::Window& w, int x, int y) {
        const RECT r = tc::ScreenRect(w.Handle());
        return ::GetPixel(screen, r.left + x, r.top + y);
    };
    // Half the control's height, so that probes at x = 0 and x = 1 land on the side frame, away
    // from the top and bottom edges.
    const auto middle = [](const ui::Window& w) { return (tc::ScreenRect(w.Handle()).bottom - tc::ScreenRect(w.Handle()).top) / 2; };
    EXPECT_EQ(at(page.button, 0, middle(page.button)), t.border) << "button frame";
    // Three pixels in, past the frame, is expected to be the button face.
    EXPECT_EQ(at(page.button, 3, middle(page.button)), t.face) << "button face";
    EXPECT_EQ(at(page.edit, 0, middle(page.edit)), t.border) << "edit frame";
    // One pixel in is already the field colour, so the edit frame is one pixel wide.
    EXPECT_EQ(at(page.edit, 1, middle(page.edit)), t.edit) << "edit edge inside the frame";
    EXPECT_EQ(at(page.list, 0, middle(page.list)), t.border) << "drop-down frame";
    EXPECT_EQ(at(page.list, 1, 1), t.edit) << "drop-down face";
    EXPECT_EQ(at(page.focused, 0, middle(page.focused)), t.highlight) << "the focused field";
    EXPECT_EQ(at(page.rows, 0, 50), t.border) << "list frame";
    RECT header{};
    ::GetWindowRect(ListView_GetHeader(page.rows.Handle()), &header);
    // x = 30 lies inside the 40-pixel ID column; right - 5 lies past it, in the empty part of the
    // header.
    EXPECT_EQ(::GetPixel(screen, header.left + 30, header.top + 2), t.face) << "a column header";
    EXPECT_EQ(::GetPixel(screen, header.right - 5, header.top + 2), t.face) << "the header right of the columns";
    ::ReleaseDC(nullptr, screen);
    // Keeps a picture of the page for looking at after the run.
    tc::SaveScreenshot(page.Handle(), L"dark-controls");

    // Restores the system look for later tests.
    style::StyleManager::SetStyle(L"Windows");
}

// The program, started with a skin whose style file is broken: the error is shown, then the window opens.
TEST(Program, SkinErrorIsShownAndTheWindowStillOpens)
{
    TempDir dir;
    const fs::path vsf = dir.Path() / "Broken.vsf";
    WriteFile(vsf, "VSF 1\nname = x\nwindow = #12\n");
    // The program reads its skin path from this value under the current user, so the broken file
    // is named there before the program starts.
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\CorvantaInt\\General", 0, nullptr, 0, KEY_WRITE,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring value = vsf.wstring();
    ::RegSetValueExW(key, L"DSkin22", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     DWORD((value.size() + 1) * sizeof(wchar_t)));

    tc::Process p;
    ASSERT_TRUE(p.Start(tc::ShipDir() + L"cvvd2021.exe", L""));
    // Waits for a dialog-class window owned by the started process. The registry value is removed
    // right after the box appears, before any assertion, so a failing check does not leave it
    // behind.
    HWND box = tc::WaitWindow(L"#32770", nullptr, p.Id());
    ::RegDeleteValueW(key, L"DSkin22");
    ::RegCloseKey(key);
    ASSERT_NE(box, nullptr) << "no message box";
    bool found = false;
    // The message may sit in any static control of the box, so all of them are searched for the
    // line-3 reason.
    for (HWND s : tc::FindChildren(box, L"Static", nullptr))
        found = found || tc::Text(s).find(L"line 3: \"#12\" is not a colour of the form #rrggbb") != std::wstring::npos;
    EXPECT_TRUE(found) << "the message names the fault";
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    // Confirming the box with IDOK must let start-up continue to the main window. Closing it then
    // must end the process within 10 seconds.
    HWND main = tc::WaitWindow(L"TMainForm", nullptr, p.Id());
    ASSERT_NE(main, nullptr) << "the main window opens after the message";
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(p.WaitExit(10000));
}

}  // namespace
}  // namespace app
