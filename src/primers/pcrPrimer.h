#ifndef PCRPRIMER_H
#define PCRPRIMER_H

// PCR primers and primer pairs: the compatibility of two primers (melting
// temperatures close enough, no primer-dimer), a PCR primer with its
// serious false matches anywhere in the assembly, and a candidate pair with
// its checks that it amplifies nothing but the desired product. Messages
// go to the run's output file. The PCR primer limits must be active.

#include "primerType.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Contig;

// The primer-dimer score of two primers laid antiparallel at every shift.
int nGetPrimerDimerScore(const primerType* p1, const primerType* p2);
// The score exceeds sorvel.primersMaxPrimerDimerScoreForPCR.
bool bDoPCRPrimersStickToEachOther(const primerType* p1, const primerType* p2);
bool bIsPCRPrimerPairOK(const primerType* p1, const primerType* p2, bool& bMeltingTempsTooFarApart,
                        bool& bPrimersStick);

class pcrPrimer {
 public:
  primerType primer_;
  bool bSeriousFalseMatchesFound_ = false;
  bool bEliminated_ = false;
  char cEliminationReason_ = ' ';
  RWTValOrderedVector<int> aSeriousFalseMatchPositions_;
  RWTValOrderedVector<Contig*> aSeriousFalseMatchContigs_;
  RWTValOrderedVector<bool> aSeriousFalseMatchTopStrand_;
  int nDistanceToGap_ = 0;

  explicit pcrPrimer(const primerType& primer);

  // Every site on either strand of every contig (top strand first) that
  // scores above the active maximum, the primer's own site left out.
  void findAllSeriousFalseMatchesInAssembly();
  int nNumberOfSeriousFalseMatches() const { return aSeriousFalseMatchPositions_.length(); }
};

class pcrPrimerrPair {
 public:
  pcrPrimer* pPCR1_ = nullptr;
  pcrPrimer* pPCR2_ = nullptr;
  int nProductSize_ = 0;
  bool bRejected_ = false;
  unsigned char ucWhyNotAcceptable_ = 0;

  // The three checks in order; on failure the reason code is kept.
  bool bDoesThisPassChecks();
  bool bDoesThisFormProductWithinWithoutDesiredProduct();
  bool bDoesThisFormProductWithinWithoutDesiredProductSameContig();
  bool bDoesThisFormProductWithinWithoutDesiredProductDifferentContigs();
  bool bDoesThisFormFalseProductSomewhereElse();
  bool bDoesThisFormFalseProductSomewhereElse2(pcrPrimer* pA, pcrPrimer* pB);
  // The size of the product: from the top-strand primer's first base to the
  // bottom-strand primer's last. When the two lie in different contigs,
  // the bases of the product inside the two contigs (the top-strand primer
  // to its contig's end, its contig's start to the bottom-strand primer),
  // to which the unknown gap between them adds; the text then says "plus
  // the gap".
  long long llProductSize() const;
  bool bSpansTwoContigs() const;
  RWCString soProductSize() const;
  // The PRIMER_PAIR block, into the run's output file.
  void printThyself(const RWCString& soID);
  RWCString soGetPrimerPairBlock(const RWCString& soID) const;
};

#endif
