// The main window: the start page of tiles, and the pages it hosts under a header band (icon, title, subtitle,
// back button) with a fade at every change between the two.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FadeTransition.h"
#include "Form.h"
#include "ImageButton.h"
#include "ImageList.h"
#include "Label.h"
#include "SavedForm.h"
#include "THtPanel.h"

namespace app {

// Module state of the main window.
inline int CurrentTabIndex = -1;   // image index of the page shown; -1 while the start page is shown
inline int PreviousTabIndex = -1;  // written, never read
inline bool FirstActivation = false;
inline std::wstring HelpPageName = L"burner-virtualdrive.html";
inline std::wstring CmdImageFile;
inline std::wstring CmdRemoveDrive;
inline std::wstring SkinFile;
constexpr int MaxVirtualDrives = 6;

class TMainForm : public ui::Form {
public:
    TMainForm();
    ~TMainForm() override;

    // Embeds `myform` under the header titled `x` (no header when empty) with subtitle `x2`, showing
    // `imageindex` of ImageList1 as the page icon.
    void showtab(ui::Form& myform, int imageindex, const std::wstring& x, const std::wstring& x2, bool show);
    // Back to the start page; the page stays embedded underneath.
    void CloseTab();

    // Components, in the order the form declares them.
    TSavedForm SavedForm1;
    ui::TscButton cxButton3;  // Options
    ui::TscButton cxButton2;  // Help
    ui::ImageList ImageList1;
    ht::THtPanel dxtile;  // the start page
    ui::FadeTransition seAnimation1;
    ui::Label Image1;  // the header band: reserves the header's room above a page
    ui::Label Label1;  // page title
    ui::Label Label2;  // page subtitle
    ui::TscButton scImage1;   // page icon
    ui::TscButton scButton1;  // back
    ui::ImageList ImageList2;
    ui::ImageList ImageList1High;

    void FormActivate();
    void FormKeyPress(wchar_t& key) override;
    void dxtileUrlClick(const ht::TElement& Sender);
    void scButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void dxSkinController1SkinForm(ui::Form& AForm, std::wstring& ASkinName, bool& UseSkin);

    // Reads the settings under Software\CorvantaInt (creating the keys) into the settings variables; run once by
    // the window's creation.
    void Load_options();

    // Page openers.
    void AddDriveButtClick();
    void RemoveDriveButtClick();
    void MakeIsoButtActivateDetail();

    // The pages, each created on its first opening and freed with the window.
    std::vector<std::unique_ptr<ui::Form>> OwnedPages;

protected:
    void CreateComponents() override;
    void FormCreate() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(ui::CloseAction& action) override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Freeze();
    void PlayAndRelease();
    void SelectSkin(const std::wstring& skin);
    void Save_options();
    void BuildTilePage();
    void OpenDiscToIsoPage();
    void SnapToWorkArea(WINDOWPOS& pos) const;

    bool moving_ = false;  // inside the user's move or size loop
};

// The one main window of the process, or null before it is created.
inline TMainForm* MainForm = nullptr;

}  // namespace app
