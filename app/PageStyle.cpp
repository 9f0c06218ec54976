#include "PageStyle.h"

#include "MainForm.h"
#include "SkinRules.h"

namespace app {

void UsePageFont(ui::Form& page)
{
    LOGFONTW tahoma = page.BaseFont();
    ::lstrcpynW(tahoma.lfFaceName, L"Tahoma", LF_FACESIZE);
    tahoma.lfHeight = -11;
    page.SetBaseFont(tahoma);
}

void StylePageButtons(ui::TscButton& start, ui::TscButton& close)
{
    for (ui::TscButton* b : {&start, &close}) {
        b->SetGlyphLayout(ui::TscButton::GlyphLayout::Left);
        if (MainForm)
            b->SetImages(&MainForm->ImageList2);
    }
    start.SetImageIndex(0);
    close.SetImageIndex(1);
    // Start in the skin's own button colours, which its glyph is drawn for: on the form's colours the light
    // skin's white glyph would hardly show.
    const std::int32_t back = SkinColors[kStartButtBackSlot], text = SkinColors[kStartButtTextSlot];
    if (back != -1 && text != -1)
        start.SetColors(static_cast<COLORREF>(back), static_cast<COLORREF>(text));
    // Enter on the page runs its task, as a dialog's OK does.
    if (ui::Form* page = start.ParentForm())
        page->SetDefaultButton(&start);
}

}  // namespace app
