#ifndef CREATEPRIMERCANDIDATES_H
#define CREATEPRIMERCANDIDATES_H

// Primer candidates: one for a given site, every candidate of every allowed
// length inside the search window behind (top strand) or ahead of (bottom
// strand) a cursor, and every candidate with a given 3' end. A candidate's
// bases and qualities point into its contig's match tables and are valid
// until those are rebuilt.

#include <iosfwd>
#include <vector>

#include "primerType.h"

class Assembly;
class Contig;

// Primer rejection reasons (primerType::nWhyNotAcceptable_; 0 none).
const unsigned int nPrimerAnnealsToScreenSequence = 1;
const unsigned int nPrimerAnnealsElsewhere = 2;
const unsigned int nPrimerAnnealsToSelf = 3;
const unsigned int nPrimerMeltingTempTooLow = 4;
const unsigned int nPrimerMeltingTempTooHigh = 5;
const unsigned int nPrimerQualityTooLow = 6;
const unsigned int nPrimerMononucleotideRepeat = 7;
const unsigned int nPrimerNoTemplate = 8;
const unsigned int nPrimerNotEnoughTemplates = 12;
const unsigned int nPrimerNotAllACGT = 13;
const unsigned int nPrimerPairFormsProductElsewhere = 14;
const unsigned int nPrimerPairFormsProductWithinOrEnclosing = 15;
const unsigned int nPrimerPairMeltingTempsDiffer = 16;
const unsigned int nPrimerPairFormsPrimerDimer = 17;

// The shortest primer the engine handles (its 3'-terminal 4-mer is used
// everywhere) and the longest the score table holds.
const int nShortestPrimerLength = 4;
const int nLongestPrimerLength = nMaxPrimerLengthForScoring;

// Refuses active primer limits the engine cannot work with: a minimum below
// 4 bases, a maximum above 300 or below the minimum. Throws InputDataError
// naming the settings. Every picking calls it after choosing its limits.
void checkActivePrimerLengths();

// Fills one record for the primer from nUnpaddedStart of nLength bases on
// the strand, with its qualities and the problem test of the contig.
void createPrimerCandidate(primerType* pPrimer, int nUnpaddedStart, int nLength, bool bTopStrand,
                           Contig* pContig, int nUnpaddedCursor);

// Every candidate of every active length inside the window around the
// padded cursor position, by start and then length. A window that cannot
// be moved back (or to the right) as far as the settings ask is said on
// pMessages, standard output when null.
void createPrimerCandidates(Contig* pContig, int nPaddedCursor, bool bTopStrand,
                            std::vector<primerType>& aCandidates, std::ostream* pMessages = nullptr);

// Every candidate of every active length whose 3' end is at nUnpaddedPos.
// The array is a buffer of the calling thread that its next call overwrites.
void createPrimerCandidatesWith3PrimeEnd(Contig* pContig, int nUnpaddedPos, bool bTopStrand,
                                         primerType*& pCandidates, int& nCandidates, bool& bSomeAcceptable);

// The first acceptable candidate of the smallest length, or null.
primerType* pFindShortestAcceptablePrimer(primerType* pCandidates, int nCandidates);

// Rebuilds the match tables of every contig of the assembly.
void setContigMatchTablesInAllContigs(Assembly* pAssembly);

#endif
