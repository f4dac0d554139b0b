/*
 * Frees the depth map and opens the location's output once, writing its header at most once.
 */
#include "desiredLocation.h"

#include "conversionFiles.h"

desiredLocation::~desiredLocation() { delete paReadDepth; }

conversionOutput& desiredLocation::openThyself(bool bHeader) {
  if (!pOutput_) {
    pOutput_.reset(new conversionOutput(soFileName_));
    if (bHeader) pOutput_->write("# " + soFileName_ + "\n");
  }
  return *pOutput_;
}
