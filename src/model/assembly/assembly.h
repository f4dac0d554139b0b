#ifndef ASSEMBLY_H
#define ASSEMBLY_H

// The open assembly: its contigs in display order, the assembly-wide read,
// template and singlet indexes, the whole-assembly items of its ace file and
// the state that the assembly-wide features share. The assembly owns its
// contigs, its whole-assembly items and its indexes; the indexes hold
// pointers only.

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <vector>

#include "assemblyIndexes.h"
#include "filename.h"
#include "readLists.h"
#include "rwcregexp.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"
#include "vekPtrOrderedVector2.h"
#include "vekValOrderedVectorOfRWCString.h"

class Contig;
class LocatedFragment;
class tag;
class wholeAssemblyItem;
class singletInfo;
class experiment;
class expidAndLocatedFragment;
class contigEndPair;
class clScaffold;
class fwdRevPair;
class arrayOfFwdRevPairs;
class gotoItem;
class gotoList;
class subcloneTTemplate;
class GuiColorText;
class restrictionFragment;
class safeOutputFile;

// The ID of a tag that has none.
const long nNoTagID = -666;

class Assembly {
 public:
  FileName soAceFileName_;
  RWTPtrOrderedVector<Contig> dapContigs_;
  char cContigOrder_;  // 'k' as read, 'n' by name, 'u' by number of reads
  int nNumberOfReads_;
  bool bChanged_;
  bool bAppendToEditHistoryFile_;
  FILE* pEditHistoryFile_;
  // Records written to the edit journal so far, and changes without undo
  // that write no record (a tag's ID set in its window, a tag change
  // replayed from the journal): an undo compares their sum with the sum
  // after its edit to tell whether a change without undo came after that
  // edit.
  long nJournalRecordsWritten_ = 0;
  long nUnjournalledChangesWithoutUndo_ = 0;
  // The line where a block after the contigs begins that the end of the
  // file cut short (0 when none): what is appended to the file would be
  // read as part of that block.
  long nLineOfBlockCutByEndOfFile_ = 0;
  int nLastUsedOligoNumber_;
  long nHighestTagID_;
  RWTPtrOrderedVector<wholeAssemblyItem> apWholeAssemblyItems_;
  RWTPtrOrderedVector<RWCRegexp> apBadTemplatePatterns_;
  vekValOrderedVectorOfRWCString aBadTemplates_;
  RWTValOrderedVector<RWCString> aBadLibraries_;
  RWTValOrderedVector<RWCString> aPelorunDebugUniversalPrimerTemplates_;
  RWTValOrderedVector<bool> aPelorunDebugUniversalPrimerIsForward_;
  RWTValOrderedVector<RWCString> aPelorunDebugCustomPrimers_;
  bool bReadOnly_;
  RWCString soReadOnlyReason_;
  readsSortedByTemplateName* pReadsSortedByTemplateName_;
  bool bReadsSortedByReadNameOutOfDate_;
  readsSortedByReadName* pReadsSortedByReadName_;
  templatesSortedByName apTemplatesSortedByName_;
  RWTPtrOrderedVector<experiment>* pChosenExperiments_;
  void* pChosenPrimersForPelorunPCR_;
  void* pForwardUniversalPrimerPelorunExpTags_;
  void* pReverseUniversalPrimerPelorunExpTags_;
  RWTPtrOrderedVector<expidAndLocatedFragment> apExpidAndLocatedFragment_;
  RWTValOrderedVector<RWCString> aSingletReadNames_;
  RWTValOrderedVector<RWCString> aSingletPhdFiles_;
  singletsSortedByTemplateName* pSingletsSortedByTemplateName_;
  RWTPtrOrderedVector<singletInfo> apSinglets_;
  LocatedFragment* pModelRead_;
  RWTPtrOrderedVector<contigEndPair>* pContigEndPairArray_;
  RWTPtrOrderedVector<Contig> apScaffoldStartContigs_;
  RWTValOrderedVector<bool> aScaffoldIsCircular_;
  RWTPtrOrderedVector<Contig> apRealContigs_;
  bool bReadLengthStatisticsFound_;
  double dReadLengthMean_;
  double dReadLengthStandardDeviation_;
  RWCString soContigMap_;
  arrayOfFwdRevPairs* pFilteredInconsistentFwdRevPairs_;
  bool bHighestContigEndPairIDSet_;
  int nHighestContigEndPairID_;
  vekPtrOrderedVector2<Contig>* paContigsSortedByName_;
  RWTValOrderedVector<RWCString>* paBamFiles_;
  RWTValOrderedVector<RWCString>* paBamFileIDs_;
  RWTPtrOrderedVector<GuiColorText>* paGctForBamFiles_;
  int nNumberOfInconsistentFwdRevPairs_;
  bool bSkipFileOfPhdFiles_;
  vekValOrderedVectorOfRWCString aChromatDirectoryFiles_;
  // Template records of earlier rebuilds: reads, contig-end pairs and
  // primers may still point to them, so they live as long as the assembly.
  RWTPtrOrderedVector<subcloneTTemplate> apRetiredTemplates_;

  // An empty assembly named after its ace file; nothing is read. With
  // bMakeGlobal it becomes the current assembly.
  explicit Assembly(const FileName& filAceFile, bool bMakeGlobal = false,
                    bool bSkipFileOfPhdFiles = false);
  // The contigs and whole-assembly items are left to the process's end,
  // like the assembly itself; an abandoned assembly frees only its indexes.
  ~Assembly();
  Assembly(const Assembly&) = delete;
  Assembly& operator=(const Assembly&) = delete;

  // ---- the current assembly ----
  static Assembly* pGetCurrentAssembly();
  // set by the ace reader while it reads into an assembly
  static Assembly* pAssemblyBeingRead_;
  static void setCurrentAssembly(Assembly* pAssembly);

  // ---- contigs ----
  int nNumContigs() const { return dapContigs_.length(); }
  Contig* pGetContig(int nIndex) { return dapContigs_[nIndex]; }
  void addContig(Contig* pContig);
  Contig* pGetContigByName(const RWCString& soName);
  Contig* pGetContigByNameCaseInsensitive(const RWCString& soName);
  Contig* pGetContigByAbbreviatedName(const RWCString& soText);
  Contig* pGetContigByVariousNames(const RWCString& soText);
  Contig* pGetContigByVariousNamesCaseInsensitive(const RWCString& soText);
  void prepareForGetContigByNameFast();
  Contig* pGetContigByNameFast(const RWCString& soName);
  void freeContigsSortedByName();
  int nGetContigIndexByContig(Contig* pContig);

  // ---- reads ----
  LocatedFragment* pGetLocatedFragmentByName(const RWCString& soName);
  void setUpReadsSortedByReadName();
  void setReadsSortedByReadNameOutOfDate() { bReadsSortedByReadNameOutOfDate_ = true; }
  bool bAreThereDuplicateReads();
  void throwErrorIfThereAreDuplicateReads();

  // ---- naming ----
  RWCString soGetNewContigName();
  RWCString soGetNextOligoName();
  RWCString soGetOligoNameFromOligoNumber(int nOligoNumber);
  void perhapsIncreaseLastUsedOligoNumber(const RWCString& soOligoName);
  RWCString soGetFirstPartOfAceFileName() const;
  FileName filGetAceFileFullPathname() const;
  FileName filGetReadListFilename() const;

  // ---- not-editable state ----
  void setReadOnly(const RWCString& soReason);
  void clearReadOnly() { bReadOnly_ = false; }
  bool bIsReadOnly() const { return bReadOnly_; }

  // ---- contig order ----
  void sortContigsByName();
  void sortContigsByNumberOfReads();
  void removeContig(Contig* pContig);
  // The same for the contig's destructor: never throws; a contig that is
  // not in the list is reported on stderr and nothing changes.
  void removeContigQuietly(Contig* pContig) noexcept;
  // keeps a removed contig's copies of template records with the assembly's
  // earlier records, which may still be pointed to
  void retireTemplateCopiesOfContig(Contig* pContig) noexcept;

  // ---- tag IDs ----
  void findLargestTagIDSoFar(long nID);
  tag* pFindTagWithThisID(long nID);
  void lookForCloneEndTags3(RWTPtrOrderedVector<tag>* pTags);

  // ---- per-contig bulk operations ----
  void setAllPaddedPositionsArrays();
  void fixReadListsAllContigs();
  void setNumberOfReadsInAssemblyAccurate();
  void throwErrorIfReadsAreNotOnConsensus();

  // ---- read lengths ----
  // Mean and standard deviation of the reads' lengths from their first
  // sequenced base to the end of their high-quality segment, computed once.
  void getReadLengthStatistics(double& dMean, double& dStandardDeviation);
  void findReadLengthStatistics();

  // ---- templates and mates ----
  void setContigTemplateArrays();
  void setReadMates();
  void emptyReadsSortedByTemplateName();
  // Before a read of this assembly is deleted: the read leaves the template
  // lists (its template's record, that record's copies in the contigs still
  // in the assembly, the index of reads by template), which are then rebuilt
  // on their next use. The other reads of its template stay listed.
  void takeReadOutOfTemplateLists(LocatedFragment* pRead);
  subcloneTTemplate* pGetSubcloneTemplateByTemplateName(const RWCString& soTemplateName);
  void sortTemplatesByTemplateName();
  bool bTemplatesAreSortedAlphabetically();
  void sortContigTemplateArrays();
  void clearAndResizeContigTemplateArrays();
  int nGetNumberOfReadsInAssemblyWithTemplates();
  bool bDoesTheNumberOfTemplatesMakeSense();
  void setBadTemplateArray();
  void setBadLibraryArray();
  bool bIsThisTemplateOKNotBad(const RWCString& soTemplateName);
  bool bIsThisLibraryOKNotBad(const RWCString& soLibraryName);
  void flagAllSubclonesIfBadTemplateOrBadLibrary();
  void dumpTemplates();
  void setAllContigHighQualitySegments();

  // ---- libraries ----
  void assignLibrariesToSubcloneTTemplates();
  void calculateLibraryInsertSizeFromForwardReversePairs();
  void countReadsInEachLibrary();

  // ---- read and template reports (text windows) ----
  void showReadInfo();
  void showTemplateQualityInfo();
  void showTemplateInsertLocations();
  void showLibraryInfo();
  void dumpReadInfo();
  // The singlets of the ace file from their phd files, made afresh on each
  // call: every singlet with a phd file into pSingletsSortedByTemplateName_
  // (sorted by template), those whose phd file names an experiment also
  // into apSinglets_. A singlet without a phd file is reported on the run's
  // output and left out.
  void processSinglets();

  // ---- mates of highlighted reads ----
  void areThereMatesOfHighlightedReadsInOtherContigsEtc(
      Contig* pContig, RWTPtrOrderedVector<LocatedFragment>& aHighlightedReadsInOtherContigs,
      int& nHighlightedReadsInOtherContigs,
      RWTPtrOrderedVector<LocatedFragment>& aMatesInOtherContigsOfHighlightedReadsInThisContig,
      int& nMatesInOtherContigs);
  void highlightMatesOfHighlightedReads(Contig* pContig, bool bJustThisContig);
  void unhighlightAllReads();

  // ---- consensus of all contigs ----
  void writeConsensusOfAllContigsToFastaFile();
  // the records of every contig to an open file
  void writeConsensusOfAllContigsToFile(FILE* pFile);

  // ---- contig-end pairs and contig order ----
  void figureOutContigOrderAndOrientation();
  void figureOutRealContigs();
  void getUserDefinedContigEndPairs(RWTPtrOrderedVector<contigEndPair>& aPairs);
  void tryToMergeContigEndPairWithExistingScaffold(contigEndPair* pPair);
  void tryToMergeContigEndPairwithExistingScaffoldWhereBothEndsInUse(contigEndPair* pPair);
  void insertContigEndPairIfItIsNotAlreadyThere(contigEndPair*& pPair);
  contigEndPair* pGetContigEndPairForGap(Contig* pContigX, int nEndX, Contig* pContigY, int nEndY);
  RWCString soGetNextContigEndPairID();
  void setHighestContigEndPairID();

  // ---- scaffolds and the contig map ----
  void getScaffolds(RWTPtrOrderedVector<clScaffold>& aScaffolds);
  clScaffold* pCreateScaffold(int nScaffold);
  void setContigClonePositions(clScaffold* pScaffold);
  void getScaffoldBases(clScaffold* pScaffold, RWCString& soBases, bool& bLeftEndIsCloneEnd,
                        bool& bRightEndIsCloneEnd);
  void getContigAndPositionFromScaffoldPos(clScaffold* pScaffold, int nScaffoldPos, Contig*& pContig,
                                           int& nUnpaddedPos);
  void reverseScaffold(int nScaffold);
  int nGetScaffoldForContig(Contig* pContig);
  RWCString soGetContigMap();
  // Builds soContigMap_ as soGetContigMap does; with a fragment, also the
  // first and last character (from -1) of the contigs that hold its ends.
  void buildContigMap(const restrictionFragment* pFragment, int* pStart, int* pEnd);
  void showScaffoldsOfContigs();
  void createScaffoldsFromUserContigMap(const RWCString& soContigMap, int nStartPos, int nEndPos,
                                        RWTPtrOrderedVector<clScaffold>* pScaffolds, RWCString& soError);
  void printPotentialJoins();

  // ---- restriction fragments of scaffolds ----
  // Cuts the scaffold's bases at every site (the tables hold one 256-entry
  // acceptance table per site letter) on either strand and appends the
  // pieces as new predicted fragments, those that reach a vector/insert
  // junction to the second list; each takes the counter's value, which then
  // grows. The caller owns the fragments.
  void getRestrictionFragmentsForOneScaffold(const RWTPtrOrderedVector<unsigned char>& aSiteTables,
                                             RWTPtrOrderedVector<restrictionFragment>& aFragments,
                                             RWTPtrOrderedVector<restrictionFragment>& aJunctionFragments,
                                             clScaffold* pScaffold, int& nPositionOrder);
  // The first and last character of the predicted fragment's stretch in the
  // contig map text (rebuilt); both -1 when no contig of the map holds it.
  void findRestrictionFragmentInContigMap(const restrictionFragment* pRes, int& nStart, int& nEnd);

  // ---- forward/reverse pair consistency ----
  void figureOutConsistentForwardReversePairDepthOfAllContigs(bool bDoNotShowSpecifiedTemplates);
  void filterInconsistentFwdRevPairs();
  int nGetHowManyPairsToConfirmAnInconsistentFwdRevPair(int nInconsistentPairs);
  int nGetHowManyPairsToConfirmAnInconsistentFwdRevPair() {
    return nGetHowManyPairsToConfirmAnInconsistentFwdRevPair(nNumberOfInconsistentFwdRevPairs_);
  }
  float fGetPredictedMeanNumberOfConfirmingClusters2(int nConfirming);
  long long nGetAssemblyUnpaddedLength();

  // ---- assembly-wide problem lists ----
  void navigateByDifferenceBetweenRecalculatedAndOriginalConsensus();
  void navigateByHighQualityDiscrepanciesInAllReads(bool bOmitMostPads);
  void navigateToUnalignedReads();
  void navigateToUnalignedBaseSegments();
  void navigateByMultipleHighQualityDiscrepancies();
  void navigateByCertainOligoTags(const RWCString& soOligo);
  void navigateByTagsFindStringInComment(const RWCString& soText);
  void navigateByQuestionableConsensusBases();
  void findAllTagsOfAType(const RWCString& soTagType, RWTPtrOrderedVector<tag>* pTags);
  void userPushedTellQuelpToNotOverlapReadsDiscrepantAtThisLocation(const gotoItem* pItem, void* pNavigator);
  void getHighOrLowDepthOfCoverageRegions(bool bHighDepth, int nMinQuality, int nDepthThreshold,
                                          gotoList*& pGotoList);
  void showMicrosatellites();
  void showMononucleotideRichRegions();
  void showDinucleotideRichRegions();
  void showRunsCausingLCQs();
  void showRunsAndStopsCausingLCQs();
  void showStopsCausingLCQs();
  void showEditableLowConsensusQualityRegions();

  // ---- genotypes ----
  void calculateGenotypes();
  void navigateBySnps();
  void calculateGenotypesInfo();
  // the VCF header lines, dated soDate (yyyymmdd)
  static RWCString soGetVCFHeader(const RWCString& soDate, const RWTPtrOrderedVector<Contig>& aContigs);

  // ---- reports ----
  void printAssemblySummary();
  void printReadNamesInRegion();
  void showWholeAssemblyItems();
  void showReadChemistries();
  void printMinilibrariesSummaryFile(FILE* pFile);
  bool bReadLengthAndTracesLengthAreEqualAllReads();
  void debugging();

  // ---- loading (defined with the readers) ----
  // Loads the ace file (either format), completes the reads from phd balls
  // and phd files, resolves tag pointers, orients the contigs and checks
  // the reads. With bMakeGlobal the assembly is current from the start.
  Assembly(const char* szAceFile, bool bMakeGlobal, bool bSkipFileOfPhdFiles);
  void cleanUpAfterParsingAceFileFormat2();
  void readPHDBallsAndPHDFilesAndSetQualitiesAndPeakPositions();
  void readAndStoreChromatDir();
  void dealWithTagPointers();
  void complementContigsIfNecessary();
  void checkReadInfo();

  // ---- the old ace format ----
  // nLinesBeforeOffset: the lines of the file before the offset
  void tryParsingUsingAceFileFormat1(const FileName& filAceFile, bool& bConsensusTagsFollow,
                                     long& nOffset, long* pnLinesBeforeOffset = nullptr);
  // reads the blocks after the contigs (CT{, RT{, WA{) from the byte offset
  // to the end of the file, as the current format's reader does; the lines
  // are numbered on from nLinesBeforeOffset
  void parseConsensusTagsInAceFileFormat1(const FileName& filAceFile, long nOffset, long nLinesBeforeOffset = 0);

  // ---- saving ----
  // Writes new phd files for changed reads, then the whole assembly to a
  // temporary file beside the target that replaces the target only when
  // completely written and synced; the file then becomes the assembly's.
  // Any failure throws and leaves every earlier file and the assembly's
  // name as they were.
  void saveToFile(const char* szOutFilePath, bool bOldFormat);
  void clearAllChangedFlags();
  FileName filSaveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile();
  void saveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile(const FileName& filNewAceFile);
  // The interactive save: asks for a name through the installed save
  // dialogs; bNotSaved tells the caller whether nothing was saved.
  void saveAssembly(bool& bNotSaved, void* pParentWidget);
  // Keeps copies of the ace file as <ace>.back and <ace>.back_orig, for a
  // change of the ace file that is about to be made: the copies are written
  // whole under temporary names and appended to aBackups, in the order in
  // which they are to take their names, all together with the changed ace
  // file (see outputsNamedTogether), so that they are there exactly when
  // the change is.
  void saveACopyOfAceFileToBack(std::vector<std::unique_ptr<safeOutputFile>>& aBackups);
  // Refuses (InputDataError naming the file and the line) to append to an
  // ace file whose last block the end of the file cut short.
  void checkNothingCutAtEndOfAceFile() const;

  // ---- the edit-history journal (<ace file>.wrk) ----
  // One line, formatted printf-style.
  void writeEditToEditHistoryFile(const char* szFormat, ...)
      __attribute__((format(printf, 2, 3)));
  // A whole record of one or more lines (separated by newlines; a newline is
  // added after the last). Each line keeps at most 10,000 characters. The
  // record is written and flushed whole or, on failure, cut off again and
  // SysRequestFailed thrown. Nothing is written under -read_only.
  void writeRecordToEditHistoryFile(const RWCString& soRecord);
  // After a save into soSavedFile: the record "savedAs <file> <date>", when
  // the journal is open (edits were journalled), so that a later start on
  // this version can tell that its edits were saved. A failure to write it
  // is not an error of the save.
  void recordSaveInEditHistoryFile(const RWCString& soSavedFile);
  // Before a new journal replaces one that was not replayed: a non-empty
  // old journal is renamed to its name with the date and time appended.
  void keepOldEditHistoryFile(const FileName& filJournal);
  void closeEditHistoryFile();

  // ---- reading an ace file (defined with the ace reader) ----
  // Reads a current-format ace file into this assembly. Sets
  // bNotAceFormat2 (and reads nothing) when the first line is not an
  // assembly line. Throws on any error inside the contigs.
  void parseAceFile(const FileName& filAceFile, bool& bNotAceFormat2);

 private:
  void initialiseMembers();
};

// Numeric-aware contig order: contigs whose abbreviated names are numbers
// compare by those numbers; all other pairs compare by name. Total (see the
// definition), so that sorting by it is well defined.
int nCompareContigsByName(Contig** ppContig1, Contig** ppContig2);
// Plain byte-wise name order.
int nCompareContigsByName(const Contig** ppContig1, const Contig** ppContig2);
// Fewer reads first; equal counts in name order.
int nCompareContigsByNumberOfReads(Contig** ppContig1, Contig** ppContig2);

// Each read of the contig must have bases and lie at least in part on the
// consensus, unless none of it is aligned.
void throwErrorIfReadsAreNotOnConsensus(Contig* pContig);

// The read-length statistics over the given contigs' reads.
void findReadLengthStatisticsOfContigs(Contig* const* ppContigs, int nContigs, double& dMean,
                                       double& dStandardDeviation);

// Template order by name: -1, 0, 1.
int compareTemplates(const subcloneTTemplate** ppTemplate1, const subcloneTTemplate** ppTemplate2);
// Known insert sizes first, smaller first; then by name.
int compareTemplatesBySize(const subcloneTTemplate** ppTemplate1, const subcloneTTemplate** ppTemplate2);
// How many clusters of n or more of N inconsistent pairs would arise by
// chance over an assembly of L bases.
float fGetPredictedMeanNumberOfConfirmingClusters(int nConfirming, int nPairs, long long nAssemblyLength);

// Writes one contig with its reads in the current or the old ace format.
void writeContigToAceFile(Contig* pContig, std::ostream& os, bool bOldFormat);

#endif
