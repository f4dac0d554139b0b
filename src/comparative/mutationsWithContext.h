#ifndef MUTATIONSWITHCONTEXT_H
#define MUTATIONSWITHCONTEXT_H

#include <memory>
#include <vector>

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

// The CpG losses a column (A) and its right neighbour (B) show, over every
// pair of their trees: each event is a branch name with the number of the
// tree of its own column (HSap_ex_2), with the share of the other column's
// trees that show it. Both columns' lists grow; a column takes part as B
// with its left neighbour and as A with its right one.
struct contextDeaminations {
  std::vector<RWCString> aNames;
  std::vector<float> aFractions;
};
void checkTreesAndRecordDeaminationMutations(const RWTValOrderedVector<RWCString>& aTreesA,
                                             const RWTValOrderedVector<RWCString>& aTreesB,
                                             std::unique_ptr<contextDeaminations>& pDeaminationsA,
                                             std::unique_ptr<contextDeaminations>& pDeaminationsB);

#endif
