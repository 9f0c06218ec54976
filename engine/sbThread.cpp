#include "sbThread.h"

#include "sbErrors.h"

#include <windows.h>

#include <process.h>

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
    FHandle = _beginthreadex(nullptr, 0, &ThreadProc, this, 0, &id);
    if (!FHandle)
        throw EsbException("Thread creation error: " + std::to_string(GetLastError()));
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
    thread->FFinished = true;
    return 0;
}

std::string ExceptionMessage(const std::exception_ptr& E)
{
    if (!E)
        return {};
    try {
        std::rethrow_exception(E);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}
