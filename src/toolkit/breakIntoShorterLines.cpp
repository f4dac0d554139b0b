/*
 * Rebuilds the text into a new buffer line by line, cutting every line of nWidth or more
 * characters at its last blank, or else in front of its nWidth-th character.
 */
#include "breakIntoShorterLines.h"

#include <string>

void breakIntoShorterLines(RWCString& text, int nWidth) {
  // A width of 1 would make a break with no blank advance by zero characters, and the reserve
  // below would divide by zero.
  if (nWidth < 2) return;
  const size_t nLineMax = static_cast<size_t>(nWidth);
  const char* sz = text.data();
  const size_t nTotal = text.length();

  std::string soResult;
  soResult.reserve(nTotal + nTotal / (nLineMax - 1) + 1);

  size_t nLineStart = 0;
  // The test uses <= so a text ending in a line feed runs one last, empty pass that adds nothing.
  while (nLineStart <= nTotal) {
    size_t nLineEnd = nLineStart;
    while (nLineEnd < nTotal && sz[nLineEnd] != '\n') ++nLineEnd;

    // Break the current line while it still holds nWidth characters.
    while (nLineEnd - nLineStart >= nLineMax) {
      const size_t nLast = nLineStart + nLineMax - 1;
      size_t nBlank = nLast + 1;
      // A blank at nLast is allowed: width 10 on "aaaa bbbb cccc" breaks at index 9, giving "aaaa
      // bbbb" and then "cccc".
      for (size_t n = nLast + 1; n > nLineStart; --n) {
        if (sz[n - 1] == ' ') {
          nBlank = n - 1;
          break;
        }
      }
      if (nBlank <= nLast) {
        soResult.append(sz + nLineStart, nBlank - nLineStart);
        soResult += '\n';
        nLineStart = nBlank + 1;
        while (nLineStart < nLineEnd && sz[nLineStart] == ' ') ++nLineStart;
      } else {
        // Without a blank each piece holds nWidth-1 characters: width 5 on "abcdefgh" gives "abcd"
        // and "efgh".
        soResult.append(sz + nLineStart, nLast - nLineStart);
        soResult += '\n';
        nLineStart = nLast;
      }
    }

    soResult.append(sz + nLineStart, nLineEnd - nLineStart);
    if (nLineEnd < nTotal) soResult += '\n';
    nLineStart = nLineEnd + 1;
  }

  text = RWCString(soResult.data(), soResult.size());
}
