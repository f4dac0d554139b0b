#ifndef GUIPRIMERWINDOWS_H
#define GUIPRIMERWINDOWS_H

// The primer windows of the aligned reads window: picking a sequencing
// primer at a place (the "Primers" list, its Accept Primer button, the
// relaxation and explanation windows), the Check Primer dialog, and the two
// steps of picking a PCR primer pair with its "PCR Primer Pairs" list.

#include <X11/Intrinsic.h>

class Contig;
class ContigWin;

void guiPickPrimer(ContigWin* pContigWin, int nPaddedPos, bool bTopStrand, bool bWholeCloneTemplate);
void guiPickFirstPCRPrimer(ContigWin* pContigWin, int nPaddedPos, bool bTopStrand);
void guiPickSecondPCRPrimer(ContigWin* pContigWin, int nPaddedPos, bool bTopStrand);
void guiCancelPickingPCRPrimers();

// The Check Primer dialog; deletes itself when dismissed.
class guiCheckPrimer {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widLeftPosition_ = nullptr;
  Widget widRightPosition_ = nullptr;
  Widget widReverseToggle_ = nullptr;
  Widget widSubcloneToggle_ = nullptr;
  Widget widParent_ = nullptr;
  Contig* pContig_ = nullptr;

  guiCheckPrimer(Widget widParent, Contig* pContig) : widParent_(widParent), pContig_(pContig) {}
  ~guiCheckPrimer();
  guiCheckPrimer(const guiCheckPrimer&) = delete;
  guiCheckPrimer& operator=(const guiCheckPrimer&) = delete;
  void display();
  void userPushedCheckPrimer();
};

void guiOpenCheckPrimer(ContigWin* pContigWin);

// Makes the window hooks of the aligned reads window call these.
void installPrimerWindows();

#endif
