// A full repaint of the start page by the HTML panel, side by side with drawing the same texts and pictures
// with plain GDI calls, in one run; prints the ratio of the two times.
//   htpanel_bench.exe [icon folder with trailing backslash] [rounds]
#include "GdiRender.h"
#include "HtDocument.h"
#include "StartPage.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace ht;

namespace {

// Page size in pixels: the layout width and the back buffer's size. Both paints fill this whole
// rectangle.
constexpr int kWidth = 843, kHeight = 561;

HIMAGELIST MakeIcons()
{
    // Seven 48 by 48 32-bit slots with no growth. The tiles later draw indices 4 to 6, so all
    // seven must be added first.
    HIMAGELIST list = ::ImageList_Create(48, 48, ILC_COLOR32, 7, 0);
    BITMAPINFO bi{};
    // A negative height makes the DIB top-down, so row y of the pixel array is row y of the icon.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 48, -48, 1, 32, BI_RGB};
    for (int i = 0; i < 7; ++i) {
        void* bits = nullptr;
        HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* p = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                int dx = x - 24, dy = y - 24;
                // A disc of radius 22 around (24, 24), and 22 squared is 484. So (24, 3), with dy
                // -21, is inside (441), while (24, 1), with dy -23, is not (529).
                bool in = dx * dx + dy * dy < 22 * 22;
                // Inside pixels are opaque BGRA with blue 0xC0 and green 0x20 times the index, so
                // index 3 gives 0xFF0060C0. Outside pixels are zero, which is fully transparent.
                p[y * 48 + x] = in ? 0xFF000000u | (0x20u * i << 8) | 0xC0u : 0;
            }
        ::ImageList_Add(list, bmp, nullptr);
        ::DeleteObject(bmp);
    }
    return list;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring folder = argc > 1 ? argv[1] : L"";
    // Rounds below 1 become 1, and that includes text that _wtoi reads as 0. The default is 300.
    int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 300;

    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    HIMAGELIST icons = MakeIcons();
    GdiFonts fonts;
    GdiMeasurer measurer(fonts);
    GdiImages images;
    images.SetImageList(icons);
    images.SetFolder(folder);

    THtDocument doc;
    std::wstring markup;
    for (const auto& line : htpanel_test::StartPageLines())
        markup += line + L"\n";
    doc.SetMarkup(markup);
    doc.SetStyleSheet(htpanel_test::DefaultStyleSheet());
    doc.SetBaseFont(L"Tahoma", 17, {0, 0, 0, 255});
    // Layout runs once here, outside both timed lambdas, so the loop measures painting only.
    doc.Layout(kWidth, 1, measurer, images, 0);

    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
    void* bits = nullptr;
    // Both paints draw into this one off-screen 32-bit DIB, which is selected into a memory DC.
    // The screen DC only makes the memory DC compatible.
    HBITMAP back = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::SelectObject(dc, back);

    const LayoutResult& layout = doc.Result();
    RECT all{0, 0, kWidth, kHeight};
    // Panel repaint: it clears to the layout's canvas colour with a brush made and freed on each
    // call, then paints the laid-out result over the whole page.
    auto panelPaint = [&] {
        HBRUSH canvas = ::CreateSolidBrush(ToColorRef(layout.canvas));
        ::FillRect(dc, &all, canvas);
        ::DeleteObject(canvas);
        GdiPainter painter(dc, kWidth, kHeight, fonts, images);
        Paint(layout, painter, {0, 0, kWidth, kHeight}, 0, 0);
    };

    // The same page by hand: background, logo, heading, and per tile its border, icon and two lines of text.
    struct Tile {
        RECT border;
        std::wstring headline, subtext;
        int icon;
    };
    std::vector<Tile> tiles;
    const wchar_t* texts[][2] = {{L"Add Virtual Drive", L"Create Virtual Drive from ISO image."},
                                 {L"Remove Virtual Drive", L"Remove created virtual drive."},
                                 {L"DVD to ISO", L"Grab DVD and save as ISO image."}};
    for (int i = 0; i < 3; ++i) {
        const TElement* a = doc.FindById(std::to_wstring(i + 1));
        // Each tile's border box comes from the layout of the first child of the element with id
        // "1", "2" or "3", so the hand-drawn frames sit where the panel puts them. at() throws if
        // that element has no child.
        const Box* b = doc.BoxOf(a->children.at(0).get());
        tiles.push_back({{b->border.left, b->border.top, b->border.right, b->border.bottom}, texts[i][0],
                         texts[i][1], 4 + i});
    }
    // The font is fetched once, before timing, so plainPaint only selects it.
    HFONT font = fonts.Get({L"Segoe UI Light", 17, 400});
    auto plainPaint = [&] {
        HBRUSH canvas = ::CreateSolidBrush(RGB(0x33, 0x33, 0x33));
        ::FillRect(dc, &all, canvas);
        ::DeleteObject(canvas);
        images.Draw(dc, {20, 18, 260, 78}, L"file://cv-virtualdrive.png");
        ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::TextOutW(dc, 309, 78, L"Actions", 7);
        HBRUSH frame = ::CreateSolidBrush(RGB(0x33, 0x33, 0x33));
        // Icon and text positions are fixed offsets from each border's top-left corner; only the
        // border rectangles follow the layout.
        for (const Tile& t : tiles) {
            ::FrameRect(dc, &t.border, frame);
            ::ImageList_Draw(icons, t.icon, dc, t.border.left + 162, t.border.top + 14, ILD_TRANSPARENT);
            ::TextOutW(dc, t.border.left + 100, t.border.top + 62, t.headline.c_str(), int(t.headline.size()));
            ::TextOutW(dc, t.border.left + 40, t.border.top + 81, t.subtext.c_str(), int(t.subtext.size()));
        }
        ::DeleteObject(frame);
    };

    // One untimed paint of each runs first, so first-use costs stay out of the totals.
    panelPaint();
    plainPaint();
    using Clock = std::chrono::steady_clock;
    Clock::duration panelTime{}, plainTime{};
    // Interleaved, so both see the same state of the machine.
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        // GdiFlush after each paint makes queued GDI work finish before the clock is read, so each
        // side is charged its own drawing.
        panelPaint();
        ::GdiFlush();
        auto t1 = Clock::now();
        plainPaint();
        ::GdiFlush();
        auto t2 = Clock::now();
        panelTime += t1 - t0;
        plainTime += t2 - t1;
    }
    // Per-round milliseconds: 300 rounds with 0.6 s of panel time and 0.15 s of plain time give
    // 2.000 ms and 0.500 ms, ratio 4.00. A zero plain time prints ratio 0.
    double panel = Seconds(panelTime) / rounds * 1000, plain = Seconds(plainTime) / rounds * 1000;
    std::printf("start page repaint, %d rounds: panel %.3f ms, plain GDI %.3f ms, ratio %.2f\n", rounds, panel, plain,
                plain > 0 ? panel / plain : 0.0);

    ::DeleteDC(dc);
    ::DeleteObject(back);
    ::ReleaseDC(nullptr, screen);
    ::ImageList_Destroy(icons);
    return 0;
}
