#ifndef RWCSUBSTRING_H
#define RWCSUBSTRING_H

#include <cstddef>

class RWCString;

// A view of a run of characters inside a string. Holds no characters of its
// own; valid only while its string exists and keeps the viewed characters.
// An empty result is recognised by its length, never by the pointer.
class RWCSubString {
 public:
  RWCString* pString_ = nullptr;
  size_t nStart_ = 0;
  size_t nLength_ = 0;

  RWCSubString() = default;
  RWCSubString(RWCString* pString, size_t nStart, size_t nLength)
      : pString_(pString), nStart_(nStart), nLength_(nLength) {}

  size_t start() const { return nStart_; }
  size_t length() const { return nLength_; }
  bool isNull() const { return nLength_ == 0; }
  bool bIsNull() const { return nLength_ == 0; }

  // Replaces the viewed characters of the string by sz.
  void operator=(const char* sz);
};

#endif
