#ifndef CONTAINERFAULTS_H
#define CONTAINERFAULTS_H

// Out-of-line builders of the containers' failure reports. The templates
// call these only on the failure path, so the bounds test in every element
// access stays one comparison and the message text lives in one place.

#include <cstddef>

namespace vekFaults {

// RWTPtrOrderedVector
[[noreturn]] void ptrOrderedCtorMalloc(size_t nCapacity);
[[noreturn]] void ptrOrderedIndex(int nLine, size_t nIndex, int nLength, const char* szName);
[[noreturn]] void ptrOrderedInsertAt(size_t nIndex, int nLength);
[[noreturn]] void ptrOrderedRemoveAt(size_t nIndex, int nLength);
[[noreturn]] void ptrOrderedResizeBelowLength(size_t n, int nLength, const char* szName);
[[noreturn]] void ptrOrderedResizeNoMemory(size_t n);

// RWTValOrderedVector
[[noreturn]] void valOrderedIndex(size_t nIndex, int nLength, const char* szName);
[[noreturn]] void valOrderedIndexConst(size_t nIndex, int nLength);
[[noreturn]] void valOrderedInsertAt(size_t nIndex, int nLength, const char* szName);
[[noreturn]] void valOrderedRemoveAt(size_t nIndex, int nLength);
[[noreturn]] void valOrderedRemoveLastEmpty();
[[noreturn]] void valOrderedLastEmpty(const char* szName);
[[noreturn]] void valOrderedTooLarge(size_t n, const char* szName);

// RWTValVector, RWTPtrVector
[[noreturn]] void valVectorIndex(size_t nIndex, int nLength, const char* szName);
[[noreturn]] void valVectorIndexConst(size_t nIndex, int nLength, const char* szName);
[[noreturn]] void valVectorTooLarge(size_t n, const char* szName);
[[noreturn]] void ptrVectorIndex(size_t nIndex, int nLength, const char* szName);
[[noreturn]] void ptrVectorCtorMalloc(size_t n, const void* pInitial);
[[noreturn]] void ptrVectorCtorMallocNoInitial(size_t n);
[[noreturn]] void ptrVectorReshapeMalloc(size_t n);

// Sorting containers
[[noreturn]] void ptrOrderedResortFailed();
[[noreturn]] void ptrOrdered2ResortFailed();
[[noreturn]] void ptrOrdered2NoCompareFunction();
[[noreturn]] void ptrByKeyResortFailed();
[[noreturn]] void ptrByIntKeyResortFailed();
[[noreturn]] void valOrderedResortFailed();
void reportElementsOutOfOrder(long long nFirst, long long nSecond);  // standard output
void reportKeyedElementsOutOfOrder(const char* szName, long long nFirst, long long nSecond);  // standard error

// Failed assertion: "file:line Failed assertion 'expr' " and a newline,
// then __assert_failed, then a ProgramLogicError.
[[noreturn]] void failedAssertion(const char* szSource, int nLine, const char* szExpression);

}  // namespace vekFaults

#endif
