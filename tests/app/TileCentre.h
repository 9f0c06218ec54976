// Where a tile of the start page lies, for tests that click it as a user would.
#pragma once

#include <windows.h>

#include "MainForm.h"

// The centre of a tile's panel in the start page's client coordinates; {-1, -1} when the page has no such tile.
inline POINT TileCentre(app::TMainForm& form, const wchar_t* id)
{
    const ht::THtDocument& doc = form.dxtile.Document();
    const ht::TElement* anchor = doc.FindById(id);
    const ht::TElement* panel = anchor && !anchor->children.empty() ? anchor->children.front().get() : nullptr;
    const ht::Box* box = panel ? doc.BoxOf(panel) : nullptr;
    if (!box)
        return {-1, -1};
    return {(box->border.left + box->border.right) / 2,
            (box->border.top + box->border.bottom) / 2 - form.dxtile.ScrollPos()};
}
