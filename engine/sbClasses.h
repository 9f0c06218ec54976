// Actions: disc operations run one after another against one engine object, reporting what happens as short
// messages. TsbActionList holds the items and names the engine object; each TsbActionItem points at one action.
// TsbStagedAction runs a chosen series of preparatory engine steps; TsbGrabAction reads disc tracks into files.
// TsbBurnThread and TsbEraseThread write and blank a disc on a worker thread (see their declarations).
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
#include "sbThread.h"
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

    // Runs the chosen stages in their order; a stage whose failure is fatal raises EsbError with the failure text
    // and its side (the drive's, but for building the image).
    void RunAction(TsbActionItem* ASender) override;

private:
    void RunStage(TsbStage Stage, TsbBurner& B);
    void Progress(TsbBurner& B, const std::string& Text);
    void Result(TsbBurner& B, const std::string& Text);
    // True when the call stored in B succeeded; otherwise the failure text is stored and logged, then raised
    // (Raise) as the failure of Side or sent as a warning. The stages are the drive's commands unless they say
    // otherwise.
    bool Succeeded(TsbBurner& B, const char* Function, bool Raise, TsbGrabFailure Side = gfRead);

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

    // Tests that the drive is ready (raising the drive's failure when it is not), then grabs every listed track in
    // its turn until the list ends or a stop is asked for. Each track is written under a temporary name in its
    // folder and takes its own name, replacing a file of that name, only once it was read whole; a file of that
    // name that could not be replaced fails the track before anything is read. A track that fails is logged, its
    // file of that name left as it was, and the next one is read; a failed audio compression raises, and so does a
    // handler of the engine's progress reports that failed during a read (with its own error, once the read has
    // returned). What a track's failure stands for (the drive, the file or neither that can be told) is on the
    // track and on an EsbError raised for it. A run that raises is not finally successful.
    void RunAction(TsbActionItem* ASender) override;

private:
    class StagedImage;
    class WaveFile;

    // One track's steps in order; each step that fails records the failure on the track and ends the track.
    void GrabTrack(TsbGrabTrack& Track);
    // Makes the track's files ready before anything is read: a file of the track's name must be one the image can
    // replace, and a name beside it is reserved for the image (false, the track failed, when not); an audio track
    // also gets its wave file (raises when none can be made). Asked at the track's own turn, the moment closest to
    // its commit: the tracks before it take minutes, in which a program may open or let go of the file.
    bool StageTrack(TsbGrabTrack& Track, StagedImage& Staged, WaveFile& Wave);
    // The engine reads the track into the file Output; false when the read failed.
    bool ReadTrack(TsbGrabTrack& Track, const std::string& Output);
    // Compresses an audio track's wave file into its staged image, after the read whatever its outcome; raises
    // when the compression fails.
    void CompressTrack(TsbGrabTrack& Track, WaveFile& Wave, const StagedImage& Staged);
    // The staged image takes the track's name; false when the system refuses.
    bool CommitTrack(TsbGrabTrack& Track, StagedImage& Staged);
    // Records a failure of the track; the first one stays, as what ended the track.
    void TrackFailed(TsbGrabTrack& Track, TsbGrabFailure Side, const std::string& Text, std::uint32_t SystemError);

    std::unique_ptr<TsbGrabTrackList> FGrabTrackList;
};

// The writing operations of an engine object, each on a worker thread of its own: created suspended for one
// operation on one engine object (not owned), Start runs it. Execute expects the object's drive open and what its
// operation reads prepared; it reads and writes the object's fields without locks, so nothing else may use the
// object until the thread has ended. Messages (OnAction), the callback bridge's events and OnTerminate are
// raised on the worker thread. When Execute ends, the thread forgets the engine object and is marked terminated.
class TsbCustomThread : public TThread {
public:
    explicit TsbCustomThread(TsbBurner* ABurner) : FBurner(ABurner) {}
    // Waits for a running thread here, while OnAction still exists. The writing threads wait in their own
    // destructors already: a thread that has not yet reached Execute needs the whole object.
    ~TsbCustomThread() override { WaitFor(); }

    TsbActionEvent OnAction;
    // The engine object; none once Execute has ended (read it after WaitFor).
    TsbBurner* Burner() const { return FBurner; }

protected:
    void Execute() override = 0;
    // Sends a message through OnAction with the thread as Sender, on the worker thread.
    virtual void DoAction(const std::string& AMessage, TsbLogItemType AItemType);
    // The last steps of Execute: forget the engine object, mark the thread terminated.
    void Done();

    TsbBurner* FBurner;
};

// Writes the disc as the engine object's BurnOptions.Mode says. Success and Message tell the outcome; a failure
// never leaves Execute. The allow-cancel event reports True when a write starts and False when it ends.
class TsbBurnThread : public TsbCustomThread {
public:
    using TsbCustomThread::TsbCustomThread;
    ~TsbBurnThread() override { WaitFor(); }

    // The image file mode's block: the file tree is copied into FIPV's file this much at a time.
    static constexpr std::int64_t ImageBlockSize = 65536;

protected:
    void Execute() override;

private:
    void WriteDisc(TsbBurner& B);
    void WriteImageFile(TsbBurner& B);
};

// Blanks the disc, fully or fast as EraseOptions.IsFull says. A failure leaves Execute and becomes the thread's
// FatalException, its text also in Message and the log.
class TsbEraseThread : public TsbCustomThread {
public:
    using TsbCustomThread::TsbCustomThread;
    ~TsbEraseThread() override { WaitFor(); }

protected:
    void Execute() override;
};
