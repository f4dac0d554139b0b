#ifndef SINGLETINFO_H
#define SINGLETINFO_H

// A read of the project that the assembler left out of every contig.

#include "rwcstring.h"

class singletInfo {
 public:
  RWCString soReadName_;
  RWCString soPhdFile_;
  int nExpID_ = -1;
  RWCString soChemistry_;
  RWCString soTemplate_;
  RWCString soTemplateType_;
  int nReadType_ = 0;  // 1 univ fwd, 2 univ rev, 3 pcr end, 4 walk, 0 none
  int nNumberOfBases_ = -1;
  int nHighQualityStart_ = -1;
  int nHighQualityEnd_ = -1;

  singletInfo() = default;
  singletInfo(const RWCString& soReadName, const RWCString& soPhdFile)
      : soReadName_(soReadName), soPhdFile_(soPhdFile) {}
};

#endif
