#ifndef REGIONTOAMPLIFY_H
#define REGIONTOAMPLIFY_H

// The best acceptable PCR primer pair for two stretches of consensus, one
// primer from each on the strand each prescribes: for a line of the batch
// PCR mode's file of regions (the smallest or biggest product that passes
// every pair check), and for two contig ends that face each other across a
// gap (the pair whose primers lie closest to the gap, found in growing
// bands of product size). The PCR primer limits must be active; messages
// go to the run's output file, progress lines to standard error.

#include "pcrPrimer.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Contig;

struct regionOfContig {
  Contig* pContig_ = nullptr;
  int nUnpaddedLeft_ = 0;
  int nUnpaddedRight_ = 0;
  bool bTopStrand_ = true;       // "->": the primer points toward higher positions
  bool bBiggestProduct_ = false;  // read in the second region only
};

struct pcrPrimerPairSubscripts {
  int nIndexA_ = 0;
  int nIndexB_ = 0;
  int nProductSize_ = 0;
  bool bProcessed_ = false;
};

class regionToAmplify {
 public:
  RWCString soName_;
  regionOfContig region1_;
  regionOfContig region2_;
  RWTPtrOrderedVector<pcrPrimer> aPCRPrimersRegion1_;
  RWTPtrOrderedVector<pcrPrimer> aPCRPrimersRegion2_;
  int nCachedIndexRegion1_ = 0;
  int nCachedIndexRegion2_ = 0;
  bool bFoundPair_ = false;
  int nMaxProductSize_ = 0;
  int nBestAIndex_ = -1;
  int nBestBIndex_ = -1;
  int nSmallestProductSize_ = 0;
  RWTValOrderedVector<pcrPrimerPairSubscripts> aPairSubscripts_;

  regionToAmplify();
  ~regionToAmplify();
  regionToAmplify(const regionToAmplify&) = delete;
  regionToAmplify& operator=(const regionToAmplify&) = delete;

  // ---- the batch search of one line ----
  void findPCRPrimerPair();
  void findBestAcceptablePCRPrimerPair(pcrPrimerrPair*& pBest);
  void makeOnePrimerOutOfRegion(const regionOfContig& region, bool bTopStrand, bool bRegion1);

  // ---- both searches ----
  void checkRegionForAcceptablePrimersWithNotTooManyFalseMatches(const regionOfContig& region, bool bTopStrand,
                                                                 bool bRegion1);
  bool bIsThereAnAcceptablePrimerWithThis3PrimeEnd(primerType* pCandidate, primerType*& pShortestAcceptablePrimer,
                                                   int& nReason);

  // ---- the gap search ----
  void pelorunPCRToCloseAGap(Contig* pContig1, int nWhichEnd1, Contig* pContig2, int nWhichEnd2);
  void setRegion(int nWhichRegion, Contig* pContig, int nWhichEnd, bool& bError);
  void findPCRPrimerPairToCloseGap();
  void calculateDistancesToGap();
  void calculateDistanceToGap(RWTPtrOrderedVector<pcrPrimer>& aList, Contig* pContig, bool bTopStrand);
  void checkSorted(const RWTPtrOrderedVector<pcrPrimer>& aList);
  int nGetIndexFromProductSize(int nProductSize, bool bRegion1);
  void processPrimerPair(int nIndexA, int nIndexB);
  void replaceBestPrimerPairIfNecessary(int nIndexA, int nIndexB, int nProductSize);

 private:
  // Collects a primer's serious false matches once; true when there are
  // not more than sorvel.autoPCRAmplifyTooManySeriousFalseMatches.
  bool bNotTooManySeriousFalseMatches(pcrPrimer* pPrimer);
};

#endif
