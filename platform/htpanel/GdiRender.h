// The HTML panel's GDI side: text measured and drawn with cached fonts, pictures from an image list or from PNG
// files, and alpha: group opacity and translucent colours blended with GDI's own GdiAlphaBlend (the same blend
// as AlphaBlend, without loading msimg32 for it). THtPanel and the benchmark use it.
#pragma once

#include "HtLayout.h"

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ht {

// Fonts by face, pixel size and weight, created on first use and kept.
class GdiFonts {
public:
    GdiFonts();
    ~GdiFonts();
    GdiFonts(const GdiFonts&) = delete;
    GdiFonts& operator=(const GdiFonts&) = delete;
    HFONT Get(const FontSpec& font);

private:
    std::map<std::tuple<std::wstring, int, int>, HFONT> fonts_;
};

class GdiMeasurer : public ITextMeasurer {
public:
    explicit GdiMeasurer(GdiFonts& fonts);
    ~GdiMeasurer() override;
    FontMetrics Metrics(const FontSpec& font) override;
    int Width(const FontSpec& font, std::wstring_view text) override;

private:
    HDC Select(const FontSpec& font);
    GdiFonts& fonts_;
    HDC dc_;
    HFONT current_ = nullptr;
};

// Pictures by `src`: a decimal number is an index into the attached image list; "file://name" is a PNG file in
// `folder`. A missing or unreadable file has no size and draws nothing.
class GdiImages : public IImageSource {
public:
    GdiImages() = default;
    ~GdiImages() override;
    GdiImages(const GdiImages&) = delete;
    GdiImages& operator=(const GdiImages&) = delete;

    void SetImageList(HIMAGELIST list);
    void SetFolder(const std::wstring& folder);
    std::optional<ImageSize> NaturalSize(std::wstring_view src) override;
    void Draw(HDC dc, const Rect& r, std::wstring_view src);

private:
    struct FileImage {
        HBITMAP bitmap = nullptr;  // 32-bit, premultiplied alpha
        int width = 0, height = 0;
    };
    const FileImage* File(std::wstring_view name);
    HICON Icon(int index);
    void DropFiles();
    void DropIcons();

    HIMAGELIST list_ = nullptr;
    std::wstring folder_;
    std::map<std::wstring, FileImage, std::less<>> files_;
    std::map<int, HICON> icons_;
};

// Paints into a device context; nested groups are drawn into copies of the backdrop and blended back.
class GdiPainter : public IPainter {
public:
    GdiPainter(HDC dc, int width, int height, GdiFonts& fonts, GdiImages& images);
    ~GdiPainter() override;
    void FillRect(const Rect& r, Color c) override;
    void DrawRun(int x, int y, const TextRun& run) override;
    void DrawImage(const Rect& r, std::wstring_view src) override;
    void BeginGroup(const Rect& bounds, float opacity) override;
    void EndGroup() override;

private:
    struct Group {
        HDC dc;
        HBITMAP bitmap, old;
        Rect bounds;
        BYTE alpha;
        HDC parent;
    };
    HDC dc_;
    int width_, height_;
    GdiFonts& fonts_;
    GdiImages& images_;
    std::vector<Group> groups_;
    HBITMAP pixel_ = nullptr;  // 1 x 1 colour for translucent fills
    HDC pixelDc_ = nullptr;
    void* pixelBits_ = nullptr;
};

COLORREF ToColorRef(Color c);

}  // namespace ht
