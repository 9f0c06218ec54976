/*
 * Drives a real THtPanel window with window messages. It checks that clicks reach OnUrlClick with
 * the tile's id, that the scroll bar and wheel appear for a tall page, and that hover restyles and
 * paints the tile. It also covers images that cannot be loaded, tooltip hints from titles, and
 * banded painting that must match one full paint. Each test hosts the panel in a plain STATIC
 * top-level window. Fill loads the default sheet and the start page inside one update bracket.
 * CentreOf turns a tile's document coordinates into client coordinates by subtracting the scroll
 * position.
 */
#include "StartPage.h"
#include "THtPanel.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windowsx.h>

using namespace ht;
using namespace htpanel_test;

namespace {

// Parent window for the panel; it is shown only by the hint test and is destroyed with the object.
class Host {
public:
    Host()
    {
        hwnd = ::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 900, 700, nullptr,
                                 nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }
    ~Host() { ::DestroyWindow(hwnd); }
    HWND hwnd;
};

// The bracket holds the layout back until EndUpdate, however many lines are added.
void Fill(THtPanel& panel)
{
    panel.BeginUpdate();
    panel.Styles().Clear();
    panel.Styles().Add(DefaultStyleSheet());
    panel.Lines().Clear();
    for (auto& line : StartPageLines())
        panel.Lines().Add(line);
    panel.EndUpdate();
}

// Box coordinates are in document space, so the scroll position is subtracted to get the client
// point a mouse message needs; a missing tile gives (-1, -1).
POINT CentreOf(THtPanel& panel, const wchar_t* id)
{
    const TElement* a = panel.Document().FindById(id);
    const Box* box = a ? panel.Document().BoxOf(a->children.at(0).get()) : nullptr;
    if (!box)
        return {-1, -1};
    return {(box->border.left + box->border.right) / 2,
            (box->border.top + box->border.bottom) / 2 - panel.ScrollPos()};
}

// The move comes first so the hovered element is set before the press; press and release at the
// same point make a click.
void Click(THtPanel& panel, POINT p)
{
    ::SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    ::SendMessageW(panel.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::SendMessageW(panel.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

}  // namespace

TEST(HtPanelWindow, ClicksReachTheTileIdsAndLayoutRunsOncePerBracket)
{
    Host host;
    THtPanel panel;
    ASSERT_TRUE(host.hwnd);
    ASSERT_TRUE(panel.Create(host.hwnd, 0, 0, 843, 600));
    std::vector<std::wstring> clicked;
    panel.OnUrlClick = [&](const TElement& e) { clicked.push_back(e.id()); };
    int before = panel.LayoutCount();
    Fill(panel);
    // One layout for the bracket, plus at most one more if a scroll bar appeared and narrowed the
    // client area.
    EXPECT_LE(panel.LayoutCount() - before, 2);  // one layout, and one more if the scroll bar had to come
    // At 600 px high the start page fits, so no scroll bar.
    EXPECT_FALSE(::GetWindowLongW(panel.Handle(), GWL_STYLE) & WS_VSCROLL);

    for (const wchar_t* id : {L"1", L"2", L"3"})
        Click(panel, CentreOf(panel, id));
    // The header has no link, so OnUrlClick must not fire there.
    Click(panel, {20, 5});  // the header: no link, no id
    EXPECT_EQ(clicked, (std::vector<std::wstring>{L"1", L"2", L"3"}));

    // Pressing on one tile and letting go on another is no click.
    POINT a = CentreOf(panel, L"1"), b = CentreOf(panel, L"2");
    ::SendMessageW(panel.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    ::SendMessageW(panel.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    // Press and release on different tiles add nothing, so the count stays at 3.
    EXPECT_EQ(clicked.size(), 3u);
}

TEST(HtPanelWindow, HoverScrollBarAndPainting)
{
    Host host;
    THtPanel panel;
    // 300 px is shorter than the start page, so the panel must scroll.
    ASSERT_TRUE(panel.Create(host.hwnd, 0, 0, 843, 300));
    Fill(panel);
    // Taller than the panel: the scroll bar comes, and the wheel scrolls.
    EXPECT_TRUE(::GetWindowLongW(panel.Handle(), GWL_STYLE) & WS_VSCROLL);
    ::SendMessageW(panel.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    // One notch towards the user scrolls down; the position is reset so CentreOf's points need no
    // scroll offset.
    EXPECT_GT(panel.ScrollPos(), 0);
    panel.SetScrollPos(0);

    POINT p = CentreOf(panel, L"1");
    ::SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    ASSERT_TRUE(LinkOf(panel.Document().Hovered()));
    EXPECT_EQ(LinkOf(panel.Document().Hovered())->id(), L"1");
    const TElement* tile = panel.Document().FindById(L"1")->children.at(0).get();
    // StyleOf gives the hover style at once, even though the painted box still runs its
    // transition.
    EXPECT_FLOAT_EQ(panel.Document().StyleOf(tile)->opacity, 0.99f);

    // Painted after the transition: the page's background, and the tile's white hover border.
    ::Sleep(300);
    ::SendMessageW(panel.Handle(), WM_TIMER, 1, 0);
    // Paints into a 32-bit DIB: a negative height makes it top-down, so row y starts at bits[y *
    // 843].
    RECT rc{0, 0, 843, 300};
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 843, -300, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    panel.PaintTo(mem, rc);
    ::GdiFlush();
    // The top byte is masked off, and the low byte is the blue channel.
    auto pixel = [&](int x, int y) { return static_cast<const DWORD*>(bits)[y * 843 + x] & 0xFFFFFF; };
    // The bottom-right corner is bare page, so it shows the canvas colour.
    EXPECT_EQ(pixel(835, 295), 0x333333u);
    const Box* box = panel.Document().BoxOf(tile);
    // 60 px down the tile's left border, the white hover border must show; only blue is checked,
    // which must reach at least 0xF0.
    EXPECT_GE(pixel(box->border.left, box->border.top + 60) & 0xFF, 0xF0u);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);

    ::SendMessageW(panel.Handle(), WM_MOUSELEAVE, 0, 0);
    // Leaving the window clears the hovered element.
    EXPECT_EQ(panel.Document().Hovered(), nullptr);
}

TEST(HtPanelWindow, MissingFileImagesDrawNothing)
{
    Host host;
    THtPanel panel;
    ASSERT_TRUE(panel.Create(host.hwnd, 0, 0, 400, 300));
    panel.mydir = L"C:\\no such folder\\";
    // Adding a line outside a bracket lays the page out at once, so the box exists right after
    // Add.
    panel.Lines().Add(L"<img id=i src=\"file://nothing.png\" style='width:50px'><img id=j src=7>");
    const Box* box = panel.Document().BoxOf(panel.Document().FindById(L"i"));
    ASSERT_TRUE(box);
    // With mydir pointing at a missing folder, the image gets no size, so its content box has no
    // height even though its width is 50.
    EXPECT_EQ(box->content.Height(), 0);
    RECT rc{0, 0, 400, 300};
    HDC dc = ::GetDC(panel.Handle());
    // Painting must cope with an image that could not be loaded and with a src that is not a file.
    panel.PaintTo(dc, rc);
    ::ReleaseDC(panel.Handle(), dc);
}

TEST(HtPanelWindow, TitlesShowAsHintsWhereTheMouseRests)
{
    Host host;
    THtPanel panel;
    ASSERT_TRUE(panel.Create(host.hwnd, 0, 0, 600, 300));
    // A page without titles makes no tooltip.
    panel.Lines().Add(L"<div id=plain style=\"width: 300px; height: 100px\">plain</div>");
    ::SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    // No title anywhere means the tooltip window is not even created.
    EXPECT_EQ(panel.HintWindow(), nullptr);
    panel.Lines().Clear();
    panel.Lines().Add(L"<div id=tile title=\"Add a drive\" style=\"width: 300px; height: 120px\">tile</div>"
                      L"<div id=plain style=\"width: 300px; height: 100px\">plain</div>");
    // The page fits in 300 px without scrolling, so box coordinates already are client
    // coordinates.
    auto centre = [&](const wchar_t* id) {
        const Box* box = panel.Document().BoxOf(panel.Document().FindById(id));
        return POINT{(box->border.left + box->border.right) / 2, (box->border.top + box->border.bottom) / 2};
    };
    // Asks the tooltip for the text of the tool registered under the panel's handle, as both
    // window and id, into a 256-character buffer.
    auto tipText = [&] {
        wchar_t text[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = panel.Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(panel.Handle());
        tool.lpszText = text;
        ::SendMessageW(panel.HintWindow(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };

    // The real mouse rests on the titled element: the system's tooltip shows its title.
    ::ShowWindow(host.hwnd, SW_SHOW);
    ::SetForegroundWindow(host.hwnd);
    POINT p = centre(L"tile");
    ::ClientToScreen(panel.Handle(), &p);
    ::SetCursorPos(p.x, p.y);
    // The cursor is placed on the tile, then a one-pixel relative move goes through real input,
    // because the tooltip shows only after a genuine mouse rest.
    INPUT nudge{INPUT_MOUSE};
    nudge.mi.dwFlags = MOUSEEVENTF_MOVE;
    nudge.mi.dx = 1;
    ::SendInput(1, &nudge, sizeof(nudge));
    // Pumps messages for up to five seconds until the tooltip becomes visible.
    const ULONGLONG end = ::GetTickCount64() + 5000;
    MSG msg;
    while (!(panel.HintWindow() && ::IsWindowVisible(panel.HintWindow())) && ::GetTickCount64() < end) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(20);
    }
    EXPECT_EQ(panel.Hint(), L"Add a drive");
    ASSERT_NE(panel.HintWindow(), nullptr);
    EXPECT_EQ(tipText(), L"Add a drive");
    EXPECT_TRUE(::IsWindowVisible(panel.HintWindow())) << "the hint shows";

    // An element without a title has no hint, and leaving the panel takes the hint away.
    const POINT q = centre(L"plain");
    ::SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(q.x, q.y));
    // On an untitled element the hint text is emptied and the tooltip is hidden.
    EXPECT_EQ(panel.Hint(), L"");
    EXPECT_EQ(tipText(), L"");
    EXPECT_FALSE(::IsWindowVisible(panel.HintWindow()));
    const POINT r = centre(L"tile");
    ::SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(r.x, r.y));
    EXPECT_EQ(panel.Hint(), L"Add a drive");
    ::SendMessageW(panel.Handle(), WM_MOUSELEAVE, 0, 0);
    // Leaving the panel clears a hint that was shown again.
    EXPECT_EQ(panel.Hint(), L"");
}

// The window paints through a back buffer a few rows high, band after band; the picture must be the one a single
// paint of the whole panel gives, also where a band boundary cuts a half-transparent tile, an image or a line of
// text, and with the page scrolled so the boundaries fall elsewhere.
TEST(HtPanelWindow, BandedPaintingGivesThePictureOfOnePaint)
{
    Host host;
    THtPanel panel;
    ASSERT_TRUE(panel.Create(host.hwnd, 0, 0, 843, 300));
    Fill(panel);
    // Tile 2 is hovered, and after waiting past the 0.2 s transition a WM_TIMER with id 1 moves
    // the animation to its end.
    POINT p = CentreOf(panel, L"2");
    ::SendMessageW(panel.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    ::Sleep(300);
    ::SendMessageW(panel.Handle(), WM_TIMER, 1, 0);
    const RECT rc = panel.ClientRect();
    const int w = rc.right, h = rc.bottom;
    // At least two band boundaries must fall inside the client area.
    ASSERT_GT(h, 2 * THtPanel::kBandHeight);

    // A top-down 32-bit DIB selected into a memory DC; the destructor restores the old bitmap
    // before deleting it.
    struct Canvas {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
        const DWORD* bits = nullptr;
        Canvas(int w, int h)
        {
            BITMAPINFO bi{};
            bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
            void* p = nullptr;
            dc = ::CreateCompatibleDC(nullptr);
            bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
            bits = static_cast<const DWORD*>(p);
            old = ::SelectObject(dc, bitmap);
        }
        ~Canvas()
        {
            ::SelectObject(dc, old);
            ::DeleteObject(bitmap);
            ::DeleteDC(dc);
        }
    };
    // A scroll of 37 shifts the content against the band boundaries, so different rows are cut.
    for (int scroll : {0, 37}) {
        panel.SetScrollPos(scroll);
        Canvas whole(w, h), banded(w, h);
        panel.PaintTo(whole.dc, rc);
        panel.PaintBuffered(banded.dc, rc);
        ::GdiFlush();
        int differing = 0, drawn = 0;
        for (int i = 0; i < w * h; ++i) {
            // Only RGB is compared; the top byte of each pixel is ignored.
            differing += (whole.bits[i] & 0xFFFFFF) != (banded.bits[i] & 0xFFFFFF);
            // The top-left pixel stands for the background, and more than 1% of pixels must differ
            // from it.
            drawn += (whole.bits[i] & 0xFFFFFF) != (whole.bits[0] & 0xFFFFFF);
        }
        EXPECT_EQ(differing, 0) << "scrolled by " << scroll;
        // Not a blank picture: texts, pictures and tile borders stand out from the background.
        EXPECT_GT(drawn, w * h / 100);
    }
}
