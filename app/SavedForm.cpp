#include "SavedForm.h"

namespace app {

// The registry format of the placement store comes with the placement store itself; until then nothing is read
// or written and the window keeps the position the system gave it.
void TSavedForm::LoadWithRequest(bool) {}
void TSavedForm::SaveWithRequest(bool, const std::wstring&) {}

}  // namespace app
