/*
 * Builds each contig's error model: one error probability per unpadded position, from 1-N to L+N
 * so that N assumed gap bases lie on each side, then zeroed where do-not-finish, do-not-extend or
 * clone-end tags say so. Around that model it keeps prefix sums for fast range totals, target and
 * expected error counts, and per-position masks of read types. distributionStore keeps the chosen
 * reads' quality distributions in blocks drawn from process-wide spareBlocks pools, and clear()
 * hands those blocks back. contigFinishing objects sit in a static map keyed by contig.
 * setUnpaddedErrorProbabilitiesAndMore must run before setUpForCreatingExperimentsList, and
 * releaseSearchState frees what only the search uses.
 */
#include "contigFinishing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <vector>

#include <stdio.h>
#include <stdlib.h>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "experiment.h"
#include "gotoList.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "orderedWork.h"
#include "pelorunAssembly.h"
#include "pelorunModelRead.h"
#include "primerType.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "subcloneTemplateQueries.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

sorvelParameters* pParameters() { return pModelParameters(); }

// where the lines this thread writes for the run's output go instead (for
// a contig prepared on a thread of its own), where set
thread_local FILE* tpOutputHere = nullptr;

// The thread-local redirect wins, so a worker preparing a contig writes into its own buffer;
// otherwise the run's output, and stderr when none is set.
FILE* pOut() {
  if (tpOutputHere) return tpOutputHere;
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

pelorunModelRead* pModel() { return pelorunModelRead::pGetRunModel(); }

int nModelLength() { return pModel()->nLength(); }

// the error probability of a quality (91 and above as the table's last)
double dErrorOfQuality(int nQuality) {
  // The table counts as not yet built while its quality-0 entry is not 1.0, so the first call
  // builds it.
  if (dErrorRateFromQuality[0] != 1.0) setErrorRateFromQuality();
  // Out-of-range qualities are clamped: -5 reads entry 0 and 120 reads entry 100.
  if (nQuality < 0) nQuality = 0;
  if (nQuality > 100) nQuality = 100;
  return dErrorRateFromQuality[nQuality];
}


// A linear scan with exact string comparison; an empty list never matches.
bool bIsInList(const RWTValOrderedVector<RWCString>& aList, const RWCString& soType) {
  for (int n = 0; n < aList.length(); ++n)
    if (aList[n] == soType) return true;
  return false;
}

// every read tag, read by read, then every consensus tag
template <class Visit>
void forEachTag(Contig* pContig, Visit visit) {
  // Reads are visited by index, each read's tags in their order; consensus tags get a null read,
  // which is how callers tell the two kinds apart.
  for (int nRead = 0; nRead < pContig->nGetNumberOfFragsInContig(); ++nRead) {
    LocatedFragment* pRead = pContig->pLocatedFragmentGet(nRead);
    for (int n = 0; n < pRead->aTags_.length(); ++n) visit(pRead->aTags_[n], pRead);
  }
  for (int n = 0; n < pContig->aConsensusTags_.length(); ++n)
    visit(pContig->aConsensusTags_[n], static_cast<LocatedFragment*>(nullptr));
}


}  // namespace

void multiplyDistributions(float* a, const float* b) {
  // Changes a in place, entry by entry over the 91 qualities 0..90.
  for (int q = 0; q <= 90; ++q) a[q] *= b[q];
}
void multiplyDistributionWithMinimum(float* a, const float* b, const float* c) {
  // Each entry of a is scaled by the smaller of b and c at that quality.
  for (int q = 0; q <= 90; ++q) a[q] *= std::min(b[q], c[q]);
}
void makeDistributionAllOnes(float* a) {
  // All ones is the neutral start for a product built with the two functions above.
  for (int q = 0; q <= 90; ++q) a[q] = 1.0f;
}
void assignDistributions(float* a, const float* b) {
  for (int q = 0; q <= 90; ++q) a[q] = b[q];
}

namespace {

// The blocks of stores whose contig's search has ended, for the next
// contig's store: fresh memory has its pages cleared by the system on first
// touch every time, where a kept block is ready. Up to a bound, so that a
// process keeps little once its searches are over.
template <class T>
class spareBlocks {
 public:
  // nMost is the most blocks the pool keeps; blocks given back beyond it are freed.
  explicit spareBlocks(size_t nMost) : nMost_(nMost) {}
  // Hands back the block given back most recently, with whatever it still holds, so callers must
  // write before they read. nSize matters only for a fresh block, which is why every caller of one
  // pool asks for one size.
  std::unique_ptr<T[]> pTake(size_t nSize) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!a_.empty()) {
        std::unique_ptr<T[]> p = std::move(a_.back());
        a_.pop_back();
        return p;
      }
    }
    // The allocation happens outside the lock, so other threads are not held up by it.
    return std::unique_ptr<T[]>(new T[nSize]);
  }
  // Keeps blocks only while the pool is under its bound, and always leaves the caller's vector
  // empty.
  void giveBack(std::vector<std::unique_ptr<T[]>>& a) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::unique_ptr<T[]>& p : a)
      if (a_.size() < nMost_) a_.push_back(std::move(p));
    // Swapping with a temporary frees the blocks not kept and the vector's own capacity, which
    // clear() would not.
    std::vector<std::unique_ptr<T[]>>().swap(a);
  }

 private:
  const size_t nMost_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<T[]>> a_;
};

// (every block of one kind is of one size: 256 distributions, 16384 list
// entries; some 16 MB of the one and 48 MB of the other kept at most)
spareBlocks<std::array<float, 91>>& theSpareDistributionBlocks() {
  // With 4-byte floats a distribution is 364 bytes and a block 93184 bytes, so 16 MiB allows 180
  // kept blocks.
  static spareBlocks<std::array<float, 91>> a((size_t(16) << 20) / (256 * sizeof(std::array<float, 91>)));
  return a;
}
spareBlocks<distribution>& theSpareListBlocks() {
  // On a typical 64-bit build a distribution is 24 bytes and a block 393216 bytes, so 48 MiB
  // allows 128 kept blocks.
  static spareBlocks<distribution> a((size_t(48) << 20) / (16384 * sizeof(distribution)));
  return a;
}

}  // namespace

// nUsedInLastBlock_ starts at nBlock, so the first call takes a block. The store holds blocks as
// pointers, so a returned pointer stays valid when the vector grows, until clear().
const float* distributionStore::pStore(const float* pValues) {
  if (nUsedInLastBlock_ == nBlock) {
    aBlocks_.push_back(theSpareDistributionBlocks().pTake(nBlock));
    nUsedInLastBlock_ = 0;
  }
  float* p = aBlocks_.back()[size_t(nUsedInLastBlock_++)].data();
  assignDistributions(p, pValues);
  return p;
}

bool bOrderedDistribution(const float* a) {
  // The checks are written negated so that a NaN entry fails them and the distribution counts as
  // not ordered.
  if (!(a[0] >= 0.0f) || !(a[90] <= 1.0f)) return false;
  for (int q = 0; q < 90; ++q)
    if (!(a[q] <= a[q + 1])) return false;
  return true;
}

void distributionStore::useModel(const void* pModel) {
  // A different model drops both per-position caches and the fill count, so fillModel works them
  // out again; the same model keeps them.
  if (pModel == pModel_) return;
  pModel_ = pModel;
  nFilled_ = 0;
  aModel_.clear();
  aModelOrdered_.clear();
}

// Memoized per position: -1 is unknown, and only the first call's values decide; pValues on later
// calls for that p is ignored.
bool distributionStore::bModelOrdered(const void* pModel, int p, const float* pValues) {
  useModel(pModel);
  if (size_t(p) >= aModelOrdered_.size()) aModelOrdered_.resize(size_t(p) + 1, -1);
  signed char& c = aModelOrdered_[size_t(p)];
  if (c < 0) c = bOrderedDistribution(pValues) ? 1 : 0;
  return c == 1;
}

// As with the order, the first call's values are stored; later calls for the same p return that
// pointer whatever pValues they pass.
const float* distributionStore::pModelDistribution(const void* pModel, int p, const float* pValues) {
  useModel(pModel);
  if (size_t(p) >= aModel_.size()) aModel_.resize(size_t(p) + 1, nullptr);
  const float*& pKept = aModel_[size_t(p)];
  if (!pKept) pKept = pStore(pValues);
  return pKept;
}

void distributionStore::makeRoom(distributionList& a, size_t n) {
  // Nothing to do when the list already owns a run big enough. A shared run is never written, even
  // when it has room.
  if (a.p_ && !a.bShared_ && n <= (size_t(1) << a.nLogCapacity_)) return;
  // (a list grows by whole reads many times over and most reach a few: at
  // least four, and at least twice what it holds)
  n = std::max({n, 2 * size_t(a.n_), size_t(4)});
  // Starting at 2 makes every run at least four entries and a power of two.
  unsigned nLog = 2;
  while ((size_t(1) << nLog) < n) ++nLog;
  // aFreeRuns_ is indexed by nLog and only grows.
  if (aFreeRuns_.size() <= nLog) aFreeRuns_.resize(nLog + 1);
  distribution* p;
  std::vector<distribution*>& aFree = aFreeRuns_[nLog];
  const size_t nSize = size_t(1) << nLog;
  // A freed run of exactly this size is reused before any new space is carved.
  if (!aFree.empty()) {
    p = aFree.back();
    aFree.pop_back();
  } else if (nSize > nListBlock) {
    // (a list this long has a block of its own, never given back)
    aLongListBlocks_.emplace_back(new distribution[nSize]);
    p = aLongListBlocks_.back().get();
  } else {
    // nListUsedInLastBlock_ starts at nListBlock, so the first short list takes a block here.
    if (nListUsedInLastBlock_ + nSize > nListBlock) {
      // (the rest of the last block, in runs of four, for short lists)
      if (aFreeRuns_.size() <= 2) aFreeRuns_.resize(3);
      // Every run is a power of two of at least four, so the used part of a block is a multiple of
      // four and its tail splits into whole runs of four.
      while (!aListBlocks_.empty() && nListUsedInLastBlock_ + 4 <= nListBlock) {
        aFreeRuns_[2].push_back(aListBlocks_.back().get() + nListUsedInLastBlock_);
        nListUsedInLastBlock_ += 4;
      }
      // Blocks are nListBlock (16384) entries, taken from the process-wide pool.
      aListBlocks_.push_back(theSpareListBlocks().pTake(nListBlock));
      nListUsedInLastBlock_ = 0;
    }
    p = aListBlocks_.back().get() + nListUsedInLastBlock_;
    nListUsedInLastBlock_ += nSize;
  }
  // Only the entries in use are copied, and n_ is unchanged; only the storage moves.
  if (a.n_ > 0) std::copy(a.p_, a.p_ + a.n_, p);
  // a run no saved copy shares is free for another list
  if (a.p_ && !a.bShared_) aFreeRuns_[a.nLogCapacity_].push_back(a.p_);
  a.p_ = p;
  a.nLogCapacity_ = (unsigned char)nLog;
  // The list now owns its run, so the next makeRoom within capacity returns at once.
  a.bShared_ = false;
}

void distributionStore::forget(const distributionList& a) {
  // Nothing else changes in the list, so the caller must not write through it afterwards.
  if (a.p_ && !a.bShared_) aFreeRuns_[a.nLogCapacity_].push_back(a.p_);
}

// Every list and every pointer from pStore dangles after this, which is why releaseSearchState
// empties the arrays of lists first.
void distributionStore::clear() {
  theSpareListBlocks().giveBack(aListBlocks_);
  std::vector<std::unique_ptr<distribution[]>>().swap(aLongListBlocks_);
  // Marking both blocks full makes the next allocation take a fresh block. The free runs are
  // dropped because they point into blocks just returned.
  nListUsedInLastBlock_ = nListBlock;
  std::vector<std::vector<distribution*>>().swap(aFreeRuns_);
  theSpareDistributionBlocks().giveBack(aBlocks_);
  nUsedInLastBlock_ = nBlock;
  pModel_ = nullptr;
  nFilled_ = 0;
  aModel_.clear();
  aModelOrdered_.clear();
}

std::map<Contig*, std::unique_ptr<contigFinishing>>& contigFinishing::aAll() {
  // A function-local static, made on first use, ordered by pointer value.
  static std::map<Contig*, std::unique_ptr<contigFinishing>> a;
  return a;
}

contigFinishing* contigFinishing::pGet(Contig* pContig) {
  // operator[] inserts an empty entry on first sight of a contig, and it is filled here; later
  // calls return the same object.
  std::unique_ptr<contigFinishing>& p = aAll()[pContig];
  if (!p) p.reset(new contigFinishing(pContig));
  return p.get();
}

// Destroying the objects runs their destructors, which delete their unchosen candidates.
void contigFinishing::forgetAll() { aAll().clear(); }

contigFinishing::contigFinishing(Contig* pContig)
    : pContig_(pContig),
      aExperimentCandidates_(0, ""),
      aChosenExperiments_(0, ""),
      aChosenUniversalPrimerExperiments_(0, "") {}

contigFinishing::~contigFinishing() {
  // Early primer searches are stopped before any member they could use is destroyed.
  endEarlySearch();
  // candidates not chosen belong to this contig; chosen ones to the run
  for (int n = 0; n < aExperimentCandidates_.length(); ++n)
    if (aExperimentCandidates_[n]->nState_ != nChosenExperiment) delete aExperimentCandidates_[n];
}

// ---- A. the error model ----

void contigFinishing::setUnpaddedErrorProbabilities() {
  sorvelParameters* pCP = pParameters();
  // A negative gap setting is taken as 0, so the array then covers just 1..L.
  N_ = std::max(0, pCP->nPelorunNumberOfBasesBetweenContigsAssumed_);
  L_ = pContig_->nGetUnpaddedSeqLength();
  pUnpaddedErrorProbabilities_.create(1 - N_, L_ + N_, 0.0);
  const bool bCloseGaps = pCP->bPelorunCloseGaps_;
  // Gap positions start as certain errors only when gaps are being closed and that end is not
  // known to be the end of the clone; otherwise they start at 0.
  const double dLeft = bCloseGaps && !pContig_->bIsThisEndTheEndOfTheClone(nLeftGap) ? 1.0 : 0.0;
  const double dRight = bCloseGaps && !pContig_->bIsThisEndTheEndOfTheClone(nRightGap) ? 1.0 : 0.0;
  for (int n = 1 - N_; n <= 0; ++n) pUnpaddedErrorProbabilities_[n] = dLeft;
  for (int n = L_ + 1; n <= L_ + N_; ++n) pUnpaddedErrorProbabilities_[n] = dRight;
  int nUnpaddedPos = 1;
  // Pads are skipped: a padded consensus A C * G with L_ = 3 gives positions 1, 2, 3 the errors of
  // A, C and G.
  for (int nPadded = 1; nPadded <= pContig_->length(); ++nPadded) {
    const Ntide nt = pContig_->ntGetCons(nPadded);
    if (nt.cGetBase() == '*') continue;
    if (nUnpaddedPos <= L_) pUnpaddedErrorProbabilities_[nUnpaddedPos] = dErrorOfQuality(nt.ucGetQuality());
    ++nUnpaddedPos;
  }
  // Throws when the consensus has fewer or more non-pad bases than L_; extra bases are never
  // written, because of the guard above.
  if (nUnpaddedPos != L_ + 1)
    throwFailedAssertion("contig2.cpp", __LINE__, "nUnpaddedPos == ( nGetUnpaddedEndIndex() + 1 )");
}

void contigFinishing::setUnpaddedErrorProbabilitiesAndMore() {
  // The order matters: the raw model first, then the tag zeroing, then the high-quality segment,
  // and only then the original copy.
  setUnpaddedErrorProbabilities();
  setErrorsToZeroWithinDoNotFinishTags();
  handleTagsToNotExtendContig();
  lookForCloneEndTags();
  pContig_->setHighQualitySegment();
  nHighQualitySegmentStart_ = pContig_->nUnpaddedHighQualitySegmentStart_;
  nHighQualitySegmentEnd_ = pContig_->nUnpaddedHighQualitySegmentEnd_;
  nWorkingHighQualitySegmentStart_ = nHighQualitySegmentStart_;
  nWorkingHighQualitySegmentEnd_ = nHighQualitySegmentEnd_;
  // When low-quality consensus regions are not to be covered, everything inside the high-quality
  // segment is zeroed, clipped to the array, so only the rest can draw reads; -1 means no segment.
  if (!pParameters()->bPelorunCoverLowConsensusQualityRegions_ && nHighQualitySegmentStart_ != -1 &&
      nHighQualitySegmentEnd_ != -1)
    for (int n = std::max(nHighQualitySegmentStart_, pUnpaddedErrorProbabilities_.nFirst());
         n <= std::min(nHighQualitySegmentEnd_, pUnpaddedErrorProbabilities_.nLast()); ++n)
      pUnpaddedErrorProbabilities_[n] = 0.0;
  // The original keeps the model after all zeroing; the target and expected error counts are read
  // from it.
  pOriginalUnpaddedErrorProbabilities_ = pUnpaddedErrorProbabilities_;
  // The distributions of chosen reads and the saved state are made when the
  // contig's search starts (setUpForCreatingExperimentsList) and released
  // when it ends, so that only one contig holds them at a time.
}

void contigFinishing::setUnpaddedErrorProbabilitiesAndMoreInAllContigs(Assembly* pAssembly) {
  const int nContigs = pAssembly->nNumContigs();
  // (the finishing states are made here, in the order of the contigs)
  std::vector<contigFinishing*> apFinishing;
  // All objects are made here on the calling thread, so the unlocked map is never changed by the
  // workers.
  for (int n = 0; n < nContigs; ++n) apFinishing.push_back(pGet(pAssembly->pGetContig(n)));
  // A single contig, or a single thread, takes the serial path with output straight to pOut().
  const unsigned nThreads = nContigs > 1 ? nLoadSaveThreads() : 1u;
  if (nThreads <= 1) {
    for (contigFinishing* p : apFinishing) p->setUnpaddedErrorProbabilitiesAndMore();
    return;
  }
  // Each contig's lines are kept in memory and written when those of the
  // contigs before it are; a contig whose lines cannot be kept is prepared
  // on this thread in its turn. A failure is thrown in its turn, after the
  // lines written before it.
  dErrorOfQuality(0);  // (the table every contig reads, made before they start)
  // Per contig: the buffer and size open_memstream fills, whether the worker finished, and what it
  // threw.
  struct linesOfContig {
    char* p = nullptr;
    size_t n = 0;
    bool bDone = false;
    std::exception_ptr pError;
  };
  std::vector<linesOfContig> aLines(static_cast<size_t>(nContigs));
  // Frees every buffer however the function is left, including by a rethrown error that leaves
  // later contigs' buffers unwritten.
  struct freeLines {
    std::vector<linesOfContig>& a;
    ~freeLines() {
      for (linesOfContig& l : a) free(l.p);
    }
  } freeLinesAtEnd{aLines};
  // Taken on this thread, whose redirect is unset, so it names the real destination.
  FILE* pOutput = pOut();
  runInOrder(
      size_t(nContigs), nThreads - 1, size_t(nContigs),
      [&](size_t n, unsigned) {
        linesOfContig& l = aLines[n];
        // If no memory stream can be opened, bDone stays false and the contig is prepared in its
        // turn by the ordered callback.
        FILE* pLines = open_memstream(&l.p, &l.n);
        if (!pLines) return;
        // Only this thread's pOut() is redirected; other workers have their own thread-local
        // pointer.
        tpOutputHere = pLines;
        try {
          apFinishing[n]->setUnpaddedErrorProbabilitiesAndMore();
        } catch (...) {
          l.pError = std::current_exception();
        }
        tpOutputHere = nullptr;
        // An error counts as done even if closing failed, so it is still rethrown in its turn.
        l.bDone = fclose(pLines) == 0 || l.pError;
        if (!l.bDone) {
          // (what was made is made again in its turn)
          free(l.p);
          l.p = nullptr;
          l.n = 0;
          l.pError = nullptr;
        }
      },
      [&](size_t n) {
        linesOfContig& l = aLines[n];
        // Prepared here in its turn, with tpOutputHere unset, so its lines go straight to the
        // output in order.
        if (!l.bDone) {
          apFinishing[n]->setUnpaddedErrorProbabilitiesAndMore();
          return;
        }
        // Writes the buffered lines first, then frees the buffer and nulls it, so freeLines does
        // not free it twice.
        if (l.n > 0) fwrite(l.p, 1, l.n, pOutput);
        free(l.p);
        l.p = nullptr;
        // The contig's lines are already written when its error is thrown, so the output matches a
        // serial run up to that contig.
        if (l.pError) std::rethrow_exception(l.pError);
      });
}

namespace {

// The primers of the sites of a contig whose search has ended, let go on a
// thread of the run while the next contig's turn goes on (the primers of
// the contig before are let go first). Kept for the life of the process,
// so that letting go may still be under way as it ends.
class primersLetGo {
 public:
  void letGo(primersOfSites&& aPrimers) {
    // The previous work ends before pPrimers_ is replaced, so its task never resets the pointer
    // while it is being swapped.
    pWork_.reset();
    pPrimers_.reset(new primersOfSites(std::move(aPrimers)));
    // The single task frees the table on the work's own thread, so the caller goes on without
    // waiting for it.
    pWork_.reset(new orderedWork(1, 1, 1, [this](size_t, unsigned) { pPrimers_.reset(); }));
  }

 private:
  std::unique_ptr<primersOfSites> pPrimers_;
  // (last: the thread ends before what it lets go goes)
  std::unique_ptr<orderedWork> pWork_;
};

primersLetGo& thePrimersLetGo() {
  // Made with new and never deleted, so no destructor runs at exit.
  static primersLetGo* p = new primersLetGo;
  return *p;
}

}  // namespace

void contigFinishing::releaseSearchState() {
  endEarlySearch();
  // With two or more threads the table is handed off to be freed in the background; otherwise it
  // is freed here.
  if (nLoadSaveThreads() >= 2)
    thePrimersLetGo().letGo(std::move(aPrimersOfSites_));
  else
    forgetPrimersOfSites();
  // (a cleared table of primers keeps its buckets)
  aPrimersOfSites_ = primersOfSites();
  // The lists are dropped before theDistributionStore_.clear(), because they point into the blocks
  // it returns.
  pDistributionsOfChosenReads_ = bigArrayOfLittleArraysOfDistributions();
  pSavedDistributionsOfChosenReads_ = bigArrayOfLittleArraysOfDistributions();
  theDistributionStore_.clear();
  pSavedUnpaddedErrorProbabilities_ = offsetArray<double>();
  pSavedUnpaddedReadsThatCouldImproveQualities_ = offsetArray<unsigned char>();
  pCumulativeErrors_ = offsetArray<double>();
  // the reads that could improve each base and the single-subclone
  // working arrays serve only the search: a run of many contigs would
  // otherwise keep several bytes per base of every contig searched so far
  pUnpaddedReadsThatCouldImproveQualities_ = offsetArray<unsigned char>();
  pOriginalUnpaddedReadsThatCouldImproveQualities_ = offsetArray<unsigned char>();
  forgetSingleSubcloneCounts();
  // The swap idiom frees the capacity, which clear() would keep.
  std::vector<int>().swap(aSingleSubcloneCountTree_);
  std::vector<std::vector<int>>().swap(aSingleSubclonePositionsOfNumber_);
  std::vector<int>().swap(aSingleSubcloneCodes_);
  std::vector<const RWCString*>().swap(aTemplateOfSingleSubcloneBase_);
  std::vector<int>().swap(aTemplateNumberOfSingleSubcloneBase_);
  std::unordered_map<std::string, int>().swap(aSingleSubcloneTemplateNumbers_);
  std::vector<int>().swap(aCumulativeSingleSubcloneArray_);
}

void contigFinishing::setTargetNumberOfErrorsForThisContig() {
  int nPositive = 0;
  for (int n = pOriginalUnpaddedErrorProbabilities_.nFirst(); n <= pOriginalUnpaddedErrorProbabilities_.nLast(); ++n)
    nPositive += pOriginalUnpaddedErrorProbabilities_[n] > 0.0;
  // Zeroed positions do not count: with 10 errors per megabase allowed and 250000 positive
  // positions, the target is 2.5.
  dTargetNumberOfErrors_ = double(pParameters()->nPelorunMaxAcceptableErrorsPerMegabase_) * nPositive / 1000000.0;
}

void contigFinishing::setExpectedNumberOfErrorsForThisContig() {
  dExpectedNumberOfErrorsInExtendedContig_ = dExpectedNumberOfErrorsInConsensus_ = 0.0;
  for (int n = pOriginalUnpaddedErrorProbabilities_.nFirst(); n <= pOriginalUnpaddedErrorProbabilities_.nLast(); ++n) {
    // The extended count includes gap positions; the consensus count covers only 1..L.
    dExpectedNumberOfErrorsInExtendedContig_ += pOriginalUnpaddedErrorProbabilities_[n];
    if (n >= 1 && n <= L_) dExpectedNumberOfErrorsInConsensus_ += pOriginalUnpaddedErrorProbabilities_[n];
  }
}

// The same two sums as above, over the current model, which chosen reads have lowered.
void contigFinishing::recalculateCurrentExpectedNumberOfErrorsForThisContig(double& dConsensus,
                                                                           double& dExtendedContig) {
  dConsensus = dExtendedContig = 0.0;
  for (int n = pUnpaddedErrorProbabilities_.nFirst(); n <= pUnpaddedErrorProbabilities_.nLast(); ++n) {
    dExtendedContig += pUnpaddedErrorProbabilities_[n];
    if (n >= 1 && n <= L_) dConsensus += pUnpaddedErrorProbabilities_[n];
  }
}

void contigFinishing::adjustExpectedNumberOfErrors(experiment* pExp) {
  // Keeps the totals current by subtracting a chosen read's fixed errors, with no rescan.
  dExpectedNumberOfErrorsInExtendedContig_ -= pExp->dErrorsFixed_;
  dExpectedNumberOfErrorsInConsensus_ -= pExp->dErrorsFixedJustInConsensus_;
}

void contigFinishing::createCumulativeErrorArray() {
  // Same range as the model: entry n is the sum from nFirst through n.
  pCumulativeErrors_.create(pUnpaddedErrorProbabilities_.nFirst(), pUnpaddedErrorProbabilities_.nLast(), 0.0);
  double dSum = 0.0;
  for (int n = pUnpaddedErrorProbabilities_.nFirst(); n <= pUnpaddedErrorProbabilities_.nLast(); ++n) {
    dSum += pUnpaddedErrorProbabilities_[n];
    pCumulativeErrors_[n] = dSum;
  }
}

// Clips the range to the array and returns 0 when it is empty or there is no array. With nFirst
// -999, asking 5..10 gives cum[10] - cum[4], and asking from -999 subtracts nothing.
double contigFinishing::dGetInitialMaxErrorsFixed(int nStart, int nEnd) const {
  if (pCumulativeErrors_.bEmpty()) return 0.0;
  const int nFirst = pCumulativeErrors_.nFirst();
  const int nLast = pCumulativeErrors_.nLast();
  const int nEndClipped = std::min(nEnd, nLast);
  const int nBeforeStart = std::max(nStart - 1, nFirst);
  if (nEndClipped < nBeforeStart) return 0.0;
  // the cumulative entry before the first position is 0
  const double dBefore = nStart - 1 < nFirst ? 0.0 : pCumulativeErrors_[nBeforeStart];
  return pCumulativeErrors_[nEndClipped] - dBefore;
}

double contigFinishing::dGetInitialMaxErrorsFixed2(int nStart, bool bTopStrand) const {
  // A top-strand read covers nStart..nStart+M-1 and a bottom-strand read ends at nStart: with M
  // 500 and nStart 100, that is -399..100.
  const int M = nModelLength();
  return bTopStrand ? dGetInitialMaxErrorsFixed(nStart, nStart + M - 1)
                    : dGetInitialMaxErrorsFixed(nStart - M + 1, nStart);
}

double contigFinishing::dGetOriginalConsensusErrors(int nStart, int nEnd) const {
  double d = 0.0;
  // Only consensus positions 1..L of the original model, whatever range is asked for.
  for (int n = std::max(nStart, 1); n <= std::min(nEnd, L_); ++n) d += pOriginalUnpaddedErrorProbabilities_[n];
  return d;
}

void contigFinishing::setUnpaddedReadsThatCouldImproveQualities() {
  // Each position ORs together the type codes of the aligned reads covering it, clipped to the
  // array. The saved array is zeroed to the same shape.
  pUnpaddedReadsThatCouldImproveQualities_.create(1 - N_, L_ + N_, 0);
  pSavedUnpaddedReadsThatCouldImproveQualities_.create(1 - N_, L_ + N_, 0);
  for (int nRead = 0; nRead < pContig_->nGetNumberOfFragsInContig(); ++nRead) {
    LocatedFragment* pRead = pContig_->pLocatedFragmentGet(nRead);
    // Reads marked wholly unaligned mark nothing.
    if (pRead->bWholeReadUnaligned_) continue;
    const unsigned char ucCode = pRead->ucGetReadType();
    const int nStart = std::max(pRead->nGetAlignClipStartUnpadded(), 1 - N_);
    const int nEnd = std::min(pRead->nGetAlignClipEndUnpadded(), L_ + N_);
    for (int n = nStart; n <= nEnd; ++n) pUnpaddedReadsThatCouldImproveQualities_[n] |= ucCode;
  }
  pOriginalUnpaddedReadsThatCouldImproveQualities_ = pUnpaddedReadsThatCouldImproveQualities_;
}

void contigFinishing::createFakeSubcloneTTemplatesForWholeCloneReads() {
  pFakeWholeCloneTemplate_.reset(new subcloneTTemplate());
  subcloneTTemplate* p = pFakeWholeCloneTemplate_.get();
  p->soTemplateName_ = "whole clone";
  // Spans the whole extended range on both strands with exact ends, so a whole-clone read fits
  // anywhere.
  p->nUnpaddedStart_ = 1 - N_;
  p->nUnpaddedEnd_ = L_ + N_;
  p->bOKToUse_ = p->bExactStart_ = p->bExactEnd_ = p->bTopStrand_ = p->bBottomStrand_ = true;
  p->pContig_ = pContig_;
}

double contigFinishing::dGetExpectedNumberOfErrorsPerMegabaseForConsensus(Contig* pContig) {
  double dSum = 0.0;
  long nCount = 0;
  for (int n = 1; n <= pContig->length(); ++n) {
    const Ntide nt = pContig->ntGetCons(n);
    // Pads and the qualities 98 and 99 are left out of both the sum and the count.
    if (nt.cGetBase() == '*' || nt.ucGetQuality() == 98 || nt.ucGetQuality() == 99) continue;
    dSum += dErrorOfQuality(nt.ucGetQuality());
    ++nCount;
  }
  // Two counted bases with errors 0.001 and 0.0001 give 0.0011 * 1e6 / 2 = 550.
  return nCount == 0 ? -1.0 : dSum * 1000000.0 / double(nCount);
}

void contigFinishing::setUpForCreatingExperimentsList() {
  // N_, L_ and the original model must already be set, so setUnpaddedErrorProbabilitiesAndMore has
  // to have run.
  pSavedUnpaddedErrorProbabilities_.create(1 - N_, L_ + N_, 0.0);
  pDistributionsOfChosenReads_.create(1 - N_, L_ + N_, {});
  pSavedDistributionsOfChosenReads_.create(1 - N_, L_ + N_, {});
  setTargetNumberOfErrorsForThisContig();
  createFakeSubcloneTTemplatesForWholeCloneReads();
  setExpectedNumberOfErrorsForThisContig();
  setUnpaddedReadsThatCouldImproveQualities();
  // Summed from the current model, with the tag zeroing already applied.
  createCumulativeErrorArray();
  if (pParameters()->bPelorunSuggestSpecialChemistryForRunsAndStops_) determineLocationsOfRunsAndStops();
  clearExperimentCandidatesList();
  forgetPrimersOfSites();
}

// ---- tags that limit finishing ----

void contigFinishing::setErrorsToZeroWithinDoNotFinishTags() {
  const RWTValOrderedVector<RWCString>& aTypes = pParameters()->aDoNotFinishTagTypes_;
  forEachTag(pContig_, [&](tag* pTag, LocatedFragment*) {
    if (!bIsInList(aTypes, pTag->soType_)) return;
    // The tag's padded ends are mapped to unpadded positions and then clipped to the array.
    const int s = pContig_->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
    const int e = pContig_->nUnpaddedIndex(pTag->nPaddedConsPosEnd_);
    for (int n = std::max(s, pUnpaddedErrorProbabilities_.nFirst());
         n <= std::min(e, pUnpaddedErrorProbabilities_.nLast()); ++n)
      pUnpaddedErrorProbabilities_[n] = 0.0;
  });
}

void contigFinishing::determineIfTagsPreventExtendingContig() {
  // Done once per object, so the lines are printed once and the flags stay set for the rest of the
  // run.
  if (bCheckedTagsToNotExtend_) return;
  bCheckedTagsToNotExtend_ = true;
  FILE* pFile = pOut();
  const char* szContig = pContig_->soGetName().data();
  fprintf(pFile, "looking for tags indicating do not extend contig in contig %s\n", szContig);
  const RWTValOrderedVector<RWCString>& aTypes = pParameters()->aDoNotExtendTagTypes_;
  const int D = pParameters()->nPelorunDoNotExtendContigsIfTagsAreThisCloseToContigEnd_;
  forEachTag(pContig_, [&](tag* pTag, LocatedFragment* pRead) {
    if (!bIsInList(aTypes, pTag->soType_)) return;
    const int s = pContig_->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
    const int e = pContig_->nUnpaddedIndex(pTag->nPaddedConsPosEnd_);
    // With D 50, a tag at 30..40 gives -20 <= 1 and 90 > 0, so the left end is blocked.
    if (s - D <= 1 && e + D > 0) {
      bDoNotExtendLeft_ = true;
      if (pRead)
        fprintf(pFile, "do not extend contig %s to left because of read tag %s on read %s\n", szContig,
                pTag->soType_.data(), pRead->soGetName().data());
      else
        fprintf(pFile, "do not extend contig %s to left because of consensus tag %s\n", szContig, pTag->soType_.data());
    }
    // With L 1000 and D 50, a tag at 960..970 gives 910 <= 1000 and 1020 >= 1000; on a short
    // contig one tag can block both ends.
    if (s - D <= L_ && e + D >= L_) {
      bDoNotExtendRight_ = true;
      if (pRead)
        fprintf(pFile, "do not extend contig %s to right because of read tag %s on read %s\n", szContig,
                pTag->soType_.data(), pRead->soGetName().data());
      else
        fprintf(pFile, "do not extend contig %s to right because of consensus tag %s\n", szContig,
                pTag->soType_.data());
    }
  });
}

// Zeroes the whole gap on a blocked side, so no read is chosen there to extend it.
void contigFinishing::handleTagsToNotExtendContig() {
  determineIfTagsPreventExtendingContig();
  if (bDoNotExtendLeft_)
    for (int n = 1 - N_; n <= 0; ++n) pUnpaddedErrorProbabilities_[n] = 0.0;
  if (bDoNotExtendRight_)
    for (int n = L_ + 1; n <= L_ + N_; ++n) pUnpaddedErrorProbabilities_[n] = 0.0;
}

void contigFinishing::lookForCloneEndTags() {
  fprintf(pOut(), "looking for cloneEnd tags in contig %s\n", pContig_->soGetName().data());
  forEachTag(pContig_, [&](tag* pTag, LocatedFragment*) {
    // Only a tag type of exactly "cloneEnd" counts.
    if (pTag->soType_ == "cloneEnd") dealWithCloneEndTag(pTag);
  });
}

void contigFinishing::dealWithCloneEndTag(tag* pTag) {
  const int s = pContig_->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
  const int e = pContig_->nUnpaddedIndex(pTag->nPaddedConsPosEnd_);
  RWCString soComment = pTag->soComment_;
  // Stripped first, so a comment with trailing spaces still matches an arrow.
  soComment.stripTrailingWhitespaceFast();
  fprintf(pOut(), "found clone end tag at %d to %d with insert at %s\n", s, e, soComment.data());
  // "->" zeroes everything up to the tag's end, the left gap included, and marks the left end as
  // the end of the clone; any other comment only prints.
  if (soComment == "->") {
    for (int n = pUnpaddedErrorProbabilities_.nFirst(); n <= std::min(e, pUnpaddedErrorProbabilities_.nLast()); ++n)
      pUnpaddedErrorProbabilities_[n] = 0.0;
    pContig_->bLeftEndOfCloneDetermined_ = pContig_->bLeftEndIsEndOfClone_ = true;
  } else if (soComment == "<-") {
    // "<-" zeroes from the tag's start through the right gap and marks the right end as the end of
    // the clone.
    for (int n = std::max(s, pUnpaddedErrorProbabilities_.nFirst()); n <= pUnpaddedErrorProbabilities_.nLast(); ++n)
      pUnpaddedErrorProbabilities_[n] = 0.0;
    pContig_->bRightEndOfCloneDetermined_ = pContig_->bRightEndIsEndOfClone_ = true;
  }
}

// Uses the contig's own unpadded length rather than L_, so it does not depend on the model having
// been built.
void contigFinishing::determineIfTagsPreventPCR() {
  if (bCheckedTagsToNotDoPCR_) return;
  bCheckedTagsToNotDoPCR_ = true;
  FILE* pFile = pOut();
  fprintf(pFile, "looking for tags indicating do not do PCR in contig %s\n", pContig_->soGetName().data());
  const int D = pParameters()->nPelorunDoNotExtendContigsIfTagsAreThisCloseToContigEnd_;
  const int nLength = pContig_->nGetUnpaddedSeqLength();
  forEachTag(pContig_, [&](tag* pTag, LocatedFragment*) {
    if (pTag->soType_ != "doNotDoPCR") return;
    const int s = pContig_->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
    const int e = pContig_->nUnpaddedIndex(pTag->nPaddedConsPosEnd_);
    const bool bLeft = s - D <= 1 && e + D >= 1;
    const bool bRight = s - D <= nLength && e + D >= nLength;
    // A tag near both ends goes to the nearer one, ties to the right: with length 100, D 50 and a
    // tag at 40..60, |39| < |-40| gives the left.
    if (bLeft && bRight) {
      if (std::abs(s - 1) < std::abs(e - nLength))
        bDoNotDoPCRLeft_ = true;
      else
        bDoNotDoPCRRight_ = true;
    } else if (bLeft) {
      bDoNotDoPCRLeft_ = true;
    } else if (bRight) {
      bDoNotDoPCRRight_ = true;
    }
  });
  if (bDoNotDoPCRLeft_) fprintf(pFile, "tags say do not do pcr with left end\n");
  if (bDoNotDoPCRRight_) fprintf(pFile, "tags say do not do pcr with right end\n");
}
