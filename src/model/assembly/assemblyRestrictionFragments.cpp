// The predicted side of a restriction digest for the sequenced part of the
// clone: a scaffold's bases cut at every site into fragments that remember
// where their ends lie, and a fragment's stretch of the contig map text.

#include <memory>
#include <vector>

#include "assembly.h"
#include "clScaffold.h"
#include "contig.h"
#include "restrictionFragment.h"
#include "vek_exception.h"

namespace {

struct scaffoldEnd {
  int nKind = 0;
  Contig* pContig = nullptr;
  int nPos = 0;
  bool bComplemented = false;
  std::shared_ptr<const junctionFlank> pFlank;
};

bool bComplementedInScaffold(const clScaffold* pScaffold, const Contig* pContig) {
  for (int i = 0; i < pScaffold->aContigs_.length(); ++i)
    if (pScaffold->aContigs_[i] == pContig) return pScaffold->aContigIsComplemented_[i];
  return false;
}

}  // namespace

void Assembly::getRestrictionFragmentsForOneScaffold(const RWTPtrOrderedVector<unsigned char>& aSiteTables,
                                                     RWTPtrOrderedVector<restrictionFragment>& aFragments,
                                                     RWTPtrOrderedVector<restrictionFragment>& aJunctionFragments,
                                                     clScaffold* pScaffold, int& nPositionOrder) {
  // the high-quality segments must be known before the bases are joined
  for (int i = 0; i < pScaffold->aContigs_.length(); ++i) pScaffold->aContigs_[i]->nGetHighQualitySegmentLengthUnpadded();
  RWCString soBases;
  bool bLeftEndIsCloneEnd = false;
  bool bRightEndIsCloneEnd = false;
  getScaffoldBases(pScaffold, soBases, bLeftEndIsCloneEnd, bRightEndIsCloneEnd);
  // the consensus may be in either case; sites are matched in lower case
  soBases.toLower();
  const int len = soBases.length();
  if (len == 0) return;

  restrictionSiteFinder finder(aSiteTables);
  const int m = finder.nSiteLength();
  std::vector<int> aCuts;
  if (m > 0) finder.findStarts(soBases.data(), len, aCuts);

  auto endAt = [&](int nKind, int p) {
    scaffoldEnd e;
    e.nKind = nKind;
    getContigAndPositionFromScaffoldPos(pScaffold, p, e.pContig, e.nPos);
    e.bComplemented = bComplementedInScaffold(pScaffold, e.pContig);
    return e;
  };
  // the insert bases a site across a junction can reach
  auto pMakeFlank = [&](bool bLeft) {
    auto pFlank = std::make_shared<junctionFlank>();
    const int n = std::min(std::max(m - 1, 0), len);
    const int nFrom = bLeft ? 0 : len - n;
    pFlank->soBases_ = soBases(nFrom, n);
    for (int p = nFrom; p < nFrom + n; ++p) {
      Contig* pContig = nullptr;
      int nPos = -1;
      try {
        getContigAndPositionFromScaffoldPos(pScaffold, p, pContig, nPos);
      } catch (const InputDataError&) {
        pContig = nullptr;  // in a gap: no cut can be placed there
        nPos = -1;
      }
      pFlank->apContig_.push_back(pContig);
      pFlank->anUnpaddedPos_.push_back(nPos);
      pFlank->abComplemented_.push_back(pContig ? bComplementedInScaffold(pScaffold, pContig) : false);
    }
    return std::shared_ptr<const junctionFlank>(pFlank);
  };
  auto outerEnd = [&](bool bLeft) {
    const bool bCloneEnd = bLeft ? bLeftEndIsCloneEnd : bRightEndIsCloneEnd;
    scaffoldEnd e = endAt(bCloneEnd ? restrictionFragment::VECTOR_INSERT_JUNCTION
                                    : restrictionFragment::END_OF_KNOWN_SEQUENCE,
                          bLeft ? 0 : len - 1);
    if (bCloneEnd) e.pFlank = pMakeFlank(bLeft);
    return e;
  };
  auto pNewFragment = [&](const scaffoldEnd& left, const scaffoldEnd& right, int nSize) {
    restrictionFragment* p = new restrictionFragment;
    p->cActualOrPredictedFragment_ = restrictionFragment::PREDICTED_FRAGMENT;
    p->nSize_ = nSize;
    p->fragLeft_ = left.nKind;
    p->pContigLeft_ = left.pContig;
    p->nPosLeft_ = left.nPos;
    p->bContigLeftComplemented_ = left.bComplemented;
    p->pLeftFlank_ = left.pFlank;
    p->fragRight_ = right.nKind;
    p->pContigRight_ = right.pContig;
    p->nPosRight_ = right.nPos;
    p->bContigRightComplemented_ = right.bComplemented;
    p->pRightFlank_ = right.pFlank;
    p->nPositionOrder_ = nPositionOrder++;
    const bool bJunction = left.nKind == restrictionFragment::VECTOR_INSERT_JUNCTION ||
                           right.nKind == restrictionFragment::VECTOR_INSERT_JUNCTION;
    (bJunction ? aJunctionFragments : aFragments).append(p);
  };

  scaffoldEnd previousRight;
  for (size_t k = 0; k < aCuts.size(); ++k) {
    const scaffoldEnd cutEnd = endAt(restrictionFragment::CUT_SITE_IN_INSERT, aCuts[k]);
    if (k == 0 && aCuts[0] == 0) {
      ++nPositionOrder;  // numbered, but no piece lies before the site
    } else if (k == 0) {
      pNewFragment(outerEnd(true), cutEnd, aCuts[0]);
    } else {
      pNewFragment(previousRight, cutEnd, aCuts[k] - aCuts[k - 1]);
    }
    previousRight = cutEnd;
  }
  if (!aCuts.empty() && aCuts.back() == len - m) return;  // the site ends with the scaffold's last base
  const scaffoldEnd left = aCuts.empty() ? outerEnd(true) : previousRight;
  pNewFragment(left, outerEnd(false), aCuts.empty() ? len : len - aCuts.back());
}

void Assembly::findRestrictionFragmentInContigMap(const restrictionFragment* pRes, int& nStart, int& nEnd) {
  VEK_ASSERT_AT(pRes->cActualOrPredictedFragment_ == restrictionFragment::PREDICTED_FRAGMENT, "assembly", __LINE__);
  nStart = -1;
  nEnd = -1;
  buildContigMap(pRes, &nStart, &nEnd);
}
