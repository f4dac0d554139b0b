#ifndef CONTIGENDPAIRJOINS_H
#define CONTIGENDPAIRJOINS_H

// The potential joins across a contig-end pair, found by the comparison
// program trindle. Run through contigEndPair::printPotentialJoinsThisContigEndPair
// once installContigEndPairJoins has run; the steps are public for the tests.
// With sorvel.potentialJoinCleanUpTemporaryFiles on, the FASTA files, the
// comparison output and its log go to a private directory that is removed
// afterwards; with it off they are kept in the current directory.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class contigEndPair;
class seqMatch;

void printPotentialJoinsOfContigEndPair(contigEndPair* pPair);
// The files go to soDirectory (ending in "/"; empty: the current directory).
void writeContigEndsToFastaFiles(contigEndPair* pPair, const RWCString& soDirectory);
void runTrindleOnThisCEP(contigEndPair* pPair, const RWCString& soDirectory);
void parseTrindleOutputToFindPotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches);
void annotatePotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches);
void printPotentialJoins(contigEndPair* pPair, RWTPtrOrderedVector<seqMatch>& aMatches);
void cleanUpFromTrindle(contigEndPair* pPair, const RWCString& soDirectory);
// Highest score first: 1 when A scores lower than B, -1 when higher.
int nCompareSeqMatchesByScore(seqMatch** ppA, seqMatch** ppB);

void installContigEndPairJoins();

#endif
