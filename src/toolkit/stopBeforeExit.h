#ifndef STOPBEFOREEXIT_H
#define STOPBEFOREEXIT_H

// Work that runs on a thread beside the main one (a file read ahead, a
// program started early) must end before the process does: once exit()
// begins, objects with static storage go one after another, and a thread
// still running could use one already gone. Each kind of such work
// registers a function that stops it (quickly, and harmlessly when none
// runs); the program's exit calls them all before anything else.

// Registers pfnStop (again: no effect). Any thread may call it.
void stopBeforeExit(void (*pfnStop)());

// Calls the registered functions, the last registered first.
void stopWorkBeforeExit();

#endif
