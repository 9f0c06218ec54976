/*
 * Fills the open-file record with the owner, filter index and flags, then runs it through
 * RunFileDialog with the filter and file name.
 */
#include "OpenDialog.h"

#include "FileDialog.h"

namespace ui {

bool OpenDialog::Execute(HWND owner)
{
    OPENFILENAMEW ofn{sizeof(ofn)};
    ofn.hwndOwner = owner;
    ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    return RunFileDialog(::GetOpenFileNameW, ofn, filter, fileName);
}

}  // namespace ui
