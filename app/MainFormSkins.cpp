// The main window's settings and skins.
#include "MainForm.h"

namespace app {

void TMainForm::Load_options() {}
void TMainForm::SelectSkin(const std::wstring&) {}
void TMainForm::Save_options() {}
void TMainForm::cxButton2Click() {}
void TMainForm::cxButton3Click() {}

}  // namespace app
