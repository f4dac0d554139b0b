#ifndef GUIMAINLOOP_H
#define GUIMAINLOOP_H

// The event loop of a program with windows: every event dispatched, and
// whatever a callback lets escape shown in a message box; never returns.
class GuiApp;
[[noreturn]] void runMainLoopForever(GuiApp& guiApp);

// Shows the exception being handled as the event loop's handler does; call
// it only inside a catch block.
void showFailureAsTheEventLoopDoes();

// Runs a callback's work; a failure is shown as the event loop's handler
// shows what escapes a callback (for callbacks whose failures the user is
// to see in those words). Nothing is thrown back through the toolkit.
template <class Work>
void guiRunAsTheEventLoopHandles(Work&& work) {
  try {
    work();
  } catch (...) {
    showFailureAsTheEventLoopDoes();
  }
}

#endif
