#ifndef STABLESORTBYKEY_H
#define STABLESORTBYKEY_H

// The re-sort shared by the keyed pointer vectors: each element's key is
// taken once, the pointers are sorted by key keeping elements of equal keys
// in their order, and every neighbouring pair is checked afterwards (each
// offending pair goes to standard error). Returns whether the order held.

#include <algorithm>
#include <utility>
#include <vector>

#include "containerFaults.h"

template <class T, class KeyOf>
bool bStableSortByKey(T** ppArray, int nLength, const char* szName, KeyOf keyOf) {
  typedef decltype(keyOf(static_cast<const T*>(nullptr))) Key;
  std::vector<std::pair<Key, T*>> aKeyed;
  aKeyed.reserve(size_t(nLength > 0 ? nLength : 0));
  for (int i = 0; i < nLength; ++i) aKeyed.emplace_back(keyOf(ppArray[i]), ppArray[i]);
  std::stable_sort(aKeyed.begin(), aKeyed.end(),
                   [](const std::pair<Key, T*>& a, const std::pair<Key, T*>& b) { return a.first < b.first; });
  bool bSorted = true;
  for (size_t i = 0; i < aKeyed.size(); ++i) {
    ppArray[i] = aKeyed[i].second;
    if (i > 0 && aKeyed[i - 1].first > aKeyed[i].first) {
      vekFaults::reportKeyedElementsOutOfOrder(szName, (long long)i - 1, (long long)i);
      bSorted = false;
    }
  }
  return bSorted;
}

// -1, 0 or 1 as a sort comparison of two keys.
template <class Key>
int nCompareKeys(const Key& keyA, const Key& keyB) {
  if (keyA < keyB) return -1;
  if (keyA > keyB) return 1;
  return 0;
}

#endif
