#ifndef BAM2ACE_H
#define BAM2ACE_H

// The BAM-to-ace conversion (-bam2Ace): for every region of a regions file,
// the reads that indexed BAM files align there become one contig of a new
// project (edit_dir with the ace file, phdball_dir with the phd balls, an
// empty phd_dir). The contig's consensus is the reference of the region,
// with pad columns where chosen reads carry insertions; of the reads only a
// subset is kept that still shows every allele up to the target depth.
//
// A region is converted in overlapping subregions, one at a time: the
// records of a subregion are fetched, their insertions give the padded
// columns, their alleles are counted per column, reads are chosen greedily
// with their mates, and the subregion's consensus and chosen reads go to
// the region's piece files at once. Reads that reach into the next
// subregion are carried there and written with it. At the end the pieces
// are joined into the ace file; the ace file, the phd balls and the mates
// file only appear, complete, when the whole run has succeeded.

#include <htslib/sam.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "filename.h"
#include "rwcstring.h"

class bamInputFile;
class commandLineOptions;
class LocatedFragment;
class safeOutputFile;

// One region of the regions file: a contig of the new assembly.
class region {
 public:
  RWCString soSequenceName_;
  int n1Start_ = 0;
  int n1End_ = 0;
  // the tag groups of the line ("tag: type start end ..."), trimmed
  RWCString soTags_;
};

// A reference sequence: its bases follow one blank, so that index p is
// reference position p.
class oneChromosome {
 public:
  RWCString soName_;
  RWCString soSequence_;
};

struct paddedRead;

// An owned copy of one BAM record with the conversion's bookkeeping.
class bamRead {
 public:
  bamRead(const bam1_t* pRecord, int nBamFile);
  bamRead(const bamRead& other);
  ~bamRead();
  bamRead& operator=(const bamRead&) = delete;

  // By read name (bytes); for equal names the first of a pair first.
  bool operator<(const bamRead& other) const;
  // Equal names and the same first-of-pair state.
  bool operator==(const bamRead& other) const;

  bam1_t* pBam1_;
  int nBamFile_;
  bool bDecided_ = false;
  // ' ' undecided, 'c' chosen, 'w' cannot help, 'l' chosen and written
  // with the previous subregion
  char cWhyDecided_ = ' ';
  int nTableColumnLeftWithTrimmed_ = 0;
  int nTableColumnRightWithTrimmed_ = 0;
  int nHelpfulPositions_ = 0;
  bool bHelpful_ = false;
  // a read of this name (and pair state) is in the assembly already, or
  // comes earlier in this subregion: it is never placed
  bool bNameTaken_ = false;
  LocatedFragment* pLocFrag_ = nullptr;  // owned; set on carried copies
  // the record laid against the current subregion's columns, once made
  // (a copy carried into the next subregion starts without it)
  std::unique_ptr<paddedRead> pPadded_;
};

// How a record lies against the current subregion (its table columns, see
// bam2Ace::nGetTableColumnFromChrPos).
struct readPositions {
  int nLeftTrim = 0;   // the soft clip or insertion before the aligned part
  int nRightTrim = 0;  // and after it
  int n1ChrPosLeftWithTrimmed = 0;      // T1
  int n1ChrPosRightWithTrimmed = 0;     // T2
  int n1ChrPosLeftWithoutTrimmed = 0;   // A1
  int n1ChrPosRightWithoutTrimmed = 0;  // A2
  // the columns of the padded read's first and last characters (CT1, CT2)
  int nTableColumnLeftWithTrimmed = 0;
  int nTableColumnRightWithTrimmed = 0;
  // the columns of A1 and A2
  int nTableColumnLeftWithoutTrimmed = 0;
  int nTableColumnRightWithoutTrimmed = 0;
  // the counted part: offsets within the padded read, and the column of
  // the first (F); the last counted column is F + end - start
  int n0PaddedReadStart = 0;
  int n0PaddedReadEnd = -1;
  int n0TableColumnOfPaddedReadStart = 0;
  int nLastCountedColumn = -1;
  // 'a' within the left overlap, 'd' reaching out of it, 'e' within the
  // non-overlapping part, 'c' reaching into the right overlap, 'b' within
  // it, 'f' not in the subregion
  char cStatus = 'f';
};

// A record laid against the subregion's columns.
struct paddedRead {
  RWCString soName;       // with "/1" or "/2"
  std::string soBases;      // "*" where the read has no base in a column
  std::string soQualities;  // quality + 33 per character
  readPositions pos;
  int nAverageQuality = 0;  // of the record (nGetAverageReadQuality)
};

// The conversion's counters, printed at the end of the run.
struct bam2AceCounters {
  long nFoundMate = 0;
  long nMateNotAlreadyChosen = 0;
  long nMatesThatDontHelp = 0;
  long nReadsMappedToSubregion = 0;
  long nMateIsUnmapped = 0;
  long nReadIsUnpaired = 0;
  long nMateWrittenToFile = 0;
  long nMateChosen = 0;
  long nReadsChosenBecauseMates = 0;
  long nReadsChosenForAlleleFrequencies = 0;
};

class bam2Ace {
 public:
  bam2Ace(const FileName& filBamFile, const FileName& filBamFOF, const FileName& filRegionsFile,
          const FileName& filNewAceFile, const FileName& filDir);
  ~bam2Ace();
  bam2Ace(const bam2Ace&) = delete;
  bam2Ace& operator=(const bam2Ace&) = delete;

  // The whole conversion. Every failure leaves it as an exception; what the
  // run had written of the new project (apart from its empty directories)
  // is removed first.
  void doIt();

  // ---- set-up (bam2Ace.cpp) ----
  void initialization();
  void readBamFileList();
  // Each BAM file and the regions file can be opened for reading, or the
  // run ends before it has made any file (its log included).
  void checkInputsCanBeRead();
  void makeDirectories();
  void openBamFileAndIndex(int nBamFile);
  void closeBamFileAndIndex();
  void processAllRegions();
  void loadChromosome(const RWCString& soSequenceName, oneChromosome* pChromosome);
  void addReadsToRegion(region* pRegion);
  void addReadsToSubregion();

  // ---- the regions file (bam2AceRegions.cpp) ----
  // Opens, reads, sorts, merges and checks the regions file.
  void readRegionsFile();
  void readRegions();

  // ---- reads of a subregion (bam2AceReads.cpp) ----
  void prepareToGetInsertionsInReference();
  void fetchReadsInSubregion();
  void fetchReadsInSubregion2(const bam1_t* pRecord);
  void countInsertionsInSubregion();
  void getInsertionsInReferenceOneRead(const bam1_t* pRecord);
  void createTableForCountingAlleles();
  void countAlleles();
  void countAllelesInOneRead(bamRead* pRead);
  void calculateTargetAlleleFrequencies();

  // Unmapped, secondary or supplementary, or a record whose CIGAR or bases
  // cannot be laid out: never taken, never counted.
  static bool bIsBadRead(const bam1_t* pRecord);
  // The subregion test: fills the chromosome positions; true when the
  // record belongs to the current subregion.
  bool bIsReadSortOfInSubregion(const bam1_t* pRecord, readPositions& pos) const;
  // The chromosome positions and trims of a record; false for a bad read.
  bool bGetChrPositions(const bam1_t* pRecord, readPositions& pos) const;
  // The subregion test for a record whose positions are known.
  bool bIsInSubregion(const bam1_t* pRecord, const readPositions& pos) const;
  // The positions, columns, counting range and status of a record.
  void getVariousReadPositions(const bam1_t* pRecord, readPositions& pos) const;
  int nGetTableColumnFromChrPos(int n1ChrPos) const;
  int nGetAverageReadQuality(const bam1_t* pRecord) const;
  int nGetIndexFromTableColumnBase(int nColumn, int nBaseType) const { return nColumn * 6 + nBaseType; }
  size_t nGetIndexFromTableColumnBaseQuality(int nColumn, int nBaseType, int nQuality) const;
  static RWCString soGetReadNameWithSuffix(const bam1_t* pRecord);
  static RWCString soGetCigar(const bam1_t* pRecord);
  static RWCString soGetOperation(int nOperation);

  // ---- padded reads and reference (bam2AcePadding.cpp) ----
  // Lays the record against the subregion's columns; with status 'f' only
  // the positions are filled.
  void getPaddedRead(const bamRead* pRead, paddedRead& read) const;
  // The same, made once per record and subregion: the columns do not
  // change while a subregion's reads are counted and chosen.
  const paddedRead& paddedReadOf(bamRead* pRead) const;
  void getPaddedReferenceSequenceForSubregion(RWCString& soReference) const;
  void removeColumnsOfPadsFromReferenceAndReads(RWCString& soReference);

  // ---- choosing reads and mates (bam2AceChoosing.cpp) ----
  void chooseReads();
  void setHelpfulPositions(bamRead* pRead);
  // True when the read was placed.
  bool chooseThisRead(bamRead* pRead, bool bForAlleleFrequencies);
  void tryToChooseMateOfThisRead(bamRead* pRead, bamRead*& pMate);
  void rechooseRead(bamRead* pCarried);

  // ---- output (bam2AceOutput.cpp) ----
  void openNewPhdBall();
  void openOutputFiles(region* pRegion);
  void writeToFiles(const RWCString& soPaddedReference);
  void closeAndCatOutputFilesForRegion(region* pRegion);
  void saveAssembly();
  void cleanUpTemporaryFilesAllRegions();
  // Removes what a failed run had written of the project's files.
  void discardUnfinishedOutput();

  // ---- state ----
  FileName filNewAceFile_;
  FileName filBamFile_;
  FileName filBamFOF_;
  FileName filRegionsFile_;
  RWCString soBaseName_;
  FILE* pRegionsFile_ = nullptr;
  std::vector<std::unique_ptr<region>> aRegions_;
  // the sequence lines as read, sorted
  std::vector<RWCString> aSequencesAndFastaFiles_;
  std::vector<FileName> aBamFiles_;
  std::vector<RWCString> aBamFileIDs_;
  std::vector<bool> aBamFileHeaderRead_;
  int nCurrentBamFile_ = -666;
  region* pCurrentRegion_ = nullptr;
  size_t nCurrentRegion_ = 0;  // its index in aRegions_
  oneChromosome* pCurrentChromosome_ = nullptr;
  RWCString soChemistry_;
  int n1CurrentSubregionChrPosStart_ = 0;
  int n1CurrentSubregionChrPosEnd_ = 0;
  int n1CurrentSubregionChrPosStartOfNonoverlappingRegion_ = 0;
  int n1CurrentSubregionChrPosEndOfNonoverlappingRegion_ = 0;
  bool bFirstSubregionOfRegion_ = false;
  bool bLastSubregionOfRegion_ = false;
  int n0CurrentSubregionTablePosStartOfNonoverlappingRegion_ = 0;
  int n0CurrentSubregionTablePosEndOfNonoverlappingRegion_ = 0;
  long long nReadsInAssembly_ = 0;
  int nReadsInContig_ = 0;
  int nPaddedConsensusWrittenForContig_ = 0;
  int nPaddedOffsetOfCurrentSubregion_ = 0;
  RWCString soSampleName_;

  std::vector<bamRead*> aBamReadsOfSubregion_;  // owned, sorted after the fetch
  std::vector<LocatedFragment*> aReadsCurrentSubregionButNotNext_;  // owned
  std::vector<bamRead*> aReadsBetweenPreviousAndCurrentSubregions_;  // owned
  std::vector<bamRead*> aReadsBetweenCurrentAndNextSubregions_;      // owned
  // names with suffix of chosen reads lying wholly in the right overlap,
  // passed to the next subregion, which fetches them again
  std::unordered_set<std::string> aReadsToNotBeChosenAgainFromLastTime_;
  std::unordered_set<std::string> aReadsToNotBeChosenAgainNextTime_;
  // with several BAM files, every name with suffix placed so far in the
  // run, so that a name that two files use is placed once (within one BAM
  // file a name and pair state belongs to one primary record)
  std::unordered_set<std::string> aNamesOfReadsPlaced_;

  bamInputFile* pBamFile_ = nullptr;
  FileName filDir_;
  FileName filPhdBall_;
  std::vector<FileName> aPhdBalls_;
  std::vector<std::unique_ptr<safeOutputFile>> aPhdBallFiles_;
  FILE* pPhdBall_ = nullptr;
  int nReadsInCurrentPhdBall_ = 0;
  RWCString soTime_;
  RWCString soDateTimeForTags_;

  std::vector<unsigned int> aPadsToInsert_;
  std::vector<int> aTableColumnFromChrPosWithinSubregion_;
  int nBigTablePaddedPositions_ = 0;
  std::vector<unsigned int> aBigTable_;
  std::vector<unsigned int> aTargetAlleleFrequences_;
  std::vector<unsigned char> aMinimumReadQualities_;

  // the region's pieces, the joined contigs and the mates file
  FileName filContigPiece_, filAFLinesPiece_, filRDLinesPiece_, filTempAceFile_;
  FILE* pContigPiece_ = nullptr;
  FILE* pAFLinesPiece_ = nullptr;
  FILE* pRDLinesPiece_ = nullptr;
  FILE* pTempAceFile_ = nullptr;
  bool bProcessingReadsBetweenPreviousAndCurrentSubregions_ = false;
  FileName filMatesFile_;
  std::unique_ptr<safeOutputFile> pMatesFile_;
  // 'u' not known yet, 'm' BAM and reference names match, 'w' the BAM
  // names lack the reference names' "chr"
  char cChrPrefixState_ = 'u';
  // for each region: the reference positions whose padded consensus
  // position a consensus tag needs, and those positions once written
  std::vector<std::vector<int>> aTagChrPositions_;
  std::vector<std::vector<int>> aTagPaddedPositions_;

  bam2AceCounters counters_;
  // settings read once at set-up
  int nSubregionSize_ = 10000;
  int nSubregionOverlap_ = 1000;
  int nMaxQuality_ = 60;
  bool bIgnoreTrimmed_ = true;
  int nTargetDepth_ = 20;
  double dMinAlleleFraction_ = 0.2;

 private:
  void writeLogLine(const RWCString& so);
  void recordTagPositions(const RWCString& soWritten, int n1FirstChrPos);
  void closePieces();
};

// One tag group of a region's tags text ("tag: type start end").
struct regionTag {
  RWCString soType;
  int n1Start = 0;
  int n1End = 0;
};
// The tag groups of a tags text that the regions file reader has accepted.
std::vector<regionTag> aTagGroupsOf(const RWCString& soTags);

// Deletes a placed read of the conversion with its whole-read items.
void deletePlacedRead(LocatedFragment* pLocFrag);

// The run mode's entry point, installed by the program.
void runBam2Ace(const commandLineOptions& options);

// Character classes of bases: A 0, C 1, G 2, T 3, pad 5, anything else 4.
extern const unsigned char aBaseTypeOfCharacter[256];
inline int nBaseTypeOf(char c) { return aBaseTypeOfCharacter[static_cast<unsigned char>(c)]; }

#endif
