/*
 * Implements RWCString, a text that owns one malloc'd, NUL-terminated buffer szData_.
 * nCurrentLength_ is the length, nMaxLength_ the capacity callers see, and nAllocated_ the bytes
 * really held, which geometric growth can make larger than nMaxLength_ + 1. Constructors and
 * assignBytes size the buffer. increaseMaxLength and growToHold are the only ways it grows, and
 * every append or insert goes through growToHold before writing. Failed allocations throw
 * RWInternalError whose text starts with the file name and a fixed number the caller passes.
 * Substrings come back as RWCSubString views (string, start, length) over this buffer. The
 * regular-expression members run an RWCRegexp's regex_ through regexec.
 */
#include "rwcstring.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "rwcregexp.h"
#include "vek_exception.h"

// A static one-byte buffer holding only the terminating NUL.
char RWCString::szEmpty[1] = {'\0'};

namespace {

// Named in the location prefix of error texts and in the assertions.
const char szSourceName[] = "rwcstring.cpp";
// The int length members cannot hold more than this. Every size is checked against it before
// malloc, so the casts to int that follow never overflow.
const size_t nLargestCapacity = INT_MAX;

std::string soU64(size_t n) { return std::to_string(static_cast<unsigned long long>(n)); }

// Builds "File 'rwcstring.cpp', line N " from the fixed number the caller passes as nLine.
std::string soLocation(int nLine) {
  return std::string("File '") + szSourceName + "', line " + std::to_string(nLine) + " ";
}

// Marked noreturn so that callers can test an allocation and go straight on using the buffer.
[[noreturn]] void throwInternal(int nLine, const std::string& soBody) {
  std::string so = soLocation(nLine) + soBody;
  throw RWInternalError(so.c_str());
}

// Formats with the stream defaults (six significant digits), for error texts only.
std::string soDouble(double d) {
  std::ostringstream os;
  os << d;
  return os.str();
}

// true when p points into the bytes [pStart, pStart + nBytes)
bool bPointsInto(const char* p, const char* pStart, size_t nBytes) {
  // std::less and std::less_equal give a total order even over pointers into unrelated objects,
  // where the built-in < does not. The range is half-open, so with nBytes = nAllocated_ it also
  // covers the terminator and the unused capacity.
  if (!p || !pStart) return false;
  std::less_equal<const char*> le;
  std::less<const char*> lt;
  return le(pStart, p) && lt(p, pStart + nBytes);
}

}  // namespace

// ---------------------------------------------------------------- construction

RWCString::RWCString(char c) {
  // Two bytes: the character and the terminator, capacity 1. A '\0' argument still gives length 1,
  // a text that holds one NUL byte.
  szData_ = static_cast<char*>(malloc(2));
  if (!szData_)
    throwInternal(59, "cannot allocate enough memory for RWCString::RWCString( char c ) amount: 2");
  szData_[0] = c;
  szData_[1] = '\0';
  nMaxLength_ = 1;
  nCurrentLength_ = 1;
  nAllocated_ = 2;
}

// nCount 0 gives an empty text in a one-byte buffer. The size check keeps nCount + 1 from
// wrapping.
RWCString::RWCString(char c, size_t nCount) {
  if (nCount <= nLargestCapacity) szData_ = static_cast<char*>(malloc(nCount + 1));
  if (!szData_)
    throwInternal(72, std::string("cannot malloc enough memory for RWCString::RWCString( ") + c +
                          ", " + soU64(nCount) + " ).  amount = " + soU64(nCount + 1));
  memset(szData_, c, nCount);
  szData_[nCount] = '\0';
  nMaxLength_ = static_cast<int>(nCount);
  nCurrentLength_ = static_cast<int>(nCount);
  nAllocated_ = nCount + 1;
}

// A null argument is taken as "". memcpy of n + 1 bytes copies the terminator too.
RWCString::RWCString(const char* sz) {
  if (!sz) sz = "";
  size_t n = strlen(sz);
  if (n <= nLargestCapacity) szData_ = static_cast<char*>(malloc(n + 1));
  if (!szData_)
    throwInternal(99, "cannot malloc enough memory for RWCString::RWCString( char* sz ) amount: " +
                          soU64(n + 1));
  memcpy(szData_, sz, n + 1);
  nMaxLength_ = static_cast<int>(n);
  nCurrentLength_ = static_cast<int>(n);
  nAllocated_ = n + 1;
}

// Exactly nCount bytes are copied, NUL bytes included, so sz must have that many readable bytes. A
// null sz gives nCount zero bytes, and the length is still nCount.
RWCString::RWCString(const char* sz, size_t nCount) {
  if (nCount <= nLargestCapacity) szData_ = static_cast<char*>(malloc(nCount + 1));
  if (!szData_)
    throwInternal(117, "cannot malloc enough memory for RWCString::RWCString( char* sz, " +
                           soU64(nCount) + " ) ");
  if (sz)
    memcpy(szData_, sz, nCount);
  else
    memset(szData_, 0, nCount);
  szData_[nCount] = '\0';
  nMaxLength_ = static_cast<int>(nCount);
  nCurrentLength_ = static_cast<int>(nCount);
  nAllocated_ = nCount + 1;
}

// The copy of an empty text allocates nothing and keeps its initial members. A non-empty copy gets
// a capacity equal to the source's length, not the source's capacity.
RWCString::RWCString(const RWCString& so) {
  if (so.nCurrentLength_ == 0) return;
  size_t n = so.nCurrentLength_;
  szData_ = static_cast<char*>(malloc(n + 1));
  if (!szData_)
    throwInternal(147,
                  "cannot malloc enough memory for RWCString::RWCString( const RWCString& so ).  Amount: " +
                      soU64(n + 1));
  memcpy(szData_, so.szData_, n);
  szData_[n] = '\0';
  nMaxLength_ = static_cast<int>(n);
  nCurrentLength_ = static_cast<int>(n);
  nAllocated_ = n + 1;
}

// An empty or detached view gives an empty text. Otherwise the bytes are read from the viewed
// string's buffer at nStart_, so the view must still lie within that text.
RWCString::RWCString(const RWCSubString& sub) {
  if (sub.nLength_ == 0 || !sub.pString_) return;
  size_t n = sub.nLength_;
  if (n <= nLargestCapacity) szData_ = static_cast<char*>(malloc(n + 1));
  if (!szData_)
    throwInternal(172,
                  "cannot allocate enough memory for RWCString::RWCString( const RWCSubString& sub ).  Amount: " +
                      soU64(n + 1));
  memcpy(szData_, sub.pString_->szData_ + sub.nStart_, n);
  szData_[n] = '\0';
  nMaxLength_ = static_cast<int>(n);
  nCurrentLength_ = static_cast<int>(n);
  nAllocated_ = n + 1;
}

// snprintf with a null buffer only measures. The 16 bytes hold at most 15 characters: for example
// 123456789012345 fits, but -123456789012345 needs 16 and throws before anything is allocated.
RWCString::RWCString(long lNumberToConvert) {
  // measure first: nothing is ever written beyond the 16 bytes
  int nNeeded = snprintf(nullptr, 0, "%ld", lNumberToConvert);
  if (nNeeded < 0 || nNeeded > 15)
    throwInternal(201, "number was too large for memory in RWCString::RWCString( const long " +
                           std::to_string(lNumberToConvert));
  szData_ = static_cast<char*>(malloc(16));
  if (!szData_)
    throwInternal(190,
                  "cannot allocate enough memory for RWCString::RWCString( const long lNumberToConvert ) amount: 16");
  snprintf(szData_, 16, "%ld", lNumberToConvert);
  nMaxLength_ = 15;
  nCurrentLength_ = nNeeded;
  nAllocated_ = 16;
}

// The format is built from the width, e.g. nWidth 8 gives "%8g", and 3.5 becomes "     3.5"
// (length 8). Any width above 15 throws, however small the number.
RWCString::RWCString(double d, int nWidth) {
  char szFormat[32];
  snprintf(szFormat, sizeof(szFormat), "%%%dg", nWidth);
  int nNeeded = snprintf(nullptr, 0, szFormat, d);
  if (nNeeded < 0 || nNeeded > 15)
    throwInternal(231, "number was too large for memory in RWCString::RWCString( const double " +
                           soDouble(d) + ", const int " + std::to_string(nWidth) +
                           " but nMaxLength_ = 15");
  szData_ = static_cast<char*>(malloc(16));
  if (!szData_)
    throwInternal(215, "cannot allocate enough memory for RWCString::RWCString( const double " +
                           soDouble(d) + ", const int " + std::to_string(nWidth) +
                           " ) amount: 16");
  snprintf(szData_, 16, szFormat, d);
  nMaxLength_ = 15;
  nCurrentLength_ = nNeeded;
  nAllocated_ = 16;
}

// An empty text with room for nMaxLength characters. operator+ uses it to allocate once.
RWCString::RWCString(size_t nMaxLength) {
  if (nMaxLength <= nLargestCapacity) szData_ = static_cast<char*>(malloc(nMaxLength + 1));
  if (!szData_)
    throwInternal(477,
                  "cannot allocate enough memory for RWCString::RWCString( size_t nMaxLength).  amount requested: " +
                      soU64(nMaxLength + 1));
  szData_[0] = '\0';
  nMaxLength_ = static_cast<int>(nMaxLength);
  nCurrentLength_ = 0;
  nAllocated_ = nMaxLength + 1;
}

RWCString::~RWCString() { free(szData_); }

// ---------------------------------------------------------------- assignment

void RWCString::assignBytes(const char* pSource, size_t nLength, int nLine, const char* szWhat) {
  // An empty source only shortens the text. The buffer and its capacity stay, and a string without
  // a buffer stays without one.
  if (nLength == 0) {
    if (szData_) szData_[0] = '\0';
    nCurrentLength_ = 0;
    return;
  }
  // When the bytes already allocated (geometric growth may have left spare room) can hold the
  // text, only the visible capacity rises to nLength, and the buffer is reused below.
  if (nLength > static_cast<size_t>(nMaxLength_)) {
    if (nLength + 1 <= nAllocated_) {
      nMaxLength_ = static_cast<int>(nLength);
    } else {
      char* szNew = nullptr;
      // The new buffer is filled before the old one is freed. A source inside the old buffer is
      // therefore still readable, and a failed malloc leaves the string as it was.
      if (nLength <= nLargestCapacity) szNew = static_cast<char*>(malloc(nLength + 1));
      if (!szNew)
        throwInternal(nLine, std::string("cannot allocate enough memory for RWCString::operator=( ") +
                                 szWhat + " ), amount: " + soU64(nLength + 1));
      memcpy(szNew, pSource, nLength);
      free(szData_);
      szData_ = szNew;
      nAllocated_ = nLength + 1;
      nMaxLength_ = static_cast<int>(nLength);
      szData_[nLength] = '\0';
      nCurrentLength_ = static_cast<int>(nLength);
      return;
    }
  }
  // the source may lie inside this very buffer (a view of this string)
  memmove(szData_, pSource, nLength);
  szData_[nLength] = '\0';
  nCurrentLength_ = static_cast<int>(nLength);
}

RWCString& RWCString::operator=(const RWCString& so) {
  // Self-assignment is skipped; assignBytes would only copy the text onto itself.
  if (&so != this) assignBytes(so.szData_, so.nCurrentLength_, 307, "const RWCString& so");
  return *this;
}

// A null pointer assigns the empty text.
RWCString& RWCString::operator=(const char* sz) {
  if (!sz) sz = "";
  assignBytes(sz, strlen(sz), 260, "char* sz");
  return *this;
}

RWCString& RWCString::operator=(const RWCSubString& sub) {
  // An empty or detached view clears the text without touching the buffer.
  if (sub.nLength_ == 0 || !sub.pString_)
    assignBytes(nullptr, 0, 336, "const RWCSubString& sub");
  else
    assignBytes(sub.pString_->szData_ + sub.nStart_, sub.nLength_, 336, "const RWCSubString& sub");
  return *this;
}

// ---------------------------------------------------------------- capacity

void RWCString::increaseMaxLength(size_t nNewMaxLength) {
  // Sets the visible capacity to exactly nNewMaxLength. It can also lower it, but never below the
  // current length.
  if (nNewMaxLength < static_cast<size_t>(nCurrentLength_))
    throwInternal(1482, "in RWCString::increaseMaxLength, cannot decrease memory to " +
                            soU64(nNewMaxLength) + " since this is below the current size of " +
                            std::to_string(nCurrentLength_));
  const std::string soFailure =
      "cannot allocate enough memory for RWCString::capacity( const size_t nRequestedMaxLength ), amount: ";
  if (nNewMaxLength > nLargestCapacity) throwInternal(1492, soFailure + soU64(nNewMaxLength + 1));
  size_t nBytes = nNewMaxLength + 1;
  // A string without a buffer gets one of exactly the requested size, holding an empty text.
  if (!szData_) {
    szData_ = static_cast<char*>(malloc(nBytes));
    if (!szData_) throwInternal(1492, soFailure + soU64(nBytes));
    szData_[0] = '\0';
    nAllocated_ = nBytes;
    nCurrentLength_ = 0;
  } else if (nBytes > nAllocated_) {
    // The storage grows at least by half, so a series of small requests
    // costs linear time in total; the capacity seen is still exactly n.
    size_t nGeometric = std::min(nAllocated_ + nAllocated_ / 2, nLargestCapacity + 1);
    size_t nNewBytes = std::max(nBytes, nGeometric);
    char* szNew = static_cast<char*>(realloc(szData_, nNewBytes));
    // If the generous size cannot be had, the exact size is tried. A failed realloc leaves szData_
    // valid, so the throw loses nothing.
    if (!szNew && nNewBytes > nBytes) {
      nNewBytes = nBytes;
      szNew = static_cast<char*>(realloc(szData_, nNewBytes));
    }
    if (!szNew) throwInternal(1492, soFailure + soU64(nBytes));
    szData_ = szNew;
    nAllocated_ = nNewBytes;
  } else if (nNewMaxLength < static_cast<size_t>(nMaxLength_)) {
    char* szNew = static_cast<char*>(realloc(szData_, nBytes));
    if (szNew) {  // a failed shrink keeps the larger buffer
      szData_ = szNew;
      nAllocated_ = nBytes;
    }
  }
  nMaxLength_ = static_cast<int>(nNewMaxLength);
}

void RWCString::increaseButNotDecreaseMaxLength(size_t nNewMaxLength) {
  // Unlike increaseMaxLength, this never lowers the capacity.
  if (nNewMaxLength > static_cast<size_t>(nMaxLength_)) increaseMaxLength(nNewMaxLength);
}

void RWCString::increaseMaxLengthIfNecessary(size_t nMoreCharacters) {
  // Too large a count is passed on so that increaseMaxLength throws its usual error.
  if (nMoreCharacters > nLargestCapacity) {
    increaseMaxLength(nMoreCharacters);  // refused as too large
    return;
  }
  // Asks for one character beyond the text, e.g. length 10 and 5 more raises the capacity to 16
  // when it is below 16.
  size_t nNeeded = static_cast<size_t>(nCurrentLength_) + nMoreCharacters + 1;
  if (nNeeded > static_cast<size_t>(nMaxLength_)) increaseMaxLength(nNeeded);
}

// Makes room for a text of nNeededLength characters: when the capacity is too
// small it becomes three times the needed length.
void RWCString::growToHold(size_t nNeededLength) {
  // Example: capacity 10 and 11 needed gives capacity 33. Together with the geometric growth, a
  // long run of one-character appends reallocates only now and then.
  if (nNeededLength <= static_cast<size_t>(nMaxLength_)) return;
  if (nNeededLength > nLargestCapacity) {
    increaseMaxLength(nNeededLength);  // refused as too large
    return;
  }
  increaseMaxLength(std::min(nNeededLength * 3, nLargestCapacity));
}

// ---------------------------------------------------------------- appending

void RWCString::operator+=(const RWCString& so) {
  size_t n = so.nCurrentLength_;
  if (n == 0) return;
  // When so is this string, so.szData_ is read only after the growth, so it is the new buffer. An
  // empty source returns first, so an unallocated string is never touched.
  growToHold(static_cast<size_t>(nCurrentLength_) + n);
  // read the source after the growth: it may be this very string
  memmove(szData_ + nCurrentLength_, so.szData_, n);
  nCurrentLength_ += static_cast<int>(n);
  szData_[nCurrentLength_] = '\0';
}

void RWCString::append(const RWCString& so) { *this += so; }

void RWCString::append(const char* sz) {
  if (!sz) return;
  size_t n = strlen(sz);
  if (n == 0) return;
  // Any pointer into this buffer, the spare capacity included, is copied first because growToHold
  // may realloc and move the bytes it points at.
  if (bPointsInto(sz, szData_, nAllocated_)) {
    RWCString soCopy(sz, n);  // the growth may move the text sz points into
    *this += soCopy;
    return;
  }
  growToHold(static_cast<size_t>(nCurrentLength_) + n);
  memcpy(szData_ + nCurrentLength_, sz, n);
  nCurrentLength_ += static_cast<int>(n);
  szData_[nCurrentLength_] = '\0';
}

void RWCString::append(char c) {
  growToHold(static_cast<size_t>(nCurrentLength_) + 1);
  // Appending '\0' is allowed and gives a text with an embedded NUL byte.
  szData_[nCurrentLength_++] = c;
  szData_[nCurrentLength_] = '\0';
}

void RWCString::appendLotsOfCopies(char c, size_t nCount) {
  if (nCount > nLargestCapacity) {
    increaseMaxLength(nCount);  // refused as too large
    return;
  }
  // Reserves one character more than the copies need. A count of 0 only rewrites the terminator.
  growToHold(static_cast<size_t>(nCurrentLength_) + nCount + 1);
  memset(szData_ + nCurrentLength_, c, nCount);
  nCurrentLength_ += static_cast<int>(nCount);
  szData_[nCurrentLength_] = '\0';
}

void RWCString::insert(size_t nPos, const char* sz) {
  if (!sz) sz = "";
  // nPos equal to the length appends. Beyond it throws, with the inserted text and the whole
  // string in the message.
  if (nPos > static_cast<size_t>(nCurrentLength_))
    throwInternal(1527, " RWCString::insert(" + soU64(nPos) + ", " + sz +
                            ") gave error since nCurrentLength_ is " +
                            std::to_string(nCurrentLength_) + " for string " + data());
  size_t n = strlen(sz);
  if (n == 0) return;
  // As in append: the text to insert is copied when it lies in this buffer, since growth may move
  // it.
  if (bPointsInto(sz, szData_, nAllocated_)) {
    RWCString soCopy(sz, n);
    insert(nPos, soCopy.szData_);
    return;
  }
  growToHold(static_cast<size_t>(nCurrentLength_) + n);
  // Shifts the tail right by n to open the gap. The terminator is written again after the copy.
  memmove(szData_ + nPos + n, szData_ + nPos, nCurrentLength_ - nPos);
  memcpy(szData_ + nPos, sz, n);
  nCurrentLength_ += static_cast<int>(n);
  szData_[nCurrentLength_] = '\0';
}

// Never grows the text: the formatted result must fit in the capacity already there. Otherwise
// InputDataError is thrown and the text is unchanged.
void RWCString::appendFormat(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  va_list argsAgain;
  // A va_list is used up by one vsnprintf, so a copy is kept for the second, writing pass.
  va_copy(argsAgain, args);
  int nFormatted = vsnprintf(nullptr, 0, szFormat, args);
  va_end(args);
  if (nFormatted < 0 ||
      static_cast<size_t>(nCurrentLength_) + static_cast<size_t>(nFormatted) >
          static_cast<size_t>(nMaxLength_)) {
    va_end(argsAgain);
    throw InputDataError("appendFormat nCurrentLength_ > nMaxLength_\n");
  }
  if (nFormatted > 0) {
    // The size passed is the room left plus the terminator. Example: capacity 10, length 4, 6
    // formatted gives size 7, exactly enough.
    vsnprintf(szData_ + nCurrentLength_, nMaxLength_ - nCurrentLength_ + 1, szFormat, argsAgain);
    nCurrentLength_ += nFormatted;
    szData_[nCurrentLength_] = '\0';
  }
  va_end(argsAgain);
}

// ---------------------------------------------------------------- access

char RWCString::operator[](size_t nPos) const {
  // Positions are checked against the length, so the terminator cannot be read this way.
  if (nPos >= static_cast<size_t>(nCurrentLength_))
    throwInternal(420, "past end of array in RWCString[].  array length = " +
                           std::to_string(nCurrentLength_) + " position requested: " + soU64(nPos));
  return szData_[nPos];
}

char& RWCString::operator[](size_t nPos) {
  // The same check for the writable reference; the terminator cannot be overwritten through it.
  if (nPos >= static_cast<size_t>(nCurrentLength_))
    throwInternal(433, "past end of array in RWCString[]&.  array length = " +
                           std::to_string(nCurrentLength_) + " position requested: " + soU64(nPos));
  return szData_[nPos];
}

RWCSubString RWCString::operator()(size_t nStart, size_t nLength) const {
  size_t nLen = static_cast<size_t>(nCurrentLength_);
  // Written as nLength > nLen - nStart so that a huge nStart + nLength cannot wrap around and
  // pass.
  if (nStart > nLen || nLength > nLen - nStart)
    throwInternal(459,
                  " RWCString :: operator()( size_t nStart, size_t nLength ) had out of bounds arguments.  nStart = " +
                      soU64(nStart) + " and nLength = " + soU64(nLength) +
                      " while current length = " + std::to_string(nCurrentLength_));
  // The view keeps a pointer to this string, so it refers to the text as it is when the view is
  // read.
  return RWCSubString(const_cast<RWCString*>(this), nStart, nLength);
}

char RWCString::cGetLastChar(int nOffset) const {
  // The offset counts from the end: with length 5, offset -2 gives position 3 and -1 the last
  // character. An offset of 0 or more fails the assertion.
  long long nCharPos = static_cast<long long>(nCurrentLength_) + nOffset;
  VEK_ASSERT_AT(0 <= nCharPos && nCharPos < nCurrentLength_, szSourceName, 283);
  return szData_[nCharPos];
}

// ---------------------------------------------------------------- concatenation

RWCString operator+(const RWCString& a, const RWCString& b) {
  // Capacity for both texts plus one is taken up front, so the assignment and the append below
  // need no further allocation.
  RWCString soResult(static_cast<size_t>(a.nCurrentLength_) + b.nCurrentLength_ + 1);
  soResult = a;
  soResult += b;
  return soResult;
}

RWCString operator+(const RWCString& a, const char* b) { return a + RWCString(b); }
RWCString operator+(const char* a, const RWCString& b) { return RWCString(a) + b; }
// The int goes through the long constructor, whose 15-character limit every int fits.
RWCString operator+(const RWCString& a, int n) { return a + RWCString(static_cast<long>(n)); }
RWCString operator+(const RWCString& a, char c) { return a + RWCString(c); }

// ---------------------------------------------------------------- comparison

namespace {
// Null is taken as "". Comparison stops at the first NUL, so texts differing only after an
// embedded NUL compare equal here. operator== on two RWCStrings compares all bytes instead.
int nCompareTexts(const char* a, const char* b) {
  return strcmp(a ? a : "", b ? b : "");
}

// Folds only ASCII letters, not by locale. The comparison ends at a NUL common to both, so nMax =
// SIZE_MAX compares whole C strings.
bool bEqualIgnoringCase(const char* a, const char* b, size_t nMax) {
  for (size_t i = 0; i < nMax; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
    if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
    if (ca != cb) return false;
    if (ca == '\0') return true;
  }
  return true;
}
}  // namespace

bool operator==(const RWCString& a, const RWCString& b) {
  // Lengths first, then every byte with memcmp, embedded NULs included.
  if (a.nCurrentLength_ != b.nCurrentLength_) return false;
  return a.nCurrentLength_ == 0 || memcmp(a.szData_, b.szData_, a.nCurrentLength_) == 0;
}
// Against a C string only the bytes up to the first NUL of each side count.
bool operator==(const RWCString& a, const char* b) { return nCompareTexts(a.data(), b) == 0; }
bool operator==(const char* a, const RWCString& b) { return nCompareTexts(a, b.data()) == 0; }
bool operator!=(const RWCString& a, const RWCString& b) { return !(a == b); }
bool operator!=(const RWCString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const RWCString& b) { return !(a == b); }

bool operator%(const RWCString& a, const RWCString& b) {
  // Case-insensitive equality. Equal lengths are required, but the byte comparison ends early at a
  // NUL both texts hold at the same place.
  if (a.nCurrentLength_ != b.nCurrentLength_) return false;
  return a.nCurrentLength_ == 0 || bEqualIgnoringCase(a.szData_, b.szData_, a.nCurrentLength_);
}
bool operator%(const RWCString& a, const char* b) {
  // A null C string counts as "".
  return bEqualIgnoringCase(a.data(), b ? b : "", SIZE_MAX);
}
bool operator%(const char* a, const RWCString& b) { return b % a; }

// The orderings compare with strcmp, byte by byte as unsigned char, up to the first NUL. Null
// pointers count as "".
bool operator<(const RWCString& a, const RWCString& b) { return nCompareTexts(a.data(), b.data()) < 0; }
bool operator<(const RWCString& a, const char* b) { return nCompareTexts(a.data(), b) < 0; }
bool operator<(const char* a, const RWCString& b) { return nCompareTexts(a, b.data()) < 0; }
bool operator>(const RWCString& a, const RWCString& b) { return nCompareTexts(a.data(), b.data()) > 0; }
bool operator>(const RWCString& a, const char* b) { return nCompareTexts(a.data(), b) > 0; }
bool operator>(const char* a, const RWCString& b) { return nCompareTexts(a, b.data()) > 0; }
bool operator<=(const RWCString& a, const RWCString& b) { return nCompareTexts(a.data(), b.data()) <= 0; }
bool operator<=(const RWCString& a, const char* b) { return nCompareTexts(a.data(), b) <= 0; }
bool operator<=(const char* a, const RWCString& b) { return nCompareTexts(a, b.data()) <= 0; }
bool operator>=(const RWCString& a, const RWCString& b) { return nCompareTexts(a.data(), b.data()) >= 0; }
bool operator>=(const RWCString& a, const char* b) { return nCompareTexts(a.data(), b) >= 0; }
bool operator>=(const char* a, const RWCString& b) { return nCompareTexts(a, b.data()) >= 0; }

// Strings for which isNull() holds sort first and equal to each other; the rest sort by strcmp.
int nCompareRWCStringsForQSort(const RWCString* a, const RWCString* b) {
  bool bAEmpty = a->isNull();
  bool bBEmpty = b->isNull();
  if (bAEmpty && bBEmpty) return 0;
  if (bAEmpty) return -1;
  if (bBEmpty) return 1;
  return strcmp(a->data(), b->data());
}

std::ostream& operator<<(std::ostream& os, const RWCString& so) {
  // Writes up to the first NUL. A string without a buffer writes nothing.
  if (so.szData_) os << so.szData_;
  return os;
}

// ---------------------------------------------------------------- search and tests

int RWCString::index(const char* szPattern, size_t nPatternLength, size_t nStart) const {
  // A plain scan of every start from nStart to length minus pattern length. Example: "abcab" and
  // "ab" give 0 from start 0 and 3 from start 1. An empty pattern matches at nStart when nStart is
  // within the text, but an empty text always gives -1.
  if (nCurrentLength_ == 0) return -1;
  // The pattern length is clamped before the signed cast so that the subtraction cannot overflow.
  long long nLastPossible = static_cast<long long>(nCurrentLength_) -
                            static_cast<long long>(std::min<size_t>(nPatternLength, LLONG_MAX));
  if (nLastPossible < 0) return -1;
  if (nStart > static_cast<size_t>(nLastPossible)) return -1;
  for (size_t p = nStart; p <= static_cast<size_t>(nLastPossible); ++p) {
    if (nPatternLength == 0 || memcmp(szData_ + p, szPattern, nPatternLength) == 0)
      return static_cast<int>(p);
  }
  return -1;
}

int RWCString::index(const char* szPattern, size_t nStart) const {
  // A null pattern counts as empty and so matches at nStart.
  if (!szPattern) szPattern = "";
  return index(szPattern, strlen(szPattern), nStart);
}

int RWCString::index(const RWCString& soPattern, size_t nStart) const {
  return index(soPattern.data(), soPattern.nCurrentLength_, nStart);
}

int RWCString::rindex(const char* szPattern, size_t nPatternLength, size_t nStart) const {
  if (nCurrentLength_ == 0) return -1;
  if (nPatternLength > static_cast<size_t>(nCurrentLength_)) return -1;
  size_t nLastPossible = nCurrentLength_ - nPatternLength;
  // Scans backwards from the smaller of nStart and the last possible start. Example: "abcab" and
  // "ab" with a large nStart give 3; with nStart 2 they give 0.
  for (long long p = static_cast<long long>(std::min(nStart, nLastPossible)); p >= 0; --p) {
    if (nPatternLength == 0 || memcmp(szData_ + p, szPattern, nPatternLength) == 0)
      return static_cast<int>(p);
  }
  return -1;
}

int RWCString::index2(const RWCString& soPattern, size_t nStart, char cCaseMode) const {
  // Only 'i' ignores case; any other mode is an exact search. Case is folded on copies of both
  // texts, which are lowercased by the locale's tolower.
  if (cCaseMode != 'i') return index(soPattern, nStart);
  RWCString soText(*this);
  RWCString soLowerPattern(soPattern);
  soText.toLower();
  soLowerPattern.toLower();
  return soText.index(soLowerPattern, nStart);
}

bool RWCString::bContains(const RWCString& soPattern, char cCaseMode) const {
  return index2(soPattern, 0, cCaseMode) != -1;
}

bool RWCString::bContains(const char* szPattern) const { return bContains(RWCString(szPattern), 's'); }

bool RWCString::bContainsChar(char c) const {
  // memchr looks at every byte, even after an embedded NUL, whereas first() stops at the first
  // NUL.
  return nCurrentLength_ > 0 && memchr(szData_, c, nCurrentLength_) != nullptr;
}

int RWCString::first(char c) const {
  if (nCurrentLength_ == 0) return -1;
  // strchr stops at the first NUL. first('\0') therefore gives the position of the first NUL,
  // which is the length when the text has none.
  const char* p = strchr(szData_, c);
  return p ? static_cast<int>(p - szData_) : -1;
}

int RWCString::last(char c) const {
  // Scans all bytes from the end, embedded NULs included.
  for (int i = nCurrentLength_ - 1; i >= 0; --i)
    if (szData_[i] == c) return i;
  return -1;
}

int RWCString::nGetNumberOfCopiesOfChar(char c) const {
  int nCount = 0;
  for (int i = 0; i < nCurrentLength_; ++i)
    if (szData_[i] == c) ++nCount;
  return nCount;
}

int RWCString::nGetNumberOfOccurrencesOfChar(char c) const { return nGetNumberOfCopiesOfChar(c); }

// Counts line feeds plus one: "a\nb\n" gives 3 and an empty text 1.
int RWCString::nGetNumberOfLinesOfText() const { return nGetNumberOfCopiesOfChar('\n') + 1; }

bool RWCString::bStartsWith(const RWCString& soPrefix) const {
  if (soPrefix.nCurrentLength_ > nCurrentLength_) return false;
  for (int i = 0; i < soPrefix.nCurrentLength_; ++i)
    if (szData_[i] != soPrefix.szData_[i]) return false;
  return true;
}

bool RWCString::bStartsWithCaseInsensitive(const RWCString& soPrefix) const {
  if (soPrefix.nCurrentLength_ > nCurrentLength_) return false;
  for (int i = 0; i < soPrefix.nCurrentLength_; ++i)
    if (toupper(static_cast<unsigned char>(szData_[i])) !=
        toupper(static_cast<unsigned char>(soPrefix.szData_[i])))
      return false;
  return true;
}

bool RWCString::bEndsWith(const RWCString& soSuffix) const {
  if (soSuffix.nCurrentLength_ > nCurrentLength_) return false;
  int nOffset = nCurrentLength_ - soSuffix.nCurrentLength_;
  for (int i = 0; i < soSuffix.nCurrentLength_; ++i)
    if (szData_[nOffset + i] != soSuffix.szData_[i]) return false;
  return true;
}

bool RWCString::bIsWhitespace() const {
  // An empty text counts as whitespace.
  for (int i = 0; i < nCurrentLength_; ++i)
    if (!isspace(static_cast<unsigned char>(szData_[i]))) return false;
  return true;
}

bool RWCString::bContainsOnlyTheseCharacters(const RWCString& soSetOfCharacters) const {
  // strspn stops at the first NUL, so a text with an embedded NUL byte fails unless the NUL ends
  // it. An empty text passes.
  return strspn(data(), soSetOfCharacters.data()) == static_cast<size_t>(nCurrentLength_);
}

void RWCString::toLower() {
  for (int i = 0; i < nCurrentLength_; ++i)
    szData_[i] = static_cast<char>(tolower(static_cast<unsigned char>(szData_[i])));
}

void RWCString::toUpper() {
  for (int i = 0; i < nCurrentLength_; ++i)
    szData_[i] = static_cast<char>(toupper(static_cast<unsigned char>(szData_[i])));
}

RWCString RWCString::returnToLower() const {
  RWCString so(*this);
  so.toLower();
  return so;
}

RWCString RWCString::returnToUpper() const {
  RWCString so(*this);
  so.toUpper();
  return so;
}

// ---------------------------------------------------------------- stripping

namespace {
bool bIsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

RWCSubString RWCString::strip(stripType type, char c) const {
  // Trailing characters are dropped first, then leading ones. Example: "xxabxx" with both flags
  // gives a view at 2 of length 2. A text made only of c gives an empty, detached view.
  if (nCurrentLength_ == 0) return RWCSubString();
  int nLast = nCurrentLength_ - 1;
  if (type & trailing)
    while (nLast >= 0 && szData_[nLast] == c) --nLast;
  int nFirst = 0;
  if (type & leading)
    while (nFirst < nCurrentLength_ && szData_[nFirst] == c) ++nFirst;
  if (nFirst > nLast) return RWCSubString();
  return RWCSubString(const_cast<RWCString*>(this), nFirst, nLast - nFirst + 1);
}

RWCSubString RWCString::stripWhitespace(stripType type) const {
  // The same as strip with isspace in place of one character.
  if (nCurrentLength_ == 0) return RWCSubString();
  int nLast = nCurrentLength_ - 1;
  if (type & trailing)
    while (nLast >= 0 && bIsSpace(szData_[nLast])) --nLast;
  int nFirst = 0;
  if (type & leading)
    while (nFirst < nCurrentLength_ && bIsSpace(szData_[nFirst])) ++nFirst;
  if (nFirst > nLast) return RWCSubString();
  return RWCSubString(const_cast<RWCString*>(this), nFirst, nLast - nFirst + 1);
}

// Shortens in place and keeps the capacity; nothing is allocated.
void RWCString::stripTrailingWhitespaceFast() {
  if (nCurrentLength_ == 0) return;
  int n = nCurrentLength_;
  while (n > 0 && bIsSpace(szData_[n - 1])) --n;
  nCurrentLength_ = n;
  szData_[n] = '\0';
}

void RWCString::stripAllWhitespaceExceptInternal() {
  // Trailing first, in place. The leading strip then assigns a view of this very string to itself,
  // which assignBytes handles with memmove.
  stripTrailingWhitespaceFast();
  *this = stripWhitespace(leading);
}

namespace {
// Deletes in one pass every character for which bDelete is true; the same
// result as deleting them one at a time, in linear time.
template <class Predicate>
void deleteCharacters(RWCString& so, Predicate bDelete) {
  // A compaction: the write index never passes the read index. Positions below nKept may already
  // be overwritten when bDelete runs, so a predicate must look only at position i, as all three
  // callers do.
  int nKept = 0;
  for (int i = 0; i < so.nCurrentLength_; ++i)
    if (!bDelete(so.szData_, i)) so.szData_[nKept++] = so.szData_[i];
  if (so.szData_) so.szData_[nKept] = '\0';
  so.nCurrentLength_ = nKept;
}
}  // namespace

void RWCString::stripAllWhitespaceIncludingInternal() {
  deleteCharacters(*this, [](const char* sz, int i) { return bIsSpace(sz[i]); });
}

void RWCString::removeAllCommas() {
  deleteCharacters(*this, [](const char* sz, int i) { return sz[i] == ','; });
}

void RWCString::removeSingleCharacterAllOccurrences(char c) {
  deleteCharacters(*this, [c](const char* sz, int i) { return sz[i] == c; });
}

void RWCString::multipleSpacesIntoOne() {
  // a blank preceded by a blank goes; the test reads the original text,
  // which the compaction has not yet overwritten at positions i - 1 and i
  int nKept = 0;
  // Only ' ' counts, not tabs. Example: "a   b" gives "a b" and "  a" gives " a".
  char cPrevious = '\0';
  for (int i = 0; i < nCurrentLength_; ++i) {
    char c = szData_[i];
    if (!(i > 0 && c == ' ' && cPrevious == ' ')) szData_[nKept++] = c;
    cPrevious = c;
  }
  if (szData_) szData_[nKept] = '\0';
  nCurrentLength_ = nKept;
}

// ---------------------------------------------------------------- removing and cutting

RWCString& RWCString::remove(size_t nPos) {
  // Cuts the text at nPos; a position at or beyond the end changes nothing.
  if (nPos < static_cast<size_t>(nCurrentLength_)) {
    nCurrentLength_ = static_cast<int>(nPos);
    szData_[nPos] = '\0';
  }
  return *this;
}

RWCString& RWCString::remove(size_t nPos, size_t nCount) {
  size_t nLen = nCurrentLength_;
  if (nPos >= nLen) return *this;
  // A count reaching the end just truncates at nPos.
  if (nCount >= nLen - nPos) return remove(nPos);
  // Moves the tail and its terminator (the + 1) left over the removed span. Example: "abcdef" with
  // remove(1, 2) gives "adef".
  memmove(szData_ + nPos, szData_ + nPos + nCount, nLen - nPos - nCount + 1);
  nCurrentLength_ -= static_cast<int>(nCount);
  return *this;
}

void RWCString::removeLastChar() {
  if (nCurrentLength_ == 0) return;
  szData_[--nCurrentLength_] = '\0';
}

void RWCString::removeFinalCR() {
  // Drops one final '\n' only; a '\r' stays.
  if (nCurrentLength_ > 0 && szData_[nCurrentLength_ - 1] == '\n') removeLastChar();
}

void RWCString::truncate(size_t nLength) { remove(nLength); }

void RWCString::keepOnlyLastPartOfString(size_t nCount) {
  if (nCount >= static_cast<size_t>(nCurrentLength_)) return;
  // Moves the last nCount characters and the terminator to the front, keeping the buffer.
  memmove(szData_, szData_ + nCurrentLength_ - nCount, nCount + 1);
  nCurrentLength_ = static_cast<int>(nCount);
}

bool RWCString::bStartsWithAndRemove(const RWCString& soPrefix) {
  if (!bStartsWith(soPrefix)) return false;
  // An empty prefix keeps the whole length, so the text stays and true is returned.
  keepOnlyLastPartOfString(nCurrentLength_ - soPrefix.nCurrentLength_);
  return true;
}

void RWCString::removeLeadingKeyword(const RWCString& soKeyword) { bStartsWithAndRemove(soKeyword); }

bool RWCString::bEndsWithAndRemove(const RWCString& soSuffix) {
  if (!bEndsWith(soSuffix)) return false;
  if (soSuffix.nCurrentLength_ > 0) {
    nCurrentLength_ -= soSuffix.nCurrentLength_;
    szData_[nCurrentLength_] = '\0';
  }
  return true;
}

bool RWCString::bContainsAndRemoveToEnd(const RWCString& so) {
  // Cuts the text where so first occurs. An empty so cuts a non-empty text to empty, while an
  // empty text gives false.
  int nPos = index(so, 0);
  if (nPos == -1) return false;
  nCurrentLength_ = nPos;
  szData_[nPos] = '\0';
  return true;
}

// ---------------------------------------------------------------- parts of the text

RWCString RWCString::soGetRestOfString(size_t nPos) const {
  // Empty when nPos is at or beyond the end.
  if (nPos >= static_cast<size_t>(nCurrentLength_)) return RWCString();
  return RWCString(szData_ + nPos, nCurrentLength_ - nPos);
}

RWCString RWCString::soGetLastPart(size_t nCount) const {
  // A count covering the whole text returns a copy of all of it.
  if (nCount >= static_cast<size_t>(nCurrentLength_)) return *this;
  return RWCString(szData_ + nCurrentLength_ - nCount, nCount);
}

RWCString RWCString::soRemoveFinalBases(int nBasesToRemove) const {
  VEK_ASSERT_AT(nBasesToRemove >= 0, szSourceName, 1380);
  // Removing as many characters as the text has, or more, gives an empty text.
  if (nCurrentLength_ - nBasesToRemove > 0)
    return RWCString(szData_, static_cast<size_t>(nCurrentLength_ - nBasesToRemove));
  return RWCString();
}

RWCString RWCString::soPadOrTruncate(size_t nWidth) const {
  // Example: "abcdefgh" at width 6 gives "abc...", at width 3 gives "abc". Shorter texts are
  // padded with blanks to the width.
  size_t nLen = nCurrentLength_;
  if (nLen < nWidth) {
    RWCString so(*this);
    so.pad(nWidth);
    return so;
  }
  if (nWidth <= 3) return RWCString(data(), nWidth);
  RWCString so(data(), nWidth - 3);
  so.append("...");
  return so;
}

RWCString RWCString::soGetStringBetweenTokens(char cDelimiter, int nOccurrence) const {
  // Example: for "a,b,c" and ',', occurrence 1 gives "b", 2 gives "c" (the rest after the last
  // comma), and 3 or 0 give an empty text.
  if (nOccurrence < 1 || nCurrentLength_ == 0) return RWCString();
  int nFound = 0;
  int nPos = -1;
  for (int i = 0; i < nCurrentLength_; ++i) {
    if (szData_[i] == cDelimiter && ++nFound == nOccurrence) {
      nPos = i;
      break;
    }
  }
  if (nPos == -1) return RWCString();
  for (int j = nPos + 1; j < nCurrentLength_; ++j)
    if (szData_[j] == cDelimiter) return RWCString(szData_ + nPos + 1, static_cast<size_t>(j - nPos - 1));
  return soGetRestOfString(nPos + 1);
}

void RWCString::pad(size_t nWidth) {
  if (nWidth <= static_cast<size_t>(nCurrentLength_)) return;
  // Blanks are appended up to the width; a text already as wide is left alone.
  append(RWCString(' ', nWidth - nCurrentLength_));
}

void RWCString::padOnLeft(size_t nWidth) {
  // Builds blanks plus the text, then assigns the result back.
  if (nWidth <= static_cast<size_t>(nCurrentLength_)) return;
  *this = RWCString(' ', nWidth - nCurrentLength_) + *this;
}

// ---------------------------------------------------------------- tokens

void RWCString::getNextToken(size_t& nPos, RWCString& soToken) const {
  // Clearing soToken would erase the text being read, so the search runs on a copy.
  if (&soToken == this) {  // the token replaces the text it is taken from
    RWCString soText(*this);
    soText.getNextToken(nPos, soToken);
    return;
  }
  soToken = "";
  size_t nLen = nCurrentLength_;
  // Skips blanks, then takes the run of non-blanks. nPos is left at the blank after it. Example: "
  // ab cd" from 0 gives "ab" and nPos 4.
  if (nPos >= nLen) return;
  while (nPos < nLen && bIsSpace(szData_[nPos])) ++nPos;
  while (nPos < nLen && !bIsSpace(szData_[nPos])) soToken.append(szData_[nPos++]);
}

RWCString RWCString::soGetNextToken(size_t& nPos) const {
  RWCString soToken;
  size_t nLen = nCurrentLength_;
  // The same scan as getNextToken, returning the token; it is empty when only blanks remain.
  if (nPos >= nLen) return soToken;
  while (nPos < nLen && bIsSpace(szData_[nPos])) ++nPos;
  while (nPos < nLen && !bIsSpace(szData_[nPos])) soToken.append(szData_[nPos++]);
  return soToken;
}

void RWCString::getFirstToken(RWCString& soToken) const {
  // Always starts at 0, so it always gives the first token.
  size_t nPos = 0;
  getNextToken(nPos, soToken);
}

// ---------------------------------------------------------------- editing

void RWCString::replace(size_t nPos, const RWCString& so) {
  size_t nLen = nCurrentLength_;
  size_t nEnd = nPos + so.nCurrentLength_;
  // The capacity is raised to exactly nEnd when too small, even for an empty replacement.
  if (nEnd > static_cast<size_t>(nMaxLength_)) increaseMaxLength(nEnd);
  if (so.nCurrentLength_ == 0) return;
  // a gap between the old end and nPos is filled with blanks
  if (nPos > nLen) memset(szData_ + nLen, ' ', nPos - nLen);
  memmove(szData_ + nPos, so.szData_, so.nCurrentLength_);
  if (nEnd > nLen) {
    nCurrentLength_ = static_cast<int>(nEnd);
    szData_[nEnd] = '\0';
  }
}

void RWCString::replaceWithPossiblyDifferentSize(size_t nFirst, size_t nLast, const RWCString& so) {
  // Replaces the inclusive range nFirst..nLast, which must lie within the text. Example: "abcdef"
  // with 1..3 and "X" gives "aXef".
  if (!(nFirst <= nLast))
    throwFailedAssertion(szSourceName, 1863, "n0PosToStartReplacing <= n0PosToEndReplacing");
  if (nCurrentLength_ == 0 || !(nLast <= static_cast<size_t>(nCurrentLength_ - 1)))
    throwFailedAssertion(szSourceName, 1864, "n0PosToEndReplacing <= (nCurrentLength_ - 1 )");
  // Capacity for the result is taken once, before the three parts are put together.
  RWCString soNew(static_cast<size_t>(so.nCurrentLength_) + nFirst + nCurrentLength_ - nLast);
  if (nFirst > 0) soNew = (*this)(0, nFirst);
  soNew += so;
  if (nLast < static_cast<size_t>(nCurrentLength_ - 1))
    soNew += RWCString(szData_ + nLast + 1, nCurrentLength_ - nLast - 1);
  *this = soNew;
}

void RWCString::translate(const RWCString& soOldCharacters, const RWCString& soNewCharacters) {
  VEK_ASSERT_AT(soOldCharacters.length() == soNewCharacters.length(), szSourceName, 2103);
  // the first position of each character in the old set decides
  int nWhere[256];
  for (int& n : nWhere) n = -1;
  // Filled from the end so that the first position of a repeated old character wins. Example: old
  // "aba" and new "xyz" map 'a' to 'x' and 'b' to 'y'.
  for (int j = soOldCharacters.nCurrentLength_ - 1; j >= 0; --j)
    nWhere[static_cast<unsigned char>(soOldCharacters.szData_[j])] = j;
  for (int i = 0; i < nCurrentLength_; ++i) {
    int j = nWhere[static_cast<unsigned char>(szData_[i])];
    if (j >= 0) szData_[i] = soNewCharacters.szData_[j];
  }
}

void RWCString::translate2(char cOld, char cNew) {
  for (int i = 0; i < nCurrentLength_; ++i)
    if (szData_[i] == cOld) szData_[i] = cNew;
}

void RWCString::reverse() {
  // Swaps the ends pairwise towards the middle, bytes not characters.
  for (int i = 0; i < nCurrentLength_ / 2; ++i) std::swap(szData_[i], szData_[nCurrentLength_ - 1 - i]);
}

int nCompareLetters(const char* a, const char* b) {
  // Compares single bytes as signed char, so bytes of 0x80 and above sort before every ASCII
  // character.
  signed char ca = static_cast<signed char>(*a);
  signed char cb = static_cast<signed char>(*b);
  if (ca < cb) return -1;
  if (ca > cb) return 1;
  return 0;
}

namespace {
int nCompareLettersForQSort(const void* a, const void* b) {
  return nCompareLetters(static_cast<const char*>(a), static_cast<const char*>(b));
}
}  // namespace

void RWCString::sortLetters() {
  if (nCurrentLength_ < 2) return;
  // Each element is one byte. The loop that follows checks the result with the same signed order
  // and throws InputDataError when it is out of order.
  qsort(szData_, nCurrentLength_, 1, nCompareLettersForQSort);
  for (int i = 1; i < nCurrentLength_; ++i) {
    if (static_cast<signed char>(szData_[i]) < static_cast<signed char>(szData_[i - 1])) {
      std::string so = std::string(data()) + " is not sorted\n(File '" + szSourceName + "', line 2182)";
      throw InputDataError(so.c_str());
    }
  }
}

void RWCString::getField(const char* pBuffer, int nCount) {
  if (nCount < 0) {
    // A negative count becomes a huge size, which increaseMaxLength refuses by throwing.
    increaseMaxLength(static_cast<size_t>(static_cast<long>(nCount)));  // refused
    return;
  }
  // Sets the capacity to exactly nCount + 1. It throws when the current text is longer than that,
  // since the capacity cannot go below the length.
  increaseMaxLength(static_cast<size_t>(nCount) + 1);
  // memmove, so pBuffer may lie inside this string's own buffer.
  if (nCount > 0) memmove(szData_, pBuffer, nCount);
  szData_[nCount] = '\0';
  nCurrentLength_ = nCount;
}

// ---------------------------------------------------------------- reading from streams

namespace {
// whitespace of the POSIX locale; bytes of 0x80 and above are not whitespace
bool bIsPosixSpace(int c) {
  // Fixed to the POSIX set whatever the locale. It takes peek()'s int, so end of input is never a
  // blank.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

std::istream& RWCString::readToken(std::istream& is) {
  *this = "";
  while (is.good() && bIsPosixSpace(is.peek())) is.get();
  while (is.good()) {
    int c = is.peek();
    if (c == std::char_traits<char>::eof() || bIsPosixSpace(c)) break;
    append(static_cast<char>(is.get()));
  }
  // nothing read at the end of input is a failed read, so that a loop over
  // the tokens of a stream ends
  if (nCurrentLength_ == 0 && !is.good()) is.setstate(std::ios::failbit);
  return is;
}

// Reads up to cDelimiter, which is consumed and not stored.
std::istream& RWCString::readToDelim(std::istream& is, char cDelimiter) {
  *this = "";
  while (true) {
    // A stream already in a bad state reads as the end of input.
    int c = is.good() ? is.peek() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      // a last piece without delimiter is delivered with the stream still
      // usable; the next read finds nothing and fails
      if (nCurrentLength_ > 0 && is.eof() && !is.fail())
        is.clear(std::ios::eofbit);
      else
        is.setstate(std::ios::failbit | std::ios::eofbit);
      break;
    }
    is.get();
    // a NUL byte ends the text like the delimiter and is consumed, so that
    // readers always make progress
    if (c == '\0' || static_cast<char>(c) == cDelimiter) break;
    append(static_cast<char>(c));
  }
  return is;
}

// Reads a line without its '\n'; the flag is ignored.
std::istream& RWCString::readLine(std::istream& is, bool) { return readToDelim(is, '\n'); }

// Reads one blank-separated token.
std::istream& operator>>(std::istream& is, RWCString& so) { return so.readToken(is); }

// ---------------------------------------------------------------- regular expressions

namespace {
// Runs the expression on the terminated text. Returns 0 for a match (its
// offsets in match), REG_NOMATCH, or the library's error code with its text.
int nMatch(const RWCRegexp& re, const char* sz, regmatch_t& match, std::string& soError) {
  // One match slot and no flags. The text is read as a C string, so matching ends at its first NUL
  // byte.
  int nResult = regexec(&re.regex_, sz, 1, &match, 0);
  if (nResult != 0 && nResult != REG_NOMATCH) {
    char szError[2000];
    regerror(nResult, &re.regex_, szError, sizeof(szError));
    soError = szError;
  }
  return nResult;
}
}  // namespace

RWCSubString RWCString::operator()(const RWCRegexp& regExpression) const {
  RWCString* pThis = const_cast<RWCString*>(this);
  // No buffer or no match gives an empty view at 0, which looks the same as an empty match at the
  // start. Other regexec errors throw.
  if (!szData_) return RWCSubString(pThis, 0, 0);
  regmatch_t match;
  std::string soError;
  int nResult = nMatch(regExpression, szData_, match, soError);
  if (nResult == REG_NOMATCH) return RWCSubString(pThis, 0, 0);
  if (nResult != 0) throwInternal(624, "RWCString( RWCRegexp) failed in regexec. " + soError);
  return RWCSubString(pThis, match.rm_so, match.rm_eo - match.rm_so);
}

bool RWCString::bContains(const RWCRegexp& regExpression) const {
  if (!szData_) return false;
  regmatch_t match;
  std::string soError;
  // An error from regexec throws InputDataError with the text and the library's message.
  int nResult = nMatch(regExpression, szData_, match, soError);
  if (nResult == 0) return true;
  if (nResult == REG_NOMATCH) return false;
  std::string so = std::string("RWCString::bContains RWCString = ") + data() + " error: " + soError + "\n";
  throw InputDataError(so.c_str());
}

int RWCString::index(const RWCRegexp& regExpression) const {
  if (!szData_) return -1;
  regmatch_t match;
  std::string soError;
  int nResult = nMatch(regExpression, szData_, match, soError);
  // The offset where the first match starts, or -1.
  if (nResult == 0) return static_cast<int>(match.rm_so);
  if (nResult == REG_NOMATCH) return -1;
  throwInternal(1290, "RWCString::index( const RWCRegexp& regPattern ) gave a strange error from regexec: " +
                          soError);
}

// Each round matches afresh from the start of the text, so earlier replacements are searched
// again.
void RWCString::substitute(const RWCRegexp& regExpression, const RWCString& soReplacement, bool bAll) {
  // With bAll, a replacement that itself matches would be replaced forever;
  // the loop stops when the next match lies inside the text just written.
  long long nWrittenStart = -1;
  long long nWrittenEnd = -1;
  while (bContains(regExpression)) {
    RWCSubString sub = (*this)(regExpression);
    long long nStart = static_cast<long long>(sub.nStart_);
    long long nEnd = nStart + static_cast<long long>(sub.nLength_);
    // Example: pattern "a+", replacement "ab", text "aa". Round one writes "ab" at [0, 2). The
    // next match, "a" at [0, 1), lies inside that range, so the loop stops instead of going on
    // forever.
    if (nWrittenStart >= 0 && nStart >= nWrittenStart && nEnd <= nWrittenEnd) break;
    sub = soReplacement.data();
    if (!bAll) break;
    nWrittenStart = nStart;
    // The written range is taken as strlen of the replacement, i.e. its bytes up to the first NUL.
    nWrittenEnd = nStart + static_cast<long long>(strlen(soReplacement.data()));
  }
}
