// The add-reads engine: the new reads' bases, the pad columns their
// insertions need, and the padded new reads put into their contigs.

#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "addNewReads.h"
#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "orderedWork.h"
#include "printTime.h"
#include "readLists.h"
#include "readPHD.h"
#include "readPhdBall.h"
#include "soGetDateTime.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

const char szSource[] = "addNewReadsPlace.cpp";

// What the phd-ball reader asks of the open assembly.
class openAssemblyForPhdBalls : public phdBallAssembly {
 public:
  explicit openAssemblyForPhdBalls(Assembly& assembly) : assembly_(assembly) {}
  LocatedFragment* pGetLocatedFragmentByName(const RWCString& soName) override {
    return assembly_.pGetLocatedFragmentByName(soName);
  }
  int nGetNumberOfReads() override { return assembly_.nNumberOfReads_; }
  bool bIsChromatFilePresent(const RWCString& soChromat) override {
    vekValOrderedVectorOfRWCString& aFiles = assembly_.aChromatDirectoryFiles_;
    if (aFiles.length() == 0) return false;
    const int n = aFiles.nFindIndexOfMatchOrPredecessor(soChromat);
    return n >= 0 && aFiles[size_t(n)] == soChromat;
  }

 private:
  Assembly& assembly_;
};

// A quality as it enters the mean of the qualities around new pad columns.
int nCountedQuality(const Ntide& nt) {
  if (nt.cGetBase() == 'x' || nt.ucGetQuality() == ucQualityLowEdited) return 0;
  if (nt.ucGetQuality() == ucQualityHighEdited) return 60;
  return nt.ucGetQuality();
}

bool bHasPeaks(const Sequence* pSeq) { return pSeq && pSeq->cWhichPeakPositionsAreUsed_ != 'n'; }

// The position map of one widening of a contig: old padded position to new.
class newPositions {
 public:
  std::vector<int> aNew_;  // index 1..L
  int nOldLength_ = 0;
  int nNewLength_ = 0;
  int operator()(int x) const {
    if (x < 1) return x;
    if (x > nOldLength_) return x + (nNewLength_ - nOldLength_);
    return aNew_[size_t(x)];
  }
};

void throwPlacementError(const trindleInfoForRead* pRecord, const RWCString& soText) {
  throw InputDataError("cannot place read " + pRecord->pLocFrag_->soName_ + " in contig " +
                       pRecord->pLocFrag_->pContig_->soName_ + ": " + soText +
                       " (its alignment and discrepancy lines do not agree)");
}

// An alignment whose numbers cannot belong together is refused before it
// changes anything: its read positions lie on the read, its consensus span
// is the read span less the inserted and plus the deleted bases, and it
// lies within a read's length of the contig.
void checkAlignmentAgreesWithItsRead(const trindleInfoForRead* pRecord) {
  const LocatedFragment* pRead = pRecord->pLocFrag_;
  if (!pRead->pSeqOmbryCalledBases_) return;
  const long long N = pRead->pSeqOmbryCalledBases_->length();
  if (pRecord->nUnpaddedReadStart_ < 1 || pRecord->nUnpaddedReadEnd_ > N ||
      pRecord->nUnpaddedReadStart_ > pRecord->nUnpaddedReadEnd_)
    throwPlacementError(pRecord, "the alignment covers read bases " + RWCString(long(pRecord->nUnpaddedReadStart_)) +
                                     " to " + RWCString(long(pRecord->nUnpaddedReadEnd_)) + " but the read has " +
                                     RWCString(long(N)) + " bases");
  long long llInserted = 0, llDeleted = 0;
  for (int i = 0; i < pRecord->nGetNumberOfIndels(); ++i) {
    const trindleIndel* p = pRecord->pGetIndel(i);
    (p->bIsInsertion() ? llInserted : llDeleted) += p->nMultiplicity_;
  }
  const long long llReadSpan = (long long)pRecord->nUnpaddedReadEnd_ - pRecord->nUnpaddedReadStart_ + 1;
  const long long llContigSpan = (long long)pRecord->nUnpaddedContigEnd_ - pRecord->nUnpaddedContigStart_ + 1;
  if (llContigSpan != llReadSpan - llInserted + llDeleted)
    throwPlacementError(pRecord, "its " + RWCString(long(llReadSpan)) + " aligned read bases with " +
                                     RWCString(long(llInserted)) + " inserted and " + RWCString(long(llDeleted)) +
                                     " deleted cannot span consensus bases " +
                                     RWCString(long(pRecord->nUnpaddedContigStart_)) + " to " +
                                     RWCString(long(pRecord->nUnpaddedContigEnd_)));
  Contig* pContig = pRead->pContig_;
  const long long U = pContig->nGetUnpaddedSeqLength();
  if (pRecord->nUnpaddedContigStart_ < 1 - N || pRecord->nUnpaddedContigEnd_ > U + N)
    throwPlacementError(pRecord, "consensus bases " + RWCString(long(pRecord->nUnpaddedContigStart_)) + " to " +
                                     RWCString(long(pRecord->nUnpaddedContigEnd_)) + " lie beyond the contig's " +
                                     RWCString(long(U)) + " bases");
}

}  // namespace

// ---- the new reads' bases ----

void readCallsOfNewReadFromItsPhdFile(LocatedFragment* pLocFrag);

void addNewReads::readPHDFilesForNewReads() {
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n)
    readCallsOfNewReadFromItsPhdFile(aTrindleInfoForReads_[n]->pLocFrag_);
}

void addNewReads::readPHDFilesJustForTagsAndWholeReadItems() {
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n)
    ::readPHDFileJustForTagsAndWholeReadItems(aTrindleInfoForReads_[n]->pLocFrag_);
}

void addNewReads::gatherReadsWithoutBases(readsSortedByReadName& aReads) {
  aReads.increaseButNotDecreaseMaxLength(size_t(aReads.length() + aTrindleInfoForReads_.length() - nFirstRecordWithoutBases_));
  for (int n = nFirstRecordWithoutBases_; n < aTrindleInfoForReads_.length(); ++n)
    aReads.append(aTrindleInfoForReads_[n]->pLocFrag_);
  aReads.resort();
  nFirstRecordWithoutBases_ = aTrindleInfoForReads_.length();
}

void addNewReads::readBasesAndQualitiesForAddedReads() {
  readsSortedByReadName aReads(0, (char*)"addNewReadsWithExistingAlignments::aAlignedReads");
  gatherReadsWithoutBases(aReads);
  Assembly* pAssembly = pGetAssembly();
  openAssemblyForPhdBalls assembly(*pAssembly);
  for (int n = 0; n < aPhdBallsOfAlignmentFile_.length(); ++n) {
    const FileName& filBall = aPhdBallsOfAlignmentFile_[size_t(n)];
    std::cerr << "reading phdball " << filBall.data() << "...\n";
    readFileOfPhdFilesForAddedReads(aReads, filBall, false, nullptr, &assembly);
    pAssembly->apWholeAssemblyItems_.append(new wholeAssemblyItem("phdBall", "sorvel", soGetDateTime(2), filBall));
  }
  std::cerr << "done\n";
}

// ---- pad columns in the contigs ----

void addNewReads::insertPadsInContigs() {
  printTime("starting insertPadsInContigs");
  std::cout << "Inserting pads in contigs to accommodate insertions in new reads..." << std::flush;
  Assembly* pAssembly = pGetAssembly();
  // only contigs that receive reads can need columns
  std::map<Contig*, bool> aContigsWithNewReads;
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) {
    const trindleInfoForRead* pRecord = aTrindleInfoForReads_[n];
    if (!pRecord->bIgnoreThisAlignment_ && pRecord->pLocFrag_->pContig_ && pRecord->nGetNumberOfIndels() > 0)
      aContigsWithNewReads[pRecord->pLocFrag_->pContig_] = true;
  }
  const auto aRecords = aRecordsByContig();
  std::vector<std::pair<Contig*, const std::vector<const trindleInfoForRead*>*>> aContigs;
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    if (aContigsWithNewReads.count(pContig)) aContigs.push_back({pContig, &aRecords.at(pContig)});
  }
  insertPadsInTheseContigs(aContigs);
  std::cout << "Done" << std::endl;
  printTime("ending insertPadsInContigs");
}

std::unordered_map<Contig*, std::vector<const trindleInfoForRead*>> addNewReads::aRecordsByContig() const {
  std::unordered_map<Contig*, std::vector<const trindleInfoForRead*>> aRecords;
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) {
    const trindleInfoForRead* pRecord = aTrindleInfoForReads_[n];
    if (!pRecord->bIgnoreThisAlignment_ && pRecord->pLocFrag_->pContig_)
      aRecords[pRecord->pLocFrag_->pContig_].push_back(pRecord);
  }
  return aRecords;
}

namespace {

// One widening of a contig: the pad columns after each old column and the
// new positions.
struct contigWidening {
  Contig* pContig = nullptr;
  int L = 0;  // the old length
  std::vector<int> aPads;
  // the columns 1..L-1 with pad columns after them, in order: between two
  // of them a read's bases move together
  std::vector<int> anPadded;
  newPositions M;
};

// Steps 1 and 2 of widening a contig for the insertions of its records:
// the pad columns each column needs after it and the new positions. False
// when the contig needs none; a record that cannot be placed is refused
// here, before anything changes.
bool bPlanWidening(Contig* pContig, const std::vector<const trindleInfoForRead*>& apRecords, contigWidening& w) {
  const int L = pContig->length();
  if (L == 0) return false;
  w.pContig = pContig;
  w.L = L;
  pContig->makePaddedFromUnpaddedCurrent();
  const paddedFromUnpadded* pPadded = pContig->pPaddedFromUnpadded_;
  auto padded = [&](int u) { return pPadded->nPaddedFromUnpadded(u); };

  // 1. the pad columns needed after each column
  std::vector<int>& aPads = w.aPads;
  aPads.assign(size_t(L) + 2, 0);
  bool bAny = false;
  for (const trindleInfoForRead* pRecord : apRecords) {
    if (pRecord->bIgnoreThisAlignment_ || pRecord->pLocFrag_->pContig_ != pContig) continue;
    checkAlignmentAgreesWithItsRead(pRecord);
    for (int i = 0; i < pRecord->nGetNumberOfIndels(); ++i) {
      const trindleIndel* pIndel = pRecord->pGetIndel(i);
      if (!pIndel->bIsInsertion()) continue;
      const int c = pIndel->nUnpaddedContigPos_;
      const int nLeft = pRecord->bComplemented_ ? padded(c - 1) : padded(c);
      const int nRight = pRecord->bComplemented_ ? padded(c) : padded(c + 1);
      const int nNeeded = pIndel->nMultiplicity_ - (nRight - nLeft - 1);
      if (nLeft < 1 || nLeft > L) continue;
      if (nNeeded > 0 && nNeeded > aPads[size_t(nLeft)]) {
        aPads[size_t(nLeft)] = nNeeded;
        if (nLeft < L) bAny = true;
      }
    }
  }
  if (!bAny) return false;

  // 2. the new positions; no columns after the last one
  newPositions& M = w.M;
  M.nOldLength_ = L;
  M.aNew_.assign(size_t(L) + 1, 0);
  M.aNew_[1] = 1;
  long long llNew = 1;
  for (int p = 2; p <= L; ++p) {
    llNew += aPads[size_t(p - 1)] + 1;
    if (llNew > nLargestPositionInFiles)
      throw InputDataError("contig " + pContig->soName_ + " would grow beyond " +
                           RWCString(long(nLargestPositionInFiles)) + " columns");
    M.aNew_[size_t(p)] = int(llNew);
  }
  const int LNew = M.aNew_[size_t(L)];
  M.nNewLength_ = LNew;
  VEK_ASSERT(LNew >= L);
  for (int x = 1; x < L; ++x)
    if (aPads[size_t(x)] > 0) w.anPadded.push_back(x);
  return true;
}

// Steps 3 and 4: the consensus and its tags in their new columns.
void widenConsensus(const contigWidening& w) {
  Contig* pContig = w.pContig;
  const int L = w.L;
  const newPositions& M = w.M;
  const int LNew = M.nNewLength_;
  // 3. the consensus, moved from its right end down
  pContig->increaseCurrentLength(size_t(LNew), Ntide('*', 0));
  for (int p = L; p >= 1; --p) {
    const int nTo = M.aNew_[size_t(p)];
    const Ntide nt = (*pContig)[p];
    (*pContig)[nTo] = nt;
    const int nNext = p < L ? M.aNew_[size_t(p + 1)] : LNew + 1;
    if (nNext - nTo > 1) {
      const int nMean = (nCountedQuality(nt) + nCountedQuality((*pContig)[nNext])) / 2;
      for (int x = nTo + 1; x < nNext; ++x) (*pContig)[x] = Ntide('*', (unsigned char)nMean);
    }
  }

  // 4. consensus tags
  for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) {
    tag* pTag = pContig->aConsensusTags_[n];
    pTag->nPaddedConsPosStart_ = M(pTag->nPaddedConsPosStart_);
    pTag->nPaddedConsPosEnd_ = M(pTag->nPaddedConsPosEnd_);
  }
}

// Step 5 for one read already in the contig: the read in the new columns;
// its new length when it was widened, else 0.
int nWidenOldRead(const contigWidening& w, LocatedFragment* pRead) {
  const int L = w.L;
  const newPositions& M = w.M;
  const std::vector<int>& aPads = w.aPads;
  int nWidened = 0;
  const int s = pRead->nAlignStart_;
  const int nLength = pRead->length();
  const int a = std::max(s, 1), b = std::min(s + nLength - 1, L);
  if (a <= b && M(b) - M(a) > b - a) {
    const int k = (M(b) - M(a)) - (b - a);
    const bool bPeaks = bHasPeaks(pRead);
    // a read is widened once here: its arrays get the room it needs and
    // no more (each is new memory, for most of the reads of an assembly)
    auto makeRoomFor = [](auto* pArray, int nMore) {
      if (pArray && pArray->length() + nMore > pArray->capacity())
        pArray->resizeExactly(size_t(pArray->length() + nMore));
    };
    if (bPeaks) {
      pRead->makeCopyOfOmbryCallsIfNecessary();
      if (pRead->cWhichPeakPositionsAreUsed_ == 'b')
        makeRoomFor(pRead->pBigPeakPositions_, k);
      else if (pRead->cWhichPeakPositionsAreUsed_ == 'l')
        makeRoomFor(pRead->pLittlePeakPositions_, k);
      for (int i = 0; i < k; ++i) pRead->appendPointPos(0);
    }
    makeRoomFor(static_cast<RWTValOrderedVector<Ntide>*>(pRead), k);
    pRead->increaseCurrentLength(size_t(nLength + k), Ntide('*', 0));
    const int nNewLength = nLength + k;
    const int nShift = M(s);
    int nRightNeighbour = nNewLength + 1;
    // the same moves on the arrays themselves, where the peaks are as many
    // as the bases (else the walk below reports the missing peak)
    const int nPeaks = !bPeaks ? nNewLength
                       : pRead->cWhichPeakPositionsAreUsed_ == 'b' ? pRead->pBigPeakPositions_->length()
                       : pRead->cWhichPeakPositionsAreUsed_ == 'l' ? pRead->pLittlePeakPositions_->length()
                                                                     : -1;
    if (nPeaks == nNewLength) {
      Ntide* const pBases = &(*pRead)[1];  // pBases[i - 1] is base i
      // From the right, the bases after each column that gets pad columns
      // move together to their new place, then the pad columns follow that
      // column's base, with its quality and peak.
      const std::vector<int>& anPadded = w.anPadded;
      const auto itFirst = std::lower_bound(anPadded.begin(), anPadded.end(), s);
      const auto itEnd = std::lower_bound(itFirst, anPadded.end(), s + nLength - 1);
      auto move = [&](auto* pPeaks) {
        using peak = std::remove_pointer_t<decltype(pPeaks)>;
        int nFromEnd = nLength, nToEnd = nNewLength;  // 0-based, exclusive
        for (auto it = itEnd; it != itFirst;) {
          const int x = *--it;
          const int nRunStart = x - s + 1;  // the base after column x
          const int nRun = nFromEnd - nRunStart;
          std::memmove(static_cast<void*>(pBases + nToEnd - nRun), pBases + nRunStart, sizeof(Ntide) * size_t(nRun));
          if (pPeaks) std::memmove(pPeaks + nToEnd - nRun, pPeaks + nRunStart, sizeof(peak) * size_t(nRun));
          nToEnd -= nRun;
          const Ntide nt = pBases[nRunStart - 1];
          const Ntide ntPad('*', nt.ucGetQuality());
          const int nPads = aPads[size_t(x)];
          for (int i = nToEnd - nPads; i < nToEnd; ++i) pBases[i] = ntPad;
          if (pPeaks) {
            const peak nPeak = pPeaks[nRunStart - 1];
            for (int i = nToEnd - nPads; i < nToEnd; ++i) pPeaks[i] = nPeak;
          }
          nToEnd -= nPads;
          nFromEnd = nRunStart;
        }
        // the bases before the first pad columns stay where they are
        if (nToEnd != nFromEnd) throwFailedAssertion(szSource, __LINE__, "nGap == pads[x]");
        nRightNeighbour = 1;
      };
      if (!bPeaks)
        move(static_cast<int*>(nullptr));
      else if (pRead->cWhichPeakPositionsAreUsed_ == 'b')
        move(&(*pRead->pBigPeakPositions_)[0]);
      else
        move(&(*pRead->pLittlePeakPositions_)[0]);
    }
    for (int x = nPeaks == nNewLength ? s - 1 : s + nLength - 1; x >= s; --x) {
      const int nFrom = x - s + 1;
      const int nTo = M(x) - nShift + 1;
      const Ntide nt = (*pRead)[nFrom];
      const int nPeak = bPeaks ? pRead->nGetPointPos(nFrom) : 0;
      (*pRead)[nTo] = nt;
      if (bPeaks) pRead->setPointPos(nTo, nPeak);
      const int nGap = nRightNeighbour - nTo - 1;
      const int nExpected = (x >= 1 && x < L) ? aPads[size_t(x)] : 0;
      if (x < s + nLength - 1 && nGap != nExpected)
        throwFailedAssertion(szSource, __LINE__, "nGap == pads[x]");
      for (int i = nTo + 1; i < nRightNeighbour; ++i) {
        (*pRead)[i] = Ntide('*', nt.ucGetQuality());
        if (bPeaks) pRead->setPointPos(i, nPeak);
      }
      nRightNeighbour = nTo;
    }
    if (nRightNeighbour != 1) throwFailedAssertion(szSource, __LINE__, "nFirstBaseIndex == 1");
    nWidened = nNewLength;
  }
  pRead->nAlignStart_ = M(s);
  if (!pRead->bNoHighQualitySegment_) {
    pRead->nQualityClipStart_ = M(pRead->nQualityClipStart_);
    pRead->nQualityClipEnd_ = M(pRead->nQualityClipEnd_);
  }
  if (!pRead->bWholeReadUnaligned_) {
    pRead->nAlignClipStart_ = M(pRead->nAlignClipStart_);
    pRead->nAlignClipEnd_ = M(pRead->nAlignClipEnd_);
  }
  for (int t = 0; t < pRead->aTags_.length(); ++t) {
    tag* pTag = pRead->aTags_[t];
    pTag->nPaddedConsPosStart_ = M(pTag->nPaddedConsPosStart_);
    pTag->nPaddedConsPosEnd_ = M(pTag->nPaddedConsPosEnd_);
  }
  return nWidened;
}

// Steps 6 to 8: the displayable range, the base segments and what the
// contig keeps of its reads.
void finishWidening(const contigWidening& w) {
  Contig* pContig = w.pContig;
  const newPositions& M = w.M;
  // 6. and 7. the displayable range and the base segments
  pContig->updateFirstAndLastDisplayableContigPos();
  for (int n = 0; n < pContig->baseSegArray_.length(); ++n) {
    BaseSegment* pSeg = pContig->baseSegArray_[n];
    if (!pSeg->pLocFrag_ || pSeg->pLocFrag_->pContig_ != pContig)
      throwFailedAssertion(szSource, __LINE__, "pBaseSegment->pLocFrag_->pContig_ == pContig");
    pSeg->nStartInConsensus_ = M(pSeg->nStartInConsensus_);
    pSeg->nEndInConsensus_ = M(pSeg->nEndInConsensus_);
  }
  if (!pContig->baseSegArray_.bGetDataStructureOk(false))
    throwFailedAssertion(szSource, __LINE__, "pContig->baseSegArray_.bGetDataStructureOk( false )");

  // 8. (the position tables were made with the consensus)
  pContig->bReadListsNeedFixing_ = true;
  pContig->bReadDepthCalculated_ = false;
}

// The consensus of each contig with its position tables and the reads
// already in it widened (steps 3, 4, 8 and 5), shared out among threads: a
// contig's consensus, and its reads in
// pieces of about nBasesInPiece bases. Most of the time here is the new
// memory of what is widened, which the system clears page by page, and each
// thread then takes it from (and gives the old arrays back to) a heap of
// its own.
void widenConsensusAndOldReads(const std::vector<contigWidening>& aWidenings) {
  struct piece {
    size_t nWidening;
    int nFirst, nEnd;  // reads [nFirst, nEnd) of the contig; -1, -1 its consensus
  };
  const long long nBasesInPiece = 1 << 16;
  std::vector<piece> aPieces;
  for (size_t w = 0; w < aWidenings.size(); ++w) {
    const Contig* pContig = aWidenings[w].pContig;
    aPieces.push_back({w, -1, -1});
    const int nReads = pContig->apLocatedFragment_.length();
    long long llBases = 0;
    int nFirst = 0;
    for (int n = 0; n < nReads; ++n) {
      llBases += pContig->apLocatedFragment_[n]->length();
      if (llBases >= nBasesInPiece || n + 1 == nReads) {
        aPieces.push_back({w, nFirst, n + 1});
        nFirst = n + 1;
        llBases = 0;
      }
    }
  }
  std::vector<int> anLongest(aPieces.size(), 0);
  const unsigned nThreads = aPieces.size() > 1 ? std::min<unsigned>(nLoadSaveThreads(), unsigned(aPieces.size())) : 1;
  runInOrder(
      aPieces.size(), nThreads - 1, aPieces.size(),
      [&](size_t nPiece, unsigned) {
        const piece& p = aPieces[nPiece];
        const contigWidening& w = aWidenings[p.nWidening];
        if (p.nFirst < 0) {
          widenConsensus(w);
          // 8. the position tables (the contig was marked changed before)
          w.pContig->setUnpaddedPositionsArray();
          w.pContig->setPaddedPositionsArray();
        }
        for (int n = p.nFirst; n < p.nEnd; ++n)
          anLongest[nPiece] = std::max(anLongest[nPiece], nWidenOldRead(w, w.pContig->apLocatedFragment_[n]));
      },
      [&](size_t nPiece) {
        Contig* pContig = aWidenings[aPieces[nPiece].nWidening].pContig;
        if (anLongest[nPiece] > pContig->nLongestReadInLeftEndList_)
          pContig->nLongestReadInLeftEndList_ = anLongest[nPiece];
      });
}

}  // namespace

void addNewReads::insertPadsInOneContig(Contig* pContig, const std::vector<const trindleInfoForRead*>* pRecords) {
  std::vector<const trindleInfoForRead*> apAll;
  if (!pRecords) {
    for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) apAll.push_back(aTrindleInfoForReads_[n]);
    pRecords = &apAll;
  }
  insertPadsInTheseContigs({{pContig, pRecords}});
}

void addNewReads::insertPadsInTheseContigs(
    const std::vector<std::pair<Contig*, const std::vector<const trindleInfoForRead*>*>>& aContigs) {
  std::set<const Contig*> aSeen;
  for (const auto& contig : aContigs)
    if (!aSeen.insert(contig.first).second) throwFailedAssertion(szSource, __LINE__, "each contig once");
  // The contigs in batches of about nBasesInBatch bases of old reads: enough
  // for the threads to share with few ends of a batch (where all wait for
  // the slowest thread, which a first touch of new memory can hold up for
  // milliseconds), and few position maps at a time, whose memory the next
  // batch takes again.
  const long long nBasesInBatch = 1 << 24;
  std::vector<std::pair<Contig*, const std::vector<const trindleInfoForRead*>*>> aBatch;
  long long llBatch = 0;
  auto widenBatch = [&]() {
    // each contig planned on the threads: a record that cannot be placed is
    // refused as it would be one contig after another, with nothing changed
    std::vector<contigWidening> aPlans(aBatch.size());
    std::vector<char> abWidened(aBatch.size(), 0);
    const unsigned nThreads = aBatch.size() > 1 ? std::min<unsigned>(nLoadSaveThreads(), unsigned(aBatch.size())) : 1;
    runInOrder(
        aBatch.size(), nThreads - 1, aBatch.size(),
        [&](size_t n, unsigned) { abWidened[n] = bPlanWidening(aBatch[n].first, *aBatch[n].second, aPlans[n]); },
        [](size_t) {});
    std::vector<contigWidening> aWidenings;
    for (size_t n = 0; n < aBatch.size(); ++n)
      if (abWidened[n]) aWidenings.push_back(std::move(aPlans[n]));
    // marked changed before the position tables are made again, which they
    // then match
    for (const contigWidening& w : aWidenings) w.pContig->setChanged();
    widenConsensusAndOldReads(aWidenings);
    for (const contigWidening& w : aWidenings) finishWidening(w);
    aBatch.clear();
    llBatch = 0;
  };
  for (const auto& contig : aContigs) {
    for (int n = 0; n < contig.first->apLocatedFragment_.length(); ++n)
      llBatch += contig.first->apLocatedFragment_[n]->length();
    aBatch.push_back(contig);
    if (llBatch >= nBasesInBatch) widenBatch();
  }
  widenBatch();
}

// ---- the new reads ----

void addNewReads::insertPadsInNewReadsAndSetReadBases() {
  std::cout << "Inserting pads in reads and setting read bases..." << std::endl;
  std::vector<trindleInfoForRead*> apRecords;
  std::set<Contig*> aContigs;
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) {
    trindleInfoForRead* pRecord = aTrindleInfoForReads_[n];
    if (pRecord->bIgnoreThisAlignment_) continue;
    apRecords.push_back(pRecord);
    if (pRecord->pLocFrag_->pContig_) aContigs.insert(pRecord->pLocFrag_->pContig_);
  }
  // Each new read is padded on the threads, in runs of reads, and put into
  // its contig here in the records' order (a read that cannot be placed
  // stops the rest where it stood, one read after another). The threads
  // only read the contigs: their position tables are made before.
  for (Contig* pContig : aContigs) {
    pContig->makePaddedFromUnpaddedCurrent();
    pContig->nGetUnpaddedSeqLength();
  }
  const size_t nReadsInRun = 64;
  const size_t nRuns = (apRecords.size() + nReadsInRun - 1) / nReadsInRun;
  const unsigned nThreads = nRuns > 1 ? std::min<unsigned>(nLoadSaveThreads(), unsigned(nRuns)) : 1;
  // a run's reads up to the first that cannot be placed, and why not
  std::vector<size_t> anPlacedEnd(nRuns);
  std::vector<std::exception_ptr> apError(nRuns);
  std::set<Contig*> aChanged;
  runInOrder(
      nRuns, nThreads - 1, 4 * size_t(nThreads),
      [&](size_t nRun, unsigned) {
        const size_t nEnd = std::min(apRecords.size(), (nRun + 1) * nReadsInRun);
        size_t n = nRun * nReadsInRun;
        try {
          for (; n < nEnd; ++n) insertPadsInOneNewReadAndSetReadBases(apRecords[n]);
        } catch (...) {
          apError[nRun] = std::current_exception();
        }
        anPlacedEnd[nRun] = n;
      },
      [&](size_t nRun) {
        for (size_t n = nRun * nReadsInRun; n < anPlacedEnd[nRun]; ++n) {
          LocatedFragment* pRead = apRecords[n]->pLocFrag_;
          Contig* pContig = pRead->pContig_;
          auto it = aReadsBeingAdded_.find(pContig);
          if (it != aReadsBeingAdded_.end() && it->second > 0) {
            pContig->apLocatedFragment_.increaseButNotDecreaseMaxLength(
                size_t(pContig->apLocatedFragment_.length() + it->second));
            it->second = 0;
          }
          pContig->addLocatedFragment(pRead);
          if (pRead->length() > pContig->nLongestReadInLeftEndList_)
            pContig->nLongestReadInLeftEndList_ = pRead->length();
          aChanged.insert(pContig);
        }
        if (apError[nRun]) std::rethrow_exception(apError[nRun]);
      });
  // once per contig, after its last new read (marking a contig changed
  // drops its position table, which each new read uses)
  for (Contig* pContig : aChanged) pContig->setChanged();
  if (Assembly* pAssembly = Assembly::pGetCurrentAssembly()) pAssembly->setReadsSortedByReadNameOutOfDate();
}

void addNewReads::insertPadsInOneNewReadAndSetReadBases(trindleInfoForRead* pRecord) {
  LocatedFragment* pRead = pRecord->pLocFrag_;
  const Sequence* pC = pRead->pSeqOmbryCalledBases_;
  if (!pRead->bPHDRead_ || !pC)
    throw InputDataError(pRead->soName_ + " found in alignments but not found in phdball so bases/qualities unknown");
  const int N = pC->length();
  checkAlignmentAgreesWithItsRead(pRecord);
  Contig* pContig = pRead->pContig_;
  pContig->makePaddedFromUnpaddedCurrent();
  const paddedFromUnpadded* pPadded = pContig->pPaddedFromUnpadded_;
  auto padded = [&](int u) { return pPadded->nPaddedFromUnpadded(u); };

  const long long llRoom = (long long)(pRecord->nUnpaddedReadStart_ - 1) + (N - pRecord->nUnpaddedReadEnd_) +
                           (padded(pRecord->nUnpaddedContigEnd_) - padded(pRecord->nUnpaddedContigStart_) + 1) + 2;
  if (llRoom > 0 && llRoom < nLargestPositionInFiles) pRead->resize(size_t(llRoom));

  // 3. a complemented alignment in the coordinates of the complemented read
  if (pRecord->bComplemented_) {
    if (pRecord->nUnpaddedReadStart_ > pRecord->nUnpaddedReadEnd_)
      throwFailedAssertion(szSource, __LINE__, "nUnpaddedReadStart_ <= nUnpaddedReadEnd_");
    const int nStart = N - pRecord->nUnpaddedReadEnd_ + 1;
    pRecord->nUnpaddedReadEnd_ = N - pRecord->nUnpaddedReadStart_ + 1;
    pRecord->nUnpaddedReadStart_ = nStart;
    for (int i = 0; i < pRecord->nGetNumberOfIndels(); ++i) {
      trindleIndel* pIndel = pRecord->pGetIndel(i);
      pIndel->nUnpaddedReadPos_ = N - pIndel->nUnpaddedReadPos_ + 1;
      if (pIndel->bIsInsertion()) {
        pIndel->nUnpaddedReadPos_ -= pIndel->nMultiplicity_ - 1;
        pIndel->nUnpaddedContigPos_ -= 1;
      } else {
        pIndel->nUnpaddedContigPos_ -= pIndel->nMultiplicity_ - 1;
        pIndel->nUnpaddedReadPos_ -= 1;
      }
    }
  }
  // 4. by read position; at one position an insertion (which places that
  // read base) comes before a deletion (which follows it), so that the walk
  // below always moves on
  if (pRecord->pTrindleIndelList_) {
    RWTPtrOrderedVector<trindleIndel>& aIndels = *pRecord->pTrindleIndelList_;
    std::vector<trindleIndel*> a;
    for (int i = 0; i < aIndels.length(); ++i) a.push_back(aIndels[i]);
    std::stable_sort(a.begin(), a.end(), [](const trindleIndel* p1, const trindleIndel* p2) {
      if (p1->nUnpaddedReadPos_ != p2->nUnpaddedReadPos_) return p1->nUnpaddedReadPos_ < p2->nUnpaddedReadPos_;
      return p1->bIsInsertion() && !p2->bIsInsertion();
    });
    for (size_t i = 0; i < a.size(); ++i) aIndels[i] = a[i];
  }

  const bool bPeaks = bHasPeaks(pC);
  auto appendBase = [&](int r) {
    pRead->appendNtide((*pC)[r]);
    if (bPeaks) pRead->appendPointPos(pC->nGetPointPos(r));
  };
  auto appendPads = [&](int nCount, unsigned char ucQuality, int nPeak) {
    for (int i = 0; i < nCount; ++i) {
      pRead->appendNtide(Ntide('*', ucQuality));
      if (bPeaks) pRead->appendPointPos(nPeak);
    }
  };
  auto ucLastQuality = [&]() -> unsigned char {
    return pRead->length() > 0 ? (*pRead)[pRead->length()].ucGetQuality() : 0;
  };

  // 5. leading unaligned bases
  if (bPeaks) pRead->createPointPosArray2(pC->cWhichPeakPositionsAreUsed_, (unsigned long)(N * 1.1), false);
  const int nStart = pRecord->nUnpaddedReadStart_, nEnd = pRecord->nUnpaddedReadEnd_;
  for (int r = 1; r < nStart; ++r) appendBase(r);

  // 6. the read's place
  pRead->nAlignClipStart_ = padded(pRecord->nUnpaddedContigStart_);
  pRead->nAlignStart_ = padded(pRecord->nUnpaddedContigStart_) - (nStart - 1);
  pRead->bWholeReadUnaligned_ = false;

  // 7. the walk along the alignment
  int r = nStart, c = pRecord->nUnpaddedContigStart_, nIndel = 0;
  const int nIndels = pRecord->nGetNumberOfIndels();
  while (r <= nEnd) {
    int e = nEnd;
    if (nIndel < nIndels) {
      const trindleIndel* pIndel = pRecord->pGetIndel(nIndel);
      const int q = pIndel->nUnpaddedReadPos_, m = pIndel->nMultiplicity_;
      if (pIndel->bIsDeletion()) {
        if (q == r - 1) {
          // the deleted bases and the pad columns among and around them, from
          // the read's next column (an insertion right before the deletion
          // has already filled the columns before the deleted bases)
          const int nFrom = pRead->nAlignStart_ + pRead->length(), nTo = padded(c + m) - 1;
          if (nFrom < padded(c - 1) + 1 || nFrom > padded(c))
            throwPlacementError(pRecord, "the deletion after read base " + RWCString(long(q)) +
                                             " does not follow consensus base " + RWCString(long(c - 1)));
          appendPads(nTo - nFrom + 1, ucLastQuality(), bPeaks && r > 1 ? pC->nGetPointPos(r - 1) : 0);
          c += m;
          ++nIndel;
          continue;
        }
        e = q;
      } else if (pIndel->bIsInsertion()) {
        if (q == r) {
          if (r + m - 1 > nEnd)
            throwPlacementError(pRecord, "an insertion of " + RWCString(long(m)) + " bases at read base " +
                                             RWCString(long(r)) + " reaches past the aligned bases");
          for (int i = 0; i < m; ++i) appendBase(r + i);
          r += m;
          const int nSurplus = padded(c) - padded(c - 1) - 1 - m;
          if (nSurplus > 0) appendPads(nSurplus, ucLastQuality(), bPeaks ? pC->nGetPointPos(r - 1) : 0);
          ++nIndel;
          continue;
        }
        e = q - 1;
      } else {
        throwFailedAssertion(szSource, __LINE__, "soType_ == \"D\" || soType_ == \"I\"");
      }
      if (e > nEnd) e = nEnd;
      if (e < r)
        throwPlacementError(pRecord, "a discrepancy at read base " + RWCString(long(q)) +
                                         " lies before the read base the alignment has reached (" +
                                         RWCString(long(r)) + ")");
    }
    // a match up to read base e
    int nPrevious = padded(c) - 1;
    for (; r <= e; ++r, ++c) {
      const int P = padded(c);
      if (pRead->nAlignStart_ + pRead->length() != nPrevious + 1)
        throwPlacementError(pRecord, "read base " + RWCString(long(r)) + " does not fall on consensus base " +
                                         RWCString(long(c)));
      appendPads(P - nPrevious - 1, ucLastQuality(), bPeaks ? pC->nGetPointPos(r) : 0);
      appendBase(r);
      nPrevious = P;
    }
  }
  if (nIndel < nIndels)
    throwPlacementError(pRecord, "a discrepancy at read base " +
                                     RWCString(long(pRecord->pGetIndel(nIndel)->nUnpaddedReadPos_)) +
                                     " lies outside the aligned bases");

  // 8. and 9. the aligned region and the trailing bases
  pRead->nAlignClipEnd_ = pRead->nAlignStart_ + pRead->length() - 1;
  for (int rr = nEnd + 1; rr <= N; ++rr) appendBase(rr);

  // 10.
  pRead->calculateHighQualitySegmentOfRead();
  pRead->fixTagCoordinates();
}

void addNewReads::convertVectorTagsToXsInNewReads() {
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) aTrindleInfoForReads_[n]->pLocFrag_->convertVectorTagsToXs();
}
