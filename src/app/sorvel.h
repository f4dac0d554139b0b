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
class ContigWin;
class bamView;
class EditAction;
class selection;
class ChooseContig;
class guiMultiContigNavigator;
class compareContigs;
class GuiSearchForString;
class assemblyView;
class guiDisplayDigest;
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
  // The one selection of bases shared by all aligned reads and trace windows.
  selection* pSelection_ = nullptr;
  FileName filChromatDir_;
  RWCString soPhdDir_;
  ChooseContig* pChooseContig_ = nullptr;
  RWTPtrOrderedVector<guiMultiContigNavigator> apGuiMultiContigNavigator_;
  RWTPtrOrderedVector<compareContigs> apCompareContigs_;
  GuiSearchForString* pGuiSearchForString_ = nullptr;
  assemblyView* pAssemblyView_ = nullptr;
  RWTPtrOrderedVector<guiDisplayDigest> apGuiDisplayDigest_;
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

  // The ace file name of the open assembly, or null when none is open.
  const char* szGetCurrentAceFileName() const;

  // Called before the set of contigs or their reads changes: the template
  // lists and read mates are rebuilt when next asked for.
  void whatToDoBeforeModifyAssembly();

  // Aligned reads windows enter and leave the list themselves.
  void addNewContigWin(ContigWin* pContigWin);
  void removeContigWin(ContigWin* pContigWin);

  // The most recent edit on the undo stack, or null.
  EditAction* pGetLastEditAction() const;

  void addGuiMultiContigNavigator(guiMultiContigNavigator* pNavigator);
  // Takes it off the list, keeping the order of the others; false when it
  // was not there.
  bool bFoundAndDeletedThisCompareContigsFromList(compareContigs* pCompareContigs);
};

#endif
