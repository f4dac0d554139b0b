/*
 * Builds the text of each container failure report and throws it, so the templates keep only their
 * bounds test inline. Most builders write their values into an ostringstream, casting sizes to
 * u64, and hand the text to internalAt, which puts a fixed source name and number in front and
 * throws RWInternalError. Some reports skip internalAt: they throw RWInternalError, InputDataError
 * or ProgramLogicError directly, with the location placed first, last or left out. Two functions
 * only print and return, and failedAssertion forwards to throwFailedAssertion.
 */
#include "containerFaults.h"

#include <iostream>
#include <sstream>
#include <string>

#include "vek_exception.h"

namespace vekFaults {

namespace {

// Sizes are cast to this type before streaming, so a size_t prints as one unsigned 64-bit type
// whatever its width on the platform.
typedef unsigned long long u64;

// "File '<source>', line <n> <body>"
std::string locationFirst(const char* szSource, int nLine, const std::string& soBody) {
  std::ostringstream s;
  s << "File '" << szSource << "', line " << nLine << " " << soBody;
  return s.str();
}

// "<body>\n(File '<source>', line <n>)"
std::string locationLast(const std::string& soBody, const char* szSource, int nLine) {
  std::ostringstream s;
  s << soBody << "\n(File '" << szSource << "', line " << nLine << ")";
  return s.str();
}

// The c_str() pointer belongs to a temporary string that lives until the end of the throw
// expression, so it is valid while the exception is being constructed.
[[noreturn]] void internalAt(const char* szSource, int nLine, const std::string& soBody) {
  throw RWInternalError(locationFirst(szSource, nLine, soBody).c_str());
}

// Each container family has one source name for its location prefix; the number after it is a
// fixed value in each builder.
const char* const szPtrOrdered = "rwtptrorderedvector";
const char* const szValOrdered = "rwtvalorderedvector";
const char* const szValVector = "rwtvalvector";
const char* const szPtrVector = "rwtptrvector";

}  // namespace

void ptrOrderedCtorMalloc(size_t nCapacity) {
  std::ostringstream s;
  s << "in RWTPtrOrderedVector ctor. failed to malloc memory for " << u64(nCapacity) << " objects";
  internalAt(szPtrOrdered, 35, s.str());
}

// The caller supplies the location number here, while every other internalAt builder fixes it, so
// two access paths can report different numbers.
void ptrOrderedIndex(int nLine, size_t nIndex, int nLength, const char* szName) {
  std::ostringstream s;
  // nIndex is unsigned, so a negative index that was converted to size_t prints as a very large
  // number.
  s << "In RWTPtrOrderedVector::operator[]( " << u64(nIndex)
    << " ). index out of bounds since nCurrentLength_ = " << nLength << " array name = " << szName;
  internalAt(szPtrOrdered, nLine, s.str());
}

void ptrOrderedInsertAt(size_t nIndex, int nLength) {
  std::ostringstream s;
  s << "In RWTPtrOrderedVector::insertAt( " << u64(nIndex)
    << " ... index out of bounds since nCurrentLength_ = " << nLength;
  internalAt(szPtrOrdered, 114, s.str());
}

void ptrOrderedRemoveAt(size_t nIndex, int nLength) {
  std::ostringstream s;
  s << "RWTPtrOrderedVector::removeAt( " << u64(nIndex)
    << " ) is out of bounds for array with nCurrentLength_ = " << nLength;
  internalAt(szPtrOrdered, 237, s.str());
}

// The report names the requested size, the current length it fell below, and the container's name.
void ptrOrderedResizeBelowLength(size_t n, int nLength, const char* szName) {
  std::ostringstream s;
  s << "RWTPtrOrderedVector::resize( " << u64(n)
    << " ) has new size out of bounds since nCurrentLength_ = " << nLength << " szName_ = " << szName;
  internalAt(szPtrOrdered, 260, s.str());
}

void ptrOrderedResizeNoMemory(size_t n) {
  std::ostringstream s;
  s << "RWTPtrOrderedVector::resize( " << u64(n) << " ).  realloc could not get enough memory";
  internalAt(szPtrOrdered, 269, s.str());
}

void valOrderedIndex(size_t nIndex, int nLength, const char* szName) {
  std::ostringstream s;
  s << " RWTValOrderedVector::operator[] with nCurrentLength_ = " << nLength
    << " out of bounds with nIndex = " << u64(nIndex) << " name = " << szName;
  internalAt(szValOrdered, 149, s.str());
}

// Matches valOrderedIndex, but the const access passes no name and so reports none.
void valOrderedIndexConst(size_t nIndex, int nLength) {
  std::ostringstream s;
  s << " RWTValOrderedVector::operator[] with nCurrentLength_ = " << nLength
    << " out of bounds with nIndex = " << u64(nIndex);
  internalAt(szValOrdered, 163, s.str());
}

void valOrderedInsertAt(size_t nIndex, int nLength, const char* szName) {
  std::ostringstream s;
  s << "RWTValOrderedVector::insertAt( " << u64(nIndex) << " is out of bounds since array has "
    << nLength << " elements.  Name: " << szName;
  internalAt(szValOrdered, 101, s.str());
}

void valOrderedRemoveAt(size_t nIndex, int nLength) {
  std::ostringstream s;
  s << "RWTValOrderedVector::removeAt( " << u64(nIndex)
    << " ) had subscript out of bounds since nCurrentLength_ = " << nLength;
  internalAt(szValOrdered, 214, s.str());
}

void valOrderedRemoveLastEmpty() {
  // The literal converts to the std::string that internalAt expects, and there are no values to
  // format.
  internalAt(szValOrdered, 226, "RWTValOrderedVector::removeLast() for an array with 0 elements");
}

void valOrderedLastEmpty(const char* szName) {
  std::ostringstream s;
  s << "RWTValOrderedVector::last called for 0 length array " << szName << "\n";
  // Unlike its neighbours, this throws InputDataError, with no location prefix and with a trailing
  // newline.
  throw InputDataError(s.str().c_str());
}

void valOrderedTooLarge(size_t n, const char* szName) {
  std::ostringstream s;
  s << "RWTValOrderedVector::resize( " << u64(n)
    << " ) asks for more elements than an int can count.  Name: " << szName;
  // The size is too large for the int length, and this report carries no location prefix.
  throw RWInternalError(s.str().c_str());
}

void valVectorIndex(size_t nIndex, int nLength, const char* szName) {
  std::ostringstream s;
  s << "In RWTValVector::operator[] ( " << u64(nIndex)
    << " ) out of bounds with nCurrentLength_ = " << nLength << " " << szName;
  internalAt(szValVector, 157, s.str());
}

void valVectorIndexConst(size_t nIndex, int nLength, const char* szName) {
  std::ostringstream s;
  s << "In RWTValVector::operator[] ( " << u64(nIndex)
    << " ) const out of bounds with nCurrentLength_ = " << nLength << " " << szName;
  internalAt(szValVector, 175, s.str());
}

void valVectorTooLarge(size_t n, const char* szName) {
  std::ostringstream s;
  s << "RWTValVector of length " << u64(n) << " has more elements than an int can count " << szName;
  throw RWInternalError(s.str().c_str());
}

void ptrVectorIndex(size_t nIndex, int nLength, const char* szName) {
  std::ostringstream s;
  s << "In RWTPtrVector::operator[]( " << u64(nIndex)
    << " ) out of bounds with nCurrentLength_ = " << nLength << " " << szName;
  internalAt(szPtrVector, 73, s.str());
}

void ptrVectorCtorMalloc(size_t n, const void* pInitial) {
  std::ostringstream s;
  // pInitial is a const void*, so the stream prints its address, not what it points to.
  s << "In RWTPtrVector( " << u64(n) << ", " << pInitial << " ) but malloc failed to get enough memory";
  internalAt(szPtrVector, 46, s.str());
}

void ptrVectorCtorMallocNoInitial(size_t n) {
  std::ostringstream s;
  s << "In RWTPtrVector( " << u64(n) << " ) but couldn't malloc enough memory";
  internalAt(szPtrVector, 26, s.str());
}

void ptrVectorReshapeMalloc(size_t n) {
  std::ostringstream s;
  s << "In RWTPtrVector::reshape( " << u64(n) << " ) but couldn't malloc enough memory";
  internalAt(szPtrVector, 99, s.str());
}

void ptrOrderedResortFailed() {
  // The body already ends in a newline, so the thrown text does too.
  throw ProgramLogicError(
      locationFirst("vekPtrOrderedVector", 58, "vekPtrOrderedVector::resort didn't work\n").c_str());
}

void ptrOrdered2ResortFailed() {
  throw ProgramLogicError(
      locationFirst("vekPtrOrderedVector2", 64, "vekPtrOrderedVector2::resort didn't work\n").c_str());
}

void ptrOrdered2NoCompareFunction() {
  // No location is added, only the fixed text.
  throw ProgramLogicError("vekPtrOrderedVector2::resort called with no comparison function\n");
}

void ptrByKeyResortFailed() {
  // The keyed variants throw InputDataError with the location after the body, while the other
  // resort failures throw ProgramLogicError with it before.
  throw InputDataError(
      locationLast("vekPtrOrderedVectorByKey::resort didn't work", "vekPtrOrderedVectorByKey", 60)
          .c_str());
}

void ptrByIntKeyResortFailed() {
  throw InputDataError(locationLast("vekPtrOrderedVectorByIntKey::resort didn't work",
                                    "vekPtrOrderedVectorByIntKey", 60)
                           .c_str());
}

void valOrderedResortFailed() {
  throw ProgramLogicError(
      locationFirst("vekValOrderedVector", 59, "vekValOrderedVector::resort didn't work\n").c_str());
}

void reportElementsOutOfOrder(long long nFirst, long long nSecond) {
  // Only prints and returns; the caller decides what happens next.
  std::cout << "Elements " << nFirst << " and " << nSecond << " are out of order " << std::endl;
}

void reportKeyedElementsOutOfOrder(const char* szName, long long nFirst, long long nSecond) {
  std::cerr << "vekPtrOrderedVector " << szName << " elements " << nFirst << " and " << nSecond
            << " are out of order" << std::endl;
}

void failedAssertion(const char* szSource, int nLine, const char* szExpression) {
  // Passes all three arguments unchanged to throwFailedAssertion.
  throwFailedAssertion(szSource, nLine, szExpression);
}

}  // namespace vekFaults
