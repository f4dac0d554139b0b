#ifndef NATOIWITHERROR_H
#define NATOIWITHERROR_H

// Converts the base-10 number in szText (leading white space and one sign
// allowed) into nOut. Returns 1 when the whole text was the number, 2 when
// something was left over, when there was no number at all, or when the
// value does not fit in an int (nOut is then 0 or the clamped value).
int nAToIWithError(const char* szText, int& nOut);

#endif
