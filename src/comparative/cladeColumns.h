#ifndef CLADECOLUMNS_H
#define CLADECOLUMNS_H

#include "rwcstring.h"

// The base two species agree on, 'n' standing for a missing base: the
// common base, the one base when the other is 'n', 0 for two different
// bases. Two 'n' are a fault of the caller.
char cGetAgreeingBasesNoNs(char c1, char c2);

// Whether every character is '*' or 'n' (also for an empty string).
bool bIsAllPadsOrNs(const RWCString& so);

// The clade a column's bases (HSap, PPan, PTro, GGor, PPyg, MMul) support:
// "hc", "hg" or "cg", with the base of the side without the human in
// cOther; null when the column supports none (or a pair has no base).
const char* szCladeOfColumn(const RWCString& soBases, char& cOther);

// The chromosome of a project directory named like hs21-batch2: chr21.
// A name whose first '-' token does not begin with "hs" is an input error.
RWCString soChromosomeNameOfProject(const RWCString& soProject);

#endif
