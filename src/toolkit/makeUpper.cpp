/*
 * Each byte goes through unsigned char so that toupper never sees a negative value.
 */
#include "makeUpper.h"

#include <cctype>

void makeUpper(char* sz) {
  for (char* p = sz; *p; ++p) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
}
