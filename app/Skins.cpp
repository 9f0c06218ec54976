#include "Skins.h"

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <type_traits>

#include "Application.h"
#include "CodePage.h"
#include "HtDocument.h"
#include "Ico.h"
#include "IniFile.h"
#include "Png.h"
#include "StyleManager.h"

namespace app {

namespace {

struct BitmapDeleter {
    void operator()(HBITMAP b) const { ::DeleteObject(b); }
};
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

struct IconDeleter {
    void operator()(HICON i) const { ::DestroyIcon(i); }
};
using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// A top-down 32-bit DIB section holding the picture's blue, green, red and alpha bytes as they are.
Bitmap MakeBitmap(const imaging::Image& image)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = image.width;
    bi.bmiHeader.biHeight = -image.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap bitmap(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        throw SkinError("Out of resources for a picture of " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + " pixels");
    std::memcpy(bits, image.bgra.data(), image.bgra.size());
    ::GdiFlush();
    return bitmap;
}

// The mask an icon needs besides its colour: set where the picture is fully transparent. Rows of a monochrome
// bitmap are padded to 16 bits.
Bitmap MakeMask(const imaging::Image& image)
{
    const int stride = (image.width + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(std::size_t(stride) * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Pixel(x, y)[3] == 0)
                bits[std::size_t(y) * stride + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    return Bitmap(::CreateBitmap(image.width, image.height, 1, 1, bits.data()));
}

struct IconRow {
    const wchar_t* icon;
    const wchar_t* picture;
};

// The images of ImageList1, in index order: the start page, the page headers and the header buttons rely on
// these indices.
constexpr IconRow kIcons[] = {
    {L"icon_menu_internet.ico", L"icon_menu_internet_48.png"},
    {L"icon_menu_settings.ico", L"icon_menu_settings_48.png"},
    {L"icon_menu_help.ico", L"icon_menu_help_48.png"},
    {L"icon_sub_back.ico", L"icon_sub_back.png"},
    {L"vdrive_mount.ico", L"vdrive_mount_48.png"},
    {L"vdrive_unmount.ico", L"vdrive_unmount_48.png"},
    {L"vdrive_disc-to-iso.ico", L"vdrive_disc-to-iso_48.png"},
};

// An image list takes a 32-bit picture whose alpha is zero everywhere for one without alpha and would draw it as
// a black square; "blank.png" is such a picture. One pixel at the least visible alpha keeps it see-through.
void KeepSeeThrough(HBITMAP bitmap)
{
    DIBSECTION ds{};
    if (::GetObjectW(bitmap, sizeof ds, &ds) != int(sizeof ds) || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
        return;
    auto* px = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
    const std::size_t bytes = std::size_t(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight;
    for (std::size_t i = 3; i < bytes; i += 4)
        if (px[i] != 0)
            return;
    if (bytes >= 4) {
        px[0] = px[1] = px[2] = 0;
        px[3] = 1;
    }
}

void SizeList(ui::ImageList& list, int size)
{
    if (!list.Handle() || list.Width() != size || list.Height() != size)
        list.Create(size, size);
}

constexpr UINT_PTR kFormColorSubclass = 0x5C1B;

LRESULT CALLBACK FormColorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR color)
{
    if (msg == WM_ERASEBKGND) {
        RECT r;
        ::GetClientRect(hwnd, &r);
        HBRUSH brush = ::CreateSolidBrush(COLORREF(color));
        ::FillRect(reinterpret_cast<HDC>(wp), &r, brush);
        ::DeleteObject(brush);
        return 1;
    }
    if (msg == WM_NCDESTROY)
        ::RemoveWindowSubclass(hwnd, FormColorProc, kFormColorSubclass);
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void LoadPngAsBitmap(HBITMAP& Target, const std::wstring& Path)
{
    if (Path.empty())
        return;
    const imaging::Decoded decoded = imaging::DecodePngFile(Path);
    if (!decoded.ok())
        throw SkinError("Cannot read the picture \"" + rt::WideToUtf8(Path) + "\": " + decoded.error);
    // The decoder's alpha is 255 wherever the picture is opaque, so its bytes go over as they are.
    Bitmap bitmap = MakeBitmap(decoded.image);
    if (Target)
        ::DeleteObject(Target);
    Target = bitmap.release();
}

HBITMAP LoadSkinBitmap(const std::wstring& Path)
{
    std::wstring path = Path;
    if (!FileExists(path))
        path = SkinFolder(path) + L"blank.png";
    HBITMAP bitmap = nullptr;
    LoadPngAsBitmap(bitmap, path);
    return bitmap;
}

HICON LoadSkinIcon(const std::wstring& Path, int Size)
{
    const imaging::Decoded decoded = imaging::DecodeIcoFile(Path, Size);
    if (!decoded.ok())
        throw SkinError("Cannot read the icon \"" + rt::WideToUtf8(Path) + "\": " + decoded.error);
    Bitmap color = MakeBitmap(decoded.image);
    Bitmap mask = MakeMask(decoded.image);
    ICONINFO info{TRUE, 0, 0, mask.get(), color.get()};
    HICON icon = mask ? ::CreateIconIndirect(&info) : nullptr;
    if (!icon)
        throw SkinError("Out of resources for the icon \"" + rt::WideToUtf8(Path) + "\"");
    return icon;
}

// Adds the icon file's image of that size straight from its colour bits: the list keeps 32-bit colour with
// alpha either way, and going through an icon handle costs a mask, an icon and a redraw per image.
void AddSkinIcon(ui::ImageList& list, const std::wstring& Path, int Size)
{
    const imaging::Decoded decoded = imaging::DecodeIcoFile(Path, Size);
    if (!decoded.ok())
        throw SkinError("Cannot read the icon \"" + rt::WideToUtf8(Path) + "\": " + decoded.error);
    // A list takes a bitmap whose alpha is zero throughout as opaque; only the icon's mask keeps that one clear.
    const auto& bgra = decoded.image.bgra;
    bool anyAlpha = false;
    for (std::size_t i = 3; i < bgra.size() && !anyAlpha; i += 4)
        anyAlpha = bgra[i] != 0;
    if (anyAlpha && decoded.image.width == Size && decoded.image.height == Size) {
        Bitmap color = MakeBitmap(decoded.image);
        list.Add(color.get());
    } else {
        Icon icon(LoadSkinIcon(Path, Size));
        list.AddIcon(icon.get());
    }
}

void LoadSkinIcons(const std::wstring& iconDir, ui::ImageList& list1, ui::ImageList& list2)
{
    SizeList(list2, 32);
    if (FileExists(iconDir + L"icon_go.ico"))
        AddSkinIcon(list2, iconDir + L"icon_go.ico", 32);
    SizeList(list1, 48);
    for (const IconRow& row : kIcons) {
        if (FileExists(iconDir + row.icon)) {
            AddSkinIcon(list1, iconDir + row.icon, 48);
        } else {
            // The picture is read twice: the first serves as the mask of the second.
            Bitmap mask(LoadSkinBitmap(iconDir + row.picture));
            Bitmap image(LoadSkinBitmap(iconDir + row.picture));
            KeepSeeThrough(image.get());
            ::ImageList_Add(list1.Handle(), image.get(), mask.get());
        }
    }
}

void ApplySkin(const std::wstring& skin, const SkinParts& parts)
{
    for (int slot = 0; slot <= 17; ++slot)
        parts.values.colors[slot] = -1;

    const std::wstring folder = SkinFolder(skin);
    const std::wstring settingsPath = folder + L"settings.ini";
    if (FileExists(settingsPath)) {
        ini::IniFile settings;
        if (!settings.LoadFromFile(settingsPath))
            throw SkinError("Cannot read the skin settings \"" + rt::WideToUtf8(settingsPath) + "\"");
        SkinLayout layout = ReadSkinLayout(settings);
        parts.iconFolder = layout.iconFolder;
        parts.styles.BeginUpdate();
        parts.styles.Clear();
        parts.imageDir = folder + parts.iconFolder + L"\\";
        for (std::wstring& line : layout.styleLines)
            parts.styles.Add(std::move(line));
        parts.styles.EndUpdate();
        try {
            ReadSkinColors(settings, parts.values);
        } catch (const SkinError& e) {
            throw SkinError("Skin settings \"" + rt::WideToUtf8(settingsPath) + "\": " + e.what());
        }
    }

    switch (ChooseSkinStyleAction(skin, FileExists(skin))) {
    case SkinStyleAction::LoadFile: {
        const auto handle = style::StyleManager::LoadFromFile(skin);
        try {
            style::StyleManager::SetStyle(handle);
        } catch (const std::exception&) {
            // The style loaded; the look it could not switch to stays as it was.
        }
        break;
    }
    case SkinStyleAction::ActivateName:
        try {
            style::StyleManager::SetStyle(skin);
        } catch (const std::exception&) {
            // A name the style manager does not know leaves the look as it is.
        }
        break;
    case SkinStyleAction::KeepStyle:
        break;
    }

    if (parts.iconFolder.empty())
        return;
    LoadSkinIcons(folder + parts.iconFolder + L"\\", parts.list1, parts.list2);
}

void ShowSkinError(const std::exception& error)
{
    const std::wstring& title = ui::Application::Instance().Title();
    ::MessageBoxW(nullptr, rt::Utf8ToWide(error.what()).c_str(), title.empty() ? L"Corvanta" : title.c_str(),
                  MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void SetFormColor(HWND form, COLORREF color)
{
    ::SetWindowSubclass(form, FormColorProc, kFormColorSubclass, color);
    ::InvalidateRect(form, nullptr, TRUE);
}

}  // namespace app
