/*
 * Connects the binding's waits and keep-alive to the application's message processing; removing it
 * sets both back to none.
 */
#include "sbMessageHandling.h"

#include "Application.h"
#include "sbCallBack.h"
#include "sbThread.h"

namespace {

void ApplicationMessages() { ui::Application::Instance().ProcessMessages(); }

}  // namespace

void InstallApplicationMessageHandling()
{
    SetMessagePump(&ApplicationMessages);
    SetKeepAlive(&sbProcessMessages);
}

void RemoveApplicationMessageHandling()
{
    SetMessagePump(nullptr);
    SetKeepAlive(nullptr);
}
