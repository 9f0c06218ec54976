// What the virtual-drive pages share in their look: the page font and the Start and Close buttons.
#pragma once

#include "Form.h"
#include "ImageButton.h"

namespace app {

// The Start and Close captions: Tahoma, 11 points, bold.
inline constexpr ui::FontSpec kPageButtonFont{true, 0, L"Tahoma", -15};

// Tahoma with a height of 11 pixels at 96 pixels per inch, as the pages are designed; call before the controls
// are created.
void UsePageFont(ui::Form& page);

// Glyphs 0 (Start) and 1 (Close) of the main window's ImageList2, left of the captions; Start is the page's
// default button, in the skin's StartButtBack and StartButtText colours when the skin gives them.
void StylePageButtons(ui::TscButton& start, ui::TscButton& close);

}  // namespace app
