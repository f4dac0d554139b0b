// The assembly view's file of templates whose pairs are not to be shown:
// names and names with wildcards, read and then matched against the
// templates of the small test assembly.
#include <cstdlib>
#include <string>

#include "assembly.h"
#include "assemblyView.h"
#include "filename.h"
#include "fuzzSupport.h"

namespace {

assemblyView* pViewOfSmallAssembly() {
  static assemblyView* pView = [] {
    writeFuzzFile("templates.ace", soFileOfTestData("small.ace"));
    assemblyView* p = new assemblyView;
    p->pAssembly_ = new Assembly(soFuzzPath("templates.ace").c_str(), false, true);
    return p;
  }();
  return pView;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(false);
  assemblyView* pView = nullptr;
  runFuzzReader([&] { pView = pViewOfSmallAssembly(); });
  if (!pView) std::abort();
  const std::string soFile = soWriteFuzzInput("templatesToNotShow.txt", pData, nSize);
  runFuzzReader([&] {
    pView->readFileOfTemplatesToNotShow(FileName(soFile.c_str()));
    pView->markFwdRevPairsForThoseNotToShow();
  });
  return 0;
}
