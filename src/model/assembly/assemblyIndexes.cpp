#include "assemblyIndexes.h"

#include <string>
#include <vector>

#include <algorithm>
#include <iostream>

#include "locatedFragment.h"
#include "singletInfo.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

int nCompareKeys(const RWCString& s1, const RWCString& s2) {
  if (s1 < s2) return -1;
  if (s1 > s2) return 1;
  return 0;
}

// Sorts the pointer array in place, keeping equal elements in their order.
template <class T, class CMP>
void stableSortPointers(RWTPtrOrderedVector<T>& v, CMP cmp) {
  const int nLength = v.length();
  if (nLength < 2) return;
  T** pp = &v[0];
  std::stable_sort(pp, pp + nLength, [cmp](T* a, T* b) {
    const T* ca = a;
    const T* cb = b;
    return cmp(&ca, &cb) < 0;
  });
}

// Checks neighbours by key only; reports each pair out of order.
template <class T, class KEY>
bool bKeysInOrder(const RWTPtrOrderedVector<T>& v, KEY key) {
  bool bOk = true;
  for (int i = 0; i + 1 < v.length(); ++i) {
    if (key(v[i + 1]) < key(v[i])) {
      std::cerr << "Elements " << i << " with value " << key(v[i]) << " and " << i + 1
                << " with value " << key(v[i + 1]) << " are out of order " << std::endl;
      bOk = false;
    }
  }
  return bOk;
}

// Binary search for the key or its successor over elements sorted by key.
template <class T, class KEY>
int nMatchOrSuccessor(const RWTPtrOrderedVector<T>& v, const RWCString& soKey, KEY key) {
  const int nLength = v.length();
  if (nLength == 0) return -1;
  int nLow = 0, nHigh = nLength;  // answer in [nLow, nHigh]; nHigh == nLength means none
  while (nLow < nHigh) {
    const int nMid = nLow + (nHigh - nLow) / 2;
    if (key(v[nMid]) < soKey)
      nLow = nMid + 1;
    else
      nHigh = nMid;
  }
  return nLow == nLength ? -1 : nLow;
}

RWCString soReadTemplate(const LocatedFragment* p) {
  return const_cast<LocatedFragment*>(p)->soGetTemplateName();
}

}  // namespace

// ---- reads by template ----

int readsSortedByTemplateName::cmp2(const LocatedFragment** pp1, const LocatedFragment** pp2) {
  const int n = nCompareKeys(soReadTemplate(*pp1), soReadTemplate(*pp2));
  if (n != 0) return n;
  return nCompareKeys((*pp1)->soGetName(), (*pp2)->soGetName());
}

bool readsSortedByTemplateName::bIsSorted2() {
  return bKeysInOrder(*this, [](const LocatedFragment* p) { return soReadTemplate(p); });
}

void readsSortedByTemplateName::resort2() {
  // The keys are copied beside the pointers first: short template names then
  // sit in the sorted array itself, so that comparing them does not visit
  // every read again (which, scattered over memory, costs more than the
  // sort). The order is cmp2's.
  struct keyedRead {
    std::string sTemplate;
    const LocatedFragment* pRead;
  };
  const int nLength = length();
  if (nLength < 2) return;
  std::vector<keyedRead> a;
  a.reserve((size_t)nLength);
  for (int n = 0; n < nLength; ++n) {
    const RWCString so = soReadTemplate((*this)[n]);
    a.push_back({std::string(so.data(), so.length()), (*this)[n]});
  }
  std::stable_sort(a.begin(), a.end(), [](const keyedRead& k1, const keyedRead& k2) {
    const int c = k1.sTemplate.compare(k2.sTemplate);
    if (c != 0) return c < 0;
    return k1.pRead->soGetName() < k2.pRead->soGetName();
  });
  for (int n = 0; n < nLength; ++n) (*this)[n] = const_cast<LocatedFragment*>(a[(size_t)n].pRead);
  if (!bIsSorted2())
    throw ProgramLogicError(RWCString("File '") + vekBaseName(__FILE__) + "', line " + __LINE__ +
                            " readsSortedByTemplateName::resort2 didn't work\n");
}

// ---- templates by name ----

int templatesSortedByName::cmp2(const subcloneTTemplate** pp1, const subcloneTTemplate** pp2) {
  return nCompareKeys((*pp1)->soTemplateName_, (*pp2)->soTemplateName_);
}

int templatesSortedByName::nFindIndexOfMatchOrSuccessor2(const RWCString& soTemplate) const {
  return nMatchOrSuccessor(*this, soTemplate,
                           [](const subcloneTTemplate* p) { return p->soTemplateName_; });
}

int templatesSortedByName::nFindFirstOccurrenceOfMatch(const RWCString& soTemplate) {
  // the successor search already lands on the first of a run of equal keys
  const int n = nFindIndexOfMatchOrSuccessor2(soTemplate);
  if (n < 0 || (*this)[n]->soTemplateName_ != soTemplate) return -1;
  VEK_ASSERT((operator[](n))->soTemplateName_ == soTemplate);
  return n;
}

// ---- singlets by template ----

int singletsSortedByTemplateName::cmp2(const singletInfo** pp1, const singletInfo** pp2) {
  const int n = nCompareKeys((*pp1)->soTemplate_, (*pp2)->soTemplate_);
  if (n != 0) return n;
  return nCompareKeys((*pp1)->soReadName_, (*pp2)->soReadName_);
}

bool singletsSortedByTemplateName::bIsSorted2() {
  return bKeysInOrder(*this, [](const singletInfo* p) { return p->soTemplate_; });
}

void singletsSortedByTemplateName::resort2() {
  stableSortPointers(*this, cmp2);
  if (!bIsSorted2())
    throw ProgramLogicError(RWCString("File '") + vekBaseName(__FILE__) + "', line " + __LINE__ +
                            " singletsSortedByTemplateName::resort2 didn't work");
}

int singletsSortedByTemplateName::nFindIndexOfMatchOrSuccessor2(const RWCString& soTemplate) const {
  return nMatchOrSuccessor(*this, soTemplate, [](const singletInfo* p) { return p->soTemplate_; });
}

int singletsSortedByTemplateName::nFindFirstOccurrenceOfMatch(const RWCString& soTemplate) {
  const int n = nFindIndexOfMatchOrSuccessor2(soTemplate);
  if (n < 0 || (*this)[n]->soTemplate_ != soTemplate) return -1;
  VEK_ASSERT((operator[](n))->soTemplate_ == soTemplate);
  return n;
}

// ---- templates by library ----

int templatesSortedByLibrary::cmp2(const subcloneTTemplate** pp1, const subcloneTTemplate** pp2) {
  return nCompareKeys((*pp1)->soLibraryName_, (*pp2)->soLibraryName_);
}

bool templatesSortedByLibrary::bIsSorted2() {
  return bKeysInOrder(*this, [](const subcloneTTemplate* p) { return p->soLibraryName_; });
}

void templatesSortedByLibrary::resort2() {
  stableSortPointers(*this, cmp2);
  if (!bIsSorted2())
    throw ProgramLogicError(RWCString("File '") + vekBaseName(__FILE__) + "', line " + __LINE__ +
                            " templatesSortedByLibrary::resort2 didn't work");
}
