#ifndef ASSEMBLY_H
#define ASSEMBLY_H

// The open assembly: its contigs in display order, the assembly-wide read,
// template and singlet indexes, the whole-assembly items of its ace file and
// the state that the assembly-wide features share. The assembly owns its
// contigs, its whole-assembly items and its indexes; the indexes hold
// pointers only.

#include <cstdio>
#include <iosfwd>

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
class fwdRevPair;
class GuiColorText;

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
  void* pContigEndPairArray_;
  RWTPtrOrderedVector<Contig> apScaffoldStartContigs_;
  RWTValOrderedVector<bool> aScaffoldIsCircular_;
  RWTPtrOrderedVector<Contig> apRealContigs_;
  bool bReadLengthStatisticsFound_;
  double dReadLengthMean_;
  double dReadLengthStandardDeviation_;
  RWCString soContigMap_;
  void* pFilteredInconsistentFwdRevPairs_;
  bool bHighestContigEndPairIDSet_;
  int nHighestContigEndPairID_;
  vekPtrOrderedVector2<Contig>* paContigsSortedByName_;
  RWTValOrderedVector<RWCString>* paBamFiles_;
  RWTValOrderedVector<RWCString>* paBamFileIDs_;
  RWTPtrOrderedVector<GuiColorText>* paGctForBamFiles_;
  int nNumberOfInconsistentFwdRevPairs_;
  bool bSkipFileOfPhdFiles_;
  vekValOrderedVectorOfRWCString aChromatDirectoryFiles_;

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
  void tryParsingUsingAceFileFormat1(const FileName& filAceFile, bool& bConsensusTagsFollow,
                                     long& nOffset);
  // reads the CT{ blocks from the byte offset to the end of the file
  void parseConsensusTagsInAceFileFormat1(const FileName& filAceFile, long nOffset);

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
  // Keeps copies of the ace file as <ace>.back and <ace>.back_orig.
  void saveACopyOfAceFileToBack();

  // ---- the edit-history journal (<ace file>.wrk) ----
  void writeEditToEditHistoryFile(const char* szFormat, ...)
      __attribute__((format(printf, 2, 3)));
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

// Writes one contig with its reads in the current or the old ace format.
void writeContigToAceFile(Contig* pContig, std::ostream& os, bool bOldFormat);

#endif
