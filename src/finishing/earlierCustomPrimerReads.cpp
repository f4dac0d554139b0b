/*
 * Builds and queries a per-contig index of the custom-primer pelorunExp tags that earlier rounds
 * left on a contig. make scans the contig's consensus tags once. It keeps only pelorunExp tags of
 * the two custom-primer kinds and splits them by strand flag into a start-sorted list and a small
 * list of tags whose end precedes their start. pFirstWithin rebuilds the index when needed, then
 * searches the sorted list and checks the reversed list.
 */
#include "earlierCustomPrimerReads.h"

#include <algorithm>

#include "contig.h"
#include "experiment.h"
#include "pelorunExpTag.h"

void earlierCustomPrimerReads::make(Contig* pContig) {
  pContig_ = pContig;
  nTags_ = pContig->aConsensusTags_.length();
  nLength_ = pContig->length();
  for (int s = 0; s < 2; ++s) {
    aByStart_[s].clear();
    aReversed_[s].clear();
  }
  for (int n = 0; n < nTags_; ++n) {
    pelorunExpTag* pTag = dynamic_cast<pelorunExpTag*>(pContig->aConsensusTags_[n]);
    if (!pTag || pTag->soType_ != "pelorunExp") continue;
    if (pTag->nPrimerKind_ != nCustomPrimerPCREnd && pTag->nPrimerKind_ != nCustomPrimerWalk) continue;
    const int s = pTag->bComplementedWithRespectToWayQuelpCreatedContig_ ? 1 : 0;
    const entry e{pTag->nPaddedConsPosStart_, pTag->nPaddedConsPosEnd_, n, pTag};
    (e.nEnd < e.nStart ? aReversed_[s] : aByStart_[s]).push_back(e);
  }
  for (int s = 0; s < 2; ++s)
    std::sort(aByStart_[s].begin(), aByStart_[s].end(), [](const entry& a, const entry& b) {
      // Ties on start are ordered by place in the tag list, so entries with equal starts are
      // visited in list order.
      return a.nStart != b.nStart ? a.nStart < b.nStart : a.nIndex < b.nIndex;
    });
}

pelorunExpTag* earlierCustomPrimerReads::pFirstWithin(Contig* pContig, bool bComplemented, int nLow, int nHigh) {
  // The index is rebuilt when a different contig is asked about, or when its tag count or length
  // differs from what make recorded.
  if (pContig != pContig_ || pContig->aConsensusTags_.length() != nTags_ || pContig->length() != nLength_)
    make(pContig);
  const int s = bComplemented ? 1 : 0;
  const entry* pFirst = nullptr;
  auto consider = [&](const entry& e) {
    // The smallest list index wins rather than the first found, so the answer matches a plain
    // in-order scan of the contig's tags.
    if (e.nStart >= nLow && e.nEnd <= nHigh && (!pFirst || e.nIndex < pFirst->nIndex)) pFirst = &e;
  };
  // a tag within the range starts within it
  const std::vector<entry>& a = aByStart_[s];
  auto it = std::lower_bound(a.begin(), a.end(), nLow, [](const entry& e, int n) { return e.nStart < n; });
  // A sorted entry's end is at or after its start, so once a start passes nHigh no later entry can
  // end by nHigh and the scan stops.
  for (; it != a.end() && it->nStart <= nHigh; ++it) consider(*it);
  for (const entry& e : aReversed_[s]) consider(e);
  return pFirst ? pFirst->pTag : nullptr;
}
