#ifndef GUIMAINLOOP_H
#define GUIMAINLOOP_H

// The event loop of a program with windows: every event dispatched, and
// whatever a callback lets escape shown in a message box; never returns.
class GuiApp;
[[noreturn]] void runMainLoopForever(GuiApp& guiApp);

#endif
