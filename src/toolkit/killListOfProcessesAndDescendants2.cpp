#include "killListOfProcessesAndDescendants2.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "soGetErrno.h"

namespace {

// The parent of a live process, from /proc; -1 when the process is gone
// (a zombie counts as gone) and -2 when /proc cannot tell.
int nGetCurrentParent(int nPid) {
  const std::string soPath = "/proc/" + std::to_string(nPid) + "/stat";
  FILE* pStat = fopen(soPath.c_str(), "r");
  if (pStat == nullptr) {
    if (errno == ENOENT) {
      // No /proc at all: let the signal itself tell.
      FILE* pSelf = fopen("/proc/self/stat", "r");
      if (pSelf == nullptr) return -2;
      fclose(pSelf);
      return -1;
    }
    return -2;
  }
  std::string soStat;
  int c;
  while ((c = fgetc(pStat)) != EOF) soStat += static_cast<char>(c);
  fclose(pStat);
  // pid (comm) state ppid ...; comm may hold blanks and parentheses.
  const size_t nClose = soStat.rfind(')');
  if (nClose == std::string::npos) return -2;
  char cState = '\0';
  int nParent = -2;
  if (std::sscanf(soStat.c_str() + nClose + 1, " %c %d", &cState, &nParent) != 2) return -2;
  if (cState == 'Z' || cState == 'X') return -1;
  return nParent;
}

}  // namespace

std::vector<int> aGetKillOrder(const processTable& table, int nPid) {
  std::unordered_map<int, std::vector<int>> mapChildren;
  for (size_t n = 0; n < table.aPids_.size(); ++n)
    mapChildren[table.aParentPids_[n]].push_back(table.aPids_[n]);

  // Depth-first, each process after its children, without recursion.
  std::vector<int> aOrder;
  std::unordered_set<int> setVisited;
  struct frame {
    int nPid;
    size_t nNextChild;
  };
  std::vector<frame> aStack;
  aStack.push_back({nPid, 0});
  setVisited.insert(nPid);
  while (!aStack.empty()) {
    frame& top = aStack.back();
    auto it = mapChildren.find(top.nPid);
    if (it != mapChildren.end() && top.nNextChild < it->second.size()) {
      const int nChild = it->second[top.nNextChild++];
      if (setVisited.insert(nChild).second) aStack.push_back({nChild, 0});
      continue;
    }
    aOrder.push_back(top.nPid);
    aStack.pop_back();
  }
  return aOrder;
}

void killProcessAndDescendants(const processTable& table, int nPid,
                               std::set<int>& setAlreadySignalled) {
  std::unordered_map<int, int> mapParentOf;
  for (size_t n = 0; n < table.aPids_.size(); ++n)
    mapParentOf[table.aPids_[n]] = table.aParentPids_[n];

  const int nSelf = static_cast<int>(getpid());
  for (const int nVictim : aGetKillOrder(table, nPid)) {
    if (nVictim <= 1 || nVictim == nSelf) continue;
    if (setAlreadySignalled.count(nVictim)) continue;
    auto it = mapParentOf.find(nVictim);
    if (it == mapParentOf.end()) continue;  // not running when listed

    const int nParentNow = nGetCurrentParent(nVictim);
    if (nParentNow == -1) continue;  // ended since the listing
    // While the listed parent is alive the process must still be its child;
    // otherwise the id has been freed and given to another process. (A
    // process whose parent has ended is handed to another parent and is
    // still ours to end.)
    const int nListedParent = it->second;
    const bool bParentChanged = nParentNow >= 0 && nParentNow != nListedParent;
    if (bParentChanged && nGetCurrentParent(nListedParent) >= 0) continue;

    setAlreadySignalled.insert(nVictim);
    if (kill(nVictim, SIGKILL) != 0) {
      if (errno == ESRCH) continue;  // ended just now
      std::cerr << "error trying to kill process " << nVictim << " " << soGetErrno() << std::endl;
    }
  }
}
