// Assembly-wide searches: each walks every contig, fills a navigation list
// and opens a navigator on it; the regions of high or low read depth; the
// repeat and low-consensus-quality lists.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "assembly.h"
#include "baseSegment.h"
#include "contig.h"
#include "findRepeat.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "modelWindows.h"
#include "oligoTag.h"
#include "problemGotoLists.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// Sets only the title and width; every other navigator field keeps its default.
navigatorRequest request(const RWCString& soTitle, int nColumns) {
  navigatorRequest r;
  r.soTitle = soTitle;
  r.nColumns = nColumns;
  return r;
}

// Consensus-only item: no read, and the unpadded bounds are derived from the padded ones.
gotoItem* pConsensusItem(Contig* pContig, int nPaddedStart, int nPaddedEnd, const RWCString& soDescription) {
  return new gotoItem(pContig, nullptr, nPaddedStart, nPaddedEnd, pContig->nUnpaddedIndex(nPaddedStart),
                      pContig->nUnpaddedIndex(nPaddedEnd), soDescription, true, nullptr);
}

// Button handler that forwards the chosen item and its navigator to the current assembly; it does
// nothing when none is current.
void cbTellQuelpNotToOverlapReadsDiscrepantAtThisLocation(const gotoItem* pItem, void* pNavigator) {
  if (Assembly* pAssembly = Assembly::pGetCurrentAssembly())
    pAssembly->userPushedTellQuelpToNotOverlapReadsDiscrepantAtThisLocation(pItem, pNavigator);
}

}  // namespace

void Assembly::navigateByDifferenceBetweenRecalculatedAndOriginalConsensus() {
  gotoList* pList = new gotoList;
  {
    // The busy notice is scoped to the block, so it ends before the navigator opens.
    modelBusyNotice busy;
    for (int c = 0; c < nNumContigs(); ++c)
      pGetContig(c)->appendListOfDifferencesBetweenRecalculatedAndOriginalConsensus(pList);
  }
  modelPopupNavigator(pList, request("Recalculated Quality Differences", 80));
}

// A finder driven by read qualities that found nothing in an assembly
// loaded without phd files says why: every read quality is then 0.
static void sayWhyNothingWasFoundIfQualitiesAreUnknown(void* pNavigator) {
  // Reads the global parameters directly; when none exist, or phd files are in use, nothing is
  // shown.
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (!pCP || pCP->bUsePhdFiles_) return;
  modelPopupInfoMessageOver(pNavigator, szReadQualitiesUnknownNote);
}

void Assembly::navigateByHighQualityDiscrepanciesInAllReads(bool bOmitMostPads) {
  gotoList* pList = new gotoList;
  {
    modelBusyNotice busy;
    for (int c = 0; c < nNumContigs(); ++c) {
      // Each contig's items are gathered into a temporary list and appended to the combined list.
      highQualityDiscrepancyGotoList contigList(pGetContig(c), true, bOmitMostPads);
      pList->appendAnotherList(&contigList);
    }
  }
  // Emptiness is checked before the list is handed to the navigator.
  const bool bNothingFound = pList->nGetNumGotoItems() == 0;
  void* pNavigator =
      modelPopupNavigator(pList, request(bOmitMostPads ? "High Quality Discrepancies (omitting in unaligned regions, "
                                                         "chimera tags, G dropouts, and most pads)"
                                                       : "High Quality Discrepancies (omitting in unaligned regions, "
                                                         "chimera tags, and G dropouts)",
                                         80));
  if (bNothingFound) sayWhyNothingWasFoundIfQualitiesAreUnknown(pNavigator);
}

void Assembly::navigateToUnalignedReads() {
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) {
      LocatedFragment* p = pContig->pLocatedFragmentGet(r);
      if (!p->bWholeReadUnaligned_) continue;
      // The item spans the read's alignment bounds, both padded and unpadded.
      pList->apGotoItem_.append(new gotoItem(pContig, p, p->nGetAlignStart(), p->nGetAlignEnd(),
                                             p->nGetAlignStartUnpadded(), p->nGetAlignEndUnpadded(), "", true,
                                             nullptr));
    }
  }
  modelPopupNavigator(pList, request("Unaligned Reads", 80));
}

void Assembly::navigateToUnalignedBaseSegments() {
  gotoList* pList = new gotoList;
  {
    modelBusyNotice busy;
    for (int c = 0; c < nNumContigs(); ++c) {
      Contig* pContig = pGetContig(c);
      for (int s = 0; s < pContig->baseSegArray_.length(); ++s) {
        BaseSegment* pSeg = pContig->baseSegArray_[s];
        LocatedFragment* p = pSeg->pLocFrag_;
        RWCString soDescription;
        // A segment inside the read's aligned clip range is skipped; one partly or wholly outside
        // it is listed with that range.
        if (p->bWholeReadUnaligned_)
          soDescription = "whole read is unaligned";
        else if (pSeg->nStartInConsensus_ >= p->nAlignClipStart_ && pSeg->nEndInConsensus_ <= p->nAlignClipEnd_)
          continue;
        else
          soDescription = "aligned region is from " + RWCString((long)p->nGetAlignClipStartUnpadded()) + " to " +
                          RWCString((long)p->nGetAlignClipEndUnpadded());
        pList->apGotoItem_.append(new gotoItem(pContig, p, pSeg->nStartInConsensus_, pSeg->nEndInConsensus_,
                                               pContig->nUnpaddedIndex(pSeg->nStartInConsensus_),
                                               pContig->nUnpaddedIndex(pSeg->nEndInConsensus_), soDescription, true,
                                               nullptr));
      }
    }
  }
  modelPopupNavigator(pList, request("Unaligned Base Segments", 80));
}

void Assembly::navigateByMultipleHighQualityDiscrepancies() {
  gotoList* pList = new gotoList;
  {
    modelBusyNotice busy;
    // Template arrays are set before any contig searches for discrepancies.
    setContigTemplateArrays();
    for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->findMultipleHighQualityDiscrepancies(pList);
    pList->sortByPosition();
  }
  const bool bNothingFound = pList->nGetNumGotoItems() == 0;
  navigatorRequest r = request("Multiple High Quality Discrepancies (excludes pads in consensus)", 80);
  r.soExtraButtonLabel = "Tell Quelp No Overlap";
  r.pfnExtraButton = cbTellQuelpNotToOverlapReadsDiscrepantAtThisLocation;
  void* pNavigator = modelPopupNavigator(pList, r);
  // The navigator is its own client data, so the extra button's handler receives it as pNavigator.
  if (pNavigator && getModelWindowHooks().pfnSetNavigatorClientData)
    getModelWindowHooks().pfnSetNavigatorClientData(pNavigator, pNavigator);
  // This notice is shown every time, whether or not anything was found.
  modelPopupInfoMessageOver(pNavigator,
                            "Multiple High Quality is obsolete and will be removed from Sorvel shortly.  Instead use "
                            "Search for Highly Discrepant Positions");
  if (bNothingFound) sayWhyNothingWasFoundIfQualitiesAreUnknown(pNavigator);
}

void Assembly::userPushedTellQuelpToNotOverlapReadsDiscrepantAtThisLocation(const gotoItem* pItem, void* pNavigator) {
  // The extra button can be pushed with no item selected.
  if (!pItem) {
    modelPopupErrorMessageOver(pNavigator, "you must click a position first");
    return;
  }
  pItem->pContig_->tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(pItem->nPaddedStart_);
  // After marking the location, the navigator advances so the next item can be handled at once.
  if (pNavigator && getModelWindowHooks().pfnNavigatorGotoNext) getModelWindowHooks().pfnNavigatorGotoNext(pNavigator);
}

void Assembly::navigateByCertainOligoTags(const RWCString& soOligo) {
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    for (int t = 0; t < pContig->aConsensusTags_.length(); ++t) {
      tag* pTag = pContig->aConsensusTags_[t];
      if (pTag->soType_ != "oligo") continue;
      // The cast holds because only tags of type "oligo" reach it; a tag matches when soOligo is a
      // substring of its name.
      if (static_cast<oligoTag*>(pTag)->soOligoName_.index(soOligo) < 0) continue;
      pList->apGotoItem_.append(pTag->pGetGotoItemForThisTag());
    }
  }
  if (pList->nGetNumGotoItems() == 0) {
    // The list is empty, so deleting it alone leaves no items behind.
    delete pList;
    modelPopupErrorMessage("no tags containing " + soOligo + " found");
    return;
  }
  // A single hit skips the navigator: the aligned reads window goes straight to it, or its
  // description is printed when that hook is absent.
  if (pList->nGetNumGotoItems() == 1) {
    gotoItem* pItem = pList->apGotoItem_[0];
    if (getModelWindowHooks().pfnGoToItemInAlignedReadsWindow)
      getModelWindowHooks().pfnGoToItemInAlignedReadsWindow(pItem);
    else
      printf("%s\n", pItem->soFullDescription_.data());
    // Here the item was never handed to a navigator, so the list and its items are freed together.
    deleteGotoListAndItems(pList);
    return;
  }
  pList->sortByPosition();
  modelPopupNavigator(pList, request("oligo tags containing " + soOligo, 75));
}

void Assembly::navigateByTagsFindStringInComment(const RWCString& soText) {
  // Searches both read tags and consensus tags, matching soText anywhere in the comment.
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) {
      LocatedFragment* p = pContig->pLocatedFragmentGet(r);
      for (int t = 0; t < p->aTags_.length(); ++t)
        if (p->aTags_[t]->soComment_.index(soText) >= 0)
          pList->apGotoItem_.append(p->aTags_[t]->pGetGotoItemForThisTag());
    }
    for (int t = 0; t < pContig->aConsensusTags_.length(); ++t)
      if (pContig->aConsensusTags_[t]->soComment_.index(soText) >= 0)
        pList->apGotoItem_.append(pContig->aConsensusTags_[t]->pGetGotoItemForThisTag());
  }
  if (pList->nGetNumGotoItems() == 0) {
    delete pList;
    modelPopupErrorMessage("no tags with comment containing " + soText);
    return;
  }
  pList->sortByPosition();
  modelPopupNavigator(pList, request("tags with comments containing " + soText, 75));
}

void Assembly::navigateByQuestionableConsensusBases() {
  sorvelParameters* pCP = pModelParameters();
  RWCString soAnswer;
  // Repeats until one of a, b, c or d is given; the answer is lowercased first, so "B" is
  // accepted.
  while (true) {
    soAnswer = soModelGetAnswerText(
        "which algorithm?",
        "would you like to calculate the best consensus base by:\n a) majority rule\n b) highest sum of quality "
        "values\n c) for each base, find highest read on each strand and sum these 2 qualities.  Then find base for "
        "which this sum is greatest.\n d) all of these\n (type a, b, c, or d)");
    for (size_t n = 0; n < static_cast<size_t>(soAnswer.length()); ++n) soAnswer[n] = (char)tolower((unsigned char)soAnswer[n]);
    if (soAnswer == "a" || soAnswer == "b" || soAnswer == "c" || soAnswer == "d") break;
    modelPopupErrorMessage("you must answer a, b, c or d");
    // without a way to ask, there is no answer to wait for
    if (!getModelWindowHooks().pfnGetAnswerText) return;
  }
  navigatorRequest r = request("Questionable Consensus Bases", 80);
  // The chosen method goes into the shared parameters before any contig builds its list.
  if (soAnswer == "a") {
    pCP->soQuestionableConsensusMethod_ = "majorityRule";
    r.soHeading1 = "majority rule--which base is found in most reads";
  } else if (soAnswer == "b") {
    pCP->soQuestionableConsensusMethod_ = "sumQualities";
    r.soHeading1 = "for each of ACGT*, add the qualities.  Use base of greatest sum";
  } else if (soAnswer == "c") {
    pCP->soQuestionableConsensusMethod_ = "sumBestQualityEachStrand";
    r.soHeading1 = "for each of ACGT*, add highest quality on each strand.  Use base of greatest sum";
  } else {
    pCP->soQuestionableConsensusMethod_ = "all";
    r.soHeading1 =
        "sum of qualities: \"sumqual\", sum of best quality on each strand: \"strandql\", majority rule: \"majority\"";
    r.soHeading2 = "if listed, it disagrees with consensus; if \"missing\", it agrees with the consensus";
  }
  pCP->bNavigateByQuestionableConsensusBasesIncludePads_ = bModelGetAnswerYesNo("do you want to include indels in the list?");
  // The busy notice lasts to the end of the function, so it also covers opening the navigator.
  modelBusyNotice busy;
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->appendListOfQuestionableConsensusBases(pList);
  modelPopupNavigator(pList, r);
}

// Appends to pTags without clearing it, read tags before consensus tags for each contig.
void Assembly::findAllTagsOfAType(const RWCString& soTagType, RWTPtrOrderedVector<tag>* pTags) {
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) {
      LocatedFragment* p = pContig->pLocatedFragmentGet(r);
      for (int t = 0; t < p->aTags_.length(); ++t)
        if (p->aTags_[t]->soType_ == soTagType) pTags->append(p->aTags_[t]);
    }
    for (int t = 0; t < pContig->aConsensusTags_.length(); ++t)
      if (pContig->aConsensusTags_[t]->soType_ == soTagType) pTags->append(pContig->aConsensusTags_[t]);
  }
}

// ---- depth regions ----

void Assembly::getHighOrLowDepthOfCoverageRegions(bool bHighDepth, int nMinQuality, int nThreshold,
                                                  gotoList*& pGotoList) {
  // Depth is found with a difference array. Each run of qualifying bases in a read adds +1 where
  // it starts and -1 just after it ends, and a running sum gives the depth. Example: L=9 and a
  // read clipped 5..9 whose base at 7 fails give +1@5, -1@7, +1@8, -1@10, hence depth 1 at 5, 6, 8
  // and 9 and 0 at 7.
  modelBusyNotice busy;
  pGotoList = new gotoList;
  const int nCoalesce = pModelParameters()->nNavigateByHighOrLowDepthCoalesceRegionsIfThisClose_;
  struct region {
    int nStart, nEnd, nMin, nMax;
  };
  std::vector<int> aChanges;
  std::vector<region> aRegions;
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    const int L = pContig->length();
    // The two extra slots let index nTo+1 reach L+1 when a run ends at the contig end.
    aChanges.assign((size_t)L + 2, 0);
    for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) {
      LocatedFragment* p = pContig->pLocatedFragmentGet(r);
      if (p->bWholeReadUnaligned_) continue;
      // Clipping to 1..L keeps a read's clip range from indexing outside the array.
      const int nFrom = std::max(p->nAlignClipStart_, 1);
      const int nTo = std::min(p->nAlignClipEnd_, L);
      bool bInRun = false;
      for (int x = nFrom; x <= nTo; ++x) {
        int q = p->ntGetFragFromConsPos(x).ucGetQuality();
        if (q == 98) q = 0;
        if (q == 99) q = 60;
        const bool bCounts = q >= nMinQuality;
        if (bCounts && !bInRun) ++aChanges[(size_t)x];
        if (!bCounts && bInRun) --aChanges[(size_t)x];
        bInRun = bCounts;
      }
      // A run still open at nTo closes just past it.
      if (bInRun) --aChanges[(size_t)nTo + 1];
    }
    aRegions.clear();
    int nDepth = 0;
    bool bIn = false;
    for (int x = 1; x <= L; ++x) {
      nDepth += aChanges[(size_t)x];
      // High depth means at least nThreshold; low depth means at most nThreshold, so depth 0
      // qualifies.
      const bool bQualifies = bHighDepth ? nDepth >= nThreshold : nDepth <= nThreshold;
      if (bQualifies) {
        // A new region starts only where the previous position did not qualify.
        if (!bIn) aRegions.push_back({x, x, nDepth, nDepth});
        region& g = aRegions.back();
        g.nEnd = x;
        g.nMin = std::min(g.nMin, nDepth);
        g.nMax = std::max(g.nMax, nDepth);
      }
      bIn = bQualifies;
    }
    // Merging runs from the back, so erasing index k never shifts a region still to be visited,
    // and a merged region is compared again with the one before it. Example: nCoalesce=10,
    // [100,120] and [128,140] satisfy 120+10 >= 128 and become [100,140].
    for (size_t k = aRegions.size(); k-- > 1;) {
      region& a = aRegions[k - 1];
      const region& b = aRegions[k];
      if ((long long)a.nEnd + nCoalesce >= b.nStart) {
        a.nEnd = b.nEnd;
        a.nMin = std::min(a.nMin, b.nMin);
        a.nMax = std::max(a.nMax, b.nMax);
        aRegions.erase(aRegions.begin() + (long)k);
      }
    }
    // Room is made for all of this contig's regions before they are appended.
    pGotoList->apGotoItem_.increaseButNotDecreaseMaxLength((size_t)(pGotoList->nGetNumGotoItems() + (int)aRegions.size()));
    for (const region& g : aRegions)
      pGotoList->apGotoItem_.append(pConsensusItem(
          pContig, g.nStart, g.nEnd, "read depth " + RWCString((long)g.nMin) + "-" + RWCString((long)g.nMax)));
  }
}

// ---- repeats and low-consensus-quality lists ----

void Assembly::showMicrosatellites() {
  // The padded-position arrays must be current before nPaddedIndex is used below.
  setAllPaddedPositionsArrays();
  gotoList* pList = new gotoList;
  const int nMinScore = pModelParameters()->nPelorunMinSmithWatermanScoreOfARun_;
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    int nLength = 0;
    std::unique_ptr<char[]> szConsensus(pContig->szGetUnpaddedConsensus(nLength, 4));
    char* sz = szConsensus.get();
    // Four 'x' characters follow the consensus, and n counts them as part of the searched text.
    strcpy(sz + nLength, "xxxx");
    const int n = nLength + 4;
    while (true) {
      int nScore = 0, r = 0, col = 0;
      // Finds the best-scoring repeat in what is still unmasked; the loop ends once the best score
      // is below the minimum.
      findRepeat(sz, n, &nScore, &r, &col);
      if (nScore < nMinScore) break;
      int a = 0, b = 0;
      RWCString so1, so2, so3;
      findAlignment(sz, n, nScore, r, col, &a, &b, so1, so2, so3);
      printf("\n\n%s  score = %d\n", pContig->soGetName().data(), nScore);
      int nUpper = a + 1, nLower = b + 1;
      // Prints the alignment in blocks of 50 columns. The numbers at each side count only
      // characters other than '*': a block starting at 11 with three '*' in its top row prints 11
      // … 57.
      for (size_t k = 0; k < static_cast<size_t>(so1.length()); k += 50) {
        const size_t m = std::min<size_t>(50, so1.length() - k);
        RWCString s1 = so1(k, m), s2 = so2(k, m), s3 = so3(k, m);
        const int nUpperStart = nUpper, nLowerStart = nLower;
        for (size_t i = 0; i < m; ++i) {
          if (s1[i] != '*') ++nUpper;
          if (s3[i] != '*') ++nLower;
        }
        printf("%-9d   %s   %-9d\n", nUpperStart, s1.data(), nUpper - 1);
        printf("            %s\n", s2.data());
        printf("%-9d   %s   %-9d\n", nLowerStart, s3.data(), nLower - 1);
        printf("\n\n");
      }
      // Clamped to nLength so the trailing padding never falls inside the listed region.
      const int nLast = std::min(r + 1, nLength);
      pList->apGotoItem_.append(new gotoItem(pContig, nullptr, pContig->nPaddedIndex(a + 1), pContig->nPaddedIndex(nLast),
                                             a + 1, nLast, RWCString((long)nScore), true, nullptr));
      bool bChanged = false;
      // Masking the found stretch with 'x' makes the next search find a different repeat; when
      // nothing was left to mask, the loop stops instead of finding the same one forever.
      for (int i = a; i < nLast; ++i)
        if (sz[i] != 'x') {
          sz[i] = 'x';
          bChanged = true;
        }
      if (!bChanged) break;
    }
  }
  pList->sortByPosition();
  modelPopupNavigator(pList, request("Microsatellites", 80));
}

void Assembly::showMononucleotideRichRegions() {
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) {
    bool bFound = false;
    // Each contig is searched over its whole unpadded range; the found flag is not used.
    pGetContig(c)->addMononucleotideRichRegionsToList(pList, 1, pGetContig(c)->nGetUnpaddedEndIndex(), true, bFound);
  }
  modelPopupNavigator(pList, request("Mononucleotide-Rich Regions", 75));
}

void Assembly::showDinucleotideRichRegions() {
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) {
    bool bFound = false;
    pGetContig(c)->addDinucleotideRichRegionsToList(pList, 1, pGetContig(c)->nGetUnpaddedEndIndex(), true, bFound);
  }
  modelPopupNavigator(pList, request("Dinucleotide-Rich Regions", 75));
}

void Assembly::showRunsCausingLCQs() {
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->addRunsAndMicrosatellitesCausingLCQs(pList, false);
  pList->sortByPosition();
  modelPopupNavigator(pList, request("Runs and Microsatellites Causing Low Consensus Quality Regions", 75));
}

void Assembly::showRunsAndStopsCausingLCQs() {
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) {
    // Stops come before runs for each contig; the final sort interleaves them by position.
    pGetContig(c)->addStopsCausingLCQs(pList, true);
    pGetContig(c)->addRunsAndMicrosatellitesCausingLCQs(pList, false);
  }
  pList->sortByPosition();
  modelPopupNavigator(pList, request("Runs and Stops Causing Low Consensus Quality Regions", 75));
}

void Assembly::showStopsCausingLCQs() {
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->addStopsCausingLCQs(pList, true);
  pList->sortByPosition();
  modelPopupNavigator(pList, request("Stops Causing Low Consensus Quality Regions", 75));
}

void Assembly::showEditableLowConsensusQualityRegions() {
  // Trace on standard error each time the list is built.
  fprintf(stderr, "in showEditableLowConsensusQualityRegions\n");
  gotoList* pList = new gotoList;
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->addEditableSites(pList);
  modelPopupNavigator(pList, request("Editable Low Consensus Quality Regions", 75));
}
