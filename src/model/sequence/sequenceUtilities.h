#ifndef SEQUENCEUTILITIES_H
#define SEQUENCEUTILITIES_H

// Small sequence helpers: codon translation, reverse complement of text,
// character replacement, and logarithms of factorials and binomials.

#include "rwcstring.h"

char cGetProtein(char c1, char c2, char c3);
void complementSequence(char* szBuffer, int nLength);
RWCString soComplementSO(const RWCString& so);
void translateRWCString(RWCString& so, char cFrom, char cTo);
double dLogFactorial(int n);
double dLogSortOfFactorial(int n, int k);
double dGetLogCombinations(int n, int k);
double dGetLogCombinations10(int n, int k);

#endif
