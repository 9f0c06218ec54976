// A second program for the log writer's tests: starts the log writer as the program does, logs one line and ends.
// Where the line lands is for the test to look at; the exit code is 0 whatever happened to it.
#include "sbLogger.h"

int main()
{
    InitLogger();
    sbLog("from the helper");
    DoneLogger();
    return 0;
}
