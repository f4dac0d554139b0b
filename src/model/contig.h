/*
 * Declares the contig, which extends Sequence with the reads placed on the padded consensus, the
 * base segments that say which read supplies each column, tables between padded and unpadded
 * positions, and consensus tags. It also has many public fields of working state for finishing,
 * scaffolding, read depth and discrepancy checks, which other code reads and sets directly.
 * Reading a consensus base goes through ntGetCons, which enforces the displayable range before the
 * sequence bounds. The inline coordinate helpers map positions onto the reverse-complemented
 * contig by reflecting them about its length. Three free comparators at the end order reads for
 * sort routines that pass pointers to read pointers.
 */
#ifndef CONTIG_H
#define CONTIG_H

// One contig of the open assembly: the padded consensus (the Sequence part;
// '*' marks a pad column), the reads placed on it, the base segments, the two
// consensus position tables, the consensus tags and the displayable range.

#include <cstdio>
#include <iosfwd>

#include <vector>

#include "baseSegment.h"
#include "filename.h"
#include "locatedFragment.h"
#include "paddedFromUnpadded.h"
#include "readLists.h"
#include "unpaddedFromPadded.h"

class Assembly;
class ContigView;
class contigMatchTablesStruct;
class subcloneTTemplate;
class wholeReadItem;
class vekValVectorOfBool;
class experiment;
class distribution;
template <class T> class RWTValVector;

// Throws the report for a position outside the displayable range.
[[noreturn]] void throwConsPosOutsideDisplayableRange(const Contig* pContig, int nConsPos, int nLine);

// End numbers, 1 for the left end and 2 for the right; the three-element per-end arrays below use
// the same numbering and leave slot 0 empty.
const int nLeftGap = 1;
const int nRightGap = 2;

// Positions in the inherited Sequence are 1-based and padded: nGetStartConsensusIndex is 1 and
// nGetEndConsensusIndex is length(), and the unpadded numbering also starts at 1.
class Contig : public Sequence {
 public:
  // This is a member, not a pointer, so the contig's segments are destroyed with it; its deleted
  // copy operations alone already make Contig uncopyable.
  BaseSegArray baseSegArray_;
  contigMatchTablesStruct* pContigMatchTablesTopStrand_;
  contigMatchTablesStruct* pContigMatchTablesBottomStrand_;
  // The displayable range, which ntGetCons checks before the consensus bounds; positions inside it
  // but outside 1..length() read as blanks rather than failing.
  int nFirstDisplayableContigPos_;
  int nLastDisplayableContigPos_;
  readsSortedByReadName apLocatedFragment_;
  bool bReadListsNeedFixing_;
  readsSortedByLeftEndPosition apLocatedFragment2_;
  RWTPtrOrderedVector<LocatedFragment> apVeryLongReads_;
  // The padded-to-unpadded table is held by value, while the reverse table sits behind a pointer
  // with its own validity flag, bPaddedFromUnpaddedIsValid_.
  unpaddedFromPadded unpaddedFromPadded_;
  paddedFromUnpadded* pPaddedFromUnpadded_;
  bool bPaddedFromUnpaddedIsValid_;
  bool bChanged_;
  RWTPtrOrderedVector<tag> aConsensusTags_;
  bool bComplemented_;

  // working state of automatic finishing
  RWTValVector<double>* pCumulativeErrors_;
  RWTValVector<double>* pUnpaddedErrorProbabilities_;
  RWTValVector<double>* pOriginalUnpaddedErrorProbabilities_;
  RWTValVector<int>* pSingleSubcloneArray_;
  RWTValVector<int>* pSavedSingleSubcloneArray_;
  RWTValVector<int>* pSingleSubcloneReads_;
  RWTValVector<int>* pCumulativeSingleSubcloneArray_;
  double dTargetNumberOfErrors_;
  double dExpectedNumberOfErrors_;
  double dOriginalExpectedNumberOfErrors_;
  RWTValVector<unsigned char>* pReadsThatCouldImproveQualities_;
  RWTValVector<unsigned char>* pReadsThatCouldImproveQualities2_;
  RWTValVector<unsigned char>* pSavedReadsThatCouldImproveQualities_;
  RWTPtrOrderedVector<distribution>* pDistributions_;
  RWTPtrOrderedVector<distribution>* pSavedDistributions_;
  RWTValVector<double>* pSavedErrorProbabilities_;
  RWTPtrOrderedVector<experiment>* pExperimentCandidates_;
  RWTPtrOrderedVector<experiment>* pChosenExperiments_;
  RWTPtrOrderedVector<experiment>* pChosenUniversalPrimerExperiments_;
  // Records the assembly builds, one per template lying in this contig; a template whose reads
  // fall in several contigs has a separate record in each.
  RWTPtrOrderedVector<subcloneTTemplate> aSubcloneTemplates_;

  int nUnpaddedHighQualitySegmentStart_;
  int nUnpaddedHighQualitySegmentEnd_;
  int nOriginalUnpaddedHighQualitySegmentStart_;
  int nOriginalUnpaddedHighQualitySegmentEnd_;
  subcloneTTemplate* pFakeSubcloneTTemplateForWholeCloneReads_;

  bool bLeftEndOfCloneDetermined_;
  bool bLeftEndIsEndOfClone_;
  bool bRightEndOfCloneDetermined_;
  bool bRightEndIsEndOfClone_;
  bool bLeftEndDoNotExtendTag_;
  bool bRightEndDoNotExtendTag_;
  bool bLeftEndDoNotExtendTagDetermined_;
  bool bRightEndDoNotExtendTagDetermined_;
  bool bLeftEndDoNotMakePCRTag_;
  bool bRightEndDoNotMakePCRTag_;
  bool bLeftEndDoNotMakePCRTagDetermined_;
  bool bRightEndDoNotMakePCRTagDetermined_;

  // scaffold neighbours at each end (1 left, 2 right; slot 0 unused)
  Contig* pContig_[3];
  // Indexed like pContig_ above, by end number 1 or 2.
  int nEndOfNeighbourContig_[3];
  // contig-order links
  Contig* pContigOrderLink1_;
  Contig* pContigOrderLink2_;
  Contig* pContigOrderLink3_;
  Contig* pPreviousContigInOrder_;
  Contig* pNextContigInOrder_;
  bool bComplementedInScaffold_;
  int nScaffoldStart_;
  int nScaffoldEnd_;
  bool bVectorEndDetermined_[3];
  bool bVectorEndFound_[3];
  int nWhichEndOfVector_[3];
  int nScaffoldNumber_;
  RWTValVector<unsigned char>* pProblemsArray_;
  vekValVectorOfBool* pUnpaddedLocationsOfStops_;
  vekValVectorOfBool* pUnpaddedLocationsOfRuns_;
  RWTValOrderedVector<int> aConsistentFwdRevPairDepth_;
  int nSubcloneTemplatesForFwdRevPairDepth_;
  RWTPtrOrderedVector<subcloneTTemplate>* pSubcloneTemplatesForFwdRevPairDepth_;
  Assembly* pAssembly_;
  RWTPtrOrderedVector<wholeReadItem> aContigWholeReadItems_;
  bool bReadDepthCalculated_;
  int nReadDepthParameterUsed_;
  RWTValVector<int>* pReadDepthArray_;
  bool bDiscrepanciesAreCached_;
  vekValVectorOfBool* paDiscrepanciesNotIndels_;
  vekValVectorOfBool* paDiscrepanciesJustIndels_;
  int nDiscrepanciesCacheMinDiscrepantReads_;
  int nDiscrepanciesCacheMaxDepthOfCoverage_;
  int nDiscrepanciesCacheIgnoreBasesBelowThisQuality_;
  bool bDiscrepanciesCacheIgnoreOtherReadsStartingAtSameLocation_;
  bool bUserDefinedNumberingSet_;
  int nUserDefinedStartNumber_;
  void* pKimuraBranchProb_;
  LocatedFragment* pReferenceRead_;
  int nMultiSpeciesReportValue_;

  Contig(char* szName, int nReads, int nBaseSegments, bool bComplemented, Assembly* pAssembly);
  Contig(const RWCString& soName, Assembly* pAssembly);
  ~Contig();
  // Copying is deleted, as it already is for the member baseSegArray_.
  Contig(const Contig&) = delete;
  Contig& operator=(const Contig&) = delete;

  // Equality compares names alone, so two contigs with the same name are equal whatever their
  // reads or consensus.
  bool operator==(const Contig& c) const { return soName_ == c.soName_; }

  // ---- reads ----
  void addLocatedFragment(LocatedFragment* pLocFrag);
  // Counts apLocatedFragment_ only; the reads in apVeryLongReads_ are not added to the count.
  int nGetNumberOfFragsInContig() const { return apLocatedFragment_.length(); }
  LocatedFragment* pLocatedFragmentGet(int nIndex);
  LocatedFragment* pLocFragGetByName(RWCString soFragName);
  void fixReadLists();
  void sortReadsByPosition();
  // the reads in the order sortReadsByPosition gives them (changes nothing)
  std::vector<LocatedFragment*> aReadsByPosition() const;
  // puts the reads in that order (as aReadsByPosition gave it)
  void setReadsByPosition(const std::vector<LocatedFragment*>& aReads);
  ContigView* pGetContigView(int nStartConsPos, int nEndConsPos);
  void setChanged();
  int nDumpContig();

  // ---- positions ----
  int nGetUnpaddedSeqLength() override { return nGetUnpaddedEndIndex(); }
  int nGetStartConsensusIndex() const { return 1; }
  int nGetEndConsensusIndex() const { return length(); }
  int nGetUnpaddedStartIndex() const { return 1; }
  int nGetUnpaddedEndIndex();
  int nGetFirstDisplayableContigPos() const { return nFirstDisplayableContigPos_; }
  int nGetLastDisplayableContigPos() const { return nLastDisplayableContigPos_; }

  // Order matters: a position outside the displayable range throws even if it lies on the
  // consensus, while one inside that range but outside 1..length() gives the blank Ntide(' ', 0).
  // E.g. with displayable range -20..1000 and length 950, positions -5 and 980 return the blank
  // and 1001 throws.
  Ntide ntGetCons(int nConsPos) const {
    if (nConsPos < nFirstDisplayableContigPos_) throwConsPosOutsideDisplayableRange(this, nConsPos, __LINE__);
    if (nConsPos > nLastDisplayableContigPos_) throwConsPosOutsideDisplayableRange(this, nConsPos, __LINE__);
    if (nConsPos < 1 || nConsPos > length()) return Ntide(' ', 0);
    return (*this)[nConsPos];
  }
  int nUnpaddedIndex(int nPaddedPos);
  int nPaddedIndex(int nUnpaddedConsPos);
  void setUnpaddedPositionsArray();
  void setPaddedPositionsArray();
  // makes the unpadded-to-padded table current, rebuilding it when needed
  void makePaddedFromUnpaddedCurrent();
  void updateFirstDisplayableContigPos();
  void updateLastDisplayableContigPos();
  void updateFirstAndLastDisplayableContigPos();
  // Reflects a position about the contig's length: with length 100, position 1 becomes 100 and 30
  // becomes 71; applying it twice restores the position.
  void complement_coordinate(int& nPos) const { nPos = length() - nPos + 1; }
  // Reflects both ends and swaps them so start stays at or below end: with length 100, 10..30
  // becomes 71..91. nNewStart is taken before nEnd is overwritten, and nStart is read before it
  // changes.
  void complementEndPoints(int& nStart, int& nEnd) const {
    const int L = length();
    const int nNewStart = L - nEnd + 1;
    nEnd = L - nStart + 1;
    nStart = nNewStart;
  }

  // ---- consensus extraction ----
  void getPartOfConsensus(int nStartConsPos, int nLength, RWCString& soOut) const;
  void getPartOfComplementedConsensus(int nStartConsPos, int nLength, RWCString& soOut) const;
  char* szGetPartOfConsensus(int nStartConsPos, int nLength) const;
  RWCString soGetPartOfConsensusUpperOrLower(int nConsPosStart, int nConsPosEnd) const;
  void getPartOfUnpaddedConsensus(int nUnpaddedStart, int nLength, RWCString& soOut,
                                  bool bComplement, bool bRightwards);
  void getPartOfUnpaddedConsensusForCompareContigs(int nUnpaddedStart, int nLength,
                                                   RWCString& soOut, bool bComplement,
                                                   bool bSame);
  RWCString soGetUnpaddedConsensus() const;
  char* szGetUnpaddedConsensus(int& nLength, int nExtra);
  char* szGetUnpaddedConsensusToRightEnd(int nConsPosPadded) const;
  char* szGetPartUnpaddedConsensusToRight(int nStartConsPosPadded, int n) const;
  char* szGetUnpaddedConsensusToLeftEnd(int nConsPosPadded) const;
  char* szGetPartUnpaddedConsensusToLeft(int nConsPosPadded, int n) const;

  // ---- columns, complementing and consensus tags ----
  void insertColOfPads(int nConsPos);
  // Deletes the column again through deleteColumn, passing true for its bMustBePad.
  void undoInsertColOfPads(int nConsPos) { deleteColumn(nConsPos, true); }
  void deleteColumn(int nConsPos, bool bMustBePad);
  void complementContig();
  void complementConsensusTags();
  void addConsensusTag(tag* pTag);
  void removeConsensusTag(tag* pConsensusTag);
  void dumpConsensusTags();
  void writeConsensusTagsToAceFile(std::ostream& os);

  // ---- consensus export ----
  void writeConsensusToFastaFile2(bool bAlsoQualities, const FileName& filBases,
                                  const FileName& filQualities, bool bWholeContig,
                                  int nUnpaddedStart, int nUnpaddedEnd);
  void writeConsensusToFastaFile3(FILE* pBases, FILE* pQualities, bool bAlsoQualities,
                                  bool bWholeContig, int nUnpaddedStart, int nUnpaddedEnd,
                                  const RWCString& soHeader);
  void writeConsensusToPhdFile(const FileName& filPhd, bool bWholeContig, int nUnpaddedStart,
                               int nUnpaddedEnd);

  // ---- high-quality segment and names ----
  void setHighQualitySegment();
  int nGetHighQualitySegmentLengthUnpadded();
  int nGetUnpaddedClippedLowQualityBases(int nWhichEnd);
  void appendUnpaddedHighQualitySegment(RWCString& soOut, bool bComplement);
  void appendPartOfUnpaddedHighQualitySegment(RWCString& soOut, bool bComplement,
                                              int nUnpaddedPos, bool bNeighbourFirst);
  void appendPartOfUnpaddedConsensus(RWCString& soOut, bool bComplement, int nUnpadded1,
                                     int nUnpadded2);
  void getPartOfUnpaddedConsensusWithQuality(int nConsPosStart, int nConsPosEnd, bool bComplement,
                                             RWCString& soBases, RWTValOrderedVector<int>* pQualities);
  RWCString soGetFancyName() const;
  RWCString soGetAbbreviatedName() const;

  // ---- library duplicates, trimming and position text ----
  void eliminateLibraryDuplicates(ContigView* pContigView, int nConsPos);
  void eliminateLibraryDuplicates2(RWTPtrOrderedVector<LocatedFragment>* pReads, bool bTopStrand,
                                   int nConsPos);
  void trimConsensusOnRight(int nConsPos);
  RWCString soUnpaddedIndexPlusPads(int nConsPos);
  RWCString soUnpaddedIndexPlusPadsStartingAtUserDefinedPosition(int nConsPos);

  // ---- orientation ----
  void complementContigIfNecessary(RWCString& soErrorMessage);
  void fixOrientation(RWCString& soErrorMessage);
  void unfixOrientation();
  int nGetMeanAlignedRegionOfReads();
  int nGetGoodPlaceForContigEndPairTag(int nWhichEnd);

  // ---- clone-end and start-numbering tags ----
  void lookForCloneEndTags2(RWTPtrOrderedVector<tag>* pCloneEndTags);
  bool bIsThereAStartNumberingConsensusTag() const;
  void setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();

  // ---- bulk read operations ----
  void highlightAllReads(bool bHighlight);
  // Both forward to highlightAllReads(bool), one with true and one with false.
  void highlightAllReads() { highlightAllReads(true); }
  void unhighlightAllReads() { highlightAllReads(false); }
  void changeToXsInAllReads(int nConsPos, char cLeftOrRight);

 private:
  void initialiseMembers();
};

// Free comparators taking pointers to read pointers, the form used by sort routines that pass the
// addresses of array elements.
int nCompareReadsByPosition(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2);
int nCompareReadsLeftEnd(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2);
int nCompareReadsRightEnd(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2);

#endif
