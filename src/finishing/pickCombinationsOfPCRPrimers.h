#ifndef PICKCOMBINATIONSOFPCRPRIMERS_H
#define PICKCOMBINATIONSOFPCRPRIMERS_H

// Multiplex PCR primers for contig ends whose neighbour across the gap is
// unknown: one primer at each end, every primer a good PCR pair with every
// other, and a reaction proposed for every pair of ends. The search is
// depth-first over the ends and bounded by a budget of pairwise comparisons.

#include <string>
#include <vector>

#include "primerType.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Contig;

class contigEndd {
 public:
  Contig* pContig_ = nullptr;
  int nWhichEnd_ = 0;
  bool bOtherEndIsEndOfClone_ = false;
  std::vector<primerType> aCandidates_;
  int nAcceptable_ = 0;
  int nChosen_ = 0;
  RWCString soOligoName_;
};

struct pairOfEnds {
  int n1, n2;
};

class pickCombinationsOfPCRPrimers {
 public:
  std::vector<contigEndd> aContigEnds_;
  std::vector<pairOfEnds> aPairsOfEnds_;
  double dComparisons_ = 0.0;

  void suggestPCRIfNecessaryForClosingGaps(RWTPtrOrderedVector<Contig>* pContigs,
                                           RWTValOrderedVector<unsigned char>* pEnds);
  // every end's candidates, checked, and the count of acceptable ones
  void pickPCRPrimersForEveryEnd();
  bool bConsiderPrimerForOneContigEndWithPrecedingContigEnds(int n);
  bool bIsThisPrimerCompatibleWithSetOfPrimersChosenSoFar(primerType* pPrimer, int n);
};

// Makes and tests the primer candidates of one contig end.
void pickPCRPrimersForOneEndOfContig(std::vector<primerType>& aCandidates, Contig* pContig, int nWhichEnd,
                                     int& nAcceptable);

// Installs the chooser into the run's gap-closing PCR step.
void installMultiplexPCR();

#endif
