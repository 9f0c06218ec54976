// The notification-area launcher of tray mode: the application's main form, never shown itself. Its icon's
// double-click shows the hidden main window; its menu starts the program again ("Wizard") or ends it ("Exit").
#pragma once

#include "Form.h"
#include "TrayIcon.h"

namespace app {

class TTrayForm : public ui::Form {
public:
    TTrayForm();
    ~TTrayForm() override;

    // The icon with its hint and its menu: "Wizard" (Wizard1Click), "Exit" (Exit1Click).
    ui::TrayIcon TrayIcon1;

    // Shows the main window modally when it is hidden, brings it forward when it is open; either way a minimised
    // main window comes back in normal state.
    void TrayIcon1DblClick();
    // Starts the program's own executable without parameters, elevated where the system asks for it.
    void Wizard1Click();
    // Closes the launcher, which ends the application.
    void Exit1Click();

protected:
    void CreateComponents() override;
    void FormCreate() override;
};

// The launcher of this process in tray mode, or null.
inline TTrayForm* TrayForm = nullptr;

}  // namespace app
