#include <cstring>
#include <functional>

#include "rwcstring.h"
#include "vek_exception.h"

void RWCSubString::operator=(const char* sz) {
  if (!pString_) throwFailedAssertion("rwcsubstring.cpp", 15, "pString_ != 0");
  if (!sz) sz = "";
  // a text taken from the viewed string itself is copied before the string changes
  RWCString soText(sz);
  pString_->remove(nStart_, nLength_);
  pString_->insert(nStart_, soText.data());
}
