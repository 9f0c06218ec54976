// Actions: disc operations run one after another against one engine object, reporting what happens as short
// messages. TsbActionList holds the items and names the engine object; each TsbActionItem points at one action.
// TsbStagedAction runs a chosen series of preparatory engine steps; TsbGrabAction reads disc tracks into files.
//
// Calling protocol (kept by the caller): make the list, set Burner (its drive open), add items and set each
// item's Action, then for every item with an action call Action->RunAction(item), catching what one action raises
// so that the next one still runs. Everything runs on the caller's thread; the engine's progress arrives through
// sbCallBackEventer while RunAction blocks.
//
// Ownership: the list owns its items; neither owns an action or the engine object. Whoever creates an action
// frees it.
#pragma once

#include "sbCollections.h"
#include "sbTypes2.h"

#include <cstdint>
#include <memory>
#include <string>

class TsbBurner;
class TsbAction;
class TsbActionList;

class TsbActionItem : public TObject {
public:
    explicit TsbActionItem(TObject* Collection);
    ~TsbActionItem() override;

    TsbAction* Action = nullptr;  // not owned
    std::int32_t PageOwner = 0;

    // The list that holds this item; an item held by a collection of another class raises EInvalidCast.
    TsbActionList* ActionList() const;
    // Copies Action and PageOwner from another item; any other source raises EConvertError.
    void Assign(const TObject* Source);
    TObject* Collection() const { return FCollection; }

private:
    TObject* FCollection;
};

class TsbActionList : public TsbCollection<TsbActionItem> {
public:
    TsbActionList();
    ~TsbActionList() override;

    TsbBurner* Burner = nullptr;  // not owned
    TsbActionEvent OnAction;      // reaches the actions only through UpdateActionsEvent
    bool EnhancedLog = true;      // False: the staged steps' progress and result texts are not sent as messages
    TsbActionOptions ActionOptions;

    // Gives every item's action the list's OnAction; items without an action are skipped.
    virtual void UpdateActionsEvent();
};

class TsbAction : public TPersistent {
public:
    TsbAction();
    ~TsbAction() override;
    TsbAction(const TsbAction&) = delete;
    TsbAction& operator=(const TsbAction&) = delete;

    TsbActionEvent OnAction;
    TsbActionList* AL = nullptr;  // the list of the item that ran the action last; not owned

    bool FinalSuccess() const { return FFinalSuccess; }

    // Checks the item (none raises "Invalid action"), takes its list and starts the progress at 0 %.
    virtual void RunAction(TsbActionItem* ASender);
    // Sends a message through OnAction, with this action as Sender; without a handler the message is dropped.
    virtual void DoActionEvent(const std::string& AMessage, TsbLogItemType AItemType);
    // The engine object's messages, passed on unchanged.
    virtual void ActionEventBurnerHandler(TObject* Sender, const std::string& AMessage, TsbLogItemType AItemType);
    // Unlocks and ejects the disc, reporting the outcome; reloads it when the engine object's LoadAfter is set.
    void EjectDisc();

protected:
    // The engine object of AL; a list without one raises EsbException.
    TsbBurner& Burner() const;
    // A handler for the engine object's OnAction that reaches this action while it lives and does nothing after.
    TsbActionEvent BurnerHook();

    bool FFinalSuccess = true;

private:
    std::shared_ptr<TsbAction*> FSelf;
};

class TsbStagedAction : public TsbAction {
public:
    // Every stage but building an image and verifying.
    static constexpr std::uint16_t DefaultStages = 0x05FF;

    TsbStagedAction();

    TsbStages Stages{DefaultStages};

    // Runs the chosen stages in their order; a stage whose failure is fatal raises EsbError with the failure text.
    void RunAction(TsbActionItem* ASender) override;

private:
    void RunStage(TsbStage Stage, TsbBurner& B);
    void Progress(TsbBurner& B, const std::string& Text);
    void Result(TsbBurner& B, const std::string& Text);
    // True when the call stored in B succeeded; otherwise the failure text is stored and logged, then raised
    // (Raise) or sent as a warning.
    bool Succeeded(TsbBurner& B, const char* Function, bool Raise);

    bool FBUPEnabled = false;
    bool FBUPSupported = false;
    std::int32_t FCurrentReadSpeed = 0, FMaximumReadSpeed = 0, FCurrentWriteSpeed = 0, FMaximumWriteSpeed = 0;
    ::TRACK_INFORMATION FTrackInformation{};
    ::DISC_INFORMATION FDiscInformation{};
};

class TsbGrabAction : public TsbStagedAction {
public:
    TsbGrabAction();
    ~TsbGrabAction() override;

    // The tracks to read, in order; filled by the caller before the run.
    TsbGrabTrackList& GrabTrackList() { return *FGrabTrackList; }
    bool Eject = false;  // eject the disc after the last track

    // Tests that the drive is ready (raising when it is not), then reads every listed track into its file.
    // A track that fails is logged and the next one is read; a failed audio compression raises.
    void RunAction(TsbActionItem* ASender) override;

private:
    std::unique_ptr<TsbGrabTrackList> FGrabTrackList;
};
