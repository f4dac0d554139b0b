#ifndef KILLLISTOFPROCESSESANDDESCENDANTS_H
#define KILLLISTOFPROCESSESANDDESCENDANTS_H

#include <vector>

#include "killListOfProcessesAndDescendants2.h"

// Reads the process table once, then kills each listed process that is
// running together with all its descendants (see killProcessAndDescendants).
void killProcessesAndDescendants(const std::vector<int>& aList);

// The same for the system's growable vector of ids.
template <class IntVector>
void killListOfProcessesAndDescendants(const IntVector& aList) {
  std::vector<int> aIds;
  for (int n = 0; n < static_cast<int>(aList.length()); ++n) aIds.push_back(aList[n]);
  killProcessesAndDescendants(aIds);
}

#endif
