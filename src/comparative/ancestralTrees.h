#ifndef ANCESTRALTREES_H
#define ANCESTRALTREES_H

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

// Every assignment of bases to the four internal nodes of the fixed species
// tree that explains the column with the fewest changes (a pad is a fifth
// state; a species with 'n' or '?' costs nothing), as tree strings.
// soColumn: HSap, PPan, PTro, GGor, PPyg, MMul (its first six characters).
// Ties come in the order of the root's state, then node 1's, node 2's and
// node 3's, each by a, c, g, t, *.
void findAncestralTrees(const RWCString& soColumn, RWTValOrderedVector<RWCString>& aTrees);

#endif
