#ifndef DIGESTTESTSUPPORT_H
#define DIGESTTESTSUPPORT_H

// An in-memory assembly of contigs made from given consensus bases (all of
// quality 60, so that each contig is one high-quality segment) for the
// restriction digest tests, and a digest window's model over it.

#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "clScaffold.h"
#include "contig.h"
#include "displayDigest.h"
#include "sequenceUtilities.h"

struct digestProject {
  std::unique_ptr<Assembly> pAssembly;

  digestProject() {
    setComplementBaseTable();
    setNumberFromBaseTable();
    setErrorRateFromQuality();
    pAssembly.reset(new Assembly(FileName("digest.fasta.screen.ace.1")));
    Assembly::setCurrentAssembly(pAssembly.get());
  }
  ~digestProject() { Assembly::setCurrentAssembly(nullptr); }

  Contig* pAddContig(const char* szName, const std::string& sBases) {
    Contig* p = new Contig(RWCString(szName), pAssembly.get());
    RWCString so(sBases.c_str());
    p->setSequence(so);
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 60;
    p->updateFirstAndLastDisplayableContigPos();
    pAssembly->addContig(p);
    return p;
  }

  // A scaffold of the contigs in this order and orientation; its ends are
  // clone ends when asked.
  static clScaffold* pScaffold(const std::vector<Contig*>& aContigs, const std::vector<bool>& aComplemented,
                               bool bLeftCloneEnd, bool bRightCloneEnd) {
    clScaffold* p = new clScaffold;
    for (size_t n = 0; n < aContigs.size(); ++n) {
      p->aContigs_.append(aContigs[n]);
      p->aContigIsComplemented_.append(aComplemented.empty() ? false : (bool)aComplemented[n]);
      if (n > 0) p->aContigEndPairs_.append(nullptr);
    }
    p->bLeftEndIsCloneEnd_ = bLeftCloneEnd;
    p->bRightEndIsCloneEnd_ = bRightCloneEnd;
    return p;
  }
};

// A digest window's model for the given enzymes ("name site" pairs) and
// vector, over one contig of the project (the whole contig, as the set-up
// dialog's "Entire Single Contig" gives it).
inline void setUpSingleContigDigest(displayDigest& d, Contig* pContig,
                                    const std::vector<std::pair<std::string, std::string>>& aEnzymes,
                                    const std::string& sVector) {
  RWTValOrderedVector<RWCString> aNames(8, "names"), aSites(8, "sites");
  for (auto& e : aEnzymes) {
    aNames.append(RWCString(e.first.c_str()));
    aSites.append(RWCString(e.second.c_str()));
  }
  d.setChoices(aNames, aSites, true, pContig->soGetAbbreviatedName(), 1, pContig->nGetUnpaddedEndIndex());
  d.soVector_ = sVector.c_str();
  d.soComplementedVector_ = soComplementSO(d.soVector_);
  d.createListOfDigestForOneEnzyme();
}

#endif
