#ifndef GETALLTOKENS_H
#define GETALLTOKENS_H

#include "rwcstring.h"
#include "rwctokenizer.h"

// The number of tokens of s: characters other than whitespace that start s
// or follow whitespace (NUL bytes included in the text are not whitespace).
int nCountTokensOfString(const RWCString& s);

// Replaces the contents of tokens (a vector of strings, such as
// vekValOrderedVectorOfRWCString) by the whitespace-separated tokens of s,
// in order. Room for all of them is made before the first one is added.
template <class StringVector>
void getAllTokens(const RWCString& s, StringVector& tokens) {
  const int nTokens = nCountTokensOfString(s);
  tokens.nCurrentLength_ = 0;
  tokens.increaseButNotDecreaseMaxLength(static_cast<size_t>(nTokens));

  RWCTokenizer tokenizer(s);
  for (;;) {
    RWCString soToken(tokenizer());
    if (soToken.length() == 0) break;
    tokens.append(soToken);
  }
}

#endif
