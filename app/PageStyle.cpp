#include "PageStyle.h"

#include "MainForm.h"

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
    // Enter on the page runs its task, as a dialog's OK does.
    if (ui::Form* page = start.ParentForm())
        page->SetDefaultButton(&start);
}

}  // namespace app
