// Where a tile of the start page lies, for tests that click it as a user would.
#pragma once

#include <windows.h>

#include "Application.h"
#include "MainForm.h"
#include "TestClient.h"

// A tile's panel (its border box) in the start page's client coordinates; empty when the page has no such tile.
inline RECT TileRect(app::TMainForm& form, const wchar_t* id)
{
    const ht::THtDocument& doc = form.dxtile.Document();
    const ht::TElement* anchor = doc.FindById(id);
    const ht::TElement* panel = anchor && !anchor->children.empty() ? anchor->children.front().get() : nullptr;
    const ht::Box* box = panel ? doc.BoxOf(panel) : nullptr;
    if (!box)
        return {};
    const int scroll = form.dxtile.ScrollPos();
    return {box->border.left, box->border.top - scroll, box->border.right, box->border.bottom - scroll};
}

// The centre of a tile's panel in the start page's client coordinates; {-1, -1} when the page has no such tile.
inline POINT TileCentre(app::TMainForm& form, const wchar_t* id)
{
    const RECT tile = TileRect(form, id);
    if (::IsRectEmpty(&tile))
        return {-1, -1};
    return {(tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2};
}

// Clicks a tile of the program's main window `main` (another process) as a user would. Where it lies comes from
// `layout`, a main window of the test process brought to the same size and hidden again.
inline bool ClickTileOf(HWND main, app::TMainForm& layout, const wchar_t* id)
{
    const RECT outer = tc::ScreenRect(main);
    ::SetWindowPos(layout.Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ui::Application::Instance().ProcessMessages();
    const POINT tile = TileCentre(layout, id);
    layout.Hide();  // only its layout was needed; the clicks are for the program's window
    HWND panel = tc::FindChild(main, L"CvHtPanel", nullptr, true);
    if (!panel || tile.x < 0)
        return false;
    tc::Click(panel, tile.x, tile.y);
    return true;
}
