#ifndef GUIMINIASSEMBLY_H
#define GUIMINIASSEMBLY_H

// The window "Reassemble Some Contigs": two lists of contigs, the
// assembler's options and the choice for reads the new assembly leaves
// out; "Reassemble" runs the reassembly (with a cancel window) and, when
// the user accepts, merges the new contigs.

#include <X11/Intrinsic.h>

#include "listedContigs.h"
#include "miniassembly.h"

class guiMiniassembly : public miniassembly {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widReassembleButton_ = nullptr;
  Widget widOtherAssemblerOptions_ = nullptr;
  Widget widPutSingletsIntoSeparateContigs_ = nullptr;
  Widget widContigsToReassembleList_ = nullptr;
  Widget widAllContigsList_ = nullptr;
  Widget widMinscore_ = nullptr;
  Widget widMinmatch_ = nullptr;
  Widget widForcelevel_ = nullptr;
  // The contigs of the "All Contigs" list as it was filled: a contig chosen
  // there is found again by them, never by its place in the assembly, which
  // a change made while the window was open may have given another.
  listedContigs aAllContigsListed_;

  guiMiniassembly();
  ~guiMiniassembly() override;
  void createWindow();
  void putContigsInLeftContigsList();
  void putContigsInRightContigsList();
  void refreshRightList();
  void userPushedMoveHighlightedToRight();
  void userPressedClearRightListButton();
  void userPressedClearHighlightedContigsInRightListButton();
  // The run and, when accepted, the merge (which deletes this object).
  void userPushedReassembleButton();
};

// Runs the script in a process group of its own while a window offers
// "Cancel Miniassembly", which ends the whole group; returns when the
// script has ended or was cancelled.
void runScriptWithCancelWindow(const std::vector<std::string>& aArgv);

#endif
