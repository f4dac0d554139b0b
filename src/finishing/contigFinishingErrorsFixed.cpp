// The expected errors a new read fixes, and applying a chosen read to the
// contig's error model.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <iostream>
#include <thread>

#include "baseTables.h"
#include "contig.h"
#include "contigFinishing.h"
#include "experiment.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "orderedWork.h"
#include "pelorunAssembly.h"
#include "pelorunModelRead.h"
#include "primerType.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

sorvelParameters* pParameters() { return pModelParameters(); }

FILE* pOut() {
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

double dErrorOfQuality(int nQuality) {
  if (dErrorRateFromQuality[0] != 1.0) setErrorRateFromQuality();
  if (nQuality < 0) nQuality = 0;
  if (nQuality > 100) nQuality = 100;
  return dErrorRateFromQuality[nQuality];
}

// The errors a new read of this quality fixes at a base of these errors.
// Error probabilities come from a few qualities and what reads fixed
// there, so the same arguments come back at base after base and candidate
// after candidate: the results are kept by the very bits of the arguments
// (each one the number worked out the first time, without its logarithms
// and power).
double dFixedAtBase(double dConsensusErrors, int nQuality, unsigned char ucNewReadType,
                    unsigned char ucReadTypesPresent) {
  struct entry {
    unsigned long long nBits;
    int nKey;
    double dFixed;
  };
  static constexpr unsigned nMask = (1u << 16) - 1;
  static thread_local std::vector<entry> aMemo(size_t(nMask) + 1, entry{0, -1, 0.0});
  nQuality = std::min(std::max(nQuality, 0), 100);
  const int nKey = 2 * nQuality + ((ucNewReadType & ucReadTypesPresent) ? 1 : 0);
  unsigned long long nBits;
  std::memcpy(&nBits, &dConsensusErrors, sizeof nBits);
  unsigned long long h = (nBits ^ (nBits >> 31) ^ (unsigned long long)(nKey) * 0x9E3779B97F4A7C15ull) *
                         0xBF58476D1CE4E5B9ull;
  entry& r = aMemo[size_t((h >> 40) & nMask)];
  if (r.nKey == nKey && r.nBits == nBits) return r.dFixed;
  const double d =
      dGetErrorsFixedAtBase(dConsensusErrors, dErrorOfQuality(nQuality), ucNewReadType, ucReadTypesPresent);
  r.nBits = nBits;
  r.nKey = nKey;
  r.dFixed = d;
  return d;
}

// Where the first nExisting distributions of a base hold this template's
// read on this strand, or nExisting when none does.
size_t nDistributionOfTemplate(const distributionList& aHere, size_t nExisting,
                               const subcloneTTemplate* pTemplate, bool bTopStrand) {
  for (size_t i = 0; i < nExisting; ++i)
    if (aHere[i].pSubcloneTemplate_ == pTemplate && aHere[i].bTopStrandNotBottomStrand_ == bTopStrand) return i;
  return nExisting;
}

// A new read's distribution D at a base where its template had none: the
// model's own, kept once in the store.
void addReadDistribution(distributionList& aHere, distributionStore& store, const void* pModel, int p,
                         const float* D, subcloneTTemplate* pTemplate, bool bTopStrand) {
  distribution d;
  d.fQualities_ = store.pModelDistribution(pModel, p, D);
  d.pSubcloneTemplate_ = pTemplate;
  d.bTopStrandNotBottomStrand_ = bTopStrand;
  d.bOrdered_ = store.bModelOrdered(pModel, p, D);
  aHere.push_back(d);
}

// A read of a template the base has already: its distribution lowered to
// D (the model's at position p) where D is lower. A stored distribution
// may be shared with a saved state, so a lowered one that differs from
// both is a new one; one that equals either is that one.
void lowerDistribution(distribution& here, distributionStore& store, const void* pModel, int p, const float* D) {
  float fLowered[91];
  for (int q = 0; q <= 90; ++q) fLowered[q] = std::min(D[q], here.fQualities_[q]);
  if (std::memcmp(fLowered, here.fQualities_, sizeof fLowered) == 0) return;
  if (std::memcmp(fLowered, D, sizeof fLowered) == 0) {
    here.fQualities_ = store.pModelDistribution(pModel, p, D);
    here.bOrdered_ = store.bModelOrdered(pModel, p, D);
  } else {
    here.fQualities_ = store.pStore(fLowered);
    here.bOrdered_ = bOrderedDistribution(fLowered);
  }
}

// The ten-base window of the last computation.
struct windowState {
  double dErrorsFixed[10] = {};
  int nPointerToLastAddedBase = -1;
  int n10thBaseUnpadded = 0;
  double dErrorsFixedInCurrentWindow = 0.0;
  double dErrorsFixedInWindowOfMostErrorsFixed = 0.0;
  int nWindowOfMostErrorsFixedUnpaddedRight = 0;
};
windowState theWindow;

struct templateRange {
  int nLeft, nRight;
  subcloneTTemplate* pTemplate;
};

// A chosen read applied at a base: the read of each of the k templates from
// pRanges on added there, or lowered where its template has one already.
void applyReadDistributions(distributionList& aHere, distributionStore& store, const void* pModel, int p,
                            const float* D, const templateRange* pRanges, int k, bool bTopStrand) {
  const size_t nExisting = aHere.size();
  store.makeRoom(aHere, nExisting + size_t(k));
  for (int t = 0; t < k; ++t) {
    subcloneTTemplate* pTemplate = pRanges[t].pTemplate;
    const size_t nFound = nDistributionOfTemplate(aHere, nExisting, pTemplate, bTopStrand);
    if (nFound == nExisting)
      addReadDistribution(aHere, store, pModel, p, D, pTemplate, bTopStrand);
    else
      lowerDistribution(aHere[nFound], store, pModel, p, D);
  }
}

// ---- reuse while a batch of candidates is scored ----
// Between two changes of the error model, what a base contributes to a new
// read depends on the read only through the model read's quality at the
// read's position there, how many of its templates reach the base, and
// whether one of them is already a chosen read's there. The rest (the errors
// fixed for each quality, the product of the chosen reads' distributions,
// the other strand's share) is kept in a slot per base and strand and
// computed once. Results are the very same numbers as computed afresh.

// Which entries of a slot's table are worked out: a bit per entry, so that
// emptying a table costs two stores, not a pass over it.
struct knownEntries {
  unsigned long long a[2] = {0, 0};
  bool bKnown(int n) const { return (a[n >> 6] >> (n & 63)) & 1u; }
  void setKnown(int n) { a[n >> 6] |= 1ull << (n & 63); }
  void clear() { a[0] = a[1] = 0; }
};

// The bound on how far a product of n floats in [0, 1] can lie from the
// exact product of its factors (relative to 1): decisions on its median
// closer than this to one half are left to the float computation itself.
double dProductMargin(int n) { return double(n + 4) * 1.2e-7; }
const int nMostFactorsWithinMargin = 8000;
const double dLargestProductMargin = dProductMargin(nMostFactorsWithinMargin);

bool bInUnitRange(const float* a) {
  for (int q = 0; q <= 90; ++q)
    if (!(a[q] >= 0.0f && a[q] <= 1.0f)) return false;
  return true;
}

// One factor of a product of distributions: a, or the lower of a and b
// where b is given.
struct factor {
  const float* a;
  const float* b;
};
inline float fFactorAt(const factor& f, int q) { return f.b ? std::min(f.a[q], f.b[q]) : f.a[q]; }

// The first quality in 0..90 at which a product (at(q), worked out for
// each quality on its own) reaches one half, 91 for none; by halving when
// the product rises with the quality.
template <class F>
int nFirstQualityReachingHalf(F at, bool bOrdered) {
  if (bOrdered) {
    int nLow = 0, nHigh = 91;
    while (nLow < nHigh) {
      const int nMiddle = (nLow + nHigh) / 2;
      if (double(at(nMiddle)) >= 0.5)
        nHigh = nMiddle;
      else
        nLow = nMiddle + 1;
    }
    return nLow;
  }
  for (int q = 0; q <= 90; ++q)
    if (double(at(q)) >= 0.5) return q;
  return 91;
}

// The median quality of the float product of the factors in their order
// (starting from the first factor): the first quality at which it reaches
// one half, 91 for none, 0 for no factor. Each quality's product is worked
// out on its own, so when every factor is ordered (and so the product is)
// the median is found by halving.
int nMedianOfProduct(const factor* aFactors, size_t n, bool bOrdered) {
  if (n == 0) return 0;
  auto at = [&](int q) {
    float p = fFactorAt(aFactors[0], q);
    for (size_t i = 1; i < n; ++i) p *= fFactorAt(aFactors[i], q);
    return p;
  };
  return nFirstQualityReachingHalf(at, bOrdered);
}

// The same for the product of the distributions of one strand's chosen
// reads at a base, in their order.
int nMedianOfStrandProduct(const distributionList& aHere, bool bTopStrand, bool bOrdered) {
  const size_t n = aHere.size();
  size_t nFirst = 0;
  while (nFirst < n && aHere[nFirst].bTopStrandNotBottomStrand_ != bTopStrand) ++nFirst;
  if (nFirst == n) return 0;
  auto at = [&](int q) {
    float p = aHere[nFirst].fQualities_[q];
    for (size_t i = nFirst + 1; i < n; ++i)
      if (aHere[i].bTopStrandNotBottomStrand_ == bTopStrand) p *= aHere[i].fQualities_[q];
    return p;
  };
  return nFirstQualityReachingHalf(at, bOrdered);
}

struct baseSlot {
  int x = INT_MIN;  // the base; INT_MIN for none
  unsigned nBatch = 0;  // of the batch it was filled in
  double e = 0.0, e0 = 0.0;
  unsigned char c = 0, c0 = 0;
  size_t nEntries = 0;
  // no chosen read at the base: errors fixed by the new read's quality
  std::array<double, 101> aFixedByQuality;
  knownEntries fixedByQualityKnown;
  // chosen reads at the base
  bool bChosenReady = false;
  bool bFast = false;  // every chosen distribution within [0, 1]
  int nSameFactors = 0;
  bool bSameOrdered = false;  // every same-strand chosen distribution ordered
  int nFirstPossibleMedian = 0;
  double dFixedOther = 0.0;
  // the product of the same-strand chosen distributions, quality by
  // quality as asked for
  std::array<double, 91> dSameProduct;
  knownEntries sameProductKnown;
  std::array<double, 92> aFixedSameByMedian;
  knownEntries fixedSameByMedianKnown;
  // the template of each same-strand chosen read there, with its index
  std::vector<std::pair<const subcloneTTemplate*, int>> aSameTemplates;
};

struct errorsFixedReuseState {
  const contigFinishing* pOwner = nullptr;
  const pelorunModelRead* pModel = nullptr;
  int nDepth = 0;
  bool bModelInUnitRange = false;
  std::vector<char> abModelOrdered;  // per model read position
  // the model distributions the tables here were worked out from
  std::vector<std::array<float, 91>> aModelWorkedOut;
  // per model read position and number k (1 to 5) of the new read's
  // templates at a base, at element 6 p + k: the lowest quality at which the
  // new read's distribution to the k-th power reaches one half (less any
  // margin). No product with k such factors (or lower ones) reaches one half
  // below.
  std::vector<int> anFirstPossibleMedianOfModel;
  unsigned nMask = 0;
  // a slot filled in another batch is empty (so that opening a batch
  // costs no pass over the slots)
  unsigned nBatch = 0;
  std::vector<baseSlot> aSlots;  // two per base: top strand, bottom strand

  baseSlot& slot(int x, bool bTopStrand) {
    return aSlots[(size_t(unsigned(x) & nMask) << 1) | (bTopStrand ? 0u : 1u)];
  }
  void forget(int x) {
    slot(x, true).x = INT_MIN;
    slot(x, false).x = INT_MIN;
  }
};
errorsFixedReuseState theReuse;
// set on a thread that works out reads beside the calling thread: the slots
// are the calling thread's alone
thread_local bool tbBesideTheBatch = false;

}  // namespace

errorsFixedReuse::errorsFixedReuse(contigFinishing* pFinishing) : pFinishing_(pFinishing) {
  if (theReuse.nDepth > 0 && theReuse.pOwner == pFinishing) {
    ++theReuse.nDepth;
    return;
  }
  if (theReuse.nDepth > 0) {
    // another contig's batch is open: this one computes afresh
    pFinishing_ = nullptr;
    return;
  }
  pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  const int M = pModel->nLength();
  unsigned nSlots = 1024;
  while (nSlots < unsigned(4 * std::max(M, 1))) nSlots <<= 1;
  if (theReuse.aSlots.size() != size_t(2 * nSlots)) {
    theReuse.aSlots.assign(size_t(2 * nSlots), baseSlot());
    theReuse.nBatch = 0;
  } else if (++theReuse.nBatch == 0) {
    for (baseSlot& s : theReuse.aSlots) s.x = INT_MIN;
  }
  theReuse.nMask = nSlots - 1;
  theReuse.pOwner = pFinishing;
  theReuse.pModel = pModel;
  theReuse.nDepth = 1;
  // (the tables of the model are worked out again only for another model)
  if (theReuse.aModelWorkedOut == pModel->paQualityDistributions_) return;
  theReuse.aModelWorkedOut = pModel->paQualityDistributions_;
  theReuse.bModelInUnitRange = true;
  theReuse.abModelOrdered.assign(size_t(M), 0);
  theReuse.anFirstPossibleMedianOfModel.assign(size_t(6 * M), 91);
  for (int p = 0; p < M; ++p) {
    const auto& d = pModel->paQualityDistributions_[size_t(p)];
    if (!bInUnitRange(d.data())) theReuse.bModelInUnitRange = false;
    theReuse.abModelOrdered[size_t(p)] = bOrderedDistribution(d.data()) ? 1 : 0;
    for (int k = 1; k <= 5; ++k)
      for (int q = 0; q <= 90; ++q) {
        double dPower = 1.0;
        for (int i = 0; i < k; ++i) dPower *= double(d[size_t(q)]);
        if (dPower >= 0.5 - dLargestProductMargin) {
          theReuse.anFirstPossibleMedianOfModel[size_t(6 * p + k)] = q;
          break;
        }
      }
  }
}

errorsFixedReuse::~errorsFixedReuse() {
  if (pFinishing_ && --theReuse.nDepth == 0) theReuse.pOwner = nullptr;
}

namespace {

// A slot filled again for another base or state. (Out of the way of the
// test whether it must be, which is made at every base.)
__attribute__((noinline)) void refillSlot(baseSlot& s, int x, double e, double e0, unsigned char c,
                                          unsigned char c0, size_t nEntries) {
  s.x = x;
  s.nBatch = theReuse.nBatch;
  s.e = e;
  s.e0 = e0;
  s.c = c;
  s.c0 = c0;
  s.nEntries = nEntries;
  s.fixedByQualityKnown.clear();
  s.bChosenReady = false;
}

// The slot of a base, emptied when what it was computed from has changed.
inline baseSlot& slotFor(baseSlot& s, int x, double e, double e0, unsigned char c, unsigned char c0,
                         size_t nEntries) {
  if (s.x != x || s.nBatch != theReuse.nBatch || s.e != e || s.e0 != e0 || s.c != c || s.c0 != c0 ||
      s.nEntries != nEntries)
    refillSlot(s, x, e, e0, c, c0, nEntries);
  return s;
}

inline baseSlot& slotOfBase(int x, bool bTopStrand, double e, double e0, unsigned char c, unsigned char c0,
                     size_t nEntries) {
  return slotFor(theReuse.slot(x, bTopStrand), x, e, e0, c, c0, nEntries);
}

// The product at quality q of the same-strand chosen distributions of a
// slot's base, in their order (1 for none).
__attribute__((noinline)) void workOutSameProductAt(baseSlot& s, const distributionList& aHere, int q) {
  double P = 1.0;
  for (size_t i = 0; i < s.aSameTemplates.size(); ++i) {
    const double d = double(aHere[size_t(s.aSameTemplates[i].second)].fQualities_[size_t(q)]);
    if (i == 0)
      P = d;
    else
      P *= d;
  }
  s.dSameProduct[size_t(q)] = P;
  s.sameProductKnown.setKnown(q);
}

inline double dSameProductAt(baseSlot& s, const distributionList& aHere, int q) {
  if (!s.sameProductKnown.bKnown(q)) workOutSameProductAt(s, aHere, q);
  return s.dSameProduct[size_t(q)];
}

// With chosen reads at the base: the errors a new read fixes there when none
// of its templates is a chosen read's there and its median is clear of the
// rounding of the float product; false to leave the base to the float
// computation.
bool bFixedFromSlot(baseSlot& s, const distributionList& aHere, const float* D, int nModelPosition,
                    subcloneTTemplate* const* apTemplates, int k, bool bTopStrand, double e,
                    double& dFixed) {
  const unsigned char ucSame = bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
  if (!s.bChosenReady) {
    const unsigned char ucOther = bTopStrand ? BOTTOM_STRAND_TERMINATOR_READS : TOP_STRAND_TERMINATOR_READS;
    s.aSameTemplates.clear();
    s.nSameFactors = 0;
    s.bFast = theReuse.bModelInUnitRange;
    bool bSameOrdered = true, bOtherOrdered = true;
    for (size_t i = 0; i < aHere.size(); ++i) {
      const distribution& d = aHere[i];
      if (d.bTopStrandNotBottomStrand_ == bTopStrand) {
        s.aSameTemplates.emplace_back(d.pSubcloneTemplate_, int(i));
        // (an ordered one is within [0, 1])
        if (!d.bOrdered_ && !bInUnitRange(d.fQualities_)) s.bFast = false;
        bSameOrdered = bSameOrdered && d.bOrdered_;
        ++s.nSameFactors;
      } else {
        bOtherOrdered = bOtherOrdered && d.bOrdered_;
      }
    }
    s.bSameOrdered = bSameOrdered;
    s.sameProductKnown.clear();
    const int nOther = nMedianOfStrandProduct(aHere, !bTopStrand, bOtherOrdered);
    s.dFixedOther = dFixedAtBase(s.e0, nOther, ucOther, s.c0);
    s.fixedSameByMedianKnown.clear();
    // below this quality the product stays under one half whatever is
    // multiplied in or lowered (at most five templates, every factor at
    // most 1); a product of ordered distributions rises with the quality,
    // so the quality is found by halving
    const double m = dProductMargin(s.nSameFactors + 5);
    if (bSameOrdered) {
      int nLow = 0, nHigh = 91;
      while (nLow < nHigh) {
        const int nMiddle = (nLow + nHigh) / 2;
        if (dSameProductAt(s, aHere, nMiddle) >= 0.5 - m)
          nHigh = nMiddle;
        else
          nLow = nMiddle + 1;
      }
      s.nFirstPossibleMedian = nLow;
    } else {
      s.nFirstPossibleMedian = 91;
      for (int q = 0; q <= 90; ++q)
        if (dSameProductAt(s, aHere, q) >= 0.5 - m) {
          s.nFirstPossibleMedian = q;
          break;
        }
    }
    s.bChosenReady = true;
  }
  if (!s.bFast || k > 5 || k + s.nSameFactors > nMostFactorsWithinMargin) return false;
  // a template that is a chosen read's there lowers that read's
  // distribution to the new one where the new one is lower, in place of
  // multiplying the new one in
  int anMatched[5];
  int nMatched = 0;
  for (int t = 0; t < k; ++t)
    for (const auto& same : s.aSameTemplates)
      if (same.first == apTemplates[t]) {
        for (int j = 0; j < nMatched; ++j)
          if (anMatched[j] == same.second) return false;
        anMatched[nMatched++] = same.second;
        break;
      }
  const int nUnmatched = k - nMatched;
  const double m = dProductMargin(k + s.nSameFactors);
  int nSame = 91;
  // (a template that is a chosen read's there lowers that read's factor to
  // at most the new one's: the product is at most the new one's k-th power)
  const int nFrom =
      std::max(s.nFirstPossibleMedian, theReuse.anFirstPossibleMedianOfModel[size_t(6 * nModelPosition + k)]);
  if (nMatched == 0 && s.bSameOrdered && theReuse.abModelOrdered[size_t(nModelPosition)]) {
    // every factor rises (or stays) with the quality, and so does each
    // rounded product: the first quality at which the product reaches
    // 0.5 - m is found by steps doubling from where the scan would start
    // and then by halving, and there it must clear 0.5 + m
    auto product = [&](int q) {
      double P = dSameProductAt(s, aHere, q);
      const double d = double(D[q]);
      for (int i = 0; i < nUnmatched; ++i) P *= d;
      return P;
    };
    int nLow = nFrom, nHigh = 91;
    double dAtHigh = 0.0;
    for (int nStep = 1; nLow <= 90; nStep *= 2) {
      const int q = std::min(nLow + nStep - 1, 90);
      const double P = product(q);
      if (P >= 0.5 - m) {
        nHigh = q;
        dAtHigh = P;
        break;
      }
      nLow = q + 1;
    }
    while (nLow < nHigh) {
      const int nMiddle = (nLow + nHigh) / 2;
      const double P = product(nMiddle);
      if (P >= 0.5 - m) {
        nHigh = nMiddle;
        dAtHigh = P;
      } else {
        nLow = nMiddle + 1;
      }
    }
    if (nHigh <= 90) {
      if (!(dAtHigh >= 0.5 + m)) return false;
      nSame = nHigh;
    }
  } else {
    for (int q = nFrom; q <= 90; ++q) {
      double P = dSameProductAt(s, aHere, q);
      const double d = double(D[q]);
      for (int i = 0; i < nUnmatched; ++i) P *= d;
      for (int j = 0; j < nMatched; ++j) {
        const double a = double(aHere[size_t(anMatched[j])].fQualities_[size_t(q)]);
        if (!(a >= 1e-6)) return false;
        P = P / a * std::min(d, a);
      }
      if (P >= 0.5 + m) {
        nSame = q;
        break;
      }
      if (P >= 0.5 - m) return false;
    }
  }
  double& dSame = s.aFixedSameByMedian[size_t(nSame)];
  if (!s.fixedSameByMedianKnown.bKnown(nSame)) {
    dSame = dFixedAtBase(s.e0 - s.dFixedOther, nSame, ucSame, s.c0);
    s.fixedSameByMedianKnown.setKnown(nSame);
  }
  dFixed = e - (s.e0 - s.dFixedOther - dSame);
  return true;
}

struct afreshScratch {
  std::vector<char> abMatched;
  std::vector<factor> aSame, aOther;
};

// The errors a new read of k templates fixes at a base, worked out afresh
// from the chosen reads' distributions there (before the read is applied):
// on its strand the product of its distribution D once per template (a
// template that is a chosen read's there lowering that read's one to D
// instead) and of the other chosen reads', on the other strand that of the
// chosen reads'.
double dFixedComputedAfresh(const distributionList& aHere, const float* D, bool bDOrdered,
                            subcloneTTemplate* const* apTemplates, int k, bool bTopStrand, double e, double e0,
                            unsigned char c0, afreshScratch& scratch) {
  const unsigned char ucSame = bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
  const unsigned char ucOther = bTopStrand ? BOTTOM_STRAND_TERMINATOR_READS : TOP_STRAND_TERMINATOR_READS;
  std::vector<char>& abMatched = scratch.abMatched;
  // (room for every factor at once: no growing while they are put in)
  const size_t nExisting = aHere.size();
  if (scratch.aSame.size() < size_t(k) + nExisting) scratch.aSame.resize(size_t(k) + nExisting);
  if (scratch.aOther.size() < nExisting) scratch.aOther.resize(nExisting);
  factor* aSame = scratch.aSame.data();
  factor* aOther = scratch.aOther.data();
  size_t nSameFactors = 0, nOtherFactors = 0;
  bool bSameOrdered = bDOrdered, bOtherOrdered = true;
  abMatched.assign(nExisting, 0);
  for (int t = 0; t < k; ++t) {
    const size_t nFound = nDistributionOfTemplate(aHere, nExisting, apTemplates[t], bTopStrand);
    if (nFound == nExisting) {
      aSame[nSameFactors++] = factor{D, nullptr};
    } else {
      abMatched[nFound] = 1;
      aSame[nSameFactors++] = factor{D, aHere[nFound].fQualities_};
      bSameOrdered = bSameOrdered && aHere[nFound].bOrdered_;
    }
  }
  for (size_t i = 0; i < nExisting; ++i) {
    if (abMatched[i]) continue;
    if (aHere[i].bTopStrandNotBottomStrand_ == bTopStrand) {
      aSame[nSameFactors++] = factor{aHere[i].fQualities_, nullptr};
      bSameOrdered = bSameOrdered && aHere[i].bOrdered_;
    } else {
      aOther[nOtherFactors++] = factor{aHere[i].fQualities_, nullptr};
      bOtherOrdered = bOtherOrdered && aHere[i].bOrdered_;
    }
  }
  const int nSame = nMedianOfProduct(aSame, nSameFactors, bSameOrdered);
  const int nOther = nMedianOfProduct(aOther, nOtherFactors, bOtherOrdered);
  const double dFixedOther = dFixedAtBase(e0, nOther, ucOther, c0);
  const double dFixedSame = dFixedAtBase(e0 - dFixedOther, nSame, ucSame, c0);
  return e - (e0 - dFixedOther - dFixedSame);
}

}  // namespace

double contigFinishing::dGetErrorsFixedForSubcloneRead(subcloneTTemplate** apTemplates, int nTemplates,
                                                       bool bTopStrand, int nStart, bool bUniversalPrimerRead,
                                                       bool bApply, bool bJustConsensus, bool bFindWindow) {
  sorvelParameters* pCP = pParameters();
  pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  const int M = pModel->nLength();
  if (bFindWindow) {
    theWindow.dErrorsFixedInWindowOfMostErrorsFixed = 0.0;
    theWindow.nWindowOfMostErrorsFixedUnpaddedRight = 0;
  }
  if (M == 0 || pUnpaddedErrorProbabilities_.bEmpty()) return 0.0;
  if (pDistributionsOfChosenReads_.bEmpty())
    pDistributionsOfChosenReads_.create(pUnpaddedErrorProbabilities_.nFirst(), pUnpaddedErrorProbabilities_.nLast(), {});
  const int v = bUniversalPrimerRead ? pCP->nPelorunNumberOfVectorBasesAtBeginningOfAUniveralPrimerRead_ : 0;
  int nLeft = bTopStrand ? nStart + v : nStart - M + 1;
  int nRight = bTopStrand ? nStart + M - 1 : nStart - v;
  nLeft = std::max(nLeft, pUnpaddedErrorProbabilities_.nFirst());
  nRight = std::min(nRight, pUnpaddedErrorProbabilities_.nLast());
  if (bJustConsensus) {
    nLeft = std::max(nLeft, 1);
    nRight = std::min(nRight, L_);
  }
  if (nLeft > nRight) return 0.0;

  std::vector<templateRange> aRanges;
  for (int n = 0; n < nTemplates; ++n) {
    subcloneTTemplate* p = apTemplates[n];
    const int l = std::max(nLeft, p->nUnpaddedStart_);
    const int r = std::min(nRight, p->nUnpaddedEnd_);
    if (l <= r) aRanges.push_back({l, r, p});
  }
  std::stable_sort(aRanges.begin(), aRanges.end(), [bTopStrand](const templateRange& a, const templateRange& b) {
    return bTopStrand ? a.nRight < b.nRight : a.nLeft < b.nLeft;
  });
  if (aRanges.empty()) return 0.0;  // no template reaches the read's range: nothing is fixed
  std::vector<subcloneTTemplate*> apSorted;
  for (const templateRange& r : aRanges) apSorted.push_back(r.pTemplate);
  if (bFindWindow) {
    theWindow.dErrorsFixedInCurrentWindow = 0.0;
    theWindow.dErrorsFixedInWindowOfMostErrorsFixed = 0.0;
    theWindow.n10thBaseUnpadded = aRanges[0].nLeft + 9;
    theWindow.nPointerToLastAddedBase = -1;
  }

  const unsigned char ucSame = bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
  const int nModelReads = int(pModel->pModelReads_.size());
  const bool bReuseOpen = !tbBesideTheBatch && theReuse.nDepth > 0 && theReuse.pOwner == this;
  // (a chosen read being applied takes what its bases contribute from the
  // slots too: they hold the state before it)
  const bool bReuse = bReuseOpen && theReuse.pModel == pModel;
  const bool bForgetApplied = bReuseOpen;
  double dTotal = 0.0;
  const int nCount = int(aRanges.size());
  // (kept from call to call: most calls need it at a few bases only)
  static thread_local afreshScratch scratch;
  for (int j = 0; j < nCount; ++j) {
    int nSegmentLeft, nSegmentRight, nFirstTemplate, k;
    if (bTopStrand) {
      nSegmentLeft = j == 0 ? aRanges[0].nLeft : aRanges[size_t(j - 1)].nRight + 1;
      nSegmentRight = aRanges[size_t(j)].nRight;
      k = nCount - j;
      nFirstTemplate = j;
    } else {
      nSegmentLeft = aRanges[size_t(j)].nLeft;
      nSegmentRight = j == nCount - 1 ? aRanges[size_t(j)].nRight : aRanges[size_t(j + 1)].nLeft - 1;
      k = j + 1;
      nFirstTemplate = 0;
    }
    for (int x = nSegmentLeft; x <= nSegmentRight; ++x) {
      const int p = bTopStrand ? x - nStart + 1 : nStart - x + 1;
      if (p < 1 || p > M) continue;
      const float* D = pModel->paQualityDistributions_[size_t(p - 1)].data();
      const double e = pUnpaddedErrorProbabilities_[x];
      distributionList& aHere = pDistributionsOfChosenReads_[x];
      double dFixed = 0.0;
      baseSlot* pSlot = bReuse ? &slotOfBase(x, bTopStrand, e, pOriginalUnpaddedErrorProbabilities_[x],
                                             pUnpaddedReadsThatCouldImproveQualities_[x],
                                             pOriginalUnpaddedReadsThatCouldImproveQualities_[x], aHere.size())
                               : nullptr;
      if (aHere.empty()) {
        const int kModel = std::min(std::max(k, 1), std::max(nModelReads, 1));
        const int Qk = nModelReads > 0 ? pModel->pModelReads_[size_t(kModel - 1)][size_t(p - 1)] : 0;
        if (pSlot) {
          const int q = std::min(std::max(Qk, 0), 100);
          double& d = pSlot->aFixedByQuality[size_t(q)];
          if (!pSlot->fixedByQualityKnown.bKnown(q)) {
            d = dFixedAtBase(e, q, ucSame, pUnpaddedReadsThatCouldImproveQualities_[x]);
            pSlot->fixedByQualityKnown.setKnown(q);
          }
          dFixed = d;
        } else {
          dFixed =
              dFixedAtBase(e, Qk, ucSame, pUnpaddedReadsThatCouldImproveQualities_[x]);
        }
        if (bApply) {
          pUnpaddedErrorProbabilities_[x] -= dFixed;
          pUnpaddedReadsThatCouldImproveQualities_[x] |= ucSame;
          theDistributionStore_.makeRoom(aHere, size_t(k));
          for (int t = nFirstTemplate; t < nFirstTemplate + k; ++t) {
            distribution d;
            d.fQualities_ = theDistributionStore_.pModelDistribution(pModel->paQualityDistributions_.data(), p - 1, D);
            d.pSubcloneTemplate_ = aRanges[size_t(t)].pTemplate;
            d.bTopStrandNotBottomStrand_ = bTopStrand;
            d.bOrdered_ = theDistributionStore_.bModelOrdered(pModel->paQualityDistributions_.data(), p - 1, D);
            aHere.push_back(d);
          }
        }
      } else if (pSlot && bFixedFromSlot(*pSlot, aHere, D, p - 1, apSorted.data() + nFirstTemplate, k, bTopStrand, e, dFixed)) {
        if (bApply) {
          applyReadDistributions(aHere, theDistributionStore_, pModel->paQualityDistributions_.data(), p - 1, D,
                                 aRanges.data() + nFirstTemplate, k, bTopStrand);
          pUnpaddedErrorProbabilities_[x] -= dFixed;
          pUnpaddedReadsThatCouldImproveQualities_[x] |= ucSame;
        }
      } else {
        dFixed = dFixedComputedAfresh(
            aHere, D, theDistributionStore_.bModelOrdered(pModel->paQualityDistributions_.data(), p - 1, D),
            apSorted.data() + nFirstTemplate, k, bTopStrand, e, pOriginalUnpaddedErrorProbabilities_[x],
            pOriginalUnpaddedReadsThatCouldImproveQualities_[x], scratch);
        if (bApply) {
          applyReadDistributions(aHere, theDistributionStore_, pModel->paQualityDistributions_.data(), p - 1, D,
                                 aRanges.data() + nFirstTemplate, k, bTopStrand);
          pUnpaddedErrorProbabilities_[x] -= dFixed;
          pUnpaddedReadsThatCouldImproveQualities_[x] |= ucSame;
        }
      }
      if (bApply && bForgetApplied) theReuse.forget(x);
      dTotal += dFixed;
      if (bFindWindow) {
        if (x <= theWindow.n10thBaseUnpadded) {
          theWindow.nPointerToLastAddedBase = (theWindow.nPointerToLastAddedBase + 1) % 10;
          theWindow.dErrorsFixed[theWindow.nPointerToLastAddedBase] = dFixed;
          theWindow.dErrorsFixedInCurrentWindow += dFixed;
          if (x == theWindow.n10thBaseUnpadded) {
            theWindow.dErrorsFixedInWindowOfMostErrorsFixed = theWindow.dErrorsFixedInCurrentWindow;
            theWindow.nWindowOfMostErrorsFixedUnpaddedRight = x;
          }
        } else {
          theWindow.nPointerToLastAddedBase = (theWindow.nPointerToLastAddedBase + 1) % 10;
          theWindow.dErrorsFixedInCurrentWindow -= theWindow.dErrorsFixed[theWindow.nPointerToLastAddedBase];
          theWindow.dErrorsFixedInCurrentWindow += dFixed;
          theWindow.dErrorsFixed[theWindow.nPointerToLastAddedBase] = dFixed;
          if (theWindow.dErrorsFixedInCurrentWindow > theWindow.dErrorsFixedInWindowOfMostErrorsFixed) {
            theWindow.dErrorsFixedInWindowOfMostErrorsFixed = theWindow.dErrorsFixedInCurrentWindow;
            theWindow.nWindowOfMostErrorsFixedUnpaddedRight = x;
          }
        }
      }
    }
  }
  return dTotal;
}

void contigFinishing::scoreReadsOnOneStrand(bool bTopStrand, std::vector<readToScore>& aReads) {
  pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  const int M = pModel->nLength();
  const bool bReuse = theReuse.nDepth > 0 && theReuse.pOwner == this && theReuse.pModel == pModel;
  if (!bReuse || M == 0 || pUnpaddedErrorProbabilities_.bEmpty()) {
    for (readToScore& r : aReads)
      r.dErrorsFixed =
          dGetErrorsFixedForSubcloneRead(r.apTemplates, r.nTemplates, bTopStrand, r.nStart, false, false, false, false);
    return;
  }
  if (pDistributionsOfChosenReads_.bEmpty())
    pDistributionsOfChosenReads_.create(pUnpaddedErrorProbabilities_.nFirst(), pUnpaddedErrorProbabilities_.nLast(), {});
  // Each read's bases, in segments of the same templates, as a read alone
  // walks them; the walk goes over the bases once, and at each base adds
  // what each read over it fixes there to that read's total, so that each
  // total is summed in the order of the read alone.
  struct segment {
    int nLeft, nRight, k, nFirstTemplate;
  };
  struct readWalk {
    readToScore* pRead;
    int nFirstX, nLastX;
    int nSegment = 0, nSegments = 0;
    segment aSegments[5];
    subcloneTTemplate* apSorted[5];
  };
  std::vector<readWalk> aWalks;
  aWalks.reserve(aReads.size());
  for (readToScore& r : aReads) {
    r.dErrorsFixed = 0.0;
    const int nLeft = std::max(bTopStrand ? r.nStart : r.nStart - M + 1, pUnpaddedErrorProbabilities_.nFirst());
    const int nRight = std::min(bTopStrand ? r.nStart + M - 1 : r.nStart, pUnpaddedErrorProbabilities_.nLast());
    if (nLeft > nRight) continue;
    templateRange aRanges[5];
    int nCount = 0;
    for (int n = 0; n < r.nTemplates; ++n) {
      subcloneTTemplate* p = r.apTemplates[n];
      const int l = std::max(nLeft, p->nUnpaddedStart_);
      const int rr = std::min(nRight, p->nUnpaddedEnd_);
      if (l <= rr) aRanges[nCount++] = {l, rr, p};
    }
    if (nCount == 0) continue;
    std::stable_sort(aRanges, aRanges + nCount, [bTopStrand](const templateRange& a, const templateRange& b) {
      return bTopStrand ? a.nRight < b.nRight : a.nLeft < b.nLeft;
    });
    readWalk w;
    w.pRead = &r;
    for (int n = 0; n < nCount; ++n) w.apSorted[n] = aRanges[n].pTemplate;
    for (int j = 0; j < nCount; ++j) {
      segment g;
      if (bTopStrand) {
        g.nLeft = j == 0 ? aRanges[0].nLeft : aRanges[j - 1].nRight + 1;
        g.nRight = aRanges[j].nRight;
        g.k = nCount - j;
        g.nFirstTemplate = j;
      } else {
        g.nLeft = aRanges[j].nLeft;
        g.nRight = j == nCount - 1 ? aRanges[j].nRight : aRanges[j + 1].nLeft - 1;
        g.k = j + 1;
        g.nFirstTemplate = 0;
      }
      if (g.nLeft <= g.nRight) w.aSegments[w.nSegments++] = g;
    }
    if (w.nSegments == 0) continue;
    w.nFirstX = w.aSegments[0].nLeft;
    w.nLastX = w.aSegments[w.nSegments - 1].nRight;
    aWalks.push_back(w);
  }
  std::vector<size_t> aByFirst(aWalks.size());
  for (size_t n = 0; n < aWalks.size(); ++n) aByFirst[n] = n;
  std::stable_sort(aByFirst.begin(), aByFirst.end(),
                   [&](size_t a, size_t b) { return aWalks[a].nFirstX < aWalks[b].nFirstX; });

  const unsigned char ucSame = bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
  const int nModelReads = int(pModel->pModelReads_.size());
  // the reads aByFirst[nFrom, nTo) walked over their bases, with the slot of
  // each base from the contig's table or, off the calling thread, from a
  // slot of the worker's own (a worker's walk moves on a base at a time, and
  // only the reads of the walk come to a base)
  auto walk = [&](size_t nFrom, size_t nTo, baseSlot* pOwnSlot) {
    std::vector<size_t> aActive;
    afreshScratch scratch;
    size_t nNext = nFrom;
    int x = 0;
    while (nNext < nTo || !aActive.empty()) {
      if (aActive.empty()) x = aWalks[aByFirst[nNext]].nFirstX;
      while (nNext < nTo && aWalks[aByFirst[nNext]].nFirstX == x) aActive.push_back(aByFirst[nNext++]);
      const double e = pUnpaddedErrorProbabilities_[x];
      const double e0 = pOriginalUnpaddedErrorProbabilities_[x];
      const unsigned char c = pUnpaddedReadsThatCouldImproveQualities_[x];
      const unsigned char c0 = pOriginalUnpaddedReadsThatCouldImproveQualities_[x];
      const distributionList& aHere = pDistributionsOfChosenReads_[x];
      baseSlot& slot = pOwnSlot ? slotFor(*pOwnSlot, x, e, e0, c, c0, aHere.size())
                                : slotOfBase(x, bTopStrand, e, e0, c, c0, aHere.size());
      size_t nKept = 0;
      for (size_t a : aActive) {
        readWalk& w = aWalks[a];
        while (w.aSegments[w.nSegment].nRight < x) ++w.nSegment;
        const segment& g = w.aSegments[w.nSegment];
        const int nStart = w.pRead->nStart;
        const int p = bTopStrand ? x - nStart + 1 : nStart - x + 1;
        if (p >= 1 && p <= M) {
          const float* D = pModel->paQualityDistributions_[size_t(p - 1)].data();
          double dFixed = 0.0;
          if (aHere.empty()) {
            const int kModel = std::min(std::max(g.k, 1), std::max(nModelReads, 1));
            const int Qk = nModelReads > 0 ? pModel->pModelReads_[size_t(kModel - 1)][size_t(p - 1)] : 0;
            const int q = std::min(std::max(Qk, 0), 100);
            double& d = slot.aFixedByQuality[size_t(q)];
            if (!slot.fixedByQualityKnown.bKnown(q)) {
              d = dFixedAtBase(e, q, ucSame, c);
              slot.fixedByQualityKnown.setKnown(q);
            }
            dFixed = d;
          } else if (!bFixedFromSlot(slot, aHere, D, p - 1, w.apSorted + g.nFirstTemplate, g.k, bTopStrand, e,
                                     dFixed)) {
            dFixed = dFixedComputedAfresh(
                aHere, D, theDistributionStore_.bModelOrdered(pModel->paQualityDistributions_.data(), p - 1, D),
                w.apSorted + g.nFirstTemplate, g.k, bTopStrand, e, e0, c0, scratch);
          }
          w.pRead->dErrorsFixed += dFixed;
        }
        if (w.nLastX != x) aActive[nKept++] = a;
      }
      aActive.resize(nKept);
      ++x;
    }
  };
  // Each read is summed by one walk alone, in its own order, so the reads
  // can be walked in groups on several threads with the same sums. A group
  // is a run of reads by first base; the bases where groups meet have their
  // slots worked out in each group.
  const size_t nReads = aByFirst.size();
  const unsigned nThreads = nLoadSaveThreads();
  const size_t nLeastReadsPerGroup = 64;
  if (nThreads <= 1 || nReads < 2 * nLeastReadsPerGroup) {
    walk(0, nReads, nullptr);
    return;
  }
  const size_t nGroups = std::min(size_t(8) * nThreads, nReads / nLeastReadsPerGroup);
  // what the walks only read must be worked out before they start
  dErrorOfQuality(0);
  theDistributionStore_.fillModel(pModel->paQualityDistributions_.data(), M,
                                  [&](int p) { return pModel->paQualityDistributions_[size_t(p)].data(); });
  std::vector<baseSlot> aOwnSlots(size_t(nThreads) + 1);
  runInOrder(
      nGroups, nThreads - 1, nGroups,
      [&](size_t nGroup, unsigned nWorker) {
        walk(nReads * nGroup / nGroups, nReads * (nGroup + 1) / nGroups, &aOwnSlots[nWorker]);
      },
      [](size_t) {});
}

void contigFinishing::scoreUniversalReads(std::vector<universalReadToScore>& aReads) {
  auto score = [this](universalReadToScore& r) {
    subcloneTTemplate* apTemplates[1] = {r.pTemplate};
    r.dErrorsFixed = dGetErrorsFixedForSubcloneRead(apTemplates, 1, r.bTopStrand, r.nStart, true, false,
                                                    r.bJustConsensus, false);
  };
  const size_t nReads = aReads.size();
  const unsigned nThreads = nLoadSaveThreads();
  const size_t nLeastReadsPerGroup = 32;
  pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  if (nThreads <= 1 || nReads < 2 * nLeastReadsPerGroup || pModel->nLength() == 0 ||
      pUnpaddedErrorProbabilities_.bEmpty()) {
    for (universalReadToScore& r : aReads) score(r);
    return;
  }
  // Off the calling thread a read is worked out without the slots, to the
  // same numbers. What the reads only read must be worked out before they
  // start.
  dErrorOfQuality(0);
  if (pDistributionsOfChosenReads_.bEmpty())
    pDistributionsOfChosenReads_.create(pUnpaddedErrorProbabilities_.nFirst(), pUnpaddedErrorProbabilities_.nLast(), {});
  theDistributionStore_.fillModel(pModel->paQualityDistributions_.data(), pModel->nLength(),
                                  [&](int p) { return pModel->paQualityDistributions_[size_t(p)].data(); });
  const size_t nGroups = std::min(size_t(4) * nThreads, nReads / nLeastReadsPerGroup);
  const std::thread::id caller = std::this_thread::get_id();
  runInOrder(
      nGroups, nThreads - 1, nGroups,
      [&](size_t nGroup, unsigned) {
        // (the calling thread, when it takes a group, uses the slots)
        const bool bBeside = std::this_thread::get_id() != caller;
        const bool bWas = tbBesideTheBatch;
        tbBesideTheBatch = bBeside;
        try {
          for (size_t n = nReads * nGroup / nGroups; n < nReads * (nGroup + 1) / nGroups; ++n) score(aReads[n]);
        } catch (...) {
          tbBesideTheBatch = bWas;
          throw;
        }
        tbBesideTheBatch = bWas;
      },
      [](size_t) {});
}

double contigFinishing::dGetErrorsFixedForCustomPrimerSubcloneRead(primerType* pPrimer, bool bTopStrand, int nStart,
                                                                   bool bApply, bool bJustConsensus,
                                                                   bool bFindWindow) {
  const int H = std::min(5, pParameters()->nPelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions_);
  subcloneTTemplate* apTemplates[5] = {};
  int nTemplates = 0;
  for (int n = 0; n < H; ++n)
    if (pPrimer->pSubcloneTemplates_[n]) apTemplates[nTemplates++] = pPrimer->pSubcloneTemplates_[n];
  return dGetErrorsFixedForSubcloneRead(apTemplates, nTemplates, bTopStrand, nStart, false, bApply, bJustConsensus,
                                        bFindWindow);
}

double contigFinishing::dGetErrorsFixedForWholeCloneRead(bool bTopStrand, int nStart, bool bApply,
                                                         bool bJustConsensus, bool bFindWindow) {
  if (!pFakeWholeCloneTemplate_) createFakeSubcloneTTemplatesForWholeCloneReads();
  subcloneTTemplate* apTemplates[1] = {pFakeWholeCloneTemplate_.get()};
  return dGetErrorsFixedForSubcloneRead(apTemplates, 1, bTopStrand, nStart, false, bApply, bJustConsensus,
                                        bFindWindow);
}

double contigFinishing::dGetErrorsFixedForExperiment(experiment* pExp, bool bApply, bool bJustConsensus,
                                                     bool bFindWindow) {
  if (pExp->bIsCustomPrimerRead()) {
    if (pExp->bCloneNotSubcloneTemplate_)
      return dGetErrorsFixedForWholeCloneRead(pExp->bTopStrandNotBottomStrand_, pExp->nUnpaddedStartOfRead_, bApply,
                                              bJustConsensus, bFindWindow);
    return dGetErrorsFixedForCustomPrimerSubcloneRead(pExp->pCustomPrimer_, pExp->bTopStrandNotBottomStrand_,
                                                      pExp->nUnpaddedStartOfRead_, bApply, bJustConsensus,
                                                      bFindWindow);
  }
  if (!pExp->bIsUniversalPrimerRead()) throwFailedAssertion("contig4.cpp", __LINE__, "false");
  subcloneTTemplate* apTemplates[1] = {pExp->pSubcloneTemplate_};
  return dGetErrorsFixedForSubcloneRead(apTemplates, 1, pExp->bTopStrandNotBottomStrand_,
                                        pExp->nUnpaddedStartOfRead_, true, bApply, bJustConsensus, bFindWindow);
}

void contigFinishing::calculateErrorsFixedJustInConsensus(experiment* pExp) {
  if (pExp->nUnpaddedLeft_ >= 1 && pExp->nUnpaddedRight_ <= L_)
    pExp->dErrorsFixedJustInConsensus_ = pExp->dErrorsFixed_;
  else
    pExp->dErrorsFixedJustInConsensus_ = dGetErrorsFixedForExperiment(pExp, false, true, false);
  pExp->dErrorsFixedJustInConsensusPerDollar_ = pExp->dErrorsFixedJustInConsensus_ / pExp->fCost_;
}

void contigFinishing::setVariousErrorData(experiment* pExp) {
  calculateErrorsFixedJustInConsensus(pExp);
  if (pExp->nUnpaddedLeft_ >= 1 && pExp->nUnpaddedRight_ <= L_)
    pExp->nWhichGap_ = 0;
  else
    pExp->nWhichGap_ = pExp->nUnpaddedLeft_ < 1 ? nLeftGap : nRightGap;
  pExp->dErrorsFixedPerDollar_ = pExp->dErrorsFixed_ / pExp->fCost_;
}

namespace {
bool bRestrictToConsensus(const experiment* pExp) {
  return pExp->bIsUniversalPrimerRead() && !pExp->bDeNovoNotResequence_ &&
         !pParameters()->bPelorunAllowResequencingReadsToExtendContigs_;
}
}  // namespace

bool contigFinishing::bGetBasesOfExperimentRead(const experiment* pExp, bool bJustConsensus, int& nLeft,
                                                int& nRight) const {
  const int M = pelorunModelRead::pGetRunModel()->nLength();
  if (M == 0 || pUnpaddedErrorProbabilities_.bEmpty()) return false;
  const bool bTop = pExp->bTopStrandNotBottomStrand_;
  const int nStart = pExp->nUnpaddedStartOfRead_;
  const int v =
      pExp->bIsUniversalPrimerRead() ? pParameters()->nPelorunNumberOfVectorBasesAtBeginningOfAUniveralPrimerRead_ : 0;
  nLeft = std::max(bTop ? nStart + v : nStart - M + 1, pUnpaddedErrorProbabilities_.nFirst());
  nRight = std::min(bTop ? nStart + M - 1 : nStart - v, pUnpaddedErrorProbabilities_.nLast());
  if (bJustConsensus) {
    nLeft = std::max(nLeft, 1);
    nRight = std::min(nRight, L_);
  }
  return nLeft <= nRight;
}

double contigFinishing::dGetMostErrorsFixedByExperiment(const experiment* pExp, bool bJustConsensus) const {
  int nLeft = 0, nRight = -1;
  if (!bGetBasesOfExperimentRead(pExp, bJustConsensus, nLeft, nRight)) return 0.0;
  // summed in the order the errors fixed are, so that the bound holds
  // after rounding too
  double d = 0.0;
  for (int x = nLeft; x <= nRight; ++x) d += pUnpaddedErrorProbabilities_[x];
  return d;
}

void contigFinishing::adjustErrorsFixed(experiment* pExp) {
  Assembly* pAssembly = pContig_->pAssembly_;
  // A candidate that cannot fix enough errors in the consensus any more is
  // rejected without working out how many it fixes: a rejected candidate's
  // figures are not used again (unless it is being traced).
  const bool bTraced = pAssembly && ((pExp->bIsCustomPrimerRead() && pExp->pCustomPrimer_ &&
                                      bFoundPelorunDebugPrimer(pAssembly, pExp->pCustomPrimer_)) ||
                                     (pExp->bIsUniversalPrimerRead() && bFoundPelorunDebugRead(pAssembly, pExp)));
  if (!bTraced) {
    const bool bInConsensus = pExp->nUnpaddedLeft_ >= 1 && pExp->nUnpaddedRight_ <= L_;
    const double dMost = dGetMostErrorsFixedByExperiment(pExp, !bInConsensus || bRestrictToConsensus(pExp));
    if (dMost < pParameters()->dPelorunMinNumberOfErrorsFixedByAnExpToUse_) {
      pExp->nState_ = nRejectedExperiment;
      return;
    }
  }
  pExp->dErrorsFixed_ = dGetErrorsFixedForExperiment(pExp, false, bRestrictToConsensus(pExp), false);
  if (pAssembly && pExp->bIsCustomPrimerRead() && pExp->pCustomPrimer_ &&
      bFoundPelorunDebugPrimer(pAssembly, pExp->pCustomPrimer_)) {
    fprintf(pOut(), "\nfound primer after adjustErrorsFixed--printing:\n");
    pExp->print();
  } else if (pAssembly && pExp->bIsUniversalPrimerRead() && bFoundPelorunDebugRead(pAssembly, pExp)) {
    fprintf(pOut(), "\nfound debug read after adjustErrorsFixed--printing:\n");
    pExp->print();
  }
  calculateErrorsFixedJustInConsensus(pExp);
  pExp->dErrorsFixedPerDollar_ = pExp->dErrorsFixed_ / pExp->fCost_;
  if (pExp->dErrorsFixedJustInConsensus_ < pParameters()->dPelorunMinNumberOfErrorsFixedByAnExpToUse_)
    pExp->nState_ = nRejectedExperiment;
}

void contigFinishing::adjustConsensusDistributionsAndArrays(experiment* pExp) {
  reportAppliedRead(pExp, dApplyChosenRead(pExp, false));
}

double contigFinishing::dApplyChosenRead(experiment* pExp, bool bFindWindow) {
  const double dFixed = dGetErrorsFixedForExperiment(pExp, true, bRestrictToConsensus(pExp), bFindWindow);
  if (bFindWindow) {
    pExp->nWindowOfMostErrorsFixedUnpaddedRight_ = theWindow.nWindowOfMostErrorsFixedUnpaddedRight;
    pExp->dErrorsFixedInWindowOfMostErrorsFixed_ = theWindow.dErrorsFixedInWindowOfMostErrorsFixed;
  }
  return dFixed;
}

void contigFinishing::reportAppliedRead(experiment* pExp, double dFixed) {
  Assembly* pAssembly = pContig_->pAssembly_;
  if (pAssembly && pExp->bIsUniversalPrimerRead() && bFoundPelorunDebugRead(pAssembly, pExp)) {
    fprintf(pOut(), "\nfound debug read in adjustConsensusDistributionsAndArrays, fixed %g--printing:\n", dFixed);
    pExp->print();
  }
  if (std::fabs(dFixed - pExp->dErrorsFixed_) > 0.000001 && pExp->nPurpose_ != nPurposeSingleSubcloneBases) {
    fprintf(pOut(),
            "debugging: adjustConsensusDistributionsAndArrays, dErrorsFixed = %e but pExperimentJustChosen->dErrorsFixed_ "
            "= %e  for experiment from %d to %d id start: %d\n",
            dFixed, pExp->dErrorsFixed_, pExp->nUnpaddedLeft_, pExp->nUnpaddedRight_,
            pExp->aExpID_.length() > 0 ? pExp->aExpID_[0] : -1);
    std::cerr << "alert--see \"debugging\" in .out file--there is a bug" << std::endl;
  }
}

void contigFinishing::findWindowOfMostErrorsFixed(experiment* pExp) {
  dGetErrorsFixedForExperiment(pExp, false, bRestrictToConsensus(pExp), true);
  pExp->nWindowOfMostErrorsFixedUnpaddedRight_ = theWindow.nWindowOfMostErrorsFixedUnpaddedRight;
  pExp->dErrorsFixedInWindowOfMostErrorsFixed_ = theWindow.dErrorsFixedInWindowOfMostErrorsFixed;
}

void contigFinishing::recalculateConsensusUsingAllChosenUniversalPrimerExperiments() {
  for (int n = 0; n < aChosenUniversalPrimerExperiments_.length(); ++n) {
    experiment* pExp = aChosenUniversalPrimerExperiments_[n];
    subcloneTTemplate* apTemplates[1] = {pExp->pSubcloneTemplate_};
    dGetErrorsFixedForSubcloneRead(apTemplates, 1, pExp->bTopStrandNotBottomStrand_, pExp->nUnpaddedStartOfRead_,
                                   true, true, false, false);
  }
}

void contigFinishing::recalculateErrorsFixedOfExperimentCandidates() {
  errorsFixedReuse reuse(this);
  // what each fixes first (on several threads), then the candidates in
  // their order
  std::vector<universalReadToScore> aScored;
  for (int n = 0; n < aExperimentCandidates_.length(); ++n) {
    experiment* pExp = aExperimentCandidates_[n];
    if (pExp->nState_ == nChosenExperiment) continue;
    universalReadToScore r;
    r.pTemplate = pExp->pSubcloneTemplate_;
    r.bTopStrand = pExp->bTopStrandNotBottomStrand_;
    r.nStart = pExp->nUnpaddedStartOfRead_;
    r.bJustConsensus = bRestrictToConsensus(pExp);
    aScored.push_back(r);
  }
  scoreUniversalReads(aScored);
  size_t nScored = 0;
  for (int n = 0; n < aExperimentCandidates_.length(); ++n) {
    experiment* pExp = aExperimentCandidates_[n];
    if (pExp->nState_ == nChosenExperiment) continue;
    pExp->nState_ = nAvailableExperiment;
    pExp->dErrorsFixed_ = aScored[nScored++].dErrorsFixed;
    setVariousErrorData(pExp);
  }
}

void contigFinishing::determineLocationsOfRunsAndStops() {
  pUnpaddedLocationsOfRuns_.assign(size_t(std::max(L_, 0)), false);
  pUnpaddedLocationsOfStops_.assign(size_t(std::max(L_, 0)), false);
  auto mark = [this](std::vector<bool>& a, int nFrom, int nTo) {
    for (int n = std::max(nFrom, 1); n <= std::min(nTo, L_); ++n) a[size_t(n - 1)] = true;
  };
  {
    gotoList stops;
    pContig_->addStopsCausingLCQs(&stops, true);
    for (int n = 0; n < stops.nGetNumGotoItems(); ++n) {
      gotoItem* p = stops.apGotoItem_[n];
      if (p->soDescription_.index(" stop left of here") >= 0)
        mark(pUnpaddedLocationsOfStops_, p->nUnpaddedEnd_ - 19, p->nUnpaddedEnd_);
      else if (p->soDescription_.index(" stop right of here") >= 0)
        mark(pUnpaddedLocationsOfStops_, p->nUnpaddedStart_, p->nUnpaddedStart_ + 19);
      delete p;
    }
  }
  {
    gotoList runs;
    pContig_->addRunsAndMicrosatellitesCausingLCQs(&runs, false);
    for (int n = 0; n < runs.nGetNumGotoItems(); ++n) {
      gotoItem* p = runs.apGotoItem_[n];
      mark(pUnpaddedLocationsOfRuns_, std::min(p->nUnpaddedStart_, p->nUnpaddedEnd_),
           std::max(p->nUnpaddedStart_, p->nUnpaddedEnd_));
      delete p;
    }
  }
}

bool contigFinishing::bDoesRegionCrossARunOrStop(int nStart, int nEnd, bool& bRun, bool& bStop) const {
  bRun = bStop = false;
  // not built (the special-chemistry setting off): no run and no stop known
  for (int n = std::max(nStart, 1); n <= std::min(nEnd, int(pUnpaddedLocationsOfRuns_.size())); ++n) {
    if (pUnpaddedLocationsOfStops_[size_t(n - 1)]) bStop = true;
    if (pUnpaddedLocationsOfRuns_[size_t(n - 1)]) bRun = true;
  }
  return bRun || bStop;
}

void contigFinishing::determineWhetherThisExperimentNeedsSpecialChemistry(experiment* pExp) {
  bDoesRegionCrossARunOrStop(pExp->nUnpaddedLeft_, pExp->nUnpaddedRight_, pExp->bSpecialChemistryForRun_,
                             pExp->bSpecialChemistryForStop_);
}
