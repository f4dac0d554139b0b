#ifndef PRIMERACCEPTANCE_H
#define PRIMERACCEPTANCE_H

// The acceptance tests of primer candidates: melting temperature window,
// self-annealing, the combined test of stored results, runs of one base and
// letters other than a, c, g, t; the tally of reasons with its report text
// and the sorting of candidates for display. Every test skips candidates
// that are already unacceptable, so a candidate keeps its first reason.

#include "primerType.h"
#include "rwcstring.h"

void calculatePrimerMeltingTemperatures(primerType* p, int n);
void whichPrimersHaveAcceptableMeltingTemp(primerType* p, int n, bool& bSomeAcceptable);

// The stickiest self-match of every acceptable candidate, without rejecting.
void findPrimerSelfMatches(primerType* p, int n);
// The stickiest self-match of one candidate, whatever its state.
void findStickiestSelfMatch(primerType* p);
void whichPrimersHaveAcceptableSelfMatch(primerType* p, int n, bool& bSomeAcceptable);

void whichPrimersAreAcceptable(primerType* p, int n, int& nAcceptable);

// The longest run of one base, letters compared without regard to case.
int nGetLengthOfMononucleotideRepeat(const char* szBases, int nLength);
void checkPrimersForMononucleotideRepeats(primerType* p, int n, int& nAcceptable);
void checkPrimersForACGT(primerType* p, int n, int& nAcceptable);

// The tests of whole-clone (PCR) primer candidates once their matches
// elsewhere in the clone are known: the vector screen where asked for,
// matches copied from shorter to longer candidates, melting temperature,
// self-matches, runs of one base, letters, and which are acceptable.
void checkWholeClonePrimersAfterCloneSearch(primerType* p, int n, bool bTopStrand, int& nAcceptable);

struct countsOfWhyPrimersAreNotAcceptable {
  int nPrimersTried_ = 0;
  int nAcceptablePrimers_ = 0;
  int nUnacceptablePrimers_ = 0;
  int nReasonCount_[18] = {};  // by reason code 1..17; slot 0 unused

  void accountForOnePrimer(const primerType* p);
  void accountForAllPrimers(primerType* p, int n);
  // Appends the counts and the percentage of each reason.
  void getCountsInString(RWCString& soText) const;
};

// The text of a PCR-pair reason (codes 14 to 17).
RWCString soWhyIsPrimerNotAcceptable(unsigned char ucReason);

// Acceptable candidates first, nearest the cursor first, then shorter
// first; stable.
void sortAcceptablePrimers(primerType* p, int n, bool bTopStrand);

#endif
