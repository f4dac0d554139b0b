/*
 * Forwards the template's forward/reverse pair test to the function installed in the model
 * services, and throws ProgramLogicError when no function is installed.
 */
#include "subcloneTTemplate.h"

#include "modelServices.h"
#include "vek_exception.h"

bool subcloneTTemplate::bHasAConsistentFwdRevPair(LocatedFragment*& pFwdRead, LocatedFragment*& pRevRead,
                                                  bool& bHasFwdRevPair, char& cProblem) {
  auto pfn = getModelServices().pfnHasAConsistentFwdRevPair;
  if (!pfn) throw ProgramLogicError("the forward/reverse pair test of templates is not installed\n");
  return pfn(this, pFwdRead, pRevRead, bHasFwdRevPair, cProblem);
}
