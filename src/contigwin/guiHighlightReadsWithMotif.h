#ifndef GUIHIGHLIGHTREADSWITHMOTIF_H
#define GUIHIGHLIGHTREADSWITHMOTIF_H

// The "Highlight Reads With String at Cursor" dialog: the user types or
// pastes a string, sets the cursor, and OK highlights the reads that spell
// the string from the cursor rightwards. Made with new; deleted by OK once
// the search has run, by Cancel, or when its window closes.

#include <X11/Intrinsic.h>

class ContigWin;

class guiHighlightReadsWithMotif {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widStringField_ = nullptr;
  ContigWin* pContigWin_;

  explicit guiHighlightReadsWithMotif(ContigWin* pContigWin) : pContigWin_(pContigWin) {}
  ~guiHighlightReadsWithMotif();
  guiHighlightReadsWithMotif(const guiHighlightReadsWithMotif&) = delete;
  guiHighlightReadsWithMotif& operator=(const guiHighlightReadsWithMotif&) = delete;

  void createWindow();
  void userPushedOK();
};

#endif
