#ifndef FLANKEDDISCREPANCYRATES_H
#define FLANKEDDISCREPANCYRATES_H

#include <vector>

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Assembly;
class Contig;
class LocatedFragment;
class autoReport;

// The project's name: the directory that holds the ace file's edit_dir. An
// ace file elsewhere gives the name of its own directory, with a warning on
// standard error (once).
RWCString soProjectNameOfAssembly(Assembly* pAssembly);

// The counting and printing shared by the variants of the discrepancy rate:
// the discrepancy and compared-column lines of every acceptable column, the
// block of quality rows 0..90 and the totals over them (a combined base of
// a higher quality is compared and listed, but in no row and no total).
void printDiscrepancyRateTables(Contig* pContig, autoReport* pReport, int nVariant,
                                const RWTPtrOrderedVector<LocatedFragment>& aCombinedReads,
                                const std::vector<unsigned char>& aSpeciesInAcceptableColumns,
                                LocatedFragment* pHumanRead);

#endif
