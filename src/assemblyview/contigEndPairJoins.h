#ifndef CONTIGENDPAIRJOINS_H
#define CONTIGENDPAIRJOINS_H

// The potential joins across a contig-end pair, found by the comparison
// program trindle. Run through contigEndPair::printPotentialJoinsThisContigEndPair
// once installContigEndPairJoins has run; the steps are public for the tests.

#include "rwtptrorderedvector.h"

class contigEndPair;
class seqMatch;

void printPotentialJoinsOfContigEndPair(contigEndPair* pPair);
void writeContigEndsToFastaFiles(contigEndPair* pPair);
void runTrindleOnThisCEP(contigEndPair* pPair);
void parseTrindleOutputToFindPotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches);
void annotatePotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches);
void printPotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches);
void cleanUpFromTrindle(contigEndPair* pPair);
// Highest score first: 1 when A scores lower than B, -1 when higher.
int nCompareSeqMatchesByScore(seqMatch** ppA, seqMatch** ppB);

void installContigEndPairJoins();

#endif
