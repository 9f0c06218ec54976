// The driver installer window: on its first activation it runs the driver tool beside the program, hidden and
// waited for, to install, update or uninstall the virtual-drive driver, records the outcome as VDInstalled and
// ends the application. It asks nothing and reports nothing; a marquee bar shows that it works.
#pragma once

#include <windows.h>

#include "Form.h"
#include "ProgressBar.h"

namespace app {

class TVDInstallForm : public ui::Form {
public:
    TVDInstallForm();

    ui::ProgressBar cxProgressBar1;
    int first = 0;    // 1 once the work has begun
    int install = 0;  // 1: install or update the driver; any other value: uninstall

    void FormActivate();

protected:
    void CreateComponents() override;
    void FormCreate() override;
    void Activated() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

// Writes VDInstalled (a DWORD) under HKEY_LOCAL_MACHINE Software\CorvantaInt\General in the 32-bit registry view,
// creating the key when missing; false when it cannot be written.
bool WriteVDInstalled(DWORD value);

}  // namespace app
