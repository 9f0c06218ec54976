/*
 * Implements the panel's GDI drawing. GdiFonts caches HFONTs keyed by family, size and weight, and
 * GdiMeasurer selects them into its own memory DC to report metrics and widths. GdiImages caches
 * PNG files as premultiplied DIB sections and icons taken from an image list. GdiPainter draws
 * fills, text runs and pictures onto a DC, and it handles translucency by redirecting drawing into
 * an offscreen copy of the backdrop (BeginGroup) and blending it back (EndGroup), with dc_
 * pointing at the innermost group's DC. The fonts and images objects are held by reference, so
 * they must outlive any measurer or painter using them.
 */
#include "GdiRender.h"

#include "Png.h"

#include <algorithm>
#include <cwchar>

namespace ht {
namespace {

// Generic family names go to faces every system has.
std::wstring FaceFor(const std::wstring& family)
{
    if (family == L"sans-serif" || family.empty())
        return L"Tahoma";
    if (family == L"serif")
        return L"Times New Roman";
    if (family == L"monospace")
        return L"Courier New";
    // Any other family is used as a face name, cut so it fits LOGFONT's face buffer with its
    // terminator.
    return family.substr(0, LF_FACESIZE - 1);
}

HBITMAP CreateDib(HDC dc, int width, int height, void** bits)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top row, matching the decoded BGRA
    // data.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

bool ParseIndex(std::wstring_view src, int& index)
{
    // At most six digits keeps index under 1,000,000, so it cannot overflow int; "12" gives 12,
    // while "1a" and "" are not indexes.
    if (src.empty() || src.size() > 6)
        return false;
    index = 0;
    for (wchar_t c : src) {
        if (c < L'0' || c > L'9')
            return false;
        index = index * 10 + (c - L'0');
    }
    return true;
}

}  // namespace

COLORREF ToColorRef(Color c)
{
    return RGB(c.r, c.g, c.b);
}

GdiFonts::GdiFonts() = default;

GdiFonts::~GdiFonts()
{
    for (auto& [key, font] : fonts_)
        ::DeleteObject(font);
}

HFONT GdiFonts::Get(const FontSpec& font)
{
    // The key holds size and weight as given, before clamping, so sizes 0 and 1 make two cache
    // entries for the same font.
    auto key = std::make_tuple(font.family, font.size, font.weight);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    LOGFONTW lf{};
    // A negative lfHeight asks for character height in pixels rather than cell height.
    lf.lfHeight = -std::clamp(font.size, 1, 2000);
    lf.lfWeight = std::clamp(font.weight, 1, 1000);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    std::wstring face = FaceFor(font.family);
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT f = ::CreateFontIndirectW(&lf);
    // The result is stored even when creation failed, so the same key is not tried again.
    fonts_.emplace(std::move(key), f);
    return f;
}

GdiMeasurer::GdiMeasurer(GdiFonts& fonts) : fonts_(fonts), dc_(::CreateCompatibleDC(nullptr)) {}

GdiMeasurer::~GdiMeasurer()
{
    ::DeleteDC(dc_);
}

HDC GdiMeasurer::Select(const FontSpec& font)
{
    HFONT f = fonts_.Get(font);
    // The font is reselected only on a change; current_ mirrors what is selected into dc_.
    if (f != current_) {
        ::SelectObject(dc_, f);
        current_ = f;
    }
    return dc_;
}

FontMetrics GdiMeasurer::Metrics(const FontSpec& font)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(Select(font), &tm);
    return {int(tm.tmAscent), int(tm.tmDescent)};
}

int GdiMeasurer::Width(const FontSpec& font, std::wstring_view text)
{
    SIZE size{};
    ::GetTextExtentPoint32W(Select(font), text.data(), int(std::min<size_t>(text.size(), 8192)), &size);
    return int(size.cx);
}

GdiImages::~GdiImages()
{
    DropFiles();
    DropIcons();
}

void GdiImages::DropFiles()
{
    for (auto& [name, f] : files_)
        if (f.bitmap)
            ::DeleteObject(f.bitmap);
    files_.clear();
}

void GdiImages::DropIcons()
{
    for (auto& [index, icon] : icons_)
        if (icon)
            ::DestroyIcon(icon);
    icons_.clear();
}

void GdiImages::SetImageList(HIMAGELIST list)
{
    // Icons taken from the old list are destroyed, since the same indexes may mean other pictures
    // in the new list.
    DropIcons();
    list_ = list;
}

void GdiImages::SetFolder(const std::wstring& folder)
{
    if (folder == folder_)
        return;
    // Cached images are keyed by name relative to the folder, so a new folder drops them all,
    // while the same folder keeps them.
    DropFiles();
    folder_ = folder;
}

const GdiImages::FileImage* GdiImages::File(std::wstring_view name)
{
    auto it = files_.find(name);
    if (it == files_.end()) {
        FileImage img;
        // A file that is missing or is no PNG we can read gives no image and no error.
        std::wstring path = folder_ + std::wstring(name);
        // folder_ is joined to the name without a separator, so it must end in one; '/' in names
        // becomes '\\' before decoding.
        for (auto& c : path)
            if (c == L'/')
                c = L'\\';
        imaging::Decoded d = imaging::DecodePngFile(path);
        if (d.ok() && d.image.width > 0 && d.image.height > 0) {
            void* bits = nullptr;
            img.bitmap = CreateDib(nullptr, d.image.width, d.image.height, &bits);
            if (img.bitmap) {
                // The blend wants premultiplied colours.
                auto* out = static_cast<std::uint8_t*>(bits);
                const auto& in = d.image.bgra;
                // Each colour channel is scaled by alpha/255; for example, blue 200 at alpha 128
                // becomes 200*128/255 = 100. The i + 3 bound keeps a short final pixel from being
                // read.
                for (size_t i = 0; i + 3 < in.size(); i += 4) {
                    unsigned a = in[i + 3];
                    out[i] = std::uint8_t(in[i] * a / 255);
                    out[i + 1] = std::uint8_t(in[i + 1] * a / 255);
                    out[i + 2] = std::uint8_t(in[i + 2] * a / 255);
                    out[i + 3] = std::uint8_t(a);
                }
                img.width = d.image.width;
                img.height = d.image.height;
            }
        }
        // Failures are cached as entries with a null bitmap, so a missing file is decoded only
        // once until the folder changes.
        it = files_.emplace(std::wstring(name), img).first;
    }
    return it->second.bitmap ? &it->second : nullptr;
}

HICON GdiImages::Icon(int index)
{
    auto it = icons_.find(index);
    if (it != icons_.end())
        return it->second;
    HICON icon = nullptr;
    if (list_ && index < ::ImageList_GetImageCount(list_))
        icon = ::ImageList_GetIcon(list_, index, ILD_TRANSPARENT);
    icons_.emplace(index, icon);
    return icon;
}

std::optional<ImageSize> GdiImages::NaturalSize(std::wstring_view src)
{
    int index;
    if (ParseIndex(src, index)) {
        int cx = 0, cy = 0;
        if (list_ && index < ::ImageList_GetImageCount(list_) && ::ImageList_GetIconSize(list_, &cx, &cy))
            return ImageSize{cx, cy};
        return std::nullopt;
    }
    if (src.starts_with(L"file://")) {
        if (const FileImage* f = File(src.substr(7)))
            return ImageSize{f->width, f->height};
    }
    return std::nullopt;
}

void GdiImages::Draw(HDC dc, const Rect& r, std::wstring_view src)
{
    int index;
    if (ParseIndex(src, index)) {
        int cx = 0, cy = 0;
        if (!list_ || index >= ::ImageList_GetImageCount(list_) || !::ImageList_GetIconSize(list_, &cx, &cy))
            return;
        // At the list's own size the image list draws directly; any other size goes through a
        // cached icon scaled by DrawIconEx.
        if (cx == r.Width() && cy == r.Height()) {
            ::ImageList_Draw(list_, index, dc, r.left, r.top, ILD_TRANSPARENT);
        } else if (HICON icon = Icon(index)) {
            ::DrawIconEx(dc, r.left, r.top, icon, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
        }
        return;
    }
    if (!src.starts_with(L"file://"))
        return;
    const FileImage* f = File(src.substr(7));
    if (!f)
        return;
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, f->bitmap);
    // AC_SRC_ALPHA with constant alpha 255 uses the bitmap's per-pixel premultiplied alpha; the
    // image is stretched from its natural size into r.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::SetStretchBltMode(dc, HALFTONE);
    ::GdiAlphaBlend(dc, r.left, r.top, r.Width(), r.Height(), mem, 0, 0, f->width, f->height, blend);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

GdiPainter::GdiPainter(HDC dc, int width, int height, GdiFonts& fonts, GdiImages& images)
    : dc_(dc), width_(width), height_(height), fonts_(fonts), images_(images)
{
    ::SetBkMode(dc_, TRANSPARENT);
}

GdiPainter::~GdiPainter()
{
    while (!groups_.empty())
        EndGroup();
    if (pixelDc_)
        ::DeleteDC(pixelDc_);
    if (pixel_)
        ::DeleteObject(pixel_);
}

void GdiPainter::FillRect(const Rect& r, Color c)
{
    // A fully transparent colour or an empty rectangle draws nothing.
    if (c.a == 0 || r.Width() <= 0 || r.Height() <= 0)
        return;
    if (c.a == 255) {
        RECT rc{r.left, r.top, r.right, r.bottom};
        ::SetBkColor(dc_, ToColorRef(c));
        ::ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
        return;
    }
    // The 1 x 1 DIB and its DC are made on the first translucent fill and reused until the painter
    // is destroyed.
    if (!pixel_) {
        pixelDc_ = ::CreateCompatibleDC(dc_);
        pixel_ = CreateDib(dc_, 1, 1, &pixelBits_);
        if (!pixel_)
            return;
        ::SelectObject(pixelDc_, pixel_);
    }
    auto* p = static_cast<std::uint8_t*>(pixelBits_);
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
    // The pixel is opaque and the colour's alpha goes into the constant alpha instead, so
    // stretching one pixel over r blends evenly; for example, a = 128 mixes about half and half.
    p[3] = 255;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.a, 0};
    ::GdiAlphaBlend(dc_, r.left, r.top, r.Width(), r.Height(), pixelDc_, 0, 0, 1, 1, blend);
}

void GdiPainter::DrawRun(int x, int y, const TextRun& run)
{
    bool translucent = run.color.a < 255;
    // COLORREF carries no alpha, so translucent text is drawn opaque into a group that is blended
    // back at the colour's alpha.
    if (translucent)
        BeginGroup({x, y, x + run.rect.Width(), y + run.rect.Height()}, run.color.a / 255.0f);
    ::SelectObject(dc_, fonts_.Get(run.font));
    ::SetTextColor(dc_, ToColorRef(run.color));
    ::SetBkMode(dc_, TRANSPARENT);
    ::ExtTextOutW(dc_, x, y, 0, nullptr, run.text.data(), UINT(std::min<size_t>(run.text.size(), 8192)), nullptr);
    // Line thickness grows with font size: 1 px up to size 27, and 2 px from size 28.
    int thickness = std::max(1, run.font.size / 14);
    Color solid = run.color;
    solid.a = 255;
    if (run.underline)
        FillRect({x, y + run.baseline + 1, x + run.rect.Width(), y + run.baseline + 1 + thickness}, solid);
    if (run.lineThrough) {
        // The strike line sits a third of the font size above the baseline; for example, size 18
        // with baseline 14 puts it at y + 8.
        int mid = y + run.baseline - run.font.size / 3;
        FillRect({x, mid, x + run.rect.Width(), mid + thickness}, solid);
    }
    if (translucent)
        EndGroup();
}

void GdiPainter::DrawImage(const Rect& r, std::wstring_view src)
{
    images_.Draw(dc_, r, src);
}

void GdiPainter::BeginGroup(const Rect& bounds, float opacity)
{
    // The group is drawn over a copy of what lies beneath and blended back at the group's opacity, which gives
    // the same picture as blending the group's own pixels. Only the part inside the surface is kept.
    POINT origin{};
    ::GetViewportOrgEx(dc_, &origin);
    // The surface rectangle is expressed in logical coordinates, offset by the viewport origin, so
    // clipping still works when the caller has moved the origin.
    Rect surface{-origin.x, -origin.y, width_ - origin.x, height_ - origin.y};
    Rect b{std::max(bounds.left, surface.left), std::max(bounds.top, surface.top),
           std::min(bounds.right, surface.right), std::min(bounds.bottom, surface.bottom)};
    Group g{};
    g.parent = dc_;
    // Rounds to the nearest byte: opacity 0.5 gives 0.5*255 + 0.5 = 128 after truncation.
    g.alpha = BYTE(std::clamp(opacity, 0.0f, 1.0f) * 255 + 0.5f);
    g.bounds = b;
    // A group lying wholly outside the surface is still pushed, with no DC, so EndGroup still
    // pairs with it and only restores dc_.
    if (b.Width() > 0 && b.Height() > 0) {
        void* bits = nullptr;
        g.dc = ::CreateCompatibleDC(dc_);
        g.bitmap = CreateDib(dc_, b.Width(), b.Height(), &bits);
        if (g.dc && g.bitmap) {
            g.old = HBITMAP(::SelectObject(g.dc, g.bitmap));
            ::SetViewportOrgEx(g.dc, -b.left, -b.top, nullptr);
            ::BitBlt(g.dc, b.left, b.top, b.Width(), b.Height(), dc_, b.left, b.top, SRCCOPY);
            ::SetBkMode(g.dc, TRANSPARENT);
            ::SetStretchBltMode(g.dc, HALFTONE);
            ::SetBrushOrgEx(g.dc, 0, 0, nullptr);
            // Later drawing goes into the copy; its viewport origin maps b.left and b.top to pixel
            // 0, so callers keep using the same coordinates.
            dc_ = g.dc;
        } else {
            if (g.bitmap)
                ::DeleteObject(g.bitmap);
            if (g.dc)
                ::DeleteDC(g.dc);
            g.dc = nullptr;
            g.bitmap = nullptr;
        }
    }
    groups_.push_back(g);
}

void GdiPainter::EndGroup()
{
    if (groups_.empty())
        return;
    // The group is copied before pop_back so its handles are still at hand for the blend and
    // cleanup.
    Group g = groups_.back();
    groups_.pop_back();
    dc_ = g.parent;
    if (!g.dc)
        return;
    // Without AC_SRC_ALPHA the copy is blended as opaque pixels at the group's constant alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, g.alpha, 0};
    ::GdiAlphaBlend(dc_, g.bounds.left, g.bounds.top, g.bounds.Width(), g.bounds.Height(), g.dc, g.bounds.left,
                 g.bounds.top, g.bounds.Width(), g.bounds.Height(), blend);
    ::SelectObject(g.dc, g.old);
    ::DeleteObject(g.bitmap);
    ::DeleteDC(g.dc);
}

}  // namespace ht
