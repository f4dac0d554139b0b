#ifndef GETNEXTTOKEN_H
#define GETNEXTTOKEN_H

// The next whitespace-delimited token of a NUL-terminated line, found
// without copying it. From nStart, white space is stepped over; when the
// NUL is reached bEndOfString becomes true and the two indexes are left as
// they were; otherwise nTokenStart and nTokenEnd receive the indexes of the
// token's first and last characters and bEndOfString becomes false. To walk
// a line, call again from nTokenEnd + 1. nStart must lie within the line
// (at most the index of its NUL).
//
// Every byte is looked at as an unsigned character, so bytes of 128 and
// above are ordinary token characters.
void getNextToken(const char* szLine, int nStart, int& nTokenStart, int& nTokenEnd,
                  bool& bEndOfString);

// White space as the C library's isspace sees it in the "C" locale, for a
// byte of any value.
inline bool bIsSpaceByte(char c) {
  const unsigned char uc = static_cast<unsigned char>(c);
  return uc == ' ' || (uc >= '\t' && uc <= '\r');
}

#endif
