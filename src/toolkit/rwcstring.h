#ifndef RWCSTRING_H
#define RWCSTRING_H

// RWCString: the one string type of the system. A heap buffer owned by the
// string alone (malloc/realloc/free), a capacity and a length. Copies are
// deep, every character access is bounds-checked, and faults are reported
// with the exception family of vek_exception.h.
//
// Positions, counts and capacities passed as arguments are size_t; callers
// pass ints that are widened with their sign, so a negative position arrives
// as a huge value and fails every bounds test.

#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <type_traits>

#include "rwcsubstring.h"

class RWCRegexp;

class RWCString {
 public:
  char* szData_ = nullptr;   // nMaxLength_ + 1 bytes, or null
  int nMaxLength_ = 0;       // capacity, not counting the NUL
  int nCurrentLength_ = 0;   // characters in use

 private:
  // Bytes actually held by szData_. At least nMaxLength_ + 1; it may be more
  // so that repeated small capacity requests stay linear in total.
  size_t nAllocated_ = 0;

 public:
  enum stripType { leading = 1, trailing = 2, both = 3 };

  static char szEmpty[1];

  // construction and destruction
  RWCString() = default;
  RWCString(char c);
  RWCString(char c, size_t nCount);
  // an int count, widened with its sign (keeps ('x', 4) from competing
  // with the double-and-width form)
  RWCString(char c, int nCount)
      : RWCString(c, static_cast<size_t>(static_cast<long>(nCount))) {}
  RWCString(const char* sz);
  RWCString(const char* sz, size_t nCount);
  RWCString(const RWCString& so);
  RWCString(const RWCSubString& sub);
  explicit RWCString(long lNumberToConvert);
  RWCString(double d, int nWidth);
  explicit RWCString(size_t nMaxLength);
  ~RWCString();

  // assignment
  RWCString& operator=(const RWCString& so);
  RWCString& operator=(const char* sz);
  RWCString& operator=(const RWCSubString& sub);

  // appending
  void operator+=(const RWCString& so);
  void append(const char* sz);
  void append(const RWCString& so);
  void append(char c);
  void appendLotsOfCopies(char c, size_t nCount);
  void insert(size_t nPos, const char* sz);
  void appendFormat(const char* szFormat, ...)
      __attribute__((format(printf, 2, 3)));

  // capacity
  void increaseMaxLength(size_t nNewMaxLength);
  void increaseButNotDecreaseMaxLength(size_t nNewMaxLength);
  void increaseMaxLengthIfNecessary(size_t nMoreCharacters);

  // access
  int length() const { return nCurrentLength_; }
  bool isNull() const { return nCurrentLength_ == 0; }
  bool bIsNull() const { return nCurrentLength_ == 0; }
  const char* data() const { return szData_ ? szData_ : szEmpty; }
  operator char const*() const { return szData_ ? szData_ : szEmpty; }
  operator char*() { return szData_ ? szData_ : szEmpty; }

  char operator[](size_t nPos) const;
  char& operator[](size_t nPos);
  // Any integer index is widened to size_t with its sign; these overloads
  // keep s[i] from competing with the built-in subscript of char*.
  template <class I, class = std::enable_if_t<std::is_integral<I>::value &&
                                              !std::is_same<I, size_t>::value>>
  char operator[](I nPos) const {
    return (*this)[static_cast<size_t>(static_cast<long long>(nPos))];
  }
  template <class I, class = std::enable_if_t<std::is_integral<I>::value &&
                                              !std::is_same<I, size_t>::value>>
  char& operator[](I nPos) {
    return (*this)[static_cast<size_t>(static_cast<long long>(nPos))];
  }

  RWCSubString operator()(size_t nStart, size_t nLength) const;

  char cGetLastChar(int nOffset) const;
  char cGetLastChar() const {
    return nCurrentLength_ > 0 ? szData_[nCurrentLength_ - 1] : '\0';
  }

  // search and tests
  int index(const char* szPattern, size_t nStart = 0) const;
  int index(const char* szPattern, size_t nPatternLength, size_t nStart) const;
  int index(const RWCString& soPattern, size_t nStart = 0) const;
  int rindex(const char* szPattern, size_t nPatternLength, size_t nStart) const;
  int index2(const RWCString& soPattern, size_t nStart, char cCaseMode) const;
  bool bContains(const RWCString& soPattern, char cCaseMode) const;
  bool bContains(const char* szPattern) const;
  bool bContainsChar(char c) const;
  int first(char c) const;
  int last(char c) const;
  int nGetNumberOfCopiesOfChar(char c) const;
  int nGetNumberOfOccurrencesOfChar(char c) const;
  int nGetNumberOfLinesOfText() const;
  bool bStartsWith(const RWCString& soPrefix) const;
  bool bStartsWithCaseInsensitive(const RWCString& soPrefix) const;
  bool bEndsWith(const RWCString& soSuffix) const;
  bool bIsWhitespace() const;
  bool bContainsOnlyTheseCharacters(const RWCString& soSetOfCharacters) const;

  // case
  void toLower();
  void toUpper();
  RWCString returnToLower() const;
  RWCString returnToUpper() const;

  // stripping (views of the text; the string is unchanged)
  RWCSubString strip(stripType type, char c) const;
  RWCSubString stripWhitespace(stripType type) const;
  // stripping in place
  void stripTrailingWhitespaceFast();
  void stripAllWhitespaceExceptInternal();
  void stripAllWhitespaceIncludingInternal();

  // removing and cutting in place
  RWCString& remove(size_t nPos);
  RWCString& remove(size_t nPos, size_t nCount);
  void removeLastChar();
  void removeFinalCR();
  void truncate(size_t nLength);
  void removeAllCommas();
  void removeSingleCharacterAllOccurrences(char c);
  void multipleSpacesIntoOne();
  void keepOnlyLastPartOfString(size_t nCount);
  bool bStartsWithAndRemove(const RWCString& soPrefix);
  void removeLeadingKeyword(const RWCString& soKeyword);
  bool bEndsWithAndRemove(const RWCString& soSuffix);
  bool bContainsAndRemoveToEnd(const RWCString& so);

  // new strings made from parts of the text
  RWCString soGetRestOfString(size_t nPos) const;
  RWCString soGetLastPart(size_t nCount) const;
  RWCString soRemoveFinalBases(int nBasesToRemove) const;
  RWCString soPadOrTruncate(size_t nWidth) const;
  RWCString soGetStringBetweenTokens(char cDelimiter, int nOccurrence) const;

  // padding in place
  void pad(size_t nWidth);
  void padOnLeft(size_t nWidth);

  // whitespace-separated tokens
  RWCString soGetNextToken(size_t& nPos) const;
  void getNextToken(size_t& nPos, RWCString& soToken) const;
  void getFirstToken(RWCString& soToken) const;

  // editing in place
  void replace(size_t nPos, const RWCString& so);
  void replaceWithPossiblyDifferentSize(size_t nFirst, size_t nLast, const RWCString& so);
  void setBaseUnsafe(int nPos, char c) { szData_[nPos] = c; }
  void translate(const RWCString& soOldCharacters, const RWCString& soNewCharacters);
  void translate2(char cOld, char cNew);
  void reverse();
  void sortLetters();
  void getField(const char* pBuffer, int nCount);

  // reading from streams; each returns the stream
  std::istream& readToken(std::istream& is);
  std::istream& readToDelim(std::istream& is, char cDelimiter);
  std::istream& readLine(std::istream& is, bool bSkipWhite = false);

  // regular expressions
  RWCSubString operator()(const RWCRegexp& regExpression) const;
  bool bContains(const RWCRegexp& regExpression) const;
  int index(const RWCRegexp& regExpression) const;
  void substitute(const RWCRegexp& regExpression, const RWCString& soReplacement,
                  bool bAll);

 private:
  void growToHold(size_t nNeededLength);
  void assignBytes(const char* pSource, size_t nLength, int nLine,
                   const char* szWhat);
};

// concatenation
RWCString operator+(const RWCString& a, const RWCString& b);
RWCString operator+(const RWCString& a, const char* b);
RWCString operator+(const char* a, const RWCString& b);
RWCString operator+(const RWCString& a, int n);
// Appends the character itself; without this form s + 'x' would pick the int
// form and append the character's code.
RWCString operator+(const RWCString& a, char c);

// comparison
bool operator==(const RWCString& a, const RWCString& b);
bool operator==(const RWCString& a, const char* b);
bool operator==(const char* a, const RWCString& b);
bool operator!=(const RWCString& a, const RWCString& b);
bool operator!=(const RWCString& a, const char* b);
bool operator!=(const char* a, const RWCString& b);
bool operator%(const RWCString& a, const RWCString& b);
bool operator%(const RWCString& a, const char* b);
bool operator%(const char* a, const RWCString& b);
bool operator<(const RWCString& a, const RWCString& b);
bool operator<(const RWCString& a, const char* b);
bool operator<(const char* a, const RWCString& b);
bool operator>(const RWCString& a, const RWCString& b);
bool operator>(const RWCString& a, const char* b);
bool operator>(const char* a, const RWCString& b);
bool operator<=(const RWCString& a, const RWCString& b);
bool operator<=(const RWCString& a, const char* b);
bool operator<=(const char* a, const RWCString& b);
bool operator>=(const RWCString& a, const RWCString& b);
bool operator>=(const RWCString& a, const char* b);
bool operator>=(const char* a, const RWCString& b);

int nCompareRWCStringsForQSort(const RWCString* a, const RWCString* b);

std::ostream& operator<<(std::ostream& os, const RWCString& so);
std::istream& operator>>(std::istream& is, RWCString& so);

// qsort comparison of the single characters a and b point to (signed char
// values): -1, 0 or 1.
int nCompareLetters(const char* a, const char* b);

#endif
