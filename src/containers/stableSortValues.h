#ifndef STABLESORTVALUES_H
#define STABLESORTVALUES_H

// Stable sort of the first nLength slots of a value array. Plain data is
// sorted in place; other types (strings, records holding strings) may have
// no cheap move, so their addresses are sorted and each element is then
// copied once into a fresh array of nAllocated slots that replaces the old.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace vekSort {

template <class T, class Less>
void stableSortValues(T*& pArray, int nLength, size_t nAllocated, Less less) {
  if (nLength < 2) return;
  if constexpr (std::is_trivially_copyable<T>::value) {
    std::stable_sort(pArray, pArray + nLength, less);
  } else {
    std::vector<const T*> apOrder(size_t(nLength), nullptr);
    for (int i = 0; i < nLength; ++i) apOrder[size_t(i)] = pArray + i;
    std::stable_sort(apOrder.begin(), apOrder.end(), [&less](const T* a, const T* b) { return less(*a, *b); });
    T* pNew = new T[nAllocated];
    try {
      for (int i = 0; i < nLength; ++i) pNew[i] = *apOrder[size_t(i)];
    } catch (...) {
      delete[] pNew;
      throw;
    }
    delete[] pArray;
    pArray = pNew;
  }
}

}  // namespace vekSort

#endif
