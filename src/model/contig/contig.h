#ifndef CONTIG_H
#define CONTIG_H

// One contig of the open assembly: the padded consensus (the Sequence part;
// '*' marks a pad column), the reads placed on it, the base segments, the two
// consensus position tables, the consensus tags and the displayable range.

#include <cstdio>
#include <iosfwd>
#include <set>

#include <vector>

#include "baseSegment.h"
#include "filename.h"
#include "locatedFragment.h"
#include "paddedFromUnpadded.h"
#include "readLists.h"
#include "unpaddedFromPadded.h"

class Assembly;
class ContigView;
class ContigWin;
class gotoList;
class snpInfo;
struct contigMatchTablesStruct;
struct primerType;
class subcloneTTemplate;
class contigEndPair;
class wholeReadItem;
class vekValVectorOfBool;
class experiment;
class distribution;
template <class T> class RWTValVector;
template <class T> class vekValVector;

// Throws the report for a position outside the displayable range.
[[noreturn]] void throwConsPosOutsideDisplayableRange(const Contig* pContig, int nConsPos, int nLine);

const int nLeftGap = 1;
const int nRightGap = 2;

class Contig : public Sequence {
 public:
  BaseSegArray baseSegArray_;
  contigMatchTablesStruct* pContigMatchTablesTopStrand_;
  contigMatchTablesStruct* pContigMatchTablesBottomStrand_;
  int nFirstDisplayableContigPos_;
  int nLastDisplayableContigPos_;
  readsSortedByReadName apLocatedFragment_;
  bool bReadListsNeedFixing_;
  readsSortedByLeftEndPosition apLocatedFragment2_;
  RWTPtrOrderedVector<LocatedFragment> apVeryLongReads_;
  // The padded length of the longest read in apLocatedFragment2_ (at least
  // as long: inserting a column of pads may lengthen a read, and this grows
  // with it). Filling a view looks back this far from its left end, and no
  // further, for reads that reach into the stretch.
  int nLongestReadInLeftEndList_;
  unpaddedFromPadded unpaddedFromPadded_;
  paddedFromUnpadded* pPaddedFromUnpadded_;
  bool bPaddedFromUnpaddedIsValid_;
  bool bChanged_;
  RWTPtrOrderedVector<tag> aConsensusTags_;
  bool bComplemented_;

  // working state of automatic finishing
  // error model of automatic finishing: one entry per unpadded position,
  // reaching past both contig ends into the gaps (indexed from an offset)
  vekValVector<double>* pCumulativeErrors_;
  vekValVector<double>* pUnpaddedErrorProbabilities_;
  vekValVector<double>* pOriginalUnpaddedErrorProbabilities_;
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
  int nEndOfNeighbourContig_[3];
  // the contig-end pair that justifies the link at each end (null after a
  // squeeze, or when none)
  contigEndPair* pContigEndPair_[3];
  // placed in a scaffold during the current contig-order run
  bool bInAScaffold_;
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
  bool bReadDepthFromAceClipping_ = false;
  RWTValVector<int>* pReadDepthArray_;
  bool bDiscrepanciesAreCached_;
  vekValVectorOfBool* paDiscrepanciesNotIndels_;
  vekValVectorOfBool* paDiscrepanciesJustIndels_;
  int nDiscrepanciesCacheMinDiscrepantReads_;
  int nDiscrepanciesCacheMaxDepthOfCoverage_;
  int nDiscrepanciesCacheIgnoreBasesBelowThisQuality_;
  bool bDiscrepanciesCacheIgnoreOtherReadsStartingAtSameLocation_;
  bool bDiscrepanciesCacheJustListIndels_;
  bool bDiscrepanciesCacheIgnoreIfListedBasesInConsensus_;
  RWCString soDiscrepanciesCacheIgnoreIfTheseBasesInConsensus_;
  bool bUserDefinedNumberingSet_;
  int nUserDefinedStartNumber_;
  void* pKimuraBranchProb_;
  LocatedFragment* pReferenceRead_;
  int nMultiSpeciesReportValue_;
  // Given once, when the contig is made, and never to another contig of the
  // process: a list made earlier tells this contig by it from a later one
  // that took its name or its address.
  const long lSerialNumber_;

  Contig(char* szName, int nReads, int nBaseSegments, bool bComplemented, Assembly* pAssembly);
  Contig(const RWCString& soName, Assembly* pAssembly);
  ~Contig();
  Contig(const Contig&) = delete;
  Contig& operator=(const Contig&) = delete;

  bool operator==(const Contig& c) const { return soName_ == c.soName_; }

  // ---- reads ----
  void addLocatedFragment(LocatedFragment* pLocFrag);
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
  bool bIsOnConsensus(int nPos) const { return 1 <= nPos && nPos <= length(); }
  int nGetFirstDisplayableContigPos() const { return nFirstDisplayableContigPos_; }
  int nGetLastDisplayableContigPos() const { return nLastDisplayableContigPos_; }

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
  void complement_coordinate(int& nPos) const { nPos = length() - nPos + 1; }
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
  void undoInsertColOfPads(int nConsPos) { deleteColumn(nConsPos, true); }
  void deleteColumn(int nConsPos, bool bMustBePad);
  // Takes out all the given columns (distinct, in any order) with the same
  // result as deleteColumn on each from the rightmost leftwards, but in one
  // pass over the consensus and the reads however many columns there are.
  void deleteColumns(std::vector<int> anConsPos, bool bMustBePad);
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
  // Whether the whole contig's consensus, as writeConsensusToFastaFile3
  // writes it without qualities and with the header it makes, is exactly
  // the nText bytes at pText (compared as they would be written).
  bool bWholeConsensusFastaIs(const char* pText, size_t nText);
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
  // A read leaves this contig (for another one, or to be deleted; the read
  // still exists): its "contigOrientation" items are no longer listed here.
  // The listed items are compared with the read's own, never followed.
  void takeOutWholeReadItemsOf(const LocatedFragment* pLocFrag);
  // A read joins this contig: its "contigOrientation" items are listed here,
  // as a load lists them.
  void addWholeReadItemsOf(const LocatedFragment* pLocFrag);
  void fixOrientation(RWCString& soErrorMessage);
  void unfixOrientation();
  int nGetMeanAlignedRegionOfReads();
  int nGetGoodPlaceForContigEndPairTag(int nWhichEnd);

  // ---- clone-end and start-numbering tags ----
  void lookForCloneEndTags2(RWTPtrOrderedVector<tag>* pCloneEndTags);
  bool bIsThereAStartNumberingConsensusTag() const;
  void setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();

  // ---- single signal ----
  // One line per read covering the position, in order of read names, on
  // standard error: the read name, its single-signal code there and its
  // unpadded position counted in its direction of sequencing.
  void printSingleSignalBases(int nUnpaddedConsPos);

  // ---- bulk read operations ----
  void highlightAllReads(bool bHighlight);
  void highlightAllReads() { highlightAllReads(true); }
  void unhighlightAllReads() { highlightAllReads(false); }
  void changeToXsInAllReads(int nConsPos, char cLeftOrRight);
  // Recomputes the consensus columns nStart..nEnd (clamped to the contig)
  // from the aligned parts of the reads. With bTagChanges a changed column
  // gets an "automatedEdit" tag naming its old base; with
  // bAlsoWhereBaseStays the quality of a column whose base stays is
  // recomputed too. The caller rebuilds the position tables afterwards.
  void recalculateConsensusBases(int nStart, int nEnd, bool bTagChanges, bool bAlsoWhereBaseStays);

  // ---- taking reads out of the contig (defined with the contig restructuring) ----
  // Takes the reads (all of this contig) out by the strategy the two
  // remove-reads settings choose. With sorvel.removeReadsWhatToDoIfZeroDepthRegions
  // "break" this contig no longer exists afterwards. pExtraReadsRemoved
  // receives the reads taken out too although not asked for (wholly
  // unaligned, or with too short an aligned region); each of them is a
  // contig of its own afterwards. bChecked: the caller has made the check
  // checkReadsBeforeRemoving makes, which is then not made again.
  void putReadsIntoTheirOwnContigs(readsSortedByReadName* pReadsToRemove, bool bTellUser, ContigWin* pContigWin,
                                   RWTPtrOrderedVector<LocatedFragment>* pExtraReadsRemoved, bool bChecked = false);
  void writeReadsToRemoveToEditHistoryFile(readsSortedByReadName* pReadsToRemove);
  void putReadsIntoTheirOwnContigsIntactContigsNoRecalculateConsensus(readsSortedByReadName* pReadsToRemove,
                                                                      bool bTellUser, ContigWin* pContigWin);
  void putReadsIntoTheirOwnContigsIntactContigsRecalculateConsensus(readsSortedByReadName* pReadsToRemove,
                                                                    bool bTellUser, ContigWin* pContigWin);
  void removeReadsAsAGroup(readsSortedByReadName* pReadsToRemove, bool bBreak, bool bRecalculate, bool bTellUser,
                           ContigWin* pContigWin,
                           RWTPtrOrderedVector<LocatedFragment>* pExtraReadsRemoved = nullptr);
  void sortOfRemoveRead(LocatedFragment* pLocFrag);
  void putReadsIntoTheirOwnContigsBreakContigs(readsSortedByReadName* pReadsToRemove, bool bTellUser,
                                               ContigWin* pContigWin,
                                               RWTPtrOrderedVector<LocatedFragment>* pExtraReadsRemoved,
                                               bool& bUserCancelled);

  // ---- depth statistics and consistency checks ----
  // mean number of read bases per consensus column (0 for an empty consensus)
  double dGetDepthOfCoverage();
  // the depth of good read bases per column, summarised; all 0 for an empty consensus
  void getDepthOfCoverage(int& nMin, int& nMax, int& nMedian, int& nMean);
  bool bIsSomeReadNotOnConsensus(RWCString& soErrors);
  void throwErrorIfReadsAreNotOnConsensus();
  void throwErrorIfUnpaddedPositionsArrayIsWrong();

  // ---- finishing support ----
  void getErrorInfo(int nUnpaddedStart, int nUnpaddedEnd, double& dSumOfErrors, int& nNumberOfBases,
                    double& dMeanError);
  // Per unpadded base: 0 no read, 1 reads of one subclone template, 2 of
  // several, 10000 whole-clone reads or a tag excluding finishing; kept in
  // pSingleSubcloneArray_ and copied to pSavedSingleSubcloneArray_.
  void pelorunSetSingleSubcloneArrays(bool bExamineDoNotFinishTags);
  void getSingleSubcloneInfo(int nUnpaddedStart, int nUnpaddedEnd, int& nSingleSubcloneBases);
  // The mean error probability of the consensus bases (pads and edited
  // bases skipped) times 1,000,000; -1 when no base counts.
  double dGetExpectedNumberOfErrorsPerMegabaseForConsensus();
  int nGetCurrentSingleSubcloneBases(int nUnpaddedStart, int nUnpaddedEnd);
  bool bIAmARealContig();

  // ---- problems array and PCR primer ranges ----
  // A new problems array, one byte of flags per unpadded base: 1 fewer than
  // two subclone templates, 2 a high-quality discrepancy, 4 under an
  // unaligned high-quality region; each kind added when asked for.
  void findProblemsInContig(bool bSingleSubcloneBases, bool bHighQualityDiscrepancies,
                            bool bUnalignedHighQualityRegions);
  void addSingleSubcloneBasesToProblemsArray();
  void addHighQualityDiscrepanciesToProblemsArray();
  void addUnalignedHighQualityRegionsToProblemsArray();
  // Whether a base of the range has a problem; the reason is the primer
  // rejection code of its lowest flag (9, 10, 11).
  bool bIsThereAProblemHere(int nUnpaddedStart, int nUnpaddedEnd, int& nReason);
  void getUnpaddedRangeForMakingPCRPrimers(int nWhichEnd, int& nUnpaddedStart, int& nUnpaddedEnd, bool& bEmpty);
  int nGetPaddedConsPosForMakingPCRPrimers(int nWhichEnd);

  // ---- vector end at a contig end ----
  // Which end of the vector (1 left, 2 right) continues this contig end, from
  // the reads that run past it into vector; answered once per end.
  bool bFindWhichEndOfVectorIsConnectedToContigEnd(int nWhichEnd, int& nWhichEndOfVector,
                                                   const RWCString& soLeftEndOfVector,
                                                   const RWCString& soRightEndOfVector);

  // ---- recalculated consensus qualities and editable sites ----
  void recalculateConsensusQualitiesNoChange(int nConsPosStart, int nConsPosEnd,
                                             RWTValOrderedVector<unsigned char>& aQualities);
  void recalculateConsensusQualitiesAndChange(int nConsPosStart, int nConsPosEnd);
  void appendListOfDifferencesBetweenRecalculatedAndOriginalConsensus(gotoList* pGotoList);
  void addEditableSites(gotoList* pGotoList);

  // ---- high-quality discrepancies ----
  void findMultipleHighQualityDiscrepancies(gotoList* pGotoList);
  void tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(int nConsPos);
  void searchForHighQualityDiscrepanciesWithReference(LocatedFragment* pReferenceRead, gotoList* pGotoList);

  // ---- read depth and consistent pair depth ----
  void calculateReadDepth();
  void calculateReadDepthIfNecessary();
  void figureOutConsistentForwardReversePairDepth();

  // ---- ends of the clone and neighbours across gaps ----
  // Whether that end (nLeftGap, nRightGap) is an end of the cloned insert;
  // decided once per end.
  bool bIsThisEndTheEndOfTheClone(int nWhichEnd);
  void determineWhetherEndOfClone(int nWhichEnd);
  bool bIsThisEndTheEndOfTheCloneCDNA(int nWhichEnd);
  bool bIsThisEndTheEndOfTheCloneGenomic(int nWhichEnd);
  // Appends a new contig-end pair for every end of another contig linked to
  // this end by enough templates; contigs already handled (by name) are
  // skipped.
  void findNeighborForOneGap2(int nWhichGap, const std::set<RWCString>& aContigsDone,
                              RWTPtrOrderedVector<contigEndPair>*& pPairs);
  // The gap estimated from templates spanning it; 0 when none can tell.
  int nGetGapSize(RWTValOrderedVector<subcloneTTemplate*>* pTemplates);

  // ---- scaffold positions ----
  Contig* pGetNextContigInScaffold(int nEnteredByEnd, bool& bComplemented, int& nEndOfNextContig);
  int nGetScaffoldPosFromUnpaddedConsPos(int nUnpaddedConsPos);
  int nGetUnpaddedConsPosFromScaffoldPosUnsafe(int nScaffoldPos);
  int nGetUnpaddedConsPosFromScaffoldPos(int nScaffoldPos);

  // ---- causes of low consensus quality ----
  void addMononucleotideRichRegionsToList(gotoList* pGotoList, int nUnpaddedStart, int nUnpaddedEnd,
                                          bool bRebuildPaddedPositions, bool& bFoundSome);
  void addDinucleotideRichRegionsToList(gotoList* pGotoList, int nUnpaddedStart, int nUnpaddedEnd,
                                        bool bRebuildPaddedPositions, bool& bFoundSome);
  void addStopsCausingLCQs(gotoList* pGotoList, bool bRebuildPaddedPositions);
  void addRunsAndMicrosatellitesCausingLCQs(gotoList* pGotoList, bool bRebuildPaddedPositions);
  bool bDoesPadIndicateAPossibleMisassemblyHere(LocatedFragment* pLocFragWithPad, int nConsPos);

  // ---- primer match tables and serious false matches ----
  // (Re)builds the 4-mer tables of both strands of the unpadded consensus.
  void setContigMatchTables();
  // Frees a table with all its chain blocks and clears the pointer.
  void freeContigMatchTables(contigMatchTablesStruct*& pTable);
  // Appends every place on either strand where the primer would also prime
  // with a score above the active maximum: the top-strand unpadded position
  // of the match's 3' end, this contig, and the strand.
  void addAllSeriousFalseMatchesInOneContig(primerType* pPrimer, RWTValOrderedVector<int>& aPositions,
                                            RWTValOrderedVector<Contig*>& aContigs,
                                            RWTValOrderedVector<bool>& aTopStrand);
  void addAllSeriousFalseMatchesInOneContigOneStrand(primerType* pPrimer, RWTValOrderedVector<int>& aPositions,
                                                     RWTValOrderedVector<Contig*>& aContigs,
                                                     RWTValOrderedVector<bool>& aTopStrand, bool bTopStrand);

  // ---- highly discrepant positions ----
  // With bMakeGotoList: one entry per position appended to pGotoList;
  // otherwise the positions go into paDiscrepanciesNotIndels_ and
  // paDiscrepanciesJustIndels_, reused while the contig and the criteria
  // stay the same.
  void navigateByHighlyDiscrepantPositions(int nMinDiscrepantReads, int nMaxDepthOfCoverage,
                                           int nIgnoreBasesBelowThisQuality, bool bJustListIndels,
                                           bool bIgnoreOtherReadsStartingAtSameLocation,
                                           bool bIgnoreIfListedBasesInConsensus,
                                           const RWCString& soIgnoreIfTheseBasesInConsensus, bool bMakeGotoList,
                                           gotoList* pGotoList);
  // Moves the entries into pGotoList, runs of indel positions merged into
  // one entry when sorvel.navigateByHighlyDiscrepantPositionsStopOnlyOnceAtAnIndel
  // is on; frees the temporary list.
  void addConsolidatedTempGotoListToGotoList(gotoList* pTempGotoList, gotoList* pGotoList);

  // ---- questionable consensus bases ----
  // Dispatches on the parameters' chosen rule ("majorityRule",
  // "sumQualities", "sumBestQualityEachStrand" or "all").
  void appendListOfQuestionableConsensusBases(gotoList* pGotoList);
  void appendListOfQuestionableConsensusBasesMajorityRule(gotoList* pGotoList);
  void appendListOfQuestionableConsensusBasesSumQualities(gotoList* pGotoList);
  void appendListOfQuestionableConsensusBasesSumBestQualityEachStrand(gotoList* pGotoList);
  void appendListOfQuestionableConsensusBasesAllAlgorithms(gotoList* pGotoList);
  // One line to the run's output file: per strand, the base with the
  // greatest quality sum at the column and whether it is tied.
  void quibReviewsRecalculateConsensusAlgorithms(const RWCString& soLine, int nConsPos);

  // ---- runs in the consensus ----
  // Finds every run of one repeated consensus base and fixes it.
  void fixRunsInConsensus();
  // Moves the pads of reads that show only the run's base to the right end
  // of the run, recomputes the run's consensus columns from the best base
  // on each strand and records a changed run in the runs navigation file.
  void maybeFixConsensusInRun(int nStartOfRunConsPos, int nEndOfRunConsPos, char cRunChar, int nUnpaddedStart,
                              int& nUnpaddedCounter);

  // ---- SNP genotypes ----
  // Examines one column; on return pSnp is a new call the caller owns, or
  // null, and soReason (passed empty) explains a column that cannot be
  // called.
  void calculateGenotypeAtConsPos(int nConsPos, bool bUnused, bool bReportAll, RWCString& soReason,
                                  snpInfo*& pSnp);
  // The calls of the whole contig, as navigation entries or as VCF data lines.
  void calculateGenotypes(gotoList* pGotoList, FILE* pVCF);

 private:
  int nScaffoldSegmentStart();
  int nScaffoldSegmentEnd();
  void addCompositionRichRegionsToList(gotoList* pGotoList, int nUnpaddedStart, int nUnpaddedEnd,
                                       bool bRebuildPaddedPositions, bool& bFoundSome, bool bTwoBases);
  void appendQuestionableConsensusEntry(gotoList* pGotoList, int nConsPos, int nBestClass, const RWCString& soSuffix);
  void initialiseMembers();
  void deleteAnalysisArrays();
};

// Sets the peppered flag over a range of positions of the editable-site search.
void pepperWindow(unsigned char* pFlags, int nConsPosLeft, int nConsPosRight);
int nCompareIntegers(const int* pn1, const int* pn2);

int nCompareReadsByPosition(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2);
int nCompareReadsLeftEnd(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2);
int nCompareReadsRightEnd(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2);

// True when read qualities are unknown (loaded without phd files): the read
// depth then counts each read over its ace file's quality clipping.
bool bReadDepthFromAceClipping();

#endif
