// The options page ("Configuration"): shows whether the notification-area launcher starts when the current user
// logs on, from the value "RUDU Vari" under the user's Run key. A borderless page the main window creates once and
// embeds; it reads the value each time it is prepared and writes nothing.
#pragma once

#include "CheckBox.h"
#include "Form.h"
#include "ImageButton.h"

namespace app {

class TOptionsForm : public ui::Form {
public:
    TOptionsForm();
    ~TOptionsForm() override;

    ui::CheckBox cxCheckBox1;  // "Run as Tray on Startup": ticked while the autostart value exists
    ui::TscButton cxButton6;   // Close; hidden, the page is left with the main window's back button or Esc

    // Prepares the page at every opening (called by the main window, apart from the form's creation).
    void Prepare();
    void cxButton6Click();

protected:
    void CreateComponents() override;
};

// Whether the value "RUDU Vari" exists under HKEY_CURRENT_USER's Run key, whatever its data. Opening the key
// creates it when it is missing; any failure reads as false.
bool IsTrayAutostartSet();

// The page of this process, once the main window has created it.
inline TOptionsForm* OptionsForm = nullptr;

}  // namespace app
