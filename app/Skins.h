// The main window's settings, and applying a skin: the style, the start page's style lines and image folder from settings.ini, the colour
// settings, and the icons of the start page, the page headers and the pages' Start buttons. The decisions live
// in SkinRules.h; this is the Win32 side: files, bitmaps, icons and image lists.
#pragma once

#include <windows.h>

#include <string>

#include "ImageList.h"
#include "SkinRules.h"

namespace ht {
class THtStrings;
}

namespace app {

// Settings the main window reads at its creation and nothing else reads.
inline std::wstring LastAddDir;
inline std::wstring TempFolder;
inline std::wstring OperationDir;

// Loads a PNG file into `Target` as a 32-bit bitmap with the picture's alpha; the bitmap `Target` held before is
// deleted. An empty `Path` leaves `Target` untouched. Throws SkinError when the file cannot be decoded.
void LoadPngAsBitmap(HBITMAP& Target, const std::wstring& Path);
// A new bitmap, owned by the caller, from `Path`, or from "blank.png" in the same folder when `Path` does not
// exist. Throws SkinError when the picture read cannot be decoded (a missing "blank.png" too).
HBITMAP LoadSkinBitmap(const std::wstring& Path);
// A new icon, owned by the caller: the image of the icon file for `Size` x `Size` pixels (or the nearest larger
// one it has). Throws SkinError when the file cannot be read. LoadSkinIcon2 is the same, for ImageList2.
HICON LoadSkinIcon(const std::wstring& Path, int Size);
inline HICON LoadSkinIcon2(const std::wstring& Path, int Size) { return LoadSkinIcon(Path, Size); }

// Fills the image lists from an icon folder (`iconDir` ends with a backslash): `list2` (32 x 32) with
// "icon_go.ico" when it exists, and `list1` (48 x 48) with the seven images its indices stand for, each from its
// icon file or else its picture file (a missing picture becoming "blank.png"), so the indices never shift.
void LoadSkinIcons(const std::wstring& iconDir, ui::ImageList& list1, ui::ImageList& list2);

// What a skin is applied to.
struct SkinParts {
    std::wstring& iconFolder;  // the skin's icon subfolder, as settings.ini names it
    ht::THtStrings& styles;    // the start page's style lines
    std::wstring& imageDir;    // the start page's folder for "file://" images
    ui::ImageList& list1;
    ui::ImageList& list2;
    SkinTargets values;
};

// Applies a skin value (a style file path or a style name): settings.ini beside it, the style, the icons.
// Throws SkinError or style::StyleError at the first thing that cannot be applied; what came before stays.
void ApplySkin(const std::wstring& skin, const SkinParts& parts);

// Shows an error of applying a skin, as an error during a window's creation is shown: a message box with the
// error's text, after which the program goes on.
void ShowSkinError(const std::exception& error);

// Paints `form`'s background in `color` from now on.
void SetFormColor(HWND form, COLORREF color);

bool FileExists(const std::wstring& path);

}  // namespace app
