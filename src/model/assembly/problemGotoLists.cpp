/*
 * Builds navigation lists of the places in one contig worth a look. Each constructor scans the
 * consensus or the reads by padded position and merges consecutive qualifying positions into one
 * gotoItem. pNewItem creates each item and fills in its padded and unpadded positions. Most lists
 * end with sortByPosition. multiProblemGotoList builds the chosen lists in turn and takes over
 * their entries. The single-stranded and single-subclone searches share three helpers:
 * bGetCoverageRange gives the range a read covers, columns indexes per-column arrays, and
 * appendRegions turns qualifying consensus columns into runs.
 */
#include "problemGotoLists.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "contig.h"
#include "modelParameters.h"
#include "modelSettings.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// The two edited quality values mark bases changed by hand. ucQualityLowEdited also counts as low
// quality in the lists below.
bool bIsEdited(unsigned char ucQuality) {
  return ucQuality == ucQualityLowEdited || ucQuality == ucQualityHighEdited;
}

gotoItem* pNewItem(Contig* pContig, LocatedFragment* pRead, int nPaddedStart, int nPaddedEnd,
                   const RWCString& soDescription) {
  // Unpadded positions are looked up from the contig for both ends. A nullptr read makes it a
  // consensus entry.
  return new gotoItem(pContig, pRead, nPaddedStart, nPaddedEnd, pContig->nUnpaddedIndex(nPaddedStart),
                      pContig->nUnpaddedIndex(nPaddedEnd), soDescription, true, nullptr);
}

// Takes over the entries of a list built for the moment and frees the list
// object (not its entries).
void takeOver(gotoList* pTo, gotoList* pFrom) {
  // The unique_ptr frees the emptied list object after the append, and also if the append throws.
  std::unique_ptr<gotoList> p(pFrom);
  pTo->appendAnotherList(p.get());
}

}  // namespace

LowConsQualGotoList::LowConsQualGotoList(Contig* pContig) {
  // Positions run from 1, and consensus base p is pCons[p - 1]. nRunStart 0 means no run is open,
  // which works because no position is 0. Example: threshold 20 and qualities 30, 10, pad, 15, 40
  // at positions 1 to 5 give one entry, 2 to 4, closed at 5.
  const int nThreshold = nModelQualityThresholdForLowConsensusQuality();
  const int nLength = pContig->length();
  const Ntide* pCons = pContig->pNtides();
  int nRunStart = 0;
  int nRunEnd = 0;
  auto closeRun = [&]() {
    apGotoItem_.append(pNewItem(pContig, nullptr, nRunStart, nRunEnd, "base quality below threshold"));
    // Only the start is reset; nRunEnd is overwritten when the next run opens.
    nRunStart = 0;
  };
  for (int nConsPos = 1; nConsPos <= nLength; ++nConsPos) {
    const Ntide& nt = pCons[nConsPos - 1];
    if (nt.bIsPad()) continue;
    const int nQuality = nt.ucQuality_;
    if (nQuality <= nThreshold || nQuality == ucQualityLowEdited) {
      if (nRunStart == 0) nRunStart = nConsPos;
      nRunEnd = nConsPos;
    } else if (nRunStart != 0) {
      closeRun();
    }
  }
  // This closes a run that reaches the contig's last base.
  if (nRunStart != 0) closeRun();
}

unalignedHighQualityRegionsGotoList::unalignedHighQualityRegionsGotoList(Contig* pContig,
                                                                         bool bIncludeWhollyUnalignedReads) {
  // Each read appends its own entries, and nothing is sorted here, so the entries stay in read
  // order.
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n)
    pContig->apLocatedFragment_[n]->addUnalignedHighQualityRegionsToList(this, bIncludeWhollyUnalignedReads);
}

highQualityDiscrepancyGotoList::highQualityDiscrepancyGotoList(Contig* pContig,
                                                               bool bExcludeCompressionOrG_dropoutTags,
                                                               bool bExcludeMostPads) {
  const sorvelParameters* pCP = pModelParameters();
  const int nThreshold = pCP->nQualityThresholdForFindingHighQualityDiscrepancies_;
  const int nFromEnd = pCP->nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion_;
  const int L = pContig->length();
  const Ntide* pCons = pContig->pNtides();
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[n];
    if (pRead->bWholeReadUnaligned_) continue;
    // Only positions of the read that lie in its aligned range, and far
    // enough inside it, can qualify.
    const int nFrom = std::max(pRead->nGetAlignStart(), pRead->nAlignClipStart_ + nFromEnd);
    const int nTo = std::min(pRead->nGetAlignEnd(), pRead->nAlignClipEnd_ - nFromEnd);
    const Ntide* pBases = pRead->pNtides();
    gotoItem* pLast = nullptr;
    int nLastPos = -666;
    for (int p = nFrom; p <= nTo; ++p) {
      // Read bases are indexed from nAlignStart_.
      const Ntide& nt = pBases[p - pRead->nAlignStart_];
      if (nt.ucQuality_ < nThreshold || nt.ucQuality_ == ucQualityLowEdited) continue;
      // Off the consensus, the blank compared against makes every base there a discrepancy.
      const char cCons = (p >= 1 && p <= L) ? pCons[p - 1].cBase_ : ' ';
      if (nt.cBase_ == cCons) continue;
      if (bExcludeCompressionOrG_dropoutTags && pRead->bIsWithinACompressionOrG_dropoutTag(p)) continue;
      // A read pad is kept only inside the consensus, and only where the contig says the pad
      // points to a possible misassembly.
      if (bExcludeMostPads && nt.cBase_ == '*' &&
          !(p >= 1 && p <= L && pContig->bDoesPadIndicateAPossibleMisassemblyHere(pRead, p)))
        continue;
      // pLast and nLastPos are reset for each read, so a run never joins positions of two reads.
      if (pLast && nLastPos == p - 1) {
        pLast->setNewEnd(p, pContig->nUnpaddedIndex(p));
      } else {
        pLast = pNewItem(pContig, pRead, p, p, "high quality base disagrees with consensus");
        apGotoItem_.append(pLast);
      }
      nLastPos = p;
    }
  }
  // Entries of different reads interleave by position after this.
  sortByPosition();
}

multiProblemGotoList::multiProblemGotoList(unsigned int nProblemMask, Contig* pContig) {
  // Each chosen list is built whole, its entries are moved over, and the list object is freed.
  // Bits 0x02 and 0x04 together give overlapping entries.
  if (nProblemMask & 0x01) takeOver(this, new LowConsQualGotoList(pContig));
  if (nProblemMask & 0x02) takeOver(this, new highQualityDiscrepancyGotoList(pContig, false, false));
  if (nProblemMask & 0x04) takeOver(this, new highQualityDiscrepancyGotoList(pContig, true, false));
  if (nProblemMask & 0x08) takeOver(this, new singleStrandedRegionsGotoList(pContig));
  if (nProblemMask & 0x10) takeOver(this, new singleSubcloneRegionsGotoList(pContig));
  if (nProblemMask & 0x20) takeOver(this, new unalignedHighQualityRegionsGotoList(pContig, true));
  // One sort over the entries of all chosen lists.
  sortByPosition();
}

namespace {

// Edited read bases and "edit" tags of every read, then (when asked) the
// runs of edited consensus bases.
void fillEditedList(gotoList* pList, Contig* pContig, bool bLeaveOutNs) {
  // bCounts is false only for n or N bases, and only when Ns are left out.
  const char* szDescription = bLeaveOutNs ? "edited bases that aren't N's" : "edited bases";
  const auto bCounts = [bLeaveOutNs](const Ntide& nt) { return !(bLeaveOutNs && (nt.cBase_ == 'n' || nt.cBase_ == 'N')); };
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[n];
    const Ntide* pBases = pRead->pNtides();
    const int nFirst = pRead->nGetAlignStart();
    gotoItem* pLast = nullptr;
    int nLastPos = -666;
    for (int p = nFirst; p <= pRead->nGetAlignEnd(); ++p) {
      // Here the read's bases are indexed from its aligned start. Consecutive edited positions
      // merge into one entry, as in the discrepancy list.
      const Ntide& nt = pBases[p - nFirst];
      if (!bIsEdited(nt.ucQuality_) || !bCounts(nt)) continue;
      if (pLast && nLastPos == p - 1) {
        pLast->setNewEnd(p, pContig->nUnpaddedIndex(p));
      } else {
        pLast = pNewItem(pContig, pRead, p, p, szDescription);
        pList->apGotoItem_.append(pLast);
      }
      nLastPos = p;
    }
  }
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[n];
    for (int t = 0; t < pRead->aTags_.length(); ++t) {
      const tag* pTag = pRead->aTags_[t];
      // For an "edit" tag, the entry spans from the first to the last position under the tag that
      // is unedited and counts. Edited positions between them stay inside the span. Example: tag
      // 10 to 14 with 10 and 11 edited gives 12 to 14; a wholly edited tag gives nothing.
      if (pTag->soType_ != "edit") continue;
      int nFirst = 0;
      int nLast = 0;
      for (int p = pTag->nPaddedConsPosStart_; p <= pTag->nPaddedConsPosEnd_; ++p) {
        const Ntide nt = pRead->ntGetFragFromConsPos(p);  // bounds-checked
        if (bIsEdited(nt.ucQuality_) || !bCounts(nt)) continue;
        if (nFirst == 0) nFirst = p;
        nLast = p;
      }
      if (nFirst != 0) pList->apGotoItem_.append(pNewItem(pContig, pRead, nFirst, nLast, szDescription));
    }
  }
  // Consensus runs appear only when Ns are not left out, and here pads are not passed over. The
  // loop goes one past the end, so a run ending at the last base is closed.
  if (!bLeaveOutNs) {
    const Ntide* pCons = pContig->pNtides();
    int nRunStart = 0;
    for (int p = 1; p <= pContig->length() + 1; ++p) {
      const bool bEdited = p <= pContig->length() && bIsEdited(pCons[p - 1].ucQuality_);
      if (bEdited && nRunStart == 0) nRunStart = p;
      if (!bEdited && nRunStart != 0) {
        pList->apGotoItem_.append(pNewItem(pContig, nullptr, nRunStart, p - 1, szDescription));
        nRunStart = 0;
      }
    }
  }
  // The three passes are merged into one order by this sort.
  pList->sortByPosition();
}

}  // namespace

editedGotoList::editedGotoList(Contig* pContig) { fillEditedList(this, pContig, false); }

editedButNotNsGotoList::editedButNotNsGotoList(Contig* pContig) { fillEditedList(this, pContig, true); }

tagsGotoList::tagsGotoList(Contig* pContig, const RWCString& soTagType) {
  auto add = [&](tag* pTag, LocatedFragment* pRead) {
    const int nPaddedStart = pTag->nPaddedConsPosStart_;
    const int nPaddedEnd = pTag->nPaddedConsPosEnd_;
    const int nUnpaddedStart = pContig->nUnpaddedIndex(nPaddedStart);
    const int nUnpaddedEnd = pContig->nUnpaddedIndex(nPaddedEnd);
    // The tag's own navigator text is used first. A null result falls back below.
    RWCString soDescription = pTag->soGetExtraInformationForNavigator(51);
    if (soDescription.isNull())
      soDescription = pRead ? soFormat("%6d %s", nUnpaddedEnd - nUnpaddedStart + 1, pTag->soType_.data())
                            : pTag->soType_;
    apGotoItem_.append(new gotoItem(pContig, pRead, nPaddedStart, nPaddedEnd, nUnpaddedStart, nUnpaddedEnd,
                                    soDescription, true, nullptr));
  };
  // Read tags of each read come first, then the consensus tags; the sort at the end interleaves
  // them by position.
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[n];
    for (int t = 0; t < pRead->aTags_.length(); ++t)
      if (pRead->aTags_[t]->soType_ == soTagType) add(pRead->aTags_[t], pRead);
  }
  for (int t = 0; t < pContig->aConsensusTags_.length(); ++t)
    if (pContig->aConsensusTags_[t]->soType_ == soTagType) add(pContig->aConsensusTags_[t], nullptr);
  sortByPosition();
}

// ---- single-stranded and single-subclone regions ----

namespace {

// The padded range of a read that counts as coverage, or false for none.
bool bGetCoverageRange(const LocatedFragment* pRead, const sorvelParameters* pCP, int& nStart, int& nEnd) {
  // The range starts as the aligned stretch. Without low-quality ends, it is replaced by the
  // quality clip, and a read without a high-quality segment covers nothing. Without unaligned
  // ends, it is narrowed to the align clip. Example: stretch 1 to 600, quality 30 to 550 and clip
  // 40 to 560, with both flags off, give 40 to 550.
  if (pRead->bWholeReadUnaligned_) return false;
  nStart = pRead->nGetAlignStart();
  nEnd = pRead->nGetAlignEnd();
  if (!pCP->bSearchFunctionsUseLowQualityEndsOfReads_) {
    if (pRead->bNoHighQualitySegment_) return false;
    nStart = pRead->nQualityClipStart_;
    nEnd = pRead->nQualityClipEnd_;
  }
  if (!pCP->bSearchFunctionsUseUnalignedEndsOfReads_) {
    nStart = std::max(nStart, pRead->nAlignClipStart_);
    nEnd = std::min(nEnd, pRead->nAlignClipEnd_);
  }
  return nStart <= nEnd;
}

// The columns of the displayable range, index = padded position - first.
struct columns {
  // The span reaches from the lesser of the first displayable position and 1 to the greater of the
  // last displayable position and the length. Example: -20, 1010 and length 1000 give nFirst -20
  // and nSize 1031. A read outside it makes check throw ProgramLogicError rather than index out of
  // range.
  int nFirst = 0;
  int nLast = 0;
  explicit columns(Contig* pContig)
      : nFirst(std::min(pContig->nGetFirstDisplayableContigPos(), 1)),
        nLast(std::max(pContig->nGetLastDisplayableContigPos(), pContig->length())) {}
  size_t nSize() const { return static_cast<size_t>(nLast - nFirst + 1); }
  void check(const LocatedFragment* pRead, int nStart, int nEnd) const {
    if (nStart < nFirst || nEnd > nLast)
      throw ProgramLogicError("read " + pRead->soGetName() + " covers " + RWCString((long)nStart) + " to " +
                              RWCString((long)nEnd) + ", outside the contig's displayable range " +
                              RWCString((long)nFirst) + " to " + RWCString((long)nLast) + "\n");
  }
};

// Runs of qualifying consensus columns (pads passed over) as entries.
template <class Qualifies>
void appendRegions(Contig* pContig, const char* szLengthFormat, gotoList* pList, Qualifies bQualifies) {
  // Consensus pads neither open nor close a run, but pads inside one count in its length. Example:
  // qualifying 10 and 11, a pad at 12, qualifying 13, and not 14 give one entry 10 to 13 of length
  // 4.
  const Ntide* pCons = pContig->pNtides();
  int nStart = 0;
  int nEnd = 0;
  auto close = [&] {
    pList->apGotoItem_.append(pNewItem(pContig, nullptr, nStart, nEnd, soFormat(szLengthFormat, nEnd - nStart + 1)));
    nStart = 0;
  };
  for (int p = 1; p <= pContig->length(); ++p) {
    if (pCons[p - 1].cBase_ == '*') continue;
    if (bQualifies(p)) {
      if (nStart == 0) nStart = p;
      nEnd = p;
    } else if (nStart != 0) {
      close();
    }
  }
  if (nStart != 0) close();
}

}  // namespace

void appendSingleStrandedRegions(Contig* pContig, const char* szLengthFormat, gotoList* pList) {
  const sorvelParameters* pCP = pModelParameters();
  const columns cols(pContig);
  // Each column holds the bitwise OR of the read types of all reads covering it.
  std::vector<unsigned char> aKinds(cols.nSize(), 0);
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    const LocatedFragment* pRead = pContig->apLocatedFragment_[n];
    int nStart = 0, nEnd = 0;
    if (!bGetCoverageRange(pRead, pCP, nStart, nEnd)) continue;
    cols.check(pRead, nStart, nEnd);
    const unsigned char ucKind = pRead->ucGetReadType();
    for (int p = nStart; p <= nEnd; ++p) aKinds[p - cols.nFirst] |= ucKind;
  }
  appendRegions(pContig, szLengthFormat, pList, [&](int p) {
    const unsigned char uc = aKinds[p - cols.nFirst];
    // A column qualifies when nothing covers it, or when the OR of the covering reads' types is
    // exactly 1, 2, 4 or 8.
    return uc == 0 || uc == 1 || uc == 2 || uc == 4 || uc == 8;
  });
}

void appendSingleSubcloneRegions(Contig* pContig, const char* szLengthFormat, gotoList* pList) {
  const sorvelParameters* pCP = pModelParameters();
  const columns cols(pContig);
  // Template names become small numbers once, so that each column compares
  // numbers rather than names.
  std::unordered_map<std::string, int> aTemplateNumbers;
  // -1 marks a column that no read covers yet. aTwoSubclones is set once a second, different
  // template covers the column, and is never cleared.
  std::vector<int> aFirstTemplate(cols.nSize(), -1);
  std::vector<char> aTwoSubclones(cols.nSize(), 0);
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[n];
    int nStart = 0, nEnd = 0;
    if (!bGetCoverageRange(pRead, pCP, nStart, nEnd)) continue;
    cols.check(pRead, nStart, nEnd);
    const RWCString& soTemplate = pRead->soGetTemplateName();
    const int nTemplate =
        aTemplateNumbers.emplace(std::string(soTemplate.data(), soTemplate.length()), (int)aTemplateNumbers.size())
            .first->second;
    for (int p = nStart; p <= nEnd; ++p) {
      const size_t i = static_cast<size_t>(p - cols.nFirst);
      if (aFirstTemplate[i] < 0)
        aFirstTemplate[i] = nTemplate;
      else if (!aTwoSubclones[i] && aFirstTemplate[i] != nTemplate)
        aTwoSubclones[i] = 1;
    }
  }
  // A column qualifies when it is uncovered or only one template covers it.
  appendRegions(pContig, szLengthFormat, pList, [&](int p) { return !aTwoSubclones[p - cols.nFirst]; });
}

singleStrandedRegionsGotoList::singleStrandedRegionsGotoList(Contig* pContig) {
  // The length is padded to 5 characters before the text.
  appendSingleStrandedRegions(pContig, "%5d bp single strand/chem", this);
}

singleSubcloneRegionsGotoList::singleSubcloneRegionsGotoList(Contig* pContig) {
  // The same width as the single-stranded list, with the subclone text.
  appendSingleSubcloneRegions(pContig, "%5d bp single subclone", this);
}
