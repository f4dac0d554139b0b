// A custom navigation file, read as -nav and the Navigate menu read it,
// against a small assembly made in memory: Contig1 with a pad column and
// three reads (one complemented, one sticking out before the consensus),
// Contig2 numbered from 1001 by a startNumberingConsensus tag.
#include <string>

#include "assembly.h"
#include "contig.h"
#include "customNavigation.h"
#include "fuzzSupport.h"
#include "gotoList.h"
#include "popupMessages.h"
#include "tag.h"

namespace {

// The quality and align clips both span the read from nStart to its align end, so every base
// counts as good and aligned. The contig's displayable range is updated after each read, so a read
// starting before 1 widens it.
LocatedFragment* pAddRead(Contig* pContig, const char* szName, const std::string& sBases, int nStart, bool bComp) {
  LocatedFragment* p = new LocatedFragment(RWCString(szName), bComp, pContig, nStart);
  RWCString so(sBases.c_str());
  p->setSequence(so);
  p->nQualityClipStart_ = p->nAlignClipStart_ = nStart;
  p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd();
  pContig->addLocatedFragment(p);
  pContig->updateFirstAndLastDisplayableContigPos();
  return p;
}

Contig* pAddContig(Assembly* pAssembly, const char* szName, const std::string& sConsensus) {
  Contig* p = new Contig(RWCString(szName), pAssembly);
  RWCString so(sConsensus.c_str());
  p->setSequence(so);
  pAssembly->addContig(p);
  p->updateFirstAndLastDisplayableContigPos();
  return p;
}

Assembly* pMakeAssembly() {
  Assembly* pAssembly = new Assembly(FileName("fuzz.fasta.screen.ace.1"), true);
  // The pad '*' is at index 10, consensus position 11.
  const std::string s1 = "acgtacgtac*gtacgtacgtacgtacgtacgtacgtacgt";
  Contig* p1 = pAddContig(pAssembly, "Contig1", s1);
  // Bases s1[2..21] placed at position 3 line up with consensus positions 3 to 22.
  pAddRead(p1, "template000004.b1", s1.substr(2, 20), 3, false);
  pAddRead(p1, "r2.b1", s1.substr(0, 30), 1, true);
  // Starting at -3, this read covers positions -3 to 6, four bases before position 1.
  pAddRead(p1, "r3.b1", "ttttacgtac", -3, false);
  Contig* p2 = pAddContig(pAssembly, "Contig2", std::string(20, 'g'));
  // The tag spans consensus position 1 only; its misc data "1001" is the number given to that
  // position.
  tag* pTag = new tag(nullptr, p2, "startNumberingConsensus", 1, 1, false, "", "sorvel", "", false);
  pTag->soMiscData_ = "1001";
  p2->addConsensusTag(pTag);
  // Reads were added directly, so the name-sorted index is marked stale before any lookup by name.
  pAssembly->setReadsSortedByReadNameOutOfDate();
  return pAssembly;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  // The assembly is built once per process, and message boxes are replaced by a no-op.
  static Assembly* pAssembly = [] {
    pfnShowMessageBox_ = [](Widget, bool, const RWCString&) {};
    return pMakeAssembly();
  }();
  Assembly::setCurrentAssembly(pAssembly);
  // The error window count is reset per input, so a count from earlier inputs does not carry over.
  nNumberOfErrorWindowsCurrentlyUp = 0;
  const std::string soFile = soWriteFuzzInput("input.nav", pData, nSize);
  gotoList list;
  RWCString soTitle;
  runFuzzReader([&] {
    readCustomNavigationFile(FileName(soFile.c_str()), soTitle, &list);
    for (int n = 0; n < list.nGetNumGotoItems(); ++n) list.apGotoItem_[static_cast<size_t>(n)]->setFullDescription();
  });
  // The items are destroyed after each input, whether or not reading succeeded.
  list.apGotoItem_.clearAndDestroy();
  return 0;
}
