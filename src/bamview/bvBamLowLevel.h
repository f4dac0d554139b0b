#ifndef BVBAMLOWLEVEL_H
#define BVBAMLOWLEVEL_H

// The BAM view's only reader of alignment records. For one BAM file of the
// BAM view (by its BAM file number), one reference and one stretch of it,
// it reads the records that touch the stretch in file order and counts:
// high-quality read bases of each type at each position, reads and
// improperly paired reads over each position or group of ten positions,
// and the mates of improperly paired reads. Positions are 1-based.
//
// Base types: A 0, C 1, G 2, T 3, any other read base or an insertion 4,
// a deletion 5. Unmapped, secondary and supplementary records never count;
// nor, in the two discrepancy scans, do records whose stored bases do not
// cover their CIGAR (SEQ "*") or whose CIGAR names no read base.

#include <htslib/sam.h>

#include "bvAlignedReads.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"
#include "rwtvalvector.h"
#include "vekValVector.h"

class bamInputFile;

const int nNumberFromBase3MaxValuePlus1 = 6;
extern const char cBaseFromNumber3[7];  // "acgtn*", the model's table
// The base type of a character.
int nNumberFromBase3(char c);

// The settings a scan reads, taken from the parameters when a scan starts.
struct bvScanSettings {
  int nHighQualityMinimum = 30;
  bool bIgnoreSoftTrimmed = false;
  bool bIgnoreReadsWithAverageQualityTooLow = true;
  int nIgnoreReadsWithAverageQualityBelow = 20;
  static bvScanSettings fromParameters();
};

class bvBamLowLevel {
 public:
  bamInputFile* pSamFile_ = nullptr;
  // A handle of the scanned BAM file that this scan reads instead of the BAM
  // view's, so that scans on several threads each read their own.
  bamInputFile* pOwnFile_ = nullptr;
  int nReferenceId_ = -1;
  bvScanSettings settings_ = bvScanSettings::fromParameters();

  // Window scan of [n1Left, n1Right] (one subregion of the window
  // [n1WindowLeft, n1WindowRight]): assigns the discrepancy counts and
  // adds to the quality-filtered depth of the positions (both indexed from
  // n1Left), adds each read once to the window's group difference arrays.
  // Nothing is touched when no record is accepted.
  void addToDiscrepanciesOneBamFileOneSubregion(
      int nBamFile, const RWCString& soReferenceName, int n1Left, int n1Right,
      vekValVector<int>& aNumberOfDiscrepanciesAtRefPos,
      vekValVector<int>& aQualityFilteredReadDepthAtRefPos, const RWCString& soReferenceBases,
      int n1WindowLeft, int n1WindowRight, RWTValVector<int>& aReadDepthAtGroupOfBases,
      RWTValVector<int>& aInconsistentReadPairDepthAtGroupOfBases);

  // Problem-finder scan of [n1Left, n1Right]: fills all five arrays from
  // n1Left (bFoundReads true) or, when no record is accepted, leaves them
  // (bFoundReads false).
  void addToDiscrepanciesOneBamFileOneSubregion2(
      int nBamFile, const RWCString& soReferenceName, int n1Left, int n1Right,
      vekValVector<int>& aDiscrepancies, vekValVector<unsigned char>& aMostCommonDiscrepantType,
      vekValVector<int>& aQualityFilteredDepth, vekValVector<int>& aReadDepth,
      vekValVector<int>& aInconsistentReadPairDepth, const RWCString& soReferenceBases,
      bool& bFoundReads);

  // Appends the mates of the improperly paired reads that overlap
  // [n1Left, n1Right] and whose mates are mapped; without
  // bStartingBeforeToo, only of those that start in it (a subregion after
  // the first of a scan).
  void addInconsistentMatesOneBamFile(int nBamFile, const RWCString& soReferenceName, int n1Left,
                                      int n1Right,
                                      RWTValOrderedVector<referenceAndPosition>& aInconsistentMates,
                                      bool bStartingBeforeToo = true);

  // One record's bases into the table of [n1Left, n1Right] (rows of six
  // counters from n1Left).
  void addToDiscrepanciesOneRead(int n1Left, int n1Right, const RWCString& soReferenceBases,
                                 const bam1_t* pRecord, int* pTable, long lEnd);
  void addToDiscrepanciesOneReadCigarJustM(int n1Left, int n1Right, const bam1_t* pRecord,
                                           int* pTable, long lEnd);
  // The group difference entries of one read.
  static void addToConsistentAndInconsistentReadDepth(const bam1_t* pRecord, long lEnd,
                                                      int n1WindowLeft, int n1WindowRight,
                                                      RWTValVector<int>& aReadDepth,
                                                      RWTValVector<int>& aInconsistentDepth);
  static int nGetAverageBaseQuality(const bam1_t* pRecord, long lQueryLength);

 private:
  template <class OnRecord>
  void walkRecords(int n1Left, int n1Right, bool bNeedBases, OnRecord onRecord);
  void openScanOfBamFile(int nBamFile, const RWCString& soReferenceName);
};

// The process-wide tabulation table: at least nRows rows of six counters,
// zeroed.
int* pGetZeroedTabulationTable(int nRows);

#endif
