#ifndef NATOIWITHERROR_H
#define NATOIWITHERROR_H

// Converts the base-10 number in szText (leading white space and one sign
// allowed) into nOut. Returns 1 when the conversion reached the end of the
// text (the empty text gives 1 and 0), 2 when something was left over (a
// text of blanks only, or no number at all, gives 2 and 0), or when the
// value does not fit in an int (nOut is then the clamped value).
int nAToIWithError(const char* szText, int& nOut);

#endif
