#include "sbCallBack.h"

#include "sbCollections.h"
#include "sbText.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>

TsbCallBackEventer* sbCallBackEventer = nullptr;
bool sbGrabbing = false;
std::int64_t sbLastPercent = 0;
std::int32_t sbISO9660RenameCounter = 1;
TsbDeviceReport sbDeviceReport = nullptr;

void TsbCallBackEventer::DoFileTreeAdd(const std::string& AName, void* ANode)
{
    if (OnFileTreeAdd)
        OnFileTreeAdd(this, AName, ANode);
}

void TsbCallBackEventer::DoFileTreeRemove(const std::string& AName, void* ANode)
{
    if (OnFileTreeRemove)
        OnFileTreeRemove(this, AName, ANode);
}

void TsbCallBackEventer::DoWriteProgress(std::int32_t APercent)
{
    if (OnWriteProgress)
        OnWriteProgress(this, APercent);
}

void TsbCallBackEventer::DoBufferStatus(std::int32_t ABufferStatusPercent)
{
    if (OnBufferStatus)
        OnBufferStatus(this, ABufferStatusPercent);
}

void TsbCallBackEventer::DoAllowCancelWrite(bool Allow)
{
    if (OnAllowCancelWrite)
        OnAllowCancelWrite(this, Allow);
}

void TsbCallBackEventer::DoBufferDisable()
{
    if (OnBufferDisable)
        OnBufferDisable(this);
}

void InitCallBackEventer()
{
    sbGrabbing = false;
    sbCallBackEventer = new TsbCallBackEventer;
}

void DoneCallBackEventer()
{
    if (TsbCallBackEventer* eventer = sbCallBackEventer) {
        sbCallBackEventer = nullptr;
        delete eventer;
    }
}

namespace {

// A handler's failure, kept for the thread whose engine call is running (see TakeHandlerFailure). It lives on the
// heap behind a plain pointer: the runtime ends a thread by freeing its thread-local storage before it runs the
// destructors of thread-local objects, so an object with a destructor there would be released from freed memory.
// Every engine call that reports through the callbacks takes it (sbCallEngine), so no thread ends holding one.
thread_local std::exception_ptr* tHandlerFailure = nullptr;
std::atomic<TsbKeepAlive> gKeepAlive{nullptr};

// Raises an event unless a handler of this thread already failed during the running engine call.
template <class Raise>
void RaiseEvent(Raise&& raise)
{
    if (sbCallBackEventer && !tHandlerFailure)
        raise(*sbCallBackEventer);
}

// Keeps the first failure of a handler for the calling side; the engine call carries on without events. Called
// inside a catch block of a callback, so nothing may leave it: without memory for it, the failure is lost.
void KeepHandlerFailure() noexcept
{
    if (!tHandlerFailure)
        tHandlerFailure = new (std::nothrow) std::exception_ptr(std::current_exception());
}

// A report that no handler sees any more: the window is kept alive in its place. It runs apart from the report's
// own work, which follows whatever happens here; what the keep-alive raises is kept like a handler's failure (the
// first one kept stays).
void KeepAliveAfterFailure() noexcept
{
    if (!tHandlerFailure)
        return;
    try {
        if (const TsbKeepAlive keepAlive = gKeepAlive.load())
            keepAlive();
    } catch (...) {
        KeepHandlerFailure();
    }
}

}  // namespace

std::exception_ptr TakeHandlerFailure() noexcept
{
    std::exception_ptr failure;
    if (std::exception_ptr* kept = std::exchange(tHandlerFailure, nullptr)) {
        failure = std::move(*kept);
        delete kept;
    }
    return failure;
}

std::exception_ptr* SetHandlerFailureAside() noexcept { return std::exchange(tHandlerFailure, nullptr); }

void PutHandlerFailureBack(std::exception_ptr* Failure) noexcept { delete std::exchange(tHandlerFailure, Failure); }

void SetKeepAlive(TsbKeepAlive KeepAlive) { gKeepAlive = KeepAlive; }

namespace {

// Numbers 11 and 12: the percentage in 64-bit signed arithmetic, wrapping as the engine's own counters do.
void Progress(const void* TotalPtr, const void* DonePtr)
{
    if (!TotalPtr || !DonePtr)
        return;
    std::int64_t total, done;
    std::memcpy(&total, TotalPtr, sizeof total);
    std::memcpy(&done, DonePtr, sizeof done);
    if (total == 0)
        return;  // nothing to divide by: nothing is passed on
    const auto product = static_cast<std::int64_t>(static_cast<std::uint64_t>(done) * 100u);
    const std::int64_t percent = (total == -1) ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(product))
                                               : product / total;
    if (percent == sbLastPercent)
        return;
    sbLastPercent = percent;
    RaiseEvent([&](TsbCallBackEventer& e) { e.DoWriteProgress(static_cast<std::int32_t>(percent)); });
}

// Number 13: the filled part of the buffer in percent, in 32-bit unsigned arithmetic.
void BufferStatus(const void* SizePtr, const void* FreePtr)
{
    if (!SizePtr || !FreePtr)
        return;
    std::uint32_t size, free;
    std::memcpy(&size, SizePtr, sizeof size);
    std::memcpy(&free, FreePtr, sizeof free);
    if (size == 0)
        return;
    const std::uint32_t filled = 100u - (free * 100u) / size;
    RaiseEvent([&](TsbCallBackEventer& e) { e.DoBufferStatus(static_cast<std::int32_t>(filled)); });
}

void FileTreeNode(std::uint32_t Number, void* Context, void* Param1, void* Param2)
{
    const std::string name = Param1 ? static_cast<const char*>(Param1) : "";
    // The engine's count follows its tree whether or not the event reaches a handler.
    RaiseEvent([&](TsbCallBackEventer& e) {
        if (Number == 0)
            e.DoFileTreeAdd(name, Param2);
        else
            e.DoFileTreeRemove(name, Param2);
    });
    if (auto* count = static_cast<std::int32_t*>(Context)) {
        std::int32_t value;
        std::memcpy(&value, count, sizeof value);
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + (Number == 0 ? 1u : ~0u));
        std::memcpy(count, &value, sizeof value);
    }
}

// Where the new name goes: the name before End and the tail from End (extension and version suffix).
template <class Str>
std::size_t CollisionCut(Str& name)
{
    while (name.size() < 2)
        name.push_back('0');
    std::size_t end = name.size();
    if (name[end - 2] == ';')
        end -= 2;
    for (std::size_t k = 1; k <= 4 && k <= end; ++k) {
        if (name[end - k] == '.') {
            end -= k;
            break;
        }
    }
    return end;
}

template <class Ch>
std::size_t BoundedLength(const Ch* s, std::size_t capacity)
{
    std::size_t n = 0;
    while (n + 1 < capacity && s[n] != 0)
        ++n;
    return n;
}

}  // namespace

void RenameISO9660Collision(char* Name, std::size_t Capacity)
{
    if (!Name || Capacity == 0)
        return;
    std::string name(Name, BoundedLength(Name, Capacity));
    const std::size_t end = CollisionCut(name);
    const std::size_t keep = end <= 8 ? end : 7;
    std::string renamed = name.substr(0, keep) + std::to_string(sbISO9660RenameCounter) + name.substr(end);
    sbISO9660RenameCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(sbISO9660RenameCounter) + 1u);
    if (renamed.size() > Capacity - 1)
        renamed.resize(Capacity - 1);
    std::memcpy(Name, renamed.c_str(), renamed.size() + 1);
}

void RenameJolietCollisionAt(char16_t* Name, std::size_t Capacity, const std::u16string& DateTime)
{
    if (!Name || Capacity == 0)
        return;
    std::u16string name(Name, BoundedLength(Name, Capacity));
    const std::size_t end = CollisionCut(name);
    const std::u16string tail = name.substr(end);
    const std::u16string mark = u"_" + DateTime;
    // A long old name gives up characters before its extension so that the stamp and the extension still fit.
    const std::size_t room = Capacity - 1;
    std::size_t keep = end;
    if (keep + mark.size() + tail.size() > room)
        keep = room > mark.size() + tail.size() ? room - mark.size() - tail.size() : 0;
    std::u16string renamed = name.substr(0, keep) + mark + tail;
    if (renamed.size() > room)
        renamed.resize(room);
    for (char16_t& c : renamed)
        if (c <= 32 || c == u':' || c == u'.')
            c = u'_';
    std::memcpy(Name, renamed.c_str(), (renamed.size() + 1) * sizeof(char16_t));
}

void RenameJolietCollision(char16_t* Name, std::size_t Capacity)
{
    RenameJolietCollisionAt(Name, Capacity, LocalDateTimeText());
}

void NameCollision(TsbNameCollision& Record, const char* Path)
{
    const bool bothFolders =
        (Record.Attributes1 & FILE_ATTRIBUTE_FOLDER_BIT) && (Record.Attributes2 & FILE_ATTRIBUTE_FOLDER_BIT);
    if (bothFolders && Record.Kind != 0) {
        Record.Answer = caMergeFolders;
        return;
    }
    // The name sits at an odd offset: it is renamed in an aligned copy and copied back.
    if (Record.Kind == 0) {
        char name[COLLISION_NAME_SIZE];
        std::memcpy(name, Record.Name, sizeof name);
        RenameISO9660Collision(name, sizeof name);
        std::memcpy(Record.Name, name, sizeof name);
    } else {
        char16_t name[COLLISION_NAME_SIZE / 2];
        std::memcpy(name, Record.Name, sizeof name);
        RenameJolietCollision(name, COLLISION_NAME_SIZE / 2);
        std::memcpy(Record.Name, name, sizeof name);
    }
    const std::string path = (Path && Path[0]) ? Path + 1 : "";
    const std::string fileName = ExtractFileNameAnsi(ReplaceAllText(path, "/", "\\"));
    Record.Answer = SameTextAnsi(fileName, "boot.img") ? caBootImage : caRenamed;
}

namespace {

// A report that fails ends the probing: it cannot unwind through the engine, which may be the caller, so the list
// remembers it; the worker stops there, and the engine's later reports add nothing.
void DeviceReported(TsbDeviceList* List, const SCSI_DEVICE_ADDRESS* Address, const char* Name)
{
    if (!sbDeviceReport || (List && List->ProbingEnded))
        return;
    try {
        sbDeviceReport(List, Address, Name);
    } catch (...) {
        if (List)
            List->ProbingEnded = true;
    }
}

}  // namespace

void VDCALL EngineCallback(std::uint32_t Number, void* Context, void* Param1, void* Param2)
{
    KeepAliveAfterFailure();
    // Nothing may unwind into the engine's frames: a failing handler is kept for the calling side.
    try {
        switch (Number) {
        case 0:
        case 1:
            FileTreeNode(Number, Context, Param1, Param2);
            break;
        case 3:
            if (Param1) {
                auto* record = static_cast<TsbNameCollision*>(Param1);
                const auto path = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(record->PathPointer));
                NameCollision(*record, path);
            }
            break;
        case 10:
            DeviceReported(static_cast<TsbDeviceList*>(Context), static_cast<const SCSI_DEVICE_ADDRESS*>(Param1),
                           static_cast<const char*>(Param2));
            break;
        case 11:
            if (sbGrabbing)
                Progress(Param1, Param2);
            break;
        case 12:
            Progress(Param1, Param2);
            break;
        case 13:
            BufferStatus(Param1, Param2);
            break;
        default:  // 2, 4 to 9 and above 13: nothing to do
            break;
        }
    } catch (...) {
        KeepHandlerFailure();
    }
}

void VDCALL GrabberCallback(std::uint32_t, void*, void*, void*) {}

std::int32_t VDCALL DuzeDeruCallback(std::int32_t Kind, std::int32_t Percent, void*)
{
    KeepAliveAfterFailure();
    try {
        if (Kind == 1)
            RaiseEvent([&](TsbCallBackEventer& e) { e.DoBufferStatus(Percent); });
    } catch (...) {
        KeepHandlerFailure();
    }
    return 0;
}
