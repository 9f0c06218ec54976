// TThread: a worker thread that runs Execute once, the base of the binding's burn and erase threads.
//
// A thread is created suspended: Start runs it (once). Execute runs on the new thread; an exception that leaves it
// does not end the process but is kept as FatalException. DoTerminate then runs on the same thread and calls
// OnTerminate there, with the thread as Sender; nothing is handed to the user-interface thread. An exception
// that leaves OnTerminate is kept the same way when Execute left none.
//
// The object must outlive its thread: free it once WaitFor has returned or Handle is signalled. The destructor
// waits as well, but by then the derived parts are gone, so that wait is only a last guard.
#pragma once

#include "sbTypes2.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

class TThread : public TObject {
public:
    TThread() = default;
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Creates the system thread and runs Execute on it; later calls do nothing. A thread that cannot be created
    // raises EsbException and leaves Handle at 0, so nothing waits on it.
    void Start();
    // Asks Execute to stop; Execute decides where it looks.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // Returns once the thread has ended (at once when it never started).
    void WaitFor();
    // True once Execute and DoTerminate have returned.
    bool Finished() const { return FFinished; }
    // The thread's Windows handle, 0 before Start; owned by this object.
    std::uintptr_t Handle() const { return FHandle; }
    // What left Execute (or OnTerminate); empty when nothing did. Read it after WaitFor.
    std::exception_ptr FatalException() const { return FFatalException; }

    TNotifyEvent OnTerminate;

    // Lets a started thread go instead of waiting for it: the object frees itself, and closes its handle, once
    // Execute has ended. A thread that has already ended (or never started) is freed here. The caller forgets the
    // object; nothing may reach it afterwards.
    static void LetGo(TThread* Thread);
    // Threads let go of that are still running.
    static int LeftBehind() { return FLeftBehind; }
    // Waits at most TimeoutMs for the threads let go of to end; true when none is left.
    static bool WaitLeftBehind(std::uint32_t TimeoutMs);

    // For tests: the next this many Start calls fail as if the system refused a new thread.
    static inline std::atomic<int> SimulatedStartFailures{0};

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();

private:
    static unsigned __stdcall ThreadProc(void* Self);

    enum : int { kRunning, kEnded, kLetGo };
    static inline std::atomic<int> FLeftBehind{0};

    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<int> FState{kRunning};
    std::uintptr_t FHandle = 0;
    std::exception_ptr FFatalException;
};

// Handles the messages waiting in the calling thread's queue and returns. A quit request stays in the queue for
// the outer message loop. Every wait of the binding that keeps a window alive goes through it; the user-interface
// layer installs its own routine (key preview, dialog keys) with SetMessagePump.
void sbProcessMessages();
using TsbMessagePump = void (*)();
void SetMessagePump(TsbMessagePump Pump);


