// The binding's message handling through the application's. Its waits (sbProcessMessages) and the keep-alive that
// runs in place of the handlers after one of them failed (SetKeepAlive) handle messages as the application's loop
// does (key preview, dialog keys), and only on the thread that owns the windows. The program installs it at
// start-up, once the application object is initialised; tests install and remove it around the cases that need it.
#pragma once

void InstallApplicationMessageHandling();
// Back to none: the waits handle the calling thread's queue plainly, and no keep-alive runs.
void RemoveApplicationMessageHandling();
