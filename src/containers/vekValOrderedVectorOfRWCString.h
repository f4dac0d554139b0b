#ifndef VEKVALORDEREDVECTOROFRWCSTRING_H
#define VEKVALORDEREDVECTOROFRWCSTRING_H

// Growable vector of strings that sorts itself when it is first searched
// after a change made through its own append.

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class vekValOrderedVectorOfRWCString : public RWTValOrderedVector<RWCString> {
 public:
  bool bSorted_;  // known to be in ascending order

  explicit vekValOrderedVectorOfRWCString(size_t nCapacity = 0, const char* szName = "");
  vekValOrderedVectorOfRWCString(const vekValOrderedVectorOfRWCString& o);
  vekValOrderedVectorOfRWCString& operator=(const vekValOrderedVectorOfRWCString& o) = default;

  void append(const RWCString& so);

  // qsort-style: 0 when equal, -1 when a < b, otherwise 1.
  static int nCompareStrings(const RWCString* a, const RWCString* b);

  // Writes every neighbouring pair out of order to standard error.
  bool bIsSorted();

  // Sorts (equal strings keep their order), checks, and marks the vector sorted.
  void resort();

  // First string not less than the key, or -1. Sorts first when needed.
  int nFindIndexOfMatchOrSuccessor(const RWCString& soKey);
  // Last string not greater than the key, or -1. Sorts first when needed.
  int nFindIndexOfMatchOrPredecessor(const RWCString& soKey);
  // Index of a string that is a prefix of the key, or -1. Sorts first when needed.
  int nFindIndexOfFirstMatch(const char* szKey);

  // Leaves one copy of each distinct string, in ascending order; the
  // capacity stays.
  void removeDuplicates();
};

#endif
