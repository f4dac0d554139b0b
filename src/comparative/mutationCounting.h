#ifndef MUTATIONCOUNTING_H
#define MUTATIONCOUNTING_H

#include "rwcstring.h"
#include "speciesTree.h"

class Contig;
class autoReport;

// Counts one column with one tree on the nine branches, writing its branch
// and mutation lines.
void countMutationsAtConsPos(Contig* pContig, autoReport* pReport, mutationCounts& counts, const RWCString& soOneTree,
                             const RWCString& soBases, int nConsPos, const RWCString& soDeamination);

// The lineage a column of the crude chimp-human list changed on, from the
// human (h), PTro (t) and MMul (m) bases: "HSap_ex", "PTro_ex" or "o".
const char* szCrudeChimpHumanLabel(char h, char t, char m);

// The per-branch summary block "allMutations" of a contig's counts.
void printAllMutationsBlock(Contig* pContig, const mutationCounts& counts);

// A new run of the sections starts the running totals of the estimates anew.
void resetMutationEstimates();

#endif
