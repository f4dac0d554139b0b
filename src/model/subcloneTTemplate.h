#ifndef SUBCLONETTEMPLATE_H
#define SUBCLONETTEMPLATE_H

// One subclone template: the reads sequenced from it and its library.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class LocatedFragment;
class library;

class subcloneTTemplate {
 public:
  RWCString soTemplateName_;
  RWCString soLibraryName_;  // empty when none is known
  RWTPtrOrderedVector<LocatedFragment> apReads_;
  bool bOKToUse_ = true;
  library* pLibrary_ = nullptr;  // not owned: the libraries live in the parameter object's list

  explicit subcloneTTemplate(const RWCString& soTemplateName)
      : soTemplateName_(soTemplateName), apReads_(0, "subcloneTTemplate::apReads_") {}
  subcloneTTemplate(const subcloneTTemplate&) = delete;

  // A forward and a reverse read of the template that lie consistently (true),
  // or, when there is none, the best pair and its problem code. The pair
  // rules belong to automatic finishing, which installs them in the model's
  // services; without them the call is a program error.
  bool bHasAConsistentFwdRevPair(LocatedFragment*& pFwdRead, LocatedFragment*& pRevRead, bool& bHasFwdRevPair,
                                 char& cProblem);
  subcloneTTemplate& operator=(const subcloneTTemplate&) = delete;
};

#endif
