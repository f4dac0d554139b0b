/*
 * Small helpers over characters and strings: codon lookup in a 64-entry table, in-place and
 * copying reverse complement through cComplementBase, single-character replacement, and natural
 * logarithms of factorials summed term by term, so that binomial coefficients are handled as
 * logarithms.
 */
#include "sequenceUtilities.h"

#include <cctype>
#include <cmath>

#include "baseTables.h"

static int nCodonIndex(char c) {
  switch (c) {
    case 't': return 0;
    case 'c': return 1;
    case 'a': return 2;
    case 'g': return 3;
  }
  return -1;
}

char cGetProtein(char c1, char c2, char c3) {
  // standard genetic code, indexed by first, second and third base in the
  // order t, c, a, g
  static const char* szCode =
      "FFLLSSSSYY**CC*W"
      "LLLLPPPPHHQQRRRR"
      "IIIMTTTTNNKKSSRR"
      "VVVVAAAADDEEGGGG";
  // Either case is accepted; an unknown first or second base gives '?'.
  const int n1 = nCodonIndex((char)tolower((unsigned char)c1));
  const int n2 = nCodonIndex((char)tolower((unsigned char)c2));
  if (n1 < 0 || n2 < 0) return '?';
  const char cThird = (char)tolower((unsigned char)c3);
  const int n3 = nCodonIndex(cThird);
  // The index is first*16 + second*4 + third, each counted in the order t, c, a, g: 'g', 'c', 'a'
  // give 3*16 + 1*4 + 2 = 54.
  if (n3 >= 0) return szCode[n1 * 16 + n2 * 4 + n3];
  // families where the third base does not matter accept any letter there
  const char cFamily = szCode[n1 * 16 + n2 * 4];
  // The third base may be any letter, such as an ambiguity code, only when all four entries of its
  // row agree; otherwise the result is '?'.
  const bool bFourFold = szCode[n1 * 16 + n2 * 4 + 1] == cFamily &&
                         szCode[n1 * 16 + n2 * 4 + 2] == cFamily &&
                         szCode[n1 * 16 + n2 * 4 + 3] == cFamily;
  if (bFourFold && isalpha((unsigned char)cThird)) return cFamily;
  return '?';
}

void complementSequence(char* szBuffer, int nLength) {
  // Swaps and complements pairs from both ends toward the middle; with an odd length the middle
  // base is complemented in place.
  for (int i = 0; i < nLength / 2; ++i) {
    const char cLeft = szBuffer[i];
    szBuffer[i] = cComplementBase(szBuffer[nLength - 1 - i]);
    szBuffer[nLength - 1 - i] = cComplementBase(cLeft);
  }
  if (nLength % 2) szBuffer[nLength / 2] = cComplementBase(szBuffer[nLength / 2]);
}

RWCString soComplementSO(const RWCString& so) {
  const int nLength = so.length();
  RWCString soResult((size_t)nLength);
  for (int i = nLength - 1; i >= 0; --i) soResult.append(cComplementBase(so[i]));
  return soResult;
}

void translateRWCString(RWCString& so, char cFrom, char cTo) {
  const int nLength = so.length();
  for (int i = 0; i < nLength; ++i)
    if (so[i] == cFrom) so[i] = cTo;
}

double dLogFactorial(int n) {
  double dSum = 0.0;
  // Gives 0 for n below 2, because the loop then adds no terms.
  for (int i = 2; i <= n; ++i) dSum += log((double)i);
  return dSum;
}

double dLogSortOfFactorial(int n, int k) {
  double dSum = 0.0;
  for (int i = n; i > k; --i) dSum += log((double)i);
  return dSum;
}

double dGetLogCombinations(int n, int k) {
  // The larger of k and n - k cancels out, so only n down to it and the smaller factorial are
  // summed: C(5,2) gives ln5 + ln4 - ln2 = ln10.
  const int nLarger = k > n - k ? k : n - k;
  const int nSmaller = k > n - k ? n - k : k;
  return dLogSortOfFactorial(n, nLarger) - dLogFactorial(nSmaller);
}

double dGetLogCombinations10(int n, int k) { return dGetLogCombinations(n, k) / log(10.0); }
