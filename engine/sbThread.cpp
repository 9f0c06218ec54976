/*
 * Runs TThread objects on C-runtime threads. Start launches ThreadProc, which runs Execute and
 * then DoTerminate, keeps any exception and marks the thread finished. FState decides who frees
 * the object, shared with LetGo: whichever of ThreadProc's exchange to kEnded and LetGo's exchange
 * to kLetGo comes second does the freeing. The static FLeftBehind counts let-go threads still
 * running, and WaitLeftBehind polls it. The file also keeps the replaceable message pump that
 * sbProcessMessages calls.
 */
#include "sbThread.h"

#include "sbErrors.h"

#include <windows.h>

#include <process.h>

// A thread never started has a handle of 0 and nothing to wait for or close.
TThread::~TThread()
{
    if (!FHandle)
        return;
    WaitFor();
    CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

void TThread::Start()
{
    if (FHandle)
        return;
    unsigned id = 0;
    // _beginthreadex rather than CreateThread: the thread uses the C runtime.
    int failures = SimulatedStartFailures.load();
    while (failures > 0 && !SimulatedStartFailures.compare_exchange_weak(failures, failures - 1)) {
    }
    // A handle of 0 means failure. Simulated failures report ERROR_NOT_ENOUGH_MEMORY, and FHandle
    // stays 0.
    const std::uintptr_t handle = failures > 0 ? 0 : _beginthreadex(nullptr, 0, &ThreadProc, this, 0, &id);
    if (!handle)
        throw EsbException("Thread creation error: " + std::to_string(failures > 0 ? ERROR_NOT_ENOUGH_MEMORY
                                                                                   : GetLastError()));
    FHandle = handle;
}

void TThread::WaitFor()
{
    if (FHandle)
        WaitForSingleObject(reinterpret_cast<HANDLE>(FHandle), INFINITE);
}

void TThread::DoTerminate()
{
    if (OnTerminate)
        OnTerminate(this);
}

unsigned __stdcall TThread::ThreadProc(void* Self)
{
    auto* thread = static_cast<TThread*>(Self);
    // A thread asked to terminate before it ran skips Execute but still runs DoTerminate.
    try {
        if (!thread->Terminated())
            thread->Execute();
    } catch (...) {
        thread->FFatalException = std::current_exception();
    }
    try {
        thread->DoTerminate();
    } catch (...) {
        if (!thread->FFatalException)
            thread->FFatalException = std::current_exception();
    }
    // Past the exchange no member is touched unless it returned kLetGo, because otherwise the
    // owner may free the object at once.
    thread->FFinished = true;
    // A thread let go of frees itself; nobody waits on its handle any more.
    if (thread->FState.exchange(kEnded) == kLetGo) {
        CloseHandle(reinterpret_cast<HANDLE>(thread->FHandle));
        thread->FHandle = 0;
        delete thread;
        --FLeftBehind;
    }
    return 0;
}

void TThread::LetGo(TThread* Thread)
{
    if (!Thread)
        return;
    if (!Thread->FHandle) {
        delete Thread;
        return;
    }
    // Counted first, so that a thread ending right now never takes the count below zero.
    ++FLeftBehind;
    // kEnded means ThreadProc has passed its exchange and will not free the object, so it is freed
    // here. Otherwise ThreadProc sees kLetGo and frees it.
    if (Thread->FState.exchange(kLetGo) == kEnded) {
        --FLeftBehind;
        delete Thread;  // ended already: its destructor's wait returns at once
    }
}

bool TThread::WaitLeftBehind(std::uint32_t TimeoutMs)
{
    // Polls every 20 ms until the deadline. With 100 ms that makes about five checks.
    const ULONGLONG end = GetTickCount64() + TimeoutMs;
    while (FLeftBehind > 0) {
        if (GetTickCount64() >= end)
            return false;
        Sleep(20);
    }
    return true;
}

namespace {

void PlainMessagePump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted again with its exit code, so the outer loop still ends.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// An atomic function pointer, so a pump can be installed from any thread.
std::atomic<TsbMessagePump> g_messagePump{&PlainMessagePump};

}  // namespace

void sbProcessMessages() { g_messagePump.load()(); }

// Null restores the plain pump.
void SetMessagePump(TsbMessagePump Pump) { g_messagePump = Pump ? Pump : &PlainMessagePump; }
