#ifndef NAVIGATORSTATE_H
#define NAVIGATORSTATE_H

// What a navigator does, without its window: which entry a button or a
// double click goes to, the message a refused button shows, moving an
// aligned reads window to an entry, and saving the shown lines. The
// navigator window (guiMultiContigNavigator) only turns these into widgets.

#include "rwcstring.h"

class ContigWin;
class gotoItem;
class gotoList;

// The navigator's buttons, and a double click on a line of its list.
enum navigatorControl {
  eNavigatorGo,
  eNavigatorPrev,
  eNavigatorNext,
  eNavigatorSave,
  eNavigatorUserButton,
  eNavigatorDismiss,
  eNavigatorDoubleClick
};

struct navigatorAction {
  enum kind { eDismiss, eError, eSave, eUserCallback, eGoTo, eNothing };
  kind eKind = eNothing;
  RWCString soMessage;  // eError
  int nTarget = -1;     // eGoTo: the 1-based list position
  int nSelected = -1;   // eUserCallback: the selected position, -1 for none
};

extern const char szNavigatorEmptyListMessage[];
extern const char szNavigatorNothingSelectedMessage[];

class navigatorState {
 public:
  gotoList* pGotoList_ = nullptr;     // shown in its order; never freed here
  int nCurrentPosition_ = -1;         // 1-based entry last gone to; -1 before the first
  ContigWin* pContigWin_ = nullptr;   // the aligned reads window it belongs to, or null
  bool bUserButtonWorksWithEmptyList_ = false;

  int nGetNumEntries() const;
  const gotoItem* pGetEntry(int nPosition) const;  // 1-based

  // The meaning of a control, given the 1-based selected line (-1: none).
  // Next and Prev step from the entry last gone to, not from the selection.
  navigatorAction actionFor(navigatorControl eControl, int nSelected) const;

  // Makes entry nPosition (1-based) the current one and, when it has a
  // contig, moves an aligned reads window there: the navigator's own window
  // when it shows that contig, else an open window of the contig or a new
  // one; the cursor goes on the entry's read, or on the consensus; the
  // window is raised and, when the settings ask, traces are shown.
  void goTo(int nPosition);

  // Writes the display line of every entry, one per line, nothing else,
  // through the safe-output path. SysRequestFailed "Unable to open file
  // <path> for writing" with the system's error when it cannot.
  void saveList(const RWCString& soPath) const;
};

// Moves an aligned reads window to the entry (nothing for an entry without
// a contig): pOwnWindow when it shows the entry's contig, else an open
// window of that contig or a new one; the cursor goes on the entry's read,
// or on the consensus; the window is raised and, when the settings ask,
// traces are shown. Returns the window moved, or null.
ContigWin* pMoveAlignedReadsWindowToItem(const gotoItem* pItem, ContigWin* pOwnWindow);

// The left and right edge, on a form's 100-unit scale, of button nButton
// (from 0) of nButtons in a row.
void getNavigatorButtonSpan(int nButton, int nButtons, int& nLeft, int& nRight);

// The heading text: the lines joined by line ends; the third only when it
// is not empty.
RWCString soNavigatorHeadingText(const RWCString& soHeading1, const RWCString& soHeading2,
                                 const RWCString& soHeading3);

#endif
