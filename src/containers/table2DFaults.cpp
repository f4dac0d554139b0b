/*
 * Builds the error messages for the two-dimensional value and pointer tables and throws each one
 * as an InputDataError. Every public function formats its numbers into a stream and hands it to
 * throwWithNewline, which adds a line end and throws, so none of them returns. Allocation failures
 * print the requested size; range and subscript failures print the offending indices beside the
 * table's extents.
 */
#include <sstream>
#include <string>

#include "rwt2dptrvector.h"
#include "rwt2dvalvector.h"
#include "vek_exception.h"

namespace vekFaults {

namespace {

// Decimal text of the exact product of two 64-bit sizes.
std::string productText(unsigned long long a, unsigned long long b) {
  // The product is formed in 128 bits so two 64-bit sizes cannot wrap. Digits are then peeled off
  // from the low end and each is put in front: 3 * 4 = 12 gives "2", then "12".
  unsigned __int128 n = (unsigned __int128)a * b;
  if (n == 0) return "0";
  std::string s;
  while (n > 0) {
    s.insert(s.begin(), char('0' + int(n % 10)));
    n /= 10;
  }
  return s;
}

// std::endl adds the newline before the text is copied into the exception, so every message thrown
// from here ends with a line break.
[[noreturn]] void throwWithNewline(const std::ostringstream& s) {
  std::ostringstream t;
  t << s.str() << std::endl;
  throw InputDataError(t.str().c_str());
}

}  // namespace

void table2DAllocation(const RWCString& soName, unsigned long long nPos, unsigned long long nThings) {
  std::ostringstream s;
  s << "RWT2dValVector " << soName << " trying to calloc an array of length " << productText(nPos, nThings)
    << " but couldn't get this much memory";
  throwWithNewline(s);
}

void table2DRange(const RWCString& soName, int nConsPos, int nThingAtConsPos, int nNumberOfConsPos,
                  int nConsPosStart, int nNumberOfThings) {
  std::ostringstream s;
  s << "RWT2DValVector " << soName << " out of bounds " << " nConsPos = " << nConsPos
    << " nThingAtConsPos = " << nThingAtConsPos << " nNumberOfConsPos_ = " << nNumberOfConsPos
    << " nConsPosStart_ = " << nConsPosStart << " nNumberOfThingsAtEachConsPos_ = " << nNumberOfThings;
  throwWithNewline(s);
}

void ptrTable2DAllocation(const RWCString& soName, long long nProduct) {
  std::ostringstream s;
  s << "RWT2DPtrVector " << soName << " trying to malloc an array of size " << nProduct
    << " but couldn't get this much memory";
  throwWithNewline(s);
}

void ptrTable2DSubscript(const RWCString& soName, int nX, int nY, int nNumberOfX, int nNumberOfY) {
  std::ostringstream s;
  // Each count is widened to 64 bits before one is subtracted, so the printed upper bound cannot
  // wrap for any int count.
  s << "subscript nX must be within 0 to " << (long long)nNumberOfX - 1
    << " and subscript nY must be within 0 to " << (long long)nNumberOfY - 1 << " but (nX, nY) = (" << nX
    << ", " << nY << ") in " << soName;
  throwWithNewline(s);
}

}  // namespace vekFaults
