#ifndef GUIBAMVIEW_H
#define GUIBAMVIEW_H

// The BAM view's start-up window (the list of reference sequences; a
// double click opens a Reads vs Reference window), its event loop, and the
// installation of the BAM view's windows and run modes into the program.

#include <X11/Intrinsic.h>

class bamView;
class commandLineOptions;

struct guiBamView {
  Widget widMainWindow_ = nullptr;
  Widget widMenuBar_ = nullptr;
  Widget widReferenceList_ = nullptr;
  bamView* pBamView_ = nullptr;

  void doIt();
  void createWindow();
  void displayListOfReferenceSequences();
  void userDoubleClickedReferenceSequence(void* pCallData);
  [[noreturn]] void eventLoop();
};

// The -lumrak (-bamview) mode.
void runBamView(const commandLineOptions& options);

// Installs the hooks through which the BAM view reaches its windows.
void installBamView();

#endif
