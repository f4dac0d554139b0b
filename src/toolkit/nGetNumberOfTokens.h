#ifndef NGETNUMBEROFTOKENS_H
#define NGETNUMBEROFTOKENS_H

// The number of whitespace-separated tokens in the NUL-terminated sz.
int nGetNumberOfTokens(const char* sz);

#endif
