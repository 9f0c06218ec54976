// The engine callback and the process-wide bridge that turns its reports into events.
//
// The engine calls EngineCallback from inside its own calls, on the calling thread; the events are raised there.
// sbLastPercent, sbGrabbing and the event handlers are plain variables: only the user-interface thread uses them.
//
// Nothing may unwind through the engine's frames, so the callbacks catch what a handler raises. They keep it for
// the thread that made the engine call, which raises it again once the call has returned (TakeHandlerFailure,
// sbCallEngine): a failing handler fails the operation instead of vanishing. While a failure is kept, the
// callbacks raise no further events on that thread; each later report runs the keep-alive instead, so that the
// window still paints and answers until the engine call returns.
#pragma once

#include "VeraDive.h"
#include "sbCollections.h"
#include "sbTypes2.h"

#include <cstddef>
#include <cstdint>
#include <exception>

class TsbCallBackEventer : public TPersistent {
public:
    TsbFileTreeNodeActionEvent OnFileTreeAdd;
    TsbFileTreeNodeActionEvent OnFileTreeRemove;
    TsbWriteProgressEvent OnWriteProgress;
    TsbBufferStatusEvent OnBufferStatus;
    TsbAllowCancelWriteEvent OnAllowCancelWrite;
    TNotifyEvent OnBufferDisable;
    TsbFoundDeviceEvent OnFoundDevice;  // nothing raises it; the device search empties it

    // Each raises its event with this object as Sender when a handler is assigned, and does nothing otherwise.
    void DoFileTreeAdd(const std::string& AName, void* ANode);
    void DoFileTreeRemove(const std::string& AName, void* ANode);
    void DoWriteProgress(std::int32_t APercent);
    void DoBufferStatus(std::int32_t ABufferStatusPercent);
    void DoAllowCancelWrite(bool Allow);
    void DoBufferDisable();
};

extern TsbCallBackEventer* sbCallBackEventer;  // set between InitCallBackEventer and DoneCallBackEventer
extern bool sbGrabbing;                        // set by the first grab of the run; callback 11 counts from then on
extern std::int64_t sbLastPercent;             // the last percentage passed on; never reset
extern std::int32_t sbISO9660RenameCounter;    // running number of RenameISO9660Collision; starts at 1

// Start-up and shut-down steps of the callback module: after the log writer's, before any window.
void InitCallBackEventer();
void DoneCallBackEventer();

// Callback number 10 (a device found): the device search installs its report here when it starts; until then
// number 10 does nothing.
using TsbDeviceReport = void (*)(TsbDeviceList* List, const SCSI_DEVICE_ADDRESS* Address, const char* Name);
extern TsbDeviceReport sbDeviceReport;

// What a handler raised inside a callback on this thread since the last call, or null; taking it forgets it.
// Whoever makes an engine call that reports through the callbacks takes it after the call and raises it.
std::exception_ptr TakeHandlerFailure() noexcept;
// For an engine call made while an outer call's failure is kept (sbCallEngine): SetHandlerFailureAside hands over
// the kept failure's heap slot as it is (null when none is kept) and keeps nothing; PutHandlerFailureBack keeps that
// slot again once the inner call is over, freeing what is still kept then. Neither allocates nor raises, as putting
// back also runs while an error of the inner call unwinds.
std::exception_ptr* SetHandlerFailureAside() noexcept;
void PutHandlerFailureBack(std::exception_ptr* Failure) noexcept;

// Runs on every report of the engine that arrives while a handler's failure is kept on the reporting thread: the
// user interface's messages are handled there, since no handler does it any more. It may run the program's
// handlers of those messages, and with them further engine calls (sbCallEngine sets the kept failure aside for
// them). The report's own work is done whatever the keep-alive does, and what it raises is kept like a handler's
// failure. The program installs the binding's message pump at start-up (sbMessageHandling.h); with none installed,
// nothing runs.
using TsbKeepAlive = void (*)();
void SetKeepAlive(TsbKeepAlive KeepAlive);

void VDCALL EngineCallback(std::uint32_t Number, void* Context, void* Param1, void* Param2);
// The device probe's callback: ignores everything.
void VDCALL GrabberCallback(std::uint32_t Number, void* Context, void* Param1, void* Param2);
// The audio compressor's progress: kind 1 is the buffer status in percent. Always 0.
std::int32_t VDCALL DuzeDeruCallback(std::int32_t Kind, std::int32_t Percent, void* Context);

// The name-collision record behind callback number 3 (the engine's layout, 32-bit pointers).
constexpr std::size_t COLLISION_NAME_SIZE = 520;
constexpr std::uint32_t FILE_ATTRIBUTE_FOLDER_BIT = 0x10;
enum TsbCollisionAnswer : std::uint32_t { caBootImage = 1, caRenamed = 2, caMergeFolders = 3 };

#pragma pack(push, 1)
struct TsbNameCollision {
    std::uint8_t Kind;                              // 0: ISO9660 name (8-bit), else Joliet (UTF-16)
    std::uint8_t Name[COLLISION_NAME_SIZE];         // zero-terminated, rewritten in place
    std::uint32_t PathPointer;                      // 8-bit path of the entry being added; "/" between folders
    std::uint32_t Attributes1;
    std::uint32_t Unused;
    std::uint32_t Attributes2;
    std::uint32_t Answer;
};
#pragma pack(pop)
static_assert(offsetof(TsbNameCollision, Name) == 1);
static_assert(offsetof(TsbNameCollision, PathPointer) == 521);
static_assert(offsetof(TsbNameCollision, Attributes1) == 525);
static_assert(offsetof(TsbNameCollision, Attributes2) == 533);
static_assert(offsetof(TsbNameCollision, Answer) == 537);

// Number 3 with the path already taken from the record (Path: the engine's text, first character not part of it).
void NameCollision(TsbNameCollision& Record, const char* Path);

// Rename a colliding name in place; Capacity is the size of the buffer in characters, terminator included.
// Nothing is written beyond it: a new name that would not fit is shortened.
void RenameISO9660Collision(char* Name, std::size_t Capacity = COLLISION_NAME_SIZE);
void RenameJolietCollision(char16_t* Name, std::size_t Capacity = COLLISION_NAME_SIZE / 2);
// The Joliet rename with the date-and-time text given (RenameJolietCollision uses the current one).
void RenameJolietCollisionAt(char16_t* Name, std::size_t Capacity, const std::u16string& DateTime);
