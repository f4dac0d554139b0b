#ifndef CONTIGANALYSES_H
#define CONTIGANALYSES_H

// The per-contig analyses of the comparative report. Each runs on one
// contig, reads what it needs of the report (its species list), writes to
// the report's output file and returns nothing. Several change the contig in
// memory (pad columns deleted, read qualities adjusted) for the rest of the
// run. A contig that breaks a rule an analysis asserts ends the run with the
// failed assertion; where the analysis may refuse the contig instead, it
// throws contigSkipped.

#include "rwtvalorderedvector.h"
#include "rwtvalvector.h"
#include "vekValOrderedVectorOfRWCString.h"

class Contig;
class autoReport;

// discrepant regions between species and their potential sites
void printDiscrepantRegions(Contig* pContig, autoReport* pReport);
void printBasesInDiscrepantRegions(Contig* pContig, autoReport* pReport);
int nGetNumberOfBasesInContigNotBackbone(Contig* pContig, const RWCString& soNotThis);

// minimum-quality histogram (101 entries, quality 0..100) and isolated pads
void addToMinimumQualityHistogram(Contig* pContig, RWTValVector<int>& aHistogram);
void addNumberOfIsolatedPads(Contig* pContig, RWTValVector<int>& aPrimateHistogram,
                             RWTValVector<int>& aHumanHistogram);
void countPadsForEachSpecies(Contig* pContig, const vekValOrderedVectorOfRWCString& aSpecies,
                             RWTValOrderedVector<int>& aPads, RWTValOrderedVector<int>& aBasesAgainstHumanPad,
                             int& nPossibleSites);

// agreement between pairs of species
void printAgreeDisagreeBetweenPairsOfSpecies(Contig* pContig, autoReport* pReport);
void printAgreeDisagreeBetweenPairsOfSpecies2(Contig* pContig, autoReport* pReport);
void calculateErrorProbabilitiesByComparingPTroPPan(Contig* pContig, autoReport* pReport);

// read alignment checks
void areReadsCorrectlyAligned(Contig* pContig, autoReport* pReport);
void printLengthsOfUnalignedHighQualitySegments(Contig* pContig, autoReport* pReport);
void printLengthsOfAlignedSegments(Contig* pContig, autoReport* pReport);

// strands
void compareTopAndBottomStrands(Contig* pContig, autoReport* pReport);
void compareTopAndBottomStrandsWithHuman(Contig* pContig, autoReport* pReport);
void compareTopAndBottomStrands2(Contig* pContig, autoReport* pReport);
void compareTopAndBottomStrands3(Contig* pContig, autoReport* pReport);
void compareTopAndBottomStrands4(Contig* pContig, autoReport* pReport);

// single signals
void singleSignalInfo(Contig* pContig, autoReport* pReport);
void singleSignalInfo2(Contig* pContig, autoReport* pReport);

// flanked regions
void discrepancyRateInFlankedRegions4(Contig* pContig, autoReport* pReport);
void discrepancyRateInFlankedRegions5(Contig* pContig, autoReport* pReport);
void printToCompareToTovik(Contig* pContig, autoReport* pReport);

// analyses of the species services and the mutation analysis
// (one line for every group of the listed species: a list of more than
// nMostSpeciesInGroups species is refused with an input error, before the
// contig is touched; checkSpeciesListForGroups is that check alone)
const int nMostSpeciesInGroups = 8;
void checkSpeciesListForGroups(const autoReport* pReport);
void countColumnsForGroupsOfSpecies(Contig* pContig, autoReport* pReport);
void compareHQSWithLQS(Contig* pContig, autoReport* pReport);
void lowQualityBasesInHQS(Contig* pContig, autoReport* pReport);
void singleSignalOrQuality(Contig* pContig, autoReport* pReport);
void discrepancyRateInFlankedRegions(Contig* pContig, autoReport* pReport);
void discrepancyRateInFlankedRegions2(Contig* pContig, autoReport* pReport);
void countReadsDueToBugInGoodReads(Contig* pContig, autoReport* pReport);
void compareTopAndBottomStrandsNoHuman(Contig* pContig, autoReport* pReport);
void highQualitySegmentData(Contig* pContig, autoReport* pReport);
void printFlankedColumns(Contig* pContig, autoReport* pReport);
void printFlankedColumns2(Contig* pContig, autoReport* pReport);
void printFlankedColumns3(Contig* pContig, autoReport* pReport);
void printFlankedColumns4(Contig* pContig, autoReport* pReport);
void countAcceptableColumnsWithNoneOnLeft(Contig* pContig, autoReport* pReport);
void countAllMutations(Contig* pContig, autoReport* pReport);
void countAllMutationsML(Contig* pContig, autoReport* pReport);
void printMutationsWithContext(Contig* pContig, autoReport* pReport);
void printCrudeChimpHumanMutations(Contig* pContig, autoReport* pReport);

// The species list must begin with PPan, PTro, GGor, PPyg and MMul, in this
// order (what follows them is not looked at): the first place that holds
// another code fails its assertion (ProgramLogicError), and a list shorter
// than five fails the list's bounds check (RWInternalError).
void checkPrimateSpeciesAndConstants(autoReport* pAutoReport);

#endif
