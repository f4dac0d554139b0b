/*
 * Uses one table snapshot and one signalled set for the whole list, so overlapping trees are
 * signalled once.
 */
#include "killListOfProcessesAndDescendants.h"

#include <set>

void killProcessesAndDescendants(const std::vector<int>& aList) {
  processTable table;
  readProcessTable(table);
  std::set<int> setAlreadySignalled;
  for (const int nPid : aList) killProcessAndDescendants(table, nPid, setAlreadySignalled);
}
