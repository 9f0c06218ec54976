// The add-drive page: the user picks an ISO image and Start makes a virtual DVD drive that serves it. A borderless
// page that the main window creates once and embeds; the page makes its engine calls itself.
#pragma once

#include <cstdint>
#include <memory>

#include "Button.h"
#include "CheckBox.h"
#include "Edit.h"
#include "Form.h"
#include "ImageButton.h"
#include "Label.h"
#include "OpenDialog.h"
#include "sbBurner.h"

namespace app {

class TMakeDvdForm : public ui::Form {
public:
    TMakeDvdForm();
    ~TMakeDvdForm() override;

    ui::Label cxLabel1;
    ui::Edit cxTextEdit1;  // the image path
    ui::Button cxButton1;  // "..."
    ui::TscButton cxButton2;  // Start
    ui::CheckBox cxCheckBox1;  // create the drive again after a restart (the engine's persistent flag)
    ui::OpenDialog OpenDialog1;
    ui::TscButton cxButton6;  // Close
    // The page's engine object; every preparation makes a new one.
    std::unique_ptr<TsbBurner> Burner;

    // Prepares the page at every opening (a plain method the main window calls, apart from the form's creation);
    // true when the virtual-drive driver answers.
    bool Prepare();
    void cxButton1Click();
    void cxButton2Click();
    void cxButton6Click();

    std::int32_t ActionTargetId() const { return FActionRedeZidiDeviceTargetId; }

protected:
    void CreateComponents() override;

private:
    std::int32_t FActionRedeZidiDeviceTargetId = 0;
};

// The page of this process, once the main window has created it.
inline TMakeDvdForm* MakeDvdForm = nullptr;

}  // namespace app
