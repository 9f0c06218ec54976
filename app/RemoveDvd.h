// The remove-drive page: lists the local virtual drives that have a drive letter and removes the chosen one.
// A borderless page that the main window creates once and embeds; the page makes its engine calls itself.
#pragma once

#include <memory>
#include <string>

#include "Form.h"
#include "ImageButton.h"
#include "ListView.h"
#include "sbBurner.h"
#include "sbCollections.h"

namespace app {

// One listed virtual device.
class TsbSPDeviceItem : public TObject {
public:
    explicit TsbSPDeviceItem(TObject* Collection) : FCollection(Collection) {}

    TsbRedeZidiDeviceType RedeZidiDeviceType;  // DeviceLetter is the letter followed by ":\"
    std::string TargetName;      // the engine's name text of the device
    std::string ShowTargetName;  // the name as the list shows it

    TObject* Collection() const { return FCollection; }

private:
    TObject* FCollection;
};

// The devices behind the list's rows: row i is item i.
class TsbSPDeviceList : public TsbCollection<TsbSPDeviceItem> {};

class TRemoveDvdForm : public ui::Form {
public:
    TRemoveDvdForm();
    ~TRemoveDvdForm() override;

    ui::ListView lvSPDL;
    ui::TscButton cxButton1;  // Start
    ui::TscButton cxButton6;  // Close
    // The page's engine object; every preparation makes a new one.
    std::unique_ptr<TsbBurner> Burner;

    // Prepares and fills the page at every opening (a plain method the main window calls, apart from the form's
    // creation); true when the virtual-drive driver answers. A failed device-list query raises EsbError.
    bool Prepare();
    // Copies the selected device into Burner's virtual-drive options.
    void PrepareRedeZidiDeviceType();
    void cxButton1Click();
    void lvSPDLChange();
    void cxButton6Click();

    const TsbSPDeviceList& Devices() const { return *FSPDeviceList; }

protected:
    void CreateComponents() override;

private:
    void FillDeviceList();

    std::unique_ptr<TsbSPDeviceList> FSPDeviceList = std::make_unique<TsbSPDeviceList>();
};

// The page of this process, once the main window has created it.
inline TRemoveDvdForm* RemoveDvdForm = nullptr;

}  // namespace app
