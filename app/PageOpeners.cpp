// The main window's page openers and the command line it acts on when first activated.
#include "MainForm.h"

namespace app {

void TMainForm::FormActivate() {}
void TMainForm::AddDriveButtClick() {}
void TMainForm::RemoveDriveButtClick() {}
void TMainForm::MakeIsoButtActivateDetail() {}

}  // namespace app
