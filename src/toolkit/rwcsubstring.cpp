#include "rwcsubstring.h"

#include "rwcstring.h"
#include "vek_exception.h"

void RWCSubString::operator=(const char* sz) {
  // nothing can be assigned through the empty view without string
  VEK_ASSERT(pString_ != nullptr);
  if (!sz) sz = "";
  // the text may lie inside the viewed string: copy it before the string changes
  RWCString soText(sz);
  pString_->remove(nStart_, nLength_);
  pString_->insert(nStart_, soText.data());
}
