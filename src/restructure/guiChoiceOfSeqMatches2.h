#ifndef GUICHOICEOFSEQMATCHES2_H
#define GUICHOICEOFSEQMATCHES2_H

// The two "Sequence Matches" windows: the list of the -displayMatches
// start-up (guiChoiceOfSeqMatches2, which owns its displayMatches) and the
// assembly view's list of the matches chosen by a click
// (guiChoiceOfSeqMatches). A line and "Show Alignment" (or a double click)
// open a Compare Contigs window with the match's alignment.

#include <X11/Intrinsic.h>
#include <Xm/List.h>

#include "displayMatches.h"
#include "rwtptrorderedvector.h"

class assemblyView;
class seqMatch;

// The text of one line of the -displayMatches list.
RWCString soLineOfSeqMatch2(const seqMatch* pMatch);
// The text of one line of the assembly view's list.
RWCString soLineOfClickedSeqMatch(const seqMatch* pMatch);

class guiChoiceOfSeqMatches2 : public displayMatchesWindowLayer {
 public:
  displayMatches* pDisplayMatches_;
  Widget widParent_;
  Widget widPopupShell_ = nullptr;
  Widget widShowAlignmentButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widScrolledList_ = nullptr;
  RWTPtrOrderedVector<seqMatch>* pSeqMatches_;

  guiChoiceOfSeqMatches2(displayMatches* pDisplayMatches, Widget widParent, RWTPtrOrderedVector<seqMatch>* pMatches);
  ~guiChoiceOfSeqMatches2() override;
  guiChoiceOfSeqMatches2(const guiChoiceOfSeqMatches2&) = delete;
  guiChoiceOfSeqMatches2& operator=(const guiChoiceOfSeqMatches2&) = delete;

  void createWindow();
  void loadWindowWithSeqMatches() override;
  void raiseWindow() override;
  void userWantsToShowAlignment(Widget widCallback, XmListCallbackStruct* pCallData);
};

class guiChoiceOfSeqMatches {
 public:
  assemblyView* pAssemblyView_;
  Widget widPopupShell_ = nullptr;
  Widget widShowAlignmentButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widScrolledList_ = nullptr;
  bool bBeingDestroyed_ = false;

  explicit guiChoiceOfSeqMatches(assemblyView* pAssemblyView);
  ~guiChoiceOfSeqMatches();
  guiChoiceOfSeqMatches(const guiChoiceOfSeqMatches&) = delete;
  guiChoiceOfSeqMatches& operator=(const guiChoiceOfSeqMatches&) = delete;

  void createWindow();
  void loadWindowWithClickedSeqMatches();
  void raiseWindow();
  void userWantsToShowAlignment(Widget widCallback, XmListCallbackStruct* pCallData);
};

// The assembly view's click on matches: opens the list when matches were
// chosen and it is not open; reloads and raises an open one.
void showClickedSeqMatches(assemblyView* pAssemblyView);

// Opens the Compare Contigs window of a match (a new comparison each time).
void showAlignmentOfSeqMatch(seqMatch* pMatch);

#endif
