#ifndef GETPROCESSTREE_H
#define GETPROCESSTREE_H

#include <cstdio>
#include <vector>

#include "rwcstring.h"

// The process table: entry i of each vector comes from one line of the
// listing, in the listing's order.
struct processTable {
  std::vector<int> aPids_;
  std::vector<int> aParentPids_;
  std::vector<RWCString> aNames_;
};

// Reads a listing whose first line is a header naming the columns "PID",
// "PPID" and (optionally) "CMD". Lines that cannot be read are reported on
// stderr and skipped. Throws InputDataError when there is no header or it
// lacks PID or PPID.
void readProcessListing(FILE* pListing, processTable& table);

// Lists every process of the machine (no terminal needed).
void readProcessTable(processTable& table);

// Appends one entry to each vector per process of the machine. The
// vectors are the system's growable vectors (RWTValOrderedVector of int
// and of RWCString) or anything with append().
template <class IntVector, class StringVector>
void getProcessTree(IntVector& aPids, IntVector& aParentPids, StringVector& aNames) {
  processTable table;
  readProcessTable(table);
  for (size_t n = 0; n < table.aPids_.size(); ++n) {
    aPids.append(table.aPids_[n]);
    aParentPids.append(table.aParentPids_[n]);
    aNames.append(table.aNames_[n]);
  }
}

#endif
