#ifndef BAMVIEW_H
#define BAMVIEW_H

// The BAM view: reference sequences (from a reference FOF) and indexed BAM
// files viewed against them. One object per process, reached through
// bamView::pGlobalBamView_. It holds the references, the open BAM files by
// BAM file number, the table from BAM reference id to name, the open
// "Reads vs Reference" windows, the regions swiped for an editor and the
// editor processes started on them. The -findBamProblems mode builds it
// without any window and uses its readers.

#include <sys/types.h>

#include "bamAccess.h"
#include "filename.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"
#include "vekValVector.h"

class bvAlignedReads;
class bvGotoItem;
class guiBamView;
class guiBVNavigator;

// A stretch of a reference swiped for the next editor; owned by the
// bamView's list.
class swipedRegion {
 public:
  FileName filReferenceFasta_;
  RWCString soBases_;
  RWCString soReferenceSequenceName_;
  int n1RefPosLeft_ = 0;   // 1-based, inclusive
  int n1RefPosRight_ = 0;  // 1-based, inclusive, never below the left end
};

// The order of the swiped-region list: by reference name, then left end.
int nCompareSwipedRegions(const swipedRegion** p1, const swipedRegion** p2);

class bamView {
 public:
  static bamView* pGlobalBamView_;

  FileName filBamFile_;
  FileName filBamFOF_;
  FileName filReferenceFOF_;
  FileName filCustomNavigationFile_;
  guiBamView* pGuiBamView_ = nullptr;
  RWTValOrderedVector<RWCString> aReferenceSequenceNames_;
  RWTValOrderedVector<FileName> aReferenceSequenceFiles_;
  RWTValOrderedVector<FileName> aBamFiles_;
  // The open file of each BAM file number, with its header and index.
  RWTPtrOrderedVector<bamInputFile> aSamFileHandles_;
  RWTValOrderedVector<RWCString> aReferenceIDToReferenceName_;
  RWTPtrOrderedVector<swipedRegion> aSwipedRegion_;
  RWCString soDateTimeOfLastStart_;
  RWTValOrderedVector<int> aPidsOfRunningSorvels_;
  RWTPtrOrderedVector<bvAlignedReads> aBVAlignedReads_;
  guiBVNavigator* pGuiBVNavigator_ = nullptr;
  // 'u' not yet known, 'm' reference names match the BAM targets, 'w' they
  // match once a leading "chr" is removed.
  char cReferenceNameConvention_ = 'u';

  // A second object is a program logic error.
  bamView(const FileName& filBamFile, const FileName& filBamFOF, const FileName& filReferenceFOF,
          const FileName& filCustomNavigationFile);
  // Only tests destroy it; the program keeps it until it exits.
  ~bamView();
  bamView(const bamView&) = delete;
  bamView& operator=(const bamView&) = delete;

  // The -lumrak mode: start-up window, readers, navigator, event loop.
  // Defined with the windows; never returns.
  [[noreturn]] void doIt();

  // Start-up readers.
  void readBamFiles();
  void readReferenceFOF();
  void testThisReferenceSequenceLine(const RWCString& soName, const FileName& filFasta);
  void referenceIDsAndReferenceNames();

  // The base names of the BAM files, separated by blanks.
  RWCString soGetBamFiles() const;
  // For each reference index the number of bases in its FASTA file (-1
  // when none was found). aLengths holds one element per reference.
  void getSequenceLengths(vekValVector<int>& aLengths);
  // The first reference of that exact name, -1 when none.
  int nGetReferenceSequenceIndex(const RWCString& soName) const;

  // Windows.
  void userDoubleClickedReferenceSequence(int nIndex);
  bvAlignedReads* pGetBVAlignedReadsForReference(int nReferenceIndex);
  bvAlignedReads* pGetBVAlignedReadsForReferenceOrMakeOne(int nReferenceIndex);
  void gotoGotoItem(bvGotoItem* pItem);
  void blinkAllCursors(bool bShow);

  // Swiped regions and the files written for the conversion.
  void mergeSorvelList();
  void createRegionsFile(FileName& filRegions);
  void createBamFilesFOF(FileName& filBamFOF);
  void readBam2AceOutFile(FileName& filDirectory, FileName& filAceFile,
                          FileName& filBam2AceOutputFile);
  // Runs the conversion on the listed regions and starts an editor on its
  // result, not waiting for the editor.
  void startSorvelOnAllRegions();

  // Child processes: the handler only notes that a child ended; the event
  // loop watches nGetChildTerminationFd and then calls
  // checkForSorvelTermination, which reaps.
  void establishHandlerForSorvelTermination();
  static int nGetChildTerminationFd();
  void checkForSorvelTermination();

  // Quit of the whole mode: asks first while editors run, kills them with
  // their descendants, ends the process with status 0.
  void quitBamView();

  // Installed by the windows: the yes/no question of Quit.
  static bool (*pfnAskYesNo_)(const RWCString& soQuestion);

 private:
  bvAlignedReads* pMakeWindowForReference(int nIndex);
};

// The source location line of this file's input errors.
RWCString soBamViewSourceNote(const char* szSourceFile, int nLine);
RWCString soBamViewOpenFailureNote(const char* szSourceFile, int nLine);

#endif
