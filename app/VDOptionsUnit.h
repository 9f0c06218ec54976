// The options page ("Configuration"): shows whether the notification-area launcher starts when the current user
// logs on, from the value "RUDU Vari" under the user's Run key. A borderless page (on the base page TBaseFrame) the
// main window creates once and embeds; it reads the value each time it is prepared. Its check box is bound to no
// handler, so the page itself writes nothing; cxCheckBox1PropertiesChange and SetTrayAutostart are what would.
#pragma once

#include <string>

#include "BaseFrame.h"
#include "CheckBox.h"
#include "ImageButton.h"

namespace app {

class TOptionsForm : public TBaseFrame {
public:
    TOptionsForm();
    ~TOptionsForm() override;

    ui::CheckBox cxCheckBox1;  // "Run as Tray on Startup": ticked while the autostart value exists
    ui::TscButton cxButton6;   // Close; hidden, the page is left with the main window's back button or Esc

    // Prepares the page at every opening (called by the main window, apart from the form's creation).
    void Prepare();
    void cxButton6Click();
    // Applies the check box's state with SetTrayAutostart. Bound to no event of the box: nothing calls it.
    void cxCheckBox1PropertiesChange();

protected:
    void CreateComponents() override;
};

// Whether the value "RUDU Vari" exists under HKEY_CURRENT_USER's Run key, whatever its data. Opening the key
// creates it when it is missing; any failure reads as false.
bool IsTrayAutostartSet();

// Enabled: writes "RUDU Vari" under HKEY_CURRENT_USER's Run key (created when missing) as the running program's full
// path, a blank and "-tray", and starts the program with "-tray" at once through RunElevated, owned by the
// application window. Disabled: deletes the value when it exists. Every failure is swallowed. Nothing in the
// program calls it but the unbound cxCheckBox1PropertiesChange.
void SetTrayAutostart(bool Enable);
// The same for the executable `programPath` (SetTrayAutostart passes the running program's path).
void SetTrayAutostart(bool Enable, const std::wstring& programPath);

// The page of this process, once the main window has created it.
inline TOptionsForm* OptionsForm = nullptr;

}  // namespace app
