#ifndef GUICONTIGNAVIGATORS_H
#define GUICONTIGNAVIGATORS_H

// The searches of one contig that an aligned reads window starts; each
// shows its result in a navigator that belongs to the window.

#include <X11/Intrinsic.h>

class Contig;
class ContigWin;
class LocatedFragment;
class guiMultiContigNavigator;

// Every open reading frame of the contig's consensus, longest first, in a
// navigator "Open Reading Frames". All work is done by the constructor.
class guiSearchForOpenReadingFrames {
 public:
  Contig* pContig_;
  guiMultiContigNavigator* pGuiMultiContigNavigator_;
  guiSearchForOpenReadingFrames(Widget widParent, Contig* pContig, ContigWin* pContigWin);
};

// Regions covered by reads of only one strand and chemistry (or none), or
// by reads of only one subclone (or none).
void searchForSingleStrandedRegions(Widget widParent, Contig* pContig, ContigWin* pContigWin);
void searchForSingleSubcloneRegions(Widget widParent, Contig* pContig, ContigWin* pContigWin);

// The unaligned high-quality regions of the contig's reads.
void createUnalignedHighQualityNavigator(Widget widParent, Contig* pContig, ContigWin* pContigWin);

// "Enter Name of Reference Read": lists, for the read typed, every column
// where another read of the contig has a different good base; each OK opens
// a further navigator that belongs to the window. It stays open until
// Cancel.
class guiGetReferenceRead {
 public:
  bool bPoppedUp_ = false;
  Widget widPopupShell_ = nullptr;
  Widget widParent_ = nullptr;
  Widget widReferenceRead_ = nullptr;
  Contig* pContig_ = nullptr;
  LocatedFragment* pReferenceRead_ = nullptr;
  ContigWin* pContigWin_ = nullptr;

  guiGetReferenceRead() = default;
  ~guiGetReferenceRead();
  guiGetReferenceRead(const guiGetReferenceRead&) = delete;
  guiGetReferenceRead& operator=(const guiGetReferenceRead&) = delete;
  void createWindow();
  void userPushedOK();
};

// ContigWin::compareReadsToReference.
void compareReadsToReference(ContigWin* pContigWin);

#endif
