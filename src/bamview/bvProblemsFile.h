#ifndef BVPROBLEMSFILE_H
#define BVPROBLEMSFILE_H

// Reads a problems file of the BAM view: header lines beginning "@" (of
// which "@SQ" lines name the references, numbered by "AS:" from 0), then
// one tab-separated data line per region: reference name, start, end, a
// strand field and the description.

#include "bvNavigatorList.h"
#include "filename.h"

class bamView;

// The entries of the data lines whose reference is one of the BAM view's
// (a line naming another reference is shown in an error box and skipped),
// appended to aItems. A malformed file is an InputDataError.
void readProblemsFile(const FileName& filProblems, const bamView& bv, bv2GotoItemList& aItems);

#endif
