#ifndef SORVEL_H
#define SORVEL_H

// The application object: one per process that works on an assembly. It
// holds the open assembly, the windows that show parts of it, the undo stack
// and the chromatogram and phd directory names. It is reached through
// SorVel::pGlobalSorVel_ and never destroyed; the process ends by exiting.

#include "filename.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Assembly;
class Contig;
class LocatedFragment;
class ContigWin;
class bamView;
class EditAction;
class selection;
class ChooseContig;
class guiMultiContigNavigator;
class compareContigs;
class GuiSearchForString;
class assemblyView;
class displayDigest;
class autoReport;
class displayMatches;

class SorVel {
 public:
  static SorVel* pGlobalSorVel_;
  static bool bSorVelCreated_;

  // The open assembly; null until one is loaded. It is set while the ace
  // file is still being read, so that failures during the load name it.
  Assembly* pAssembly_ = nullptr;
  // Aligned reads windows in order of opening; each adds and removes itself.
  RWTPtrOrderedVector<ContigWin> apContigWin_;
  bamView* pBamView_ = nullptr;
  // The undo stack, oldest first; it owns its actions.
  RWTPtrOrderedVector<EditAction> apEditAction_;
  // Undone edits, kept so that no later edit reuses their address.
  RWTPtrOrderedVector<EditAction> apUndoneEditAction_;
  // The one selection of bases shared by all aligned reads and trace windows.
  selection* pSelection_ = nullptr;
  FileName filChromatDir_;
  RWCString soPhdDir_;
  ChooseContig* pChooseContig_ = nullptr;
  RWTPtrOrderedVector<guiMultiContigNavigator> apGuiMultiContigNavigator_;
  RWTPtrOrderedVector<compareContigs> apCompareContigs_;
  GuiSearchForString* pGuiSearchForString_ = nullptr;
  assemblyView* pAssemblyView_ = nullptr;
  // The open digest windows in order of opening (each enters after its
  // search and leaves when deleted); the assembly view draws their digests.
  RWTPtrOrderedVector<displayDigest> apGuiDisplayDigest_;
  autoReport* pAutoReport_ = nullptr;
  displayMatches* pDisplayMatches_ = nullptr;

  // Publishes the object; a second construction ends the process with
  // status 255. The directories come from SORVEL_CHROMAT_DIR and
  // SORVEL_PHD_DIR when set (an empty value counts as set), else
  // "../chromat_dir" and "../phd_dir".
  SorVel();
  SorVel(const SorVel&) = delete;
  SorVel& operator=(const SorVel&) = delete;

  static const char* szGetSorvelVersion();

  // Loads the assembly of the ace file as the process's assembly. A failed
  // load shows the error with the path and ends the process with status 1;
  // after a good load -terminate ends it with status 0.
  void openAssemblyFile(const char* szAceFile);

  // An ace file that cannot be opened for reading (missing, unreadable, a
  // directory) ends the process with status 1 and one message on standard
  // error: "Unable to open file ", the path, the system's error and
  // "ace file = " with the path; the editor shows the message in an error
  // box as well before it ends. Batch modes call it before they create
  // any output file, so that such a run leaves nothing behind;
  // openAssemblyFile calls it first.
  static void endIfAceFileCannotBeOpened(const char* szAceFile);

  // The ace file name of the open assembly, or null when none is open.
  const char* szGetCurrentAceFileName() const;

  // Called before the set of contigs or their reads changes: the template
  // lists and read mates are rebuilt when next asked for.
  void whatToDoBeforeModifyAssembly();

  // Deletes the assembly view, if one is open, and clears its pointer.
  void deleteAssemblyView();
  // Opens the assembly view when the setting
  // sorvel.assemblyViewAutomaticallyStartWithSorvel asks for it at start-up;
  // a view that cannot be built is reported in an error box and the editor
  // goes on without it.
  void startAssemblyViewIfAsked();
  // After a change of the contigs made in the editor (a join, a tear, a
  // removal of reads): the change closed the assembly view, which showed the
  // old contigs; when one was open before the change, a new one opens on the
  // changed assembly. A view that cannot be built is reported in an error box.
  void reopenAssemblyViewAfterChange(bool bViewWasOpen);

  // Aligned reads windows enter and leave the list themselves.
  void addNewContigWin(ContigWin* pContigWin);
  void removeContigWin(ContigWin* pContigWin);

  // The most recent edit on the undo stack, or null.
  EditAction* pGetLastEditAction() const;

  void addGuiMultiContigNavigator(guiMultiContigNavigator* pNavigator);
  // Takes a navigator off the list, keeping the order of the others (a
  // navigator does so when it is destroyed); false when it was not there.
  bool bRemoveGuiMultiContigNavigator(guiMultiContigNavigator* pNavigator);
  // Takes it off the list, keeping the order of the others; false when it
  // was not there.
  bool bFoundAndDeletedThisCompareContigsFromList(compareContigs* pCompareContigs);

  // ---- the edit road ----
  // Applies the edit (made with new by the caller), stacks it and tells
  // every aligned reads window. A failure is shown once and rethrown as an
  // already-shown ExceptionBase; the caller then still owns the action.
  void doEditAction(EditAction* pEditAction, bool bWriteToEditHistoryFile);
  void doEditActionNoRefresh(EditAction* pEditAction, bool bWriteToEditHistoryFile);
  void doEditAction2(EditAction* pEditAction, bool bWriteToEditHistoryFile, bool bRefresh);
  // Undoes the top of the stack and tells every aligned reads window. A
  // failure, and an empty stack, is shown once and rethrown as an
  // already-shown ExceptionBase; the action then stays on the stack.
  void undoLastEditAction(bool bWriteToEditHistoryFile);
  // Deletes every stacked edit, most recent first.
  void disallowUndos();

  // ---- aligned reads windows ----
  ContigWin* pGetContigWinByContig(Contig* pContig);
  ContigWin* pGetSecondContigWinByContig(Contig* pContig);
  ContigWin* pPutContigInAContigWin(Contig* pContig, int nPaddedConsPos);
  ContigWin* pScrollExistingContigWinOrMakeNewContigWin(Contig* pContig, int nPaddedConsPos);
  ContigWin* pScrollExistingContigWinOrMakeNewContigWinAndSetCursorOnConsensus(
      Contig* pContig, int nPaddedConsPos);
  // A 1-based position of the main window's contig list or read list.
  void choseContig(int nPosition, bool bIsRead);
  // Shows a read where its own sequencing starts.
  void choseContig2(LocatedFragment* pLocFrag);
  // Shows the traces of a read at a padded consensus position.
  void popupTracesByConsensusPosition(LocatedFragment* pLocFrag, int nPaddedConsPos);
  void setAssemblyNameOnAllContigwins(const RWCString& soAceFileName);
  // Deletes every window, or every window of one contig, last first.
  void deleteAllContigWins();
  void deleteAllContigWinsForContig(Contig* pContig);
  void closeAllWindows();
  void blinkAllCursors(bool bBlinkOn);
  // Takes the cursor out of every window of the contig.
  void unsetAllCursorsForContig(Contig* pContig);
  // Redraws every window (clearing first), with or without its traces.
  void refreshAllContigWins();
  void refreshAllContigWinsAndAllTeditors();
  // New views for every window (no redraw), or for the windows of one
  // contig, which are then redrawn.
  void getNewContigViewsForAllContigWins();
  void getNewContigViewsAndRefreshAllContigWinsForContig(Contig* pContig);
  // True when a compare-contigs window uses the aligned reads window.
  bool bIsThisContigWinOnAnyCompareContigsWindow(ContigWin* pContigWin);

  // ---- opening an assembly and the start-up actions ----
  // The ace-file chooser, then the load and the main window's first state.
  void askUserForFileToOpen();
  void perhapsApplyEditHistoryFile(const RWCString& soAceFile);
  void updateContigListOnMainSorvelWindow();
  void startUpSorvelWithCustomNavigationFile(const FileName& filNavigation);
  void startUpSorvelAtMainContigPos(const RWCString& soValue);
  void startUpSorvelWithDisplayMatches(const FileName& filMatches);

  // ---- other actions of the main window ----
  void searchForString();
  // Asks about unsaved edits and ends the process, or returns to the editor.
  void quitSorvel();
  void showSorvelVersion();
  void showXResources();

  // ---- the gel scale of the restriction digest windows ----
  float fGetPositionOnGelFromRestrictionFragmentSize(int nFragSize);
  bool bCouldGetFragmentSizeFromGelPosition(float fGelPosition, int& nFragSize);
  float fInterpolateGelPosition(int nFragSize, int nFragSize1, float fPosition1, int nFragSize2,
                                float fPosition2);
  void getRangeOfFragmentIndicesForFragmentSize(int nFragSize, int& nRangeStart, int& nRangeEnd);
};

// Shows that a feature this build does not have is not available.
void popupFeatureNotAvailable(const char* szFeature);

// A line for the tests: appended to the file named by SORVEL_TEST_EVENTS
// when that variable is set; nothing otherwise.
void recordTestEvent(const RWCString& soLine);

#endif
