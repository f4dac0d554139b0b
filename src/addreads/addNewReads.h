#ifndef ADDNEWREADS_H
#define ADDNEWREADS_H

// The add-reads engine: every way of adding reads to the open assembly
// feeds it alignments of the new reads against the existing contigs, then
// runs its placing steps. The alignments come from the comparison program's
// text output ("ALIGNMENT", "SPLICED ALIGNMENT" and "DISCREPANCY" lines),
// from the read mapper (addTarvexRead) or, for -selectRegions, from its own
// selecting parser.

#include <cstdio>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "filename.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"
#include "trindleInfoForRead.h"
#include "vekValOrderedVectorOfRWCString.h"

class Assembly;
class Contig;
class LocatedFragment;
class addNewReadsWithExistingAlignments;
class contigEndReadList;
class targetedRead;
class readsSortedByReadName;

class contigInterval {
 public:
  Contig* pContig_ = nullptr;
  int nConsPosLeft_ = 0;
  int nConsPosRight_ = 0;
  bool bInUse_ = true;
  contigInterval(Contig* pContig, int nLeft, int nRight) : pContig_(pContig), nConsPosLeft_(nLeft), nConsPosRight_(nRight) {}
};

// One region of a reference sequence held by a contig (-selectRegions).
class regionOfSequenceInContig {
 public:
  RWCString soSequenceName_;
  int nStart_ = 0;
  int nEnd_ = 0;
  Contig* pContig_ = nullptr;
  bool operator<(const regionOfSequenceInContig& o) const {
    if (soSequenceName_ != o.soSequenceName_) return soSequenceName_ < o.soSequenceName_;
    return nStart_ < o.nStart_;
  }
};

// A file of this run's own work (the add-reads script's alignments), named
// by the time the guard goes: removed then, however the run ends, unless the
// settings keep temporary files.
class temporaryFileRemovedAtEnd {
 public:
  explicit temporaryFileRemovedAtEnd(const FileName& fil) : fil_(fil) {}
  ~temporaryFileRemovedAtEnd();
  temporaryFileRemovedAtEnd(const temporaryFileRemovedAtEnd&) = delete;
  temporaryFileRemovedAtEnd& operator=(const temporaryFileRemovedAtEnd&) = delete;

 private:
  const FileName& fil_;
};

class addNewReads {
 public:
  enum {
    nExistingAlignments = 0,
    nAddReads2SorvelScript = 1,
    nSelectRegions = 3,
    nAddNewReads2 = 4
  };

  int nMode_;
  bool bPutReadsThatDidNotAlignIntoTheirOwnContigs_ = false;
  bool bRecalculateConsensusQuality_ = false;
  int nLineNumber_ = 0;
  FileName filFileOfReadNames_;
  FileName filAlignmentsFile_;
  RWCString soCurrentReadName_;
  LocatedFragment* pCurrentLocFrag_ = nullptr;
  bool bCurrentReadComplemented_ = false;
  Contig* pCurrentContig_ = nullptr;
  vekValOrderedVectorOfRWCString aTryingToAddTheseReads_;
  RWTPtrOrderedVector<LocatedFragment> aLocatedFragmentsThatDidNotAlign_;
  RWTPtrOrderedVector<contigInterval> aContigIntervals_;
  RWTPtrOrderedVector<trindleInfoForRead> aTrindleInfoForReads_;
  int nFirstRecordWithoutBases_ = 0;
  addNewReadsWithExistingAlignments* pAddNewReadsWithExistingAlignments_ = nullptr;
  RWTValOrderedVector<FileName> aPhdBallsOfAlignmentFile_;
  RWTValOrderedVector<FileName> aPhdBallsOfAllAlignmentFiles_;
  // -selectRegions
  FileName filAceFile_;
  FileName filRegionsFile_;
  FileName filAlignmentsFOF_;
  std::vector<regionOfSequenceInContig> aRegions_;
  // -addNewReadsFromPhdBall: the region's targeted reads, by read name
  std::map<std::string, targetedRead*>* paTargetedReadsThisRegion_ = nullptr;
  // the phd file version each listed read is read from (-addNewReads lists
  // phd files; a name without a listed version reads version 1)
  std::map<std::string, int> aPhdVersionOfListedRead_;

  addNewReads(int nMode, const FileName& filFileOfReadNames);
  addNewReads(const FileName& filAceFile, const FileName& filRegionsFile, const FileName& filAlignmentsFOF);
  ~addNewReads();
  addNewReads(const addNewReads&) = delete;
  addNewReads& operator=(const addNewReads&) = delete;

  Assembly* pGetAssembly() const;

  // ---- alignment files ----
  void readAlignmentFile(const FileName& filAlignments);
  int nGetNumberOfAlignments(FILE* pFile);
  void readAlignmentFileHeaderToGetPhdBalls(FILE* pFile);
  bool bParseAlignmentsAndAddReads();
  void parseAlignmentsAndAddReads2(FILE* pFile);
  static FileName filMakeAlignmentsFilename();
  // A phd file's name (<read>.phd.<version>, with or without a directory):
  // the read's name and the version.
  static bool bIsPhdFileName(const RWCString& soName, RWCString& soReadName, int& nVersion);
  static int nCountPadsAndConvertFormat(RWCString& so);

  // ---- the new reads' bases ----
  void readPHDFilesForNewReads();
  void readPHDFilesJustForTagsAndWholeReadItems();
  void readBasesAndQualitiesForAddedReads();
  void readBasesAndQualitiesForSelectRegions();

  // ---- placing ----
  void insertPadsInContigs();
  // pRecords: the alignment records of this contig in their order, when the
  // caller has grouped them (a pass over all records for each contig would
  // grow with contigs times reads); else all records are looked through
  void insertPadsInOneContig(Contig* pContig, const std::vector<const trindleInfoForRead*>* pRecords = nullptr);
  // The same for several contigs (each once), with their records: the
  // reads already in them are re-padded a batch of contigs at a time, on
  // threads.
  void insertPadsInTheseContigs(
      const std::vector<std::pair<Contig*, const std::vector<const trindleInfoForRead*>*>>& aContigs);
  // the records of every contig that has any, in their order
  std::unordered_map<Contig*, std::vector<const trindleInfoForRead*>> aRecordsByContig() const;
  void insertPadsInNewReadsAndSetReadBases();
  void insertPadsInOneNewReadAndSetReadBases(trindleInfoForRead* pRecord);
  void convertVectorTagsToXsInNewReads();

  // ---- after placing ----
  void makeReadsThatDidNotAlignIntoTheirOwnContigs();
  bool bWasThisReadAdded(const RWCString& soReadName);
  void makeThisReadIntoItsOwnContig(const RWCString& soReadName, LocatedFragment* pLocFrag);
  void updateFirstAndLastDisplayableContigPositions();
  void recalculateConsensusQualityValues();
  bool bAreThereAnyDuplicates(RWCString& soMessage);
  void tellUserAllAboutIt2(RWCString& soReport);
  void createNavigationFile();

  // ---- the editor's road (the dialog and the windows are its Motif twin's) ----
  // Each check shows its error box and returns false.
  bool bCheckThatAceFileOnDiskIsCurrent();
  bool bCheckThatAllExecutablesExist();
  bool bCheckThatFOFExists();
  bool bRunAddReads2Sorvel();
  // After the alignments are parsed: the reads' phd data, pads, tags,
  // vector, own contigs, counts and qualities (the editor's steps 9 to 12).
  // When it throws, bContigsChangedBeforeTheError_ tells whether it had
  // begun to change the contigs (pads, reads placed), which may then be
  // left incomplete; its message then says so.
  void placeReadsOfTheEditor();
  bool bContigsChangedBeforeTheError_ = false;
  // The padded range a navigator shows for a new read, and the unpadded one.
  void getHighQualityRangeOfNewRead(const LocatedFragment* pRead, int& nPaddedStart, int& nPaddedEnd) const;

  // ---- the read mapper ----
  void addTarvexRead(const RWCString& soReadName, bool bComplemented,
                     const RWCString& soReadBasesWithGapsPossiblyComplemented, const RWCString& soGenomicBasesWithGaps,
                     const RWCString& soBasesWithoutGaps, RWTValOrderedVector<int>& aQualitiesWithoutGaps,
                     Contig* pContig, int nConsStart, int nConsEnd, int nPaddedConsStart, const RWCString& soTime);

  // ---- -selectRegions ----
  void doItSelectRegions();
  void readAndProcessRegions();
  void parseAndSelectAlignments();
  void parseAndSelectAlignmentsFromOneFile(const RWCString& soAlignmentFile);

  // ---- contig ends extended by reassembly ----
  // The lists of the ends, sorted by contigEndReadList::operator<; not owned.
  std::vector<contigEndReadList*> aContigEndReadLists_;
  // Shifts the alignments into contigs whose left end was extended by the
  // bases added there.
  void fixTrindleOutputCoordinates();
  // Merges the reassembly of one contig end (its ace file) into the contig:
  // the consensus beyond the end's reference read is added to the contig and
  // the other reads of the reassembled contig move into it, each keeping the
  // qualities of its earlier calls; their alignments are then ignored. A
  // reassembly without the reference read changes nothing (standard error
  // says why); one whose reference read differs from the consensus it was
  // cut from is an InputDataError.
  void openAceFileAndAlignReads(const FileName& filAceFile, contigEndReadList* pCERL);

  // Deletes every alignment record with its indels (the reads stay where
  // they are), so that a new set of alignments starts afresh.
  void clearAlignmentRecords();

  // the number of reads being added to each contig, reserved in its read
  // list when the first of them is put in
  std::map<Contig*, int> aReadsBeingAdded_;

 private:
  // the records by read name, so that a read aligned twice is added once
  std::map<std::string, trindleInfoForRead*> aRecordByReadName_;
  // the record taking discrepancy lines; null after an alignment line that
  // lost to an earlier alignment of its read (its discrepancies are skipped)
  trindleInfoForRead* pCurrentRecord_ = nullptr;
  bool bSkippingDiscrepancies_ = false;
  RWCString soLine_;  // the line being parsed, as read (with its newline)
  // where bReadLine reads each line (getline's buffer)
  char* szLineBuffer_ = nullptr;
  size_t nLineBufferCapacity_ = 0;

  bool bReadLine(FILE* pFile, RWCString& soLine);
  [[noreturn]] void throwFormatError(int nSourceLine, const RWCString& soText);
  void checkThatTrindleRunWithCorrectParameters(const RWCString& soFirstLine);
  void parseAlignmentHeaderLine(trindleInfoForRead*& pRecord);
  void parseOneDiscrepancyForOneAlignment(trindleInfoForRead* pRecord);
  void dispatchAlignmentLine(trindleInfoForRead*& pRecord);
  trindleInfoForRead* pTakeAlignment(const RWCString& soReadName, double dScore, bool bScoreKnown,
                                     LocatedFragment*& pLocFrag, Contig* pContig, bool bComplemented);
  void gatherReadsWithoutBases(readsSortedByReadName& aReads);
  void parseAlignmentHeaderLineSelectRegions(const RWCString& soLine, trindleInfoForRead*& pRecord, bool& bSelected);
  void parseOneDiscrepancyForOneAlignmentSelectRegions(const RWCString& soLine, const regionOfSequenceInContig* pRegion,
                                                        trindleInfoForRead* pRecord);
  const regionOfSequenceInContig* pCurrentRegion_ = nullptr;
  RWCString soChemistryOfExistingAlignments() const;
};

// Lines of text files read whole; words longer than this are refused.
const int nMaxWordLengthInInputLines = 4000;

#endif
