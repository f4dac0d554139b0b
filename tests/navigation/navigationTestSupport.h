#ifndef NAVIGATIONTESTSUPPORT_H
#define NAVIGATIONTESTSUPPORT_H

// A small assembly in memory, made the current one, for the reader of
// custom navigation files and the string search; and the message boxes of
// a test, recorded instead of shown.

#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "popupMessages.h"
#include "tag.h"

struct testAssembly {
  std::unique_ptr<Assembly> pAssembly;

  testAssembly() : pAssembly(new Assembly(FileName("test.fasta.screen.ace.1"), true)) {
    setComplementBaseTable();
    setNumberFromBaseTable();
  }
  // A contig of the padded consensus (quality 40 everywhere).
  Contig* pAddContig(const char* szName, const std::string& sConsensus) {
    Contig* p = new Contig(RWCString(szName), pAssembly.get());
    RWCString so(sConsensus.c_str());
    p->setSequence(so);
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 40;
    pAssembly->addContig(p);
    p->updateFirstAndLastDisplayableContigPos();
    p->setUnpaddedPositionsArray();
    return p;
  }
  // A read of the padded bases (as they lie in the contig) at a padded
  // consensus position.
  LocatedFragment* pAddRead(Contig* pContig, const char* szName, const std::string& sBases, int nAlignStart,
                            bool bComplemented = false) {
    LocatedFragment* p = new LocatedFragment(RWCString(szName), bComplemented, pContig, nAlignStart);
    RWCString so(sBases.c_str());
    p->setSequence(so);
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 40;
    p->nQualityClipStart_ = p->nAlignClipStart_ = nAlignStart;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd();
    pContig->addLocatedFragment(p);
    pContig->updateFirstAndLastDisplayableContigPos();
    pAssembly->bReadsSortedByReadNameOutOfDate_ = true;
    return p;
  }
};

// The boxes shown while it lives.
struct recordedMessages {
  static std::vector<std::string>& aTexts() {
    static std::vector<std::string> a;
    return a;
  }
  void (*pfnOld)(Widget, bool, const RWCString&);
  recordedMessages() : pfnOld(pfnShowMessageBox_) {
    aTexts().clear();
    pfnShowMessageBox_ = [](Widget, bool, const RWCString& so) { aTexts().push_back(so.data()); };
  }
  ~recordedMessages() { pfnShowMessageBox_ = pfnOld; }
};

#endif
