/*
 * Runs the main loop forever; an exception escaping it is shown in an error box and the loop is
 * entered again.
 */
#include "guiMainLoop.h"

#include "guiApp.h"
#include "vek_exception.h"

void showFailureAsTheEventLoopDoes() {
  try {
    // Rethrows the active exception so its type can be matched.
    throw;
  } catch (RWInternalError& e) {
    GuiApp::popupErrorMessage(SORVEL_TOOLKIT_EXCEPTION_FORMAT, e.szGetMessage());
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) GuiApp::popupErrorMessage("Error (Sorvel exception): %s", e.szGetMessage());
  } catch (...) {
    GuiApp::popupErrorMessage("Error (exception of unknown type)");
  }
}

void runMainLoopForever(GuiApp& guiApp) {
  GuiApp::showHeldNotes();
  for (;;) {
    try {
      guiApp.mainLoop();
    } catch (...) {
      showFailureAsTheEventLoopDoes();
    }
  }
}
