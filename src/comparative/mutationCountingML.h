#ifndef MUTATIONCOUNTINGML_H
#define MUTATIONCOUNTINGML_H

// The maximum-likelihood mutation count: every most parsimonious tree of a
// column takes part with an equal weight, and each branch's change is split
// between deamination and other change by the share of the neighbouring
// column's trees that make it the loss of an ancestral CpG.

#include <memory>
#include <vector>

#include "rwcstring.h"
#include "rwtvalorderedvector.h"
#include "speciesTree.h"

class Contig;
class autoReport;

// One weight per tree, in tree order, adding up to 1: every tree weighs
// 1 / (number of trees).
void calculateTreeProbabilities(const RWTValOrderedVector<RWCString>& aTrees, std::vector<float>& aProbabilities);

// The deamination record of a column: branch names with tree number
// (HSap_ex_2), each once, and the probability that this branch of this
// tree of the column lost an ancestral CpG.
struct deaminationRecord {
  std::vector<RWCString> aNames;
  std::vector<float> aProbabilities;
};

// Adds fProbability to the record's entry of the branch of tree nTree,
// making the record and the entry when needed.
void addDeaminationMutation(int nInternalNode, int nOnBackboneOrDownToRight, int nTree, float fProbability,
                            std::unique_ptr<deaminationRecord>& pRecord);
// The recorded probability, 0 without a record or entry.
float fGetProbabilityOfDeaminationMutation(int nInternalNode, int nOnBackboneOrDownToRight, int nTree,
                                           const deaminationRecord* pRecord);

// The CpG losses between a column (left) and its right neighbour, over
// every pair of their trees. A left tree i whose branch turns the C of a
// CpG at its upper node into T gets, in the left record, the summed weight
// of the right trees that show it; a right tree whose branch turns the G
// into A gets the summed weight of the left trees that show it. So the
// share is conditional on the column's own tree, and an event all trees
// show has probability 1 in each of them.
void checkTreesAndRecordDeaminationMutationsML(const RWTValOrderedVector<RWCString>& aTreesLeft,
                                               const RWTValOrderedVector<RWCString>& aTreesRight,
                                               const std::vector<float>& aProbabilitiesLeft,
                                               const std::vector<float>& aProbabilitiesRight,
                                               std::unique_ptr<deaminationRecord>& pDeaminationsLeft,
                                               std::unique_ptr<deaminationRecord>& pDeaminationsRight);

// Adds the internal nodes' bases of the column's trees, 1 / (number of
// trees) each.
void countNucleotidesAtInternalNodes(mutationCounts& counts, const RWTValOrderedVector<RWCString>& aTrees);

// Counts one column on the nine branches, every tree with its weight,
// writing its PPan, PTro and sanity lines.
void countMutationsAtConsPosML(Contig* pContig, autoReport* pReport, mutationCounts& counts,
                               const RWTValOrderedVector<RWCString>& aTrees, const RWCString& soBases,
                               const std::vector<float>& aProbabilitiesOfTrees, int nConsPos,
                               const deaminationRecord* pDeaminations);

// A new run of the sections starts the running totals of the estimate anew.
void resetMutationEstimatesML();

#endif
