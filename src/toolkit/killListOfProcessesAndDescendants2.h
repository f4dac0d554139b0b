#ifndef KILLLISTOFPROCESSESANDDESCENDANTS2_H
#define KILLLISTOFPROCESSESANDDESCENDANTS2_H

#include <set>
#include <vector>

#include "getProcessTree.h"

// The order in which nPid and its descendants in the table are signalled:
// every process after all of its descendants, children in the order of the
// listing, nPid last. A parent relation with a cycle is followed only once
// around. nPid itself is included even when it is not in the table.
std::vector<int> aGetKillOrder(const processTable& table, int nPid);

// Sends SIGKILL to nPid and its descendants in that order. A process is
// signalled only while it is still alive and still the child of the parent
// the table shows (so an id freed and reused since the listing is left
// alone); 0, 1, negative ids and this process itself are never signalled.
// Ids in setAlreadySignalled are skipped and the signalled ones added.
void killProcessAndDescendants(const processTable& table, int nPid, std::set<int>& setAlreadySignalled);

// The same with the system's growable vectors as filled by getProcessTree.
template <class IntVector, class StringVector>
void killListOfProcessesAndDescendants2(const IntVector& aPids, const IntVector& aParentPids,
                                        const StringVector& aNames, int nPid) {
  processTable table;
  for (int n = 0; n < static_cast<int>(aPids.length()); ++n) {
    table.aPids_.push_back(aPids[n]);
    table.aParentPids_.push_back(aParentPids[n]);
    table.aNames_.push_back(aNames[n]);
  }
  std::set<int> setAlreadySignalled;
  killProcessAndDescendants(table, nPid, setAlreadySignalled);
}

#endif
