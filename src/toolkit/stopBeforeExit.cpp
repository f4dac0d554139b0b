#include "stopBeforeExit.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// kept for as long as the process runs (never destroyed at exit)
std::mutex& stopsMutex() {
  static std::mutex* p = new std::mutex;
  return *p;
}

std::vector<void (*)()>& aStops() {
  static std::vector<void (*)()>* p = new std::vector<void (*)()>;
  return *p;
}

}  // namespace

void stopBeforeExit(void (*pfnStop)()) {
  std::lock_guard<std::mutex> lock(stopsMutex());
  std::vector<void (*)()>& a = aStops();
  if (std::find(a.begin(), a.end(), pfnStop) == a.end()) a.push_back(pfnStop);
}

void stopWorkBeforeExit() {
  // (copied: a stop may register another)
  std::vector<void (*)()> a;
  {
    std::lock_guard<std::mutex> lock(stopsMutex());
    a = aStops();
  }
  for (auto it = a.rbegin(); it != a.rend(); ++it) (*it)();
}
