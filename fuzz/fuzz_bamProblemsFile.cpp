// A problems file of the BAM view, read as -lumrak -nav reads it at
// start-up, by a BAM view whose references are chr1 and chr2.
#include "bamView.h"
#include "bvProblemsFile.h"
#include "fuzzSupport.h"
#include "popupMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  static bamView* pBamView = [] {
    bamView* p = new bamView("", "", "", "");
    p->aReferenceSequenceNames_.append("chr1");
    p->aReferenceSequenceNames_.append("chr2");
    // a reference the file does not name is only reported
    pfnShowMessageBox_ = [](Widget, bool, const RWCString&) {};
    return p;
  }();
  nNumberOfErrorWindowsCurrentlyUp = 0;
  const std::string soFile = soWriteFuzzInput("problems.txt", pData, nSize);
  bv2GotoItemList aItems(1000, "bv2GotoItems");
  runFuzzReader([&] {
    readProblemsFile(FileName(soFile.c_str()), *pBamView, aItems);
    for (int n = 0; n < aItems.length(); ++n) aItems[static_cast<size_t>(n)]->soGetDescription();
  });
  aItems.clearAndDestroy();
  return 0;
}
