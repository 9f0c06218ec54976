#include "SaveDialog.h"

#include "FileDialog.h"

namespace ui {

// The hook only listens: the type change arrives as CDN_TYPECHANGE, with the new index already in the record.
UINT_PTR CALLBACK SaveDialog::HookProc(HWND, UINT msg, WPARAM, LPARAM lp)
{
    if (msg != WM_NOTIFY)
        return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lp);
    if (notify->hdr.code != CDN_TYPECHANGE || !notify->lpOFN)
        return 0;
    auto* self = reinterpret_cast<SaveDialog*>(notify->lpOFN->lCustData);
    if (self && self->onTypeChange) {
        try {
            self->onTypeChange(static_cast<int>(notify->lpOFN->nFilterIndex));
        } catch (...) {
            // Nothing may leave through the system's dialog procedure.
        }
    }
    return 0;
}

bool SaveDialog::Execute(HWND owner)
{
    OPENFILENAMEW ofn{sizeof(ofn)};
    ofn.hwndOwner = owner;
    ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
    ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING | OFN_EXPLORER |
                OFN_ENABLEHOOK;
    ofn.lpfnHook = HookProc;
    ofn.lCustData = reinterpret_cast<LPARAM>(this);
    if (!RunFileDialog(::GetSaveFileNameW, ofn, filter, fileName))
        return false;
    filterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
}

}  // namespace ui
