// The operation progress window: an animated clock, an explanatory text and a Cancel button that asks a long
// operation to stop. Modeless; whoever creates it shows, hides and frees it (the device search, when it is asked
// to run with progress). The window never closes or frees itself.
#pragma once

#include "Animate.h"
#include "Button.h"
#include "Form.h"
#include "Label.h"
#include "sbTypes2.h"

class TfrmOperationProgress : public ui::Form, public TObject {
public:
    TfrmOperationProgress();

    ui::Label lblInfo;
    ui::Button btnCancel;
    ui::Animate Animate;
    ui::Label lblCancelling;

    TNotifyEvent OnCancel;  // called with the window on Cancel and Esc; nothing happens while it is empty
    bool InProgress = false;  // True while the window is shown

    // btnCancel is visible exactly when `value` is True; Esc still cancels while it is hidden.
    void SetAllowCancel(bool value)
    {
        btnCancel.SetVisible(value);
        KeepKeys();
    }

    void btnCancelClick();
    void FormKeyPress(wchar_t& key) override;

protected:
    void CreateComponents() override;
    void FormCreate() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void DoShow();
    void DoHide();
    void FormDeactivate();
    // Gives the window itself the focus when no usable control of it has it, so that keys stay ordinary keys.
    void KeepKeys();
};
