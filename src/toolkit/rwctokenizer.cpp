/*
 * Splits a private copy of a string into tokens and hands each back as a view into that copy.
 * Tokens are separated either by whitespace and NUL bytes or by one chosen delimiter. nPosition_
 * is the cursor the calls share: it starts at -1, and after each token it rests on the first
 * character past that token. Each token-reading call therefore steps over one character before
 * skipping separators. soGetToken ignores the cursor and counts tokens from the start of the text.
 */
#include "rwctokenizer.h"

#include <cctype>

namespace {
// The character is cast to unsigned char before isspace, because passing a negative char value to
// isspace is undefined.
bool bIsSeparator(char c) { return c == '\0' || isspace(static_cast<unsigned char>(c)); }
}  // namespace

// Example with "ab  cd": the first call steps from -1 to 0 and returns "ab", leaving the cursor at
// 2. The next call steps to 3, skips the blank there and returns "cd", leaving the cursor at 6,
// the length. Every later call then returns an empty view.
RWCSubString RWCTokenizer::operator()() {
  int nLength = soText_.length();
  // at the end the position stays where it is, so it cannot overflow
  if (nPosition_ < nLength) ++nPosition_;
  while (nPosition_ < nLength && bIsSeparator(soText_.szData_[nPosition_])) ++nPosition_;
  // The empty result still points at soText_; callers recognise it by its zero length.
  if (nPosition_ >= nLength) return RWCSubString(&soText_, 0, 0);
  int nStart = nPosition_++;
  while (nPosition_ < nLength && !bIsSeparator(soText_.szData_[nPosition_])) ++nPosition_;
  return RWCSubString(&soText_, nStart, nPosition_ - nStart);
}

// This works like the whitespace form, but only cDelimiter separates tokens, so a run of
// delimiters counts as one separator and blanks stay inside tokens.
RWCSubString RWCTokenizer::operator()(char cDelimiter) {
  int nLength = soText_.length();
  if (nPosition_ < nLength) ++nPosition_;
  while (nPosition_ < nLength && soText_[nPosition_] == cDelimiter) ++nPosition_;
  if (nPosition_ >= nLength) return RWCSubString(&soText_, 0, 0);
  int nStart = nPosition_++;
  while (nPosition_ < nLength && soText_[nPosition_] != cDelimiter) ++nPosition_;
  return RWCSubString(&soText_, nStart, nPosition_ - nStart);
}

// Token n counts from 0. Leading whitespace is skipped first, then n times a token plus the
// whitespace after it. Running out of text gives a view with no string and length 0.
RWCSubString RWCTokenizer::soGetToken(int n) {
  int nLength = soText_.length();
  const char* sz = soText_.data();
  int nPos = 0;
  while (nPos < nLength && isspace(static_cast<unsigned char>(sz[nPos]))) ++nPos;
  if (nPos >= nLength) return RWCSubString();
  for (int i = 0; i < n; ++i) {
    while (nPos < nLength && !isspace(static_cast<unsigned char>(sz[nPos]))) ++nPos;
    while (nPos < nLength && isspace(static_cast<unsigned char>(sz[nPos]))) ++nPos;
    if (nPos >= nLength) return RWCSubString();
  }
  int nStart = nPos;
  while (nPos < nLength && !isspace(static_cast<unsigned char>(sz[nPos]))) ++nPos;
  return RWCSubString(&soText_, nStart, nPos - nStart);
}

void RWCTokenizer::skipOverToken() {
  int nLength = soText_.length();
  if (nPosition_ > nLength) return;  // already past the end
  ++nPosition_;
  while (nPosition_ < nLength && bIsSeparator(soText_.szData_[nPosition_])) ++nPosition_;
  ++nPosition_;
  while (nPosition_ < nLength && !bIsSeparator(soText_.szData_[nPosition_])) ++nPosition_;
}

RWCString RWCTokenizer::soGetRestOfString() {
  // before the first token the rest is the whole text
  if (nPosition_ < 0) return soText_;
  // After a token, the rest begins at the separator that ended it.
  if (nPosition_ < soText_.length()) return soText_.soGetRestOfString(nPosition_);
  return RWCString();
}
