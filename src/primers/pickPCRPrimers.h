#ifndef PICKPCRPRIMERS_H
#define PICKPCRPRIMERS_H

// Picking a PCR primer pair interactively, in two steps: the acceptable
// primers at a first site, then at a second site (in the same contig or
// another), paired within groups of nearby primers, the compatible pairs
// kept sorted by the product's estimated length. Accepting a pair tags both
// primers as oligos through undoable edits. Toolkit-free: the windows show
// the messages and the list this object gives them.

#include <vector>

#include "primerType.h"
#include "rwcstring.h"

class Contig;
class ContigWin;
class guiMultiContigNavigator;

struct pcrPrimerPair {
  primerType* pFirstPrimer_ = nullptr;
  primerType* pSecondPrimer_ = nullptr;
  int nDistance_ = 0;  // the estimated product length
};

struct groupOfPrimersForPCR {
  int nFirstIndex_ = 0;
  int nLastIndex_ = 0;
  int nFirstPrimerStart_ = 0;
  int nWindowLeft_ = 0;
  int nWindowRight_ = 0;
};

// The second step's refusal when the first site's primers can no longer
// be used.
extern const char szFirstPCRPrimersStaleMessage[];

class pickPCRPrimers {
 public:
  Contig* pFirstContig_ = nullptr;
  int nFirstPaddedPos_ = 0;
  bool bFirstTopStrand_ = true;
  Contig* pSecondContig_ = nullptr;
  int nSecondPaddedPos_ = 0;
  bool bSecondTopStrand_ = true;
  std::vector<primerType> aFirstPrimers_;
  std::vector<primerType> aSecondPrimers_;
  int nNumberOfAcceptableFirstPrimers_ = 0;
  int nNumberOfAcceptableSecondPrimers_ = 0;
  std::vector<pcrPrimerPair*> aPCRPrimerPairs_;  // sorted by nDistance_
  ContigWin* pFirstContigWin_ = nullptr;
  ContigWin* pSecondContigWin_ = nullptr;
  guiMultiContigNavigator* pNavigator_ = nullptr;
  int nPairsTried_ = 0;
  int nPairsWithIncompatibleMeltingTemps_ = 0;
  int nPairsThatStick_ = 0;
  int nPairsFound_ = 0;

  // The windows install this: pops down and destroys a list window.
  static void (*pfnDestroyNavigator_)(guiMultiContigNavigator* pNavigator);

  // The first step: the candidates of the first site (the match tables of
  // every contig are rebuilt, the PCR limits made active).
  pickPCRPrimers(Contig* pContig, int nPaddedPos, bool bTopStrand, ContigWin* pContigWin);
  ~pickPCRPrimers();
  pickPCRPrimers(const pickPCRPrimers&) = delete;
  pickPCRPrimers& operator=(const pickPCRPrimers&) = delete;

  // The message of the first step's information box.
  RWCString soNowPickSecondMessage() const;

  enum secondStepOutcome { eNoAcceptableSecondPrimers, eNoCompatiblePairs, ePairsFound, eFirstPrimersStale };
  // The second step. It clears the pending picking of the parameter
  // object (pPickPCRPrimers_, bReadyToPickSecondPCRPrimer_) first; the
  // caller then shows soMessage as the outcome says and, unless pairs were
  // found, deletes the picker. The first site's primers point into their
  // contig's match tables: when that contig has gone since the first step,
  // or its tables were made anew (primers picked or checked meanwhile),
  // nothing is paired (eFirstPrimersStale).
  secondStepOutcome userPickedSecondPCRPrimerSite(Contig* pContig, int nPaddedPos, bool bTopStrand,
                                                  ContigWin* pContigWin, RWCString& soMessage);

  // The report of a site without acceptable primers.
  static RWCString soNoPrimersReport(const std::vector<primerType>& aPrimers, const RWCString& soMessage);

  void dividePrimersIntoGroups(std::vector<groupOfPrimersForPCR>& aGroups, std::vector<primerType>& aPrimers);
  void findAcceptablePrimersInThisPairOfGroups(const groupOfPrimersForPCR& first, const groupOfPrimersForPCR& second);
  void addPCRPrimerPairIfPossible(primerType* pFirst, primerType* pSecond);

  // The list window's headings and the line of pair number k (from 1).
  static const char szPairListHeading1[];
  static const char szPairListHeading2[];
  RWCString soPairLine(int k) const;

  // Tags both primers of the pair as oligos; false with the message when
  // a primer is stale (nothing is tagged then).
  bool bAcceptPrimerPair2(const pcrPrimerPair* pPair, RWCString& soError);

 private:
  void candidatesOfSite(Contig* pContig, int nPaddedPos, bool bTopStrand, std::vector<primerType>& aPrimers,
                        int& nAcceptable);
};

#endif
