/*
 * Builds and tears down a contig and keeps its read lists, displayable range and consensus
 * position tables consistent. Reads live in the name-sorted apLocatedFragment_. addLocatedFragment
 * sets bReadListsNeedFixing_, and pGetContigView calls fixReadLists to rebuild the left-end-sorted
 * list and the very-long-read list before collecting the reads that overlap a stretch. Padded and
 * unpadded positions convert through two tables. The unpadded one rebuilds itself whenever its
 * length no longer matches the consensus. The padded one is rebuilt after setChanged clears
 * bPaddedFromUnpaddedIsValid_.
 */
#include "contig.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <vector>

#include "contigView.h"
#include "rwtvalvector.h"
#include "vekValVectorOfBool.h"
#include "vek_exception.h"
#include "modelHooks.h"
#include "modelSettings.h"
#include "vek_exception.h"

namespace {

// The counter is atomic, so contigs made on different threads still get distinct numbers. The
// first contig gets 1, and each later one gets the next integer.
long lNextContigSerialNumber() {
  static std::atomic<long> lLast(0);
  return ++lLast;
}

}  // namespace

// Only the first bound is compared, so any position not below nFirstDisplayableContigPos_ is
// reported against the last bound. nLine is the caller's line, which the message cites.
void throwConsPosOutsideDisplayableRange(const Contig* pContig, int nConsPos, int nLine) {
  RWCString soError = RWCString("nConsPos = ") + nConsPos;
  if (nConsPos < pContig->nFirstDisplayableContigPos_)
    soError += RWCString(" < nFirstDisplayableContigPos_ = ") + pContig->nFirstDisplayableContigPos_;
  else
    soError += RWCString(" > nLastDisplayableContigPos_ = ") + pContig->nLastDisplayableContigPos_;
  soError += RWCString(" in contig ") + pContig->soName_ + "\n(File 'contig.h', line " + nLine + ")";
  throw InputDataError(soError.data());
}

Contig::Contig(char* szName, int nReads, int nBaseSegments, bool bComplemented, Assembly* pAssembly)
    : Sequence(RWCString(szName)),
      baseSegArray_(nBaseSegments, this),
      apLocatedFragment_(nReads, (char*)"Contig.apLocatedFragment_"),
      apLocatedFragment2_(0, (char*)"Contig.apLocatedFragment2_"),
      apVeryLongReads_(0, (char*)"Contig.apVeryLongReads_"),
      aConsensusTags_(0, (char*)"Contig.aConsensusTags_"),
      aSubcloneTemplates_(0, (char*)"Contig.aSubcloneTemplates_"),
      aConsistentFwdRevPairDepth_(0, (char*)"Contig::aConsistentFwdRevPairDepth_"),
      aContigWholeReadItems_(0, (char*)""),
      lSerialNumber_(lNextContigSerialNumber()) {
  // initialiseMembers resets bComplemented_ to false and pAssembly_ to null. The two arguments
  // must therefore be stored after it, or they would be lost.
  initialiseMembers();
  bComplemented_ = bComplemented;
  pAssembly_ = pAssembly;
}

// Makes a contig with no reads and no base segments that is not complemented.
Contig::Contig(const RWCString& soName, Assembly* pAssembly)
    : Contig((char*)soName.data(), 0, 0, false, pAssembly) {}

void Contig::initialiseMembers() {
  setContainerName("contig sequence");
  pContigMatchTablesTopStrand_ = nullptr;
  pContigMatchTablesBottomStrand_ = nullptr;
  // The range starts as the empty 1..0. Reads added later widen it. For example, a read aligned at
  // 5..20 leaves the first position at 1 and sets the last to 20.
  nFirstDisplayableContigPos_ = 1;
  nLastDisplayableContigPos_ = 0;
  bReadListsNeedFixing_ = true;
  nLongestReadInLeftEndList_ = 0;
  pPaddedFromUnpadded_ = nullptr;
  bPaddedFromUnpaddedIsValid_ = false;
  bChanged_ = false;
  bComplemented_ = false;
  pCumulativeErrors_ = nullptr;
  pUnpaddedErrorProbabilities_ = nullptr;
  pOriginalUnpaddedErrorProbabilities_ = nullptr;
  pSingleSubcloneArray_ = nullptr;
  pSavedSingleSubcloneArray_ = nullptr;
  pSingleSubcloneReads_ = nullptr;
  pCumulativeSingleSubcloneArray_ = nullptr;
  dTargetNumberOfErrors_ = 0.0;
  dExpectedNumberOfErrors_ = 0.0;
  dOriginalExpectedNumberOfErrors_ = 0.0;
  pReadsThatCouldImproveQualities_ = nullptr;
  pReadsThatCouldImproveQualities2_ = nullptr;
  pSavedReadsThatCouldImproveQualities_ = nullptr;
  pDistributions_ = nullptr;
  pSavedDistributions_ = nullptr;
  pSavedErrorProbabilities_ = nullptr;
  pExperimentCandidates_ = nullptr;
  pChosenExperiments_ = nullptr;
  pChosenUniversalPrimerExperiments_ = nullptr;
  nUnpaddedHighQualitySegmentStart_ = -2;
  nUnpaddedHighQualitySegmentEnd_ = -2;
  nOriginalUnpaddedHighQualitySegmentStart_ = -2;
  nOriginalUnpaddedHighQualitySegmentEnd_ = -2;
  pFakeSubcloneTTemplateForWholeCloneReads_ = nullptr;
  bLeftEndOfCloneDetermined_ = false;
  bLeftEndIsEndOfClone_ = false;
  bRightEndOfCloneDetermined_ = false;
  bRightEndIsEndOfClone_ = false;
  bLeftEndDoNotExtendTag_ = false;
  bRightEndDoNotExtendTag_ = false;
  bLeftEndDoNotExtendTagDetermined_ = false;
  bRightEndDoNotExtendTagDetermined_ = false;
  bLeftEndDoNotMakePCRTag_ = false;
  bRightEndDoNotMakePCRTag_ = false;
  bLeftEndDoNotMakePCRTagDetermined_ = false;
  bRightEndDoNotMakePCRTagDetermined_ = false;
  for (int n = 0; n < 3; ++n) {
    pContig_[n] = nullptr;
    nEndOfNeighbourContig_[n] = 0;
    pContigEndPair_[n] = nullptr;
    bVectorEndDetermined_[n] = false;
    bVectorEndFound_[n] = false;
    nWhichEndOfVector_[n] = 0;
  }
  pContigOrderLink1_ = nullptr;
  pContigOrderLink2_ = nullptr;
  pContigOrderLink3_ = nullptr;
  pPreviousContigInOrder_ = nullptr;
  bInAScaffold_ = false;
  pNextContigInOrder_ = nullptr;
  bComplementedInScaffold_ = false;
  nScaffoldStart_ = -666;
  nScaffoldEnd_ = -666;
  nScaffoldNumber_ = -1;
  pProblemsArray_ = nullptr;
  pUnpaddedLocationsOfStops_ = nullptr;
  pUnpaddedLocationsOfRuns_ = nullptr;
  nSubcloneTemplatesForFwdRevPairDepth_ = 0;
  pSubcloneTemplatesForFwdRevPairDepth_ = nullptr;
  pAssembly_ = nullptr;
  bReadDepthCalculated_ = false;
  nReadDepthParameterUsed_ = -666;
  pReadDepthArray_ = nullptr;
  bDiscrepanciesAreCached_ = false;
  paDiscrepanciesNotIndels_ = nullptr;
  paDiscrepanciesJustIndels_ = nullptr;
  nDiscrepanciesCacheMinDiscrepantReads_ = -666;
  nDiscrepanciesCacheMaxDepthOfCoverage_ = -666;
  nDiscrepanciesCacheIgnoreBasesBelowThisQuality_ = -666;
  bDiscrepanciesCacheIgnoreOtherReadsStartingAtSameLocation_ = false;
  bDiscrepanciesCacheJustListIndels_ = false;
  bDiscrepanciesCacheIgnoreIfListedBasesInConsensus_ = false;
  bUserDefinedNumberingSet_ = false;
  nUserDefinedStartNumber_ = 1;
  pKimuraBranchProb_ = nullptr;
  pReferenceRead_ = nullptr;
  nMultiSpeciesReportValue_ = 0;
}

// Windows showing the contig are dropped first, while the contig is still whole. The assembly is
// told last. Each hook is optional and is skipped when not installed.
Contig::~Contig() {
  modelHooks& hooks = getModelHooks();
  if (hooks.pfnDeleteAllWindowsForContig) hooks.pfnDeleteAllWindowsForContig(this);
  // the reads stay alive for whoever moved them elsewhere
  while (apLocatedFragment_.length() > 0) apLocatedFragment_.removeLast();
  baseSegArray_.clearAndDestroy();
  delete pPaddedFromUnpadded_;
  pPaddedFromUnpadded_ = nullptr;
  deleteAnalysisArrays();
  if (hooks.pfnRemoveContigFromAssembly && pAssembly_) hooks.pfnRemoveContigFromAssembly(pAssembly_, this);
}

// The per-contig arrays of the analyses, which the contig owns.
void Contig::deleteAnalysisArrays() {
  // Each pointer is nulled after it is freed, so calling this twice never frees the same array
  // again.
  freeContigMatchTables(pContigMatchTablesTopStrand_);
  pContigMatchTablesTopStrand_ = nullptr;
  freeContigMatchTables(pContigMatchTablesBottomStrand_);
  pContigMatchTablesBottomStrand_ = nullptr;
  delete pProblemsArray_;
  pProblemsArray_ = nullptr;
  delete pReadDepthArray_;
  pReadDepthArray_ = nullptr;
  delete paDiscrepanciesNotIndels_;
  paDiscrepanciesNotIndels_ = nullptr;
  delete paDiscrepanciesJustIndels_;
  paDiscrepanciesJustIndels_ = nullptr;
  delete pSingleSubcloneArray_;
  pSingleSubcloneArray_ = nullptr;
  delete pSavedSingleSubcloneArray_;
  pSavedSingleSubcloneArray_ = nullptr;
}

// ---- reads ----

void Contig::addLocatedFragment(LocatedFragment* pLocFrag) {
  // The displayable range only ever widens here. A read at -30..400 on a contig ranging 1..350
  // makes the range -30..400.
  if (pLocFrag->nGetAlignStart() < nFirstDisplayableContigPos_)
    nFirstDisplayableContigPos_ = pLocFrag->nGetAlignStart();
  if (pLocFrag->nGetAlignEnd() > nLastDisplayableContigPos_)
    nLastDisplayableContigPos_ = pLocFrag->nGetAlignEnd();
  apLocatedFragment_.append(pLocFrag);
  // The name list is flagged unsorted. bReadListsNeedFixing_ makes the next view rebuild the
  // left-end and very-long lists, so the new read shows up there too.
  apLocatedFragment_.bSorted_ = false;
  bReadListsNeedFixing_ = true;
  if (getModelHooks().pfnSetAssemblyReadIndexStale && pAssembly_)
    getModelHooks().pfnSetAssemblyReadIndexStale(pAssembly_);
}

LocatedFragment* Contig::pLocatedFragmentGet(int nIndex) {
  // An out-of-range index throws a failed assertion instead of reading past the list.
  if (!((nIndex >= 0) && (nIndex < apLocatedFragment_.length())))
    throwFailedAssertion("contig.h", __LINE__, "(nIndex >= 0) && (nIndex < apLocatedFragment_.length())");
  return apLocatedFragment_[nIndex];
}

LocatedFragment* Contig::pLocFragGetByName(RWCString soFragName) {
  // Returns null when no read has that name. The assertion checks only a found read.
  LocatedFragment* pLocFrag = apLocatedFragment_.pFindReadByName(soFragName);
  if (pLocFrag) VEK_ASSERT(pLocFrag->soGetName() == soFragName);
  return pLocFrag;
}

// Rebuilds both derived lists from the name list. The name list keeps its own order.
void Contig::fixReadLists() {
  while (apLocatedFragment2_.length() > 0) apLocatedFragment2_.removeLast();
  while (apVeryLongReads_.length() > 0) apVeryLongReads_.removeLast();
  // Grows capacity for the worst case, where every read goes to the left-end list. It never
  // shrinks an earlier allocation.
  apLocatedFragment2_.increaseButNotDecreaseMaxLength(apLocatedFragment_.length());
  const int nMaxLength = nModelMaxLengthOfReadsInapLocatedFragment2();
  nLongestReadInLeftEndList_ = 0;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    // Reads longer than the model maximum go to apVeryLongReads_, which views test one by one. For
    // example, with a maximum of 1000 and reads of length 800, 1500 and 400, the very-long list
    // gets the 1500 read. The left-end list gets the other two, and nLongestReadInLeftEndList_
    // becomes 800.
    if (pLocFrag->length() > nMaxLength) {
      apVeryLongReads_.append(pLocFrag);
    } else {
      if (pLocFrag->length() > nLongestReadInLeftEndList_) nLongestReadInLeftEndList_ = pLocFrag->length();
      apLocatedFragment2_.append(pLocFrag);
      apLocatedFragment2_.bSorted_ = false;
    }
  }
  // The list is sorted once after all the appends rather than kept sorted on each append.
  apLocatedFragment2_.resort();
  bReadListsNeedFixing_ = false;
}

// Orders by align start only, so reads that start together compare equal.
int nCompareReadsByPosition(const LocatedFragment** ppLocFrag1, const LocatedFragment** ppLocFrag2) {
  const int n1 = (*ppLocFrag1)->nGetAlignStart();
  const int n2 = (*ppLocFrag2)->nGetAlignStart();
  return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

void Contig::sortReadsByPosition() { setReadsByPosition(aReadsByPosition()); }

std::vector<LocatedFragment*> Contig::aReadsByPosition() const {
  const int nReads = apLocatedFragment_.length();
  std::vector<LocatedFragment*> aReads;
  aReads.reserve(nReads);
  for (int n = 0; n < nReads; ++n) aReads.push_back(apLocatedFragment_[n]);
  // A stable sort keeps reads with equal starts in their name-list order. Repeated calls therefore
  // give the same sequence.
  std::stable_sort(aReads.begin(), aReads.end(), [](const LocatedFragment* p1, const LocatedFragment* p2) {
    return nCompareReadsByPosition(&p1, &p2) < 0;
  });
  return aReads;
}

// Overwrites the name list in place with the given order, so the list no longer matches its name
// sort and bSorted_ must be cleared.
void Contig::setReadsByPosition(const std::vector<LocatedFragment*>& aReads) {
  const int nReads = apLocatedFragment_.length();
  VEK_ASSERT(size_t(nReads) == aReads.size());
  for (int n = 0; n < nReads; ++n) apLocatedFragment_[n] = aReads[n];
  apLocatedFragment_.bSorted_ = false;
  bool bOk = true;
  // Every out-of-order neighbouring pair is reported before the throw. By then the list already
  // holds the bad order.
  for (int n = 1; n < nReads; ++n) {
    if (aReads[n - 1]->nGetAlignStart() > aReads[n]->nGetAlignStart()) {
      std::cerr << "reads " << n - 1 << " " << aReads[n - 1]->soGetName() << " and " << n << " "
                << aReads[n]->soGetName() << " are out of order." << std::endl;
      bOk = false;
    }
  }
  if (!bOk) throw InputDataError("qsort failed\n");
}

// Returns a new view of the reads overlapping nStartConsPos..nEndConsPos. The view also records
// the forward and reverse counts and the widest read prefix.
ContigView* Contig::pGetContigView(int nStartConsPos, int nEndConsPos) {
  if (!(nStartConsPos <= nEndConsPos)) throwFailedAssertion("contig.cpp", __LINE__, "nStartConsPos <= nEndConsPos");
  ContigView* pView = new ContigView(this, nStartConsPos, nEndConsPos);
  // The lists must be current before either list is scanned, or newly added reads would be missed.
  if (bReadListsNeedFixing_) fixReadLists();
  auto take = [&](LocatedFragment* pLocFrag) {
    pView->dapLocatedFragment_.append(pLocFrag);
    if (pLocFrag->bComplemented_)
      ++pView->nRevFrags_;
    else
      ++pView->nForFrags_;
    const int nPrefix = pLocFrag->soReadPrefix_.length();
    if (nPrefix > pView->nMaxCharsOfReadPrefix_) pView->nMaxCharsOfReadPrefix_ = nPrefix;
  };
  // The very-long list is not ordered by position, so each of its reads is tested for overlap in
  // full.
  for (int n = 0; n < apVeryLongReads_.length(); ++n) {
    LocatedFragment* pLocFrag = apVeryLongReads_[n];
    if (pLocFrag->nGetAlignStart() <= nEndConsPos && pLocFrag->nGetAlignEnd() >= nStartConsPos) take(pLocFrag);
  }
  // A read of the left-end list that starts further left than its longest
  // member ends before the stretch, so the walk starts there: the same reads
  // in the same order as starting at the setting's maximum length, without
  // stepping over thousands of positions of reads that cannot reach in.
  const long lSearchFrom = (long)nStartConsPos - nLongestReadInLeftEndList_;
  // The subtraction is done in long and then clamped, so a stretch starting near the lowest int
  // cannot wrap around. For example, a start of 5000 with a longest read of 800 searches from
  // 4200.
  const int nSearchFrom = lSearchFrom < -2147483647L ? -2147483647 : (int)lSearchFrom;
  int n = apLocatedFragment2_.nFindIndexOfMatchOrSuccessor(nSearchFrom);
  // A negative index means no read starts at or after the search point, so this list adds nothing.
  if (n >= 0) {
    for (; n < apLocatedFragment2_.length(); ++n) {
      LocatedFragment* pLocFrag = apLocatedFragment2_[n];
      // The list is sorted by left end, so the first read starting past the stretch ends the walk.
      if (pLocFrag->nGetAlignStart() > nEndConsPos) break;
      if (pLocFrag->nGetAlignEnd() >= nStartConsPos) take(pLocFrag);
    }
  }
  // The prefix width is capped by the model setting after all reads are counted.
  const int nMaxPrefix = nModelMaxCharsDisplayedForReadPrefix();
  if (pView->nMaxCharsOfReadPrefix_ > nMaxPrefix) pView->nMaxCharsOfReadPrefix_ = nMaxPrefix;
  pView->sortReads();
  return pView;
}

// Invalidates the padded table and the discrepancy cache. The unpadded table is not flagged here,
// because it checks its own length whenever it is used.
void Contig::setChanged() {
  bChanged_ = true;
  if (getModelHooks().pfnSetAssemblyChanged && pAssembly_) getModelHooks().pfnSetAssemblyChanged(pAssembly_);
  bPaddedFromUnpaddedIsValid_ = false;
  bDiscrepanciesAreCached_ = false;
}

// Writes the consensus span and each read's aligned span to standard error. It returns 1 in every
// case.
int Contig::nDumpContig() {
  std::cerr << "Consensus from " << 1 << " to " << length() << std::endl;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    std::cerr << "fragment " << n << " from " << pLocFrag->nGetAlignStart() << " to "
              << pLocFrag->nGetAlignEnd() << std::endl;
  }
  return 1;
}

// ---- positions ----

void Contig::setUnpaddedPositionsArray() { unpaddedFromPadded_.setUnpaddedPositionsArray(this); }

void Contig::setPaddedPositionsArray() {
  // The table object is created once and rebuilt in place after that.
  if (!pPaddedFromUnpadded_) pPaddedFromUnpadded_ = new paddedFromUnpadded(this);
  pPaddedFromUnpadded_->setPaddedPositionsArray();
  bPaddedFromUnpaddedIsValid_ = true;
}

void Contig::makePaddedFromUnpaddedCurrent() {
  // Rebuilds when the table is missing or when setChanged has invalidated it.
  if (!pPaddedFromUnpadded_ || !bPaddedFromUnpaddedIsValid_) setPaddedPositionsArray();
}

int Contig::nGetUnpaddedEndIndex() {
  const int L = length();
  // An empty consensus has no unpadded bases, so the result is 0 without building a table.
  if (L == 0) return 0;
  if (!unpaddedFromPadded_.bIsBuiltFor(L)) setUnpaddedPositionsArray();
  return unpaddedFromPadded_.nUnpaddedFromPadded(L);
}

int Contig::nUnpaddedIndex(int nPaddedPos) {
  // Positions at or left of 0 lie before the consensus, where there are no pads, so they map to
  // themselves.
  if (nPaddedPos <= 0) return nPaddedPos;
  const int L = length();
  // Past the right end, positions count on from the last unpadded index. For example, with length
  // 100 and 3 pads the unpadded end is 97, so padded 105 gives 97 + 5 = 102.
  if (nPaddedPos > L) return (L == 0 ? 0 : nUnpaddedIndex(L)) + (nPaddedPos - L);
  if (!unpaddedFromPadded_.bIsBuiltFor(L)) setUnpaddedPositionsArray();
  return unpaddedFromPadded_.nUnpaddedFromPadded(nPaddedPos);
}

int Contig::nPaddedIndex(int nUnpaddedConsPos) {
  if (!(nGetFirstDisplayableContigPos() <= nUnpaddedConsPos))
    throwFailedAssertion("contig.cpp", __LINE__, "nGetFirstDisplayableContigPos() <= nUnpaddedConsPos");
  // Positions left of the consensus map to themselves, matching nUnpaddedIndex.
  if (nUnpaddedConsPos <= 0) return nUnpaddedConsPos;
  const int U = nGetUnpaddedEndIndex();
  if (nUnpaddedConsPos <= U) {
    makePaddedFromUnpaddedCurrent();
    return pPaddedFromUnpadded_->nPaddedFromUnpadded(nUnpaddedConsPos);
  }
  // This is the inverse of the right-end extension. With length 100 and an unpadded end of 97,
  // unpadded 102 gives 5 + 100 = 105, which must still be displayable.
  const int nPaddedIndex = (nUnpaddedConsPos - U) + length();
  if (!(nPaddedIndex <= nGetLastDisplayableContigPos()))
    throwFailedAssertion("contig.cpp", __LINE__, "nPaddedIndex <= nGetLastDisplayableContigPos()");
  return nPaddedIndex;
}

void Contig::updateFirstDisplayableContigPos() {
  // Unlike addLocatedFragment, this recomputes from scratch, so the bound can move back after
  // reads leave. The position never rises above 1.
  nFirstDisplayableContigPos_ = 1;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    const int nStart = apLocatedFragment_[n]->nGetAlignStart();
    if (nStart < nFirstDisplayableContigPos_) nFirstDisplayableContigPos_ = nStart;
  }
}

void Contig::updateLastDisplayableContigPos() {
  // The bound is never below the consensus length, even when no read reaches the end.
  nLastDisplayableContigPos_ = length();
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    const int nEnd = apLocatedFragment_[n]->nGetAlignEnd();
    if (nEnd > nLastDisplayableContigPos_) nLastDisplayableContigPos_ = nEnd;
  }
}

void Contig::updateFirstAndLastDisplayableContigPos() {
  // Combines both recomputations in a single pass over the reads. With no reads the range is
  // exactly 1..length().
  nFirstDisplayableContigPos_ = 1;
  nLastDisplayableContigPos_ = length();
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    if (pLocFrag->nGetAlignStart() < nFirstDisplayableContigPos_)
      nFirstDisplayableContigPos_ = pLocFrag->nGetAlignStart();
    if (pLocFrag->nGetAlignEnd() > nLastDisplayableContigPos_)
      nLastDisplayableContigPos_ = pLocFrag->nGetAlignEnd();
  }
}
