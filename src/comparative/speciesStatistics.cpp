// Columns for groups of species, the statistics of good-hit reads and the
// comparisons of forward and reverse reads.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "ancestralTrees.h"
#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "speciesColumns.h"
#include "speciesMasks.h"
#include "speciesTree.h"
#include "vekValVector.h"
#include "vek_exception.h"

namespace {

// Every setting read in this file comes through this accessor.
const sorvelParameters* pParameters() { return pModelParameters(); }

// A read whose name breaks the rule of an analysis ends the run.
[[noreturn]] void failOnReadName(int nLine, const char* szExpression, LocatedFragment* pRead, const char* szWhy) {
  // The message joins the read's name, its contig's name and szWhy, e.g. "the name of read X of
  // contig Y ends in neither .f nor .r". The caller passes its own __LINE__, so the line reported
  // is that of the broken rule.
  failAnalysisAssertion(vekBaseName(__FILE__), nLine, szExpression,
                        "the name of read " + pRead->soName_ + " of contig " + pRead->pContig_->soGetName() + " " +
                            szWhy);
}

}  // namespace

// An empty list passes. The bound matters because countColumnsForGroupsOfSpecies gives each
// species one bit of an unsigned mask and keeps a count for each of the 1 << nSpecies groups, so
// the table doubles with every species.
void checkSpeciesListForGroups(const autoReport* pReport) {
  const int nSpecies = pReport->aArrayOfSpecies_.length();
  if (nSpecies > nMostSpeciesInGroups)
    throw InputDataError("sorvel.autoReportSpecies names " + RWCString((long)nSpecies) +
                         " species, but sorvel.autoReportCountColumnsForGroupsOfSpecies writes a line for every "
                         "group of them and takes at most " +
                         RWCString((long)nMostSpeciesInGroups) + "\n");
}

// Runs in two passes over the species list. The first finds the columns where the human read, or
// some species' combined forward-and-reverse read, has a base, and deletes every other column. The
// second, on the shortened contig, records in one mask per column which species' combined read
// reaches it, and the masks are then summed into a count for each nonempty group.
void countColumnsForGroupsOfSpecies(Contig* pContig, autoReport* pReport) {
  checkSpeciesListForGroups(pReport);
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const goodReadList& good = getGoodReadList(pParameters()->filAutoReportGoodHitReads_);
  const int nSpecies = aSpecies.length();
  int L = pContig->length();
  // Index 0 is unused, so aKeep[p] matches the 1-based column p. A column stays at 0, and is
  // deleted, only when no species' reads mark it.
  std::vector<char> aKeep(L + 1, 0);
  // an array the base caller could not give is taken as it is
  readArrays arrays(readArrays::eFailedArrayTakenAsItIs);
  for (int k = 0; k < nSpecies; ++k) {
    LocatedFragment *pHuman, *pF, *pR;
    chooseGroupReads(pContig, aSpecies[k], good, pHuman, pF, pR);
    // Returning here leaves the contig unchanged, since columns are deleted only after this loop.
    if (!pHuman) return;
    // the same human read for every species: checked once, before anything changes
    if (k == 0) assertHumanReadAlignedEverywhere(pContig, pHuman);
    for (LocatedFragment* p : {pF, pR})
      if (p) arrays.add(p);
    // A column is kept when the human read has a base there, or when this species' combined
    // forward and reverse read gives a base that is not a pad. A combined pad alone does not keep
    // it.
    for (int p = 1; p <= L; ++p) {
      if (cReadBase(pHuman, p) != '*') aKeep[p] = 1;
      char cBase = 0;
      int nQuality = -666;
      if (bGetCombinedReadAtBase(pF, pF ? arrays.pOf(pF) : nullptr, pR, pR ? arrays.pOf(pR) : nullptr, p, cBase,
                                 nQuality) &&
          cBase != '*')
        aKeep[p] = 1;
    }
  }
  // With no species the loop above marked nothing, so deleting now would remove every column.
  if (nSpecies == 0) return;
  deleteColumnsNotKept(pContig, aKeep, arrays);
  // Deletion shortens the contig, so the length and the column numbers are taken afresh. The reads
  // are chosen again for the same reason, and their arrays are looked up through the same
  // readArrays.
  L = pContig->length();
  // the species of list place k have bit 1 << k (k < nMostSpeciesInGroups)
  std::vector<unsigned> aMask(L + 1, 0);
  for (int k = 0; k < nSpecies; ++k) {
    LocatedFragment *pHuman, *pF, *pR;
    chooseGroupReads(pContig, aSpecies[k], good, pHuman, pF, pR);
    // Unlike the first pass, the bit is set whenever the combined read yields a base, a pad
    // included, so a species can count in a column where it has only a pad.
    for (int p = 1; p <= L; ++p) {
      char cBase = 0;
      int nQuality = -666;
      if (bGetCombinedReadAtBase(pF, pF ? arrays.pOf(pF) : nullptr, pR, pR ? arrays.pOf(pR) : nullptr, p, cBase,
                                 nQuality))
        aMask[p] |= 1u << k;
    }
  }
  // The count of a group is the number of columns whose mask holds all its
  // bits: the columns of each mask are counted once, and each mask's count
  // is then added to every group it holds, one species bit at a time.
  const unsigned nMasks = 1u << nSpecies;
  std::vector<int> aCount(nMasks, 0);  // none exceeds the number of columns
  // Columns are first counted by their exact mask. Columns that no species reaches land in
  // aCount[0], which is never written out.
  for (int p = 1; p <= L; ++p) ++aCount[aMask[p]];
  // Take two species with exact counts 3 for mask 1, 2 for mask 2 and 4 for mask 3. Bit 0 adds 4
  // to mask 2, giving 6; bit 1 adds 4 to mask 1, giving 7. The lines written are species 0: 7,
  // species 1: 6, both: 4.
  for (int k = 0; k < nSpecies; ++k)
    for (unsigned g = 0; g < nMasks; ++g)
      if (!(g & (1u << k))) aCount[g] += aCount[g | (1u << k)];
  FILE* pOut = pReportOut();
  fprintf(pOut, "columnOfSpecies {\n");
  // g starts at 1, so the empty group is not written. Each line names the group's species in list
  // order, separated by single spaces, and then gives its count.
  for (unsigned g = 1; g < nMasks; ++g) {
    RWCString soLabel;
    for (int k = 0; k < nSpecies; ++k)
      if (g & (1u << k)) soLabel += (soLabel.isNull() ? "" : " ") + aSpecies[k];
    fprintf(pOut, "%s %d\n", soLabel.data(), aCount[g]);
  }
  fprintf(pOut, "} columnOfSpecies\n");
}

// ---- good-hit read statistics ----

namespace {

// Walks a read's columns from nFrom to nTo with its position in its own
// orientation (a pad keeps the position of the last base passed).
template <class F>
void walkWithReadPosition(LocatedFragment* pRead, int nFrom, int nTo, F f) {
  const int nStep = pRead->bComplemented_ ? -1 : 1;
  // The walk starts one step before the read position of nFrom, so the first base passed brings
  // nPos back to that position. For a complemented read the step is -1, and positions fall as
  // columns rise. Example: an uncomplemented read whose base at nFrom is read position 10 starts
  // at 9 and hands f the values 10, 11, ... as bases are passed.
  int nPos = pRead->nOrientedUnpaddedFragPosFromConsPos(nFrom) - nStep;
  for (int c = nFrom; c <= nTo; ++c) {
    if (cReadBase(pRead, c) != '*') nPos += nStep;
    f(c, nPos);
  }
}

// The test is an exact comparison with -1.0f. An index outside the vector's start..end range gives
// false rather than being read, so positions before the first base or past the last never count.
bool bSingleSignalArea(const vekValVector<float>& a, int nPos) {
  return nPos >= a.nGetStartIndex() && nPos <= a.nGetEndIndex() && a[nPos] == -1.0f;
}

}  // namespace

// Tallies every single-signal position in the aligned range of good non-human reads that are not
// wholly unaligned. Each position is sorted by quality, by whether the column lies in the read's
// high-quality segment and by whether the read agrees with the consensus, and one row is written
// per quality.
void compareHQSWithLQS(Contig* pContig, autoReport*) {
  const goodReadList& good = getGoodReadList(soFixedGoodReadFile());
  // [quality 0..100][inside the high-quality segment][agrees]
  std::vector<unsigned> aTable(101 * 4, 0);
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    if (bNameContains(p, "HSap") || p->bWholeReadUnaligned_ || !good.bContains(p->soName_)) continue;
    auto areas = relativeAreasOf(
        p, vekBaseName(__FILE__), __LINE__,
        "pLocFrag->bGetSingleSignalRelativeAreas( paRelativeAreasOfUncalledBases )");
    walkWithReadPosition(p, p->nAlignClipStart_, p->nAlignClipEnd_, [&](int c, int nPos) {
      if (!bSingleSignalArea(*areas, nPos)) return;
      const Ntide nt = ntReadBase(p, c);
      const char cCons = pContig->ntGetCons(c).cBase_;
      // A pad in both the read and the consensus is no base to compare. A pad against a consensus
      // base, or a base against a consensus pad, counts as a disagreement.
      if (nt.cBase_ == '*' && cCons == '*') return;
      const int q = nt.ucQuality_ > 100 ? 100 : nt.ucQuality_;
      // Qualities above 100 are folded into row 100. Example: a quality-30 base inside the
      // high-quality segment that disagrees adds to cell 30 * 4 + 2 + 0 = 122. That is the third
      // number of row 30, the heading's high-quality dis column.
      ++aTable[q * 4 + (bIsInHighQualitySegmentOfRead(p, c) ? 2 : 0) + (nt.cBase_ == cCons ? 1 : 0)];
    });
  }
  FILE* pOut = pReportOut();
  fprintf(pOut, "quality low quality    high quality\n");
  fprintf(pOut, "        dis  agree     dis  agree\n");
  fprintf(pOut, "compareHQSAndLQS {\n");
  for (int q = 0; q <= 100; ++q) {
    const unsigned* a = &aTable[q * 4];
    // every quality a base can have has its row; 100 is written when used
    if (q == 100 && !(a[0] || a[1] || a[2] || a[3])) break;
    fprintf(pOut, "%d %u %u %u %u\n", q, a[0], a[1], a[2], a[3]);
  }
  fprintf(pOut, "} compareHQSAndLQS\n");
}

// Lists the bases of good non-human reads that lie inside both the aligned and the quality-clipped
// ranges, have quality 6 or less, lie in a single-signal area and differ from the consensus. Each
// line gives the contig, the read, the unpadded consensus position and the quality.
void lowQualityBasesInHQS(Contig* pContig, autoReport*) {
  const goodReadList& good = getGoodReadList(soFixedGoodReadFile());
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    if (bNameContains(p, "HSap") || p->bWholeReadUnaligned_ || !good.bContains(p->soName_)) continue;
    auto areas = relativeAreasOf(
        p, vekBaseName(__FILE__), __LINE__,
        "pLocFrag->bGetSingleSignalRelativeAreas( paRelativeAreasOfUncalledBases )");
    const int nFrom = std::max(p->nAlignClipStart_, p->nQualityClipStart_);
    const int nTo = std::min(p->nAlignClipEnd_, p->nQualityClipEnd_);
    // The two ranges may not overlap, e.g. aligned 50..80 with quality 90..120, and then the read
    // has nothing to check.
    if (nFrom > nTo) continue;
    walkWithReadPosition(p, nFrom, nTo, [&](int c, int nPos) {
      const Ntide nt = ntReadBase(p, c);
      if (nt.ucQuality_ > 6 || !bSingleSignalArea(*areas, nPos)) return;
      // A read pad against a consensus pad counts as agreement and is not listed.
      if (nt.cBase_ == pContig->ntGetCons(c).cBase_) return;
      fprintf(pReportOut(), "HQS low quality ss discrepant: %s %s %d %d\n", pContig->soGetName().data(),
              p->soName_.data(), pContig->nUnpaddedIndex(c), (int)nt.ucQuality_);
    });
  }
}

// Counts, over good non-human reads, the non-pad bases in each read's aligned range and how many
// of them lie in its high-quality segment. Both totals for the contig are written on one line.
void highQualitySegmentData(Contig* pContig, autoReport*) {
  const goodReadList& good = getGoodReadList(soFixedGoodReadFile());
  int nAligned = 0, nHQS = 0;
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    if (bNameContains(p, "HSap") || !good.bContains(p->soName_)) continue;
    for (int c = p->nAlignClipStart_; c <= p->nAlignClipEnd_; ++c) {
      if (cReadBase(p, c) == '*') continue;
      ++nAligned;
      if (bIsInHighQualitySegmentOfRead(p, c)) ++nHQS;
    }
  }
  fprintf(pReportOut(), "aligned bases: %d aligned hqs bases: %d\n", nAligned, nHQS);
}

namespace {

// The match-or-predecessor binary search, on a list that may not be sorted.
int nMatchOrPredecessor(const std::vector<RWCString>& a, const RWCString& so) {
  // The loop keeps a[nLow] <= so < a[nHigh]; the early return for so at or past the last entry
  // lets it assume the upper half. On a sorted list nLow ends as the last entry not greater than
  // so. With a = {b, d, f}, "a" gives -1, "d" and "e" give 1, and "g" gives 2. On an unsorted list
  // the search can end beside an entry equal to so and miss it.
  if (a.empty() || so < a[0]) return -1;
  const int nLast = (int)a.size() - 1;
  if (!(so < a[(size_t)nLast])) return nLast;
  int nLow = 0, nHigh = nLast;
  while (nHigh - nLow > 1) {
    const int nMid = (nLow + nHigh) / 2;
    if (so < a[(size_t)nMid])
      nHigh = nMid;
    else
      nLow = nMid;
  }
  return nLow;
}

}  // namespace

// Counts the contig's reads, leaving out HSap reads and names holding "b.", that the search finds
// in the good-read list. It counts first in the list's own order and then after sorting. A search
// succeeds only on a name that is in the list, and on the sorted list it finds every such name. So
// the first count never exceeds the second, and the gap shows how many reads the unsorted order
// hides.
void countReadsDueToBugInGoodReads(Contig* pContig, autoReport*) {
  const goodReadList& good = getGoodReadList(soFixedGoodReadFile());
  std::vector<RWCString> aList;
  for (int n = 0; n < good.aNames_.length(); ++n) aList.push_back(good.aNames_[n]);
  int aCounts[2] = {0, 0};
  for (int nPass = 0; nPass < 2; ++nPass) {
    // The sort works on the copy in aList; stable_sort keeps duplicate names in their list order.
    if (nPass == 1) std::stable_sort(aList.begin(), aList.end());
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* p = pContig->apLocatedFragment_[r];
      if (bNameContains(p, "HSap") || bNameContains(p, "b.")) continue;
      const int n = nMatchOrPredecessor(aList, p->soName_);
      if (n >= 0 && aList[(size_t)n] == p->soName_) ++aCounts[nPass];
    }
  }
  fprintf(pReportOut(), "good reads with bug: %d without bug: %d\n", aCounts[0], aCounts[1]);
}

// ---- forward and reverse reads ----

void singleSignalOrQuality(Contig* pContig, autoReport* pReport) {
  // Handles each species that has a human read and both a forward and a reverse read, all of them
  // good. It lists the columns where the two strands call different bases, each at quality T or
  // more, and where quality and single signal point opposite ways. There the higher-quality read
  // is not single-signal while the lower-quality one is.
  const goodReadList& good = getGoodReadList(soFixedGoodReadFile());
  const int T = pParameters()->nQualityThresholdForFindingHighQualityDiscrepancies_;
  for (int k = 0; k < pReport->aArrayOfSpecies_.length(); ++k) {
    const RWCString& soS = pReport->aArrayOfSpecies_[k];
    LocatedFragment *pHuman = nullptr, *pF = nullptr, *pR = nullptr;
    bool bSkip = false;
    // The scan stops at the first species read missing from the good-read list, and the species is
    // then skipped. Reads ending "b.r" are passed over with a note on standard error. Of several
    // forward or reverse reads the last wins, and the human read is the last HSap read, whatever
    // the species.
    for (int r = 0; r < pContig->apLocatedFragment_.length() && !bSkip; ++r) {
      LocatedFragment* p = pContig->apLocatedFragment_[r];
      if (bNameContains(p, "HSap")) {
        pHuman = p;
        continue;
      }
      if (!bNameContains(p, soS)) continue;
      if (bNameEndsWith(p, "b.r")) {
        std::cerr << "ignoring read " << p->soName_.data() << std::endl;
        continue;
      }
      if (!good.bContains(p->soName_)) {
        bSkip = true;
      } else if (bNameEndsWith(p, ".f")) {
        pF = p;
      } else if (bNameEndsWith(p, ".r")) {
        pR = p;
      } else {
        failOnReadName(__LINE__, "false", p, "ends in neither .f nor .r");
      }
    }
    if (bSkip || !pHuman || !pF || !pR) continue;
    std::unique_ptr<vekValVector<float>> areasF, areasR;
    getRelativeAreasOfStrands(pF, pR, vekBaseName(__FILE__), __LINE__, areasF, areasR);
    if (pF->bWholeReadUnaligned_ || pR->bWholeReadUnaligned_) continue;
    // Only columns inside both reads' aligned and quality-clipped ranges are compared. When these
    // do not overlap, nFrom exceeds nTo and nothing is listed.
    const int nFrom = std::max({pF->nAlignClipStart_, pR->nAlignClipStart_, pF->nQualityClipStart_,
                                pR->nQualityClipStart_});
    const int nTo = std::min({pF->nAlignClipEnd_, pR->nAlignClipEnd_, pF->nQualityClipEnd_, pR->nQualityClipEnd_});
    for (int c = nFrom; c <= nTo; ++c) {
      const Ntide ntF = ntReadBase(pF, c), ntR = ntReadBase(pR, c);
      if (ntF.cBase_ == ntR.cBase_ || ntF.ucQuality_ < T || ntR.ucQuality_ < T) continue;
      const bool bFSingle = bSingleSignalArea(*areasF, pF->nOrientedUnpaddedFragPosFromConsPos(c));
      const bool bRSingle = bSingleSignalArea(*areasR, pR->nOrientedUnpaddedFragPosFromConsPos(c));
      const char cCons = pContig->ntGetCons(c).cBase_;
      // The two bases differ here, so at most one read agrees with the consensus; pAgrees stays
      // null when neither does.
      LocatedFragment* pAgrees = ntF.cBase_ == cCons ? pF : (ntR.cBase_ == cCons ? pR : nullptr);
      int nDiff;
      LocatedFragment *pHigh, *pLow;
      // Equal qualities, or single-signal flags that do not oppose the quality order, skip the
      // column. Example: forward quality 40 with no single signal and reverse quality 25 with
      // single signal give nDiff 15, with the forward read as high and the reverse as low.
      if (ntF.ucQuality_ > ntR.ucQuality_ && !bFSingle && bRSingle) {
        nDiff = ntF.ucQuality_ - ntR.ucQuality_;
        pHigh = pF;
        pLow = pR;
      } else if (ntR.ucQuality_ > ntF.ucQuality_ && !bRSingle && bFSingle) {
        nDiff = ntR.ucQuality_ - ntF.ucQuality_;
        pHigh = pR;
        pLow = pF;
      } else {
        continue;
      }
      fprintf(pReportOut(), "ss/quality diff: %d high agrees: %s low agrees: %s unpadded: %d %s %s\n", nDiff,
              pAgrees == pHigh ? "true" : "false", pAgrees == pLow ? "true" : "false", pContig->nUnpaddedIndex(c),
              soS.data(), pContig->soGetName().data());
    }
  }
}

// Needs a contig of exactly one forward and one reverse good read in opposite orientations. For
// each column in both reads' aligned and quality-clipped ranges where both single-signal arrays
// hold 's', it writes whether the bases agree, both qualities, the unpadded position and the
// contig name.
void compareTopAndBottomStrandsNoHuman(Contig* pContig, autoReport*) {
  const goodReadList& good = getGoodReadList(soFixedGoodReadFile());
  FILE* pOut = pReportOut();
  // A wrong read count, a read outside the good list or matching orientations each write a message
  // and return. A name ending in neither .f nor .r, or two reads with the same ending, end the
  // run.
  if (pContig->apLocatedFragment_.length() != 2) {
    fprintf(pOut, "something wrong:  not 2 reads in contig\n");
    return;
  }
  LocatedFragment *pF = nullptr, *pR = nullptr;
  for (int r = 0; r < 2; ++r) {
    LocatedFragment* p = pContig->apLocatedFragment_[r];
    if (!good.bContains(p->soName_)) {
      fprintf(pOut, "%s is not a good read", p->soName_.data());
      return;
    }
    if (bNameEndsWith(p, ".f"))
      pF = p;
    else if (bNameEndsWith(p, ".r"))
      pR = p;
    else
      failOnReadName(__LINE__, "false", p, "ends in neither .f nor .r");
  }
  if (!pF || !pR)
    failAnalysisAssertion(vekBaseName(__FILE__), __LINE__, "pForwardRead && pReverseRead",
                          "the two reads of contig " + pContig->soGetName() + " are not a forward and a reverse read");
  if (pF->bComplemented_ == pR->bComplemented_) {
    fprintf(pOut, "something wrong: forward and reverse are in same orientation");
    return;
  }
  // the arrays as the base caller gave them, whether it could or not
  std::unique_ptr<VEKValOrderedOffsetVector<char>> aF(pSingleSignalArrayAsItIs(pF));
  std::unique_ptr<VEKValOrderedOffsetVector<char>> aR(pSingleSignalArrayAsItIs(pR));
  if (pF->bWholeReadUnaligned_ || pR->bWholeReadUnaligned_) return;
  const int nFrom =
      std::max({pF->nAlignClipStart_, pR->nAlignClipStart_, pF->nQualityClipStart_, pR->nQualityClipStart_});
  const int nTo = std::min({pF->nAlignClipEnd_, pR->nAlignClipEnd_, pF->nQualityClipEnd_, pR->nQualityClipEnd_});
  if (nFrom > nTo) return;
  // Columns are 1-based; a column beyond the array's length gives false instead of being read.
  auto bSingle = [](VEKValOrderedOffsetVector<char>* a, int c) { return c >= 1 && c <= a->length() && (*a)[c] == 's'; };
  fprintf(pOut, "compareTopAndBottomStrandsNoHuman {\n");
  for (int c = nFrom; c <= nTo; ++c)
    if (bSingle(aF.get(), c) && bSingle(aR.get(), c))
      fprintf(pOut, "%s %d %d %d %s\n", cReadBase(pF, c) == cReadBase(pR, c) ? "agree" : "disagree", nReadQuality(pF, c),
              nReadQuality(pR, c), pContig->nUnpaddedIndex(c), pContig->soGetName().data());
  fprintf(pOut, "} compareTopAndBottomStrandsNoHuman\n");
}

// ---- acceptable columns with none on the left ----

void countAcceptableColumnsWithNoneOnLeft(Contig* pContig, autoReport* pReport) {
  // For each species, counts its acceptable columns, those whose left neighbour is not acceptable
  // for it, and those that lie at an end or have such a neighbour on either side. The edge count
  // is then taken again over columns acceptable for any species. Example: a species acceptable in
  // columns 3, 4 and 5 of 10 gives 3 acceptable, 1 with none on the left (3) and 2 with none on
  // one side (3 and 5).
  flankedColumnSets sets;
  if (!bGetFlankedColumnSets(pContig, pReport, sets)) return;
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  const int nSpecies = aSpecies.length();
  const int N = sets.N;
  const std::vector<unsigned char>& aAcceptable = sets.aAcceptable;
  FILE* pOut = pReportOut();
  fprintf(pOut, "printFlankedColumns {\n");
  fprintf(pOut, "order of species: HSap");
  for (int k = 0; k < nSpecies; ++k) fprintf(pOut, " %s", aSpecies[k].data());
  fprintf(pOut, "\n");
  // bIn answers false outside 1..N, so neighbours 0 and N + 1 count as not acceptable without
  // being read.
  auto bIn = [&](int c, unsigned char m) { return c >= 1 && c <= N && (aAcceptable[(size_t)c] & m) != 0; };
  std::vector<int> aNoneOnLeft(nSpecies, 0), aNoneOnOneSide(nSpecies, 0), aTotal(nSpecies, 0);
  for (int k = 0; k < nSpecies; ++k) {
    const unsigned char m = ucGetMaskForSpecies(aSpecies[k]);
    for (int c = 1; c <= N; ++c) {
      if (!bIn(c, m)) continue;
      ++aTotal[(size_t)k];
      if (!bIn(c - 1, m)) ++aNoneOnLeft[(size_t)k];
      if (c == 1 || c == N || !bIn(c - 1, m) || !bIn(c + 1, m)) ++aNoneOnOneSide[(size_t)k];
    }
  }
  for (int k = 0; k < nSpecies; ++k)
    fprintf(pOut, "%s %d usable columns with none on left out of %d acceptable\n", aSpecies[k].data(),
            aNoneOnLeft[(size_t)k], aTotal[(size_t)k]);
  for (int k = 0; k < nSpecies; ++k)
    fprintf(pOut, "%s %d usable columns with none on one side out of %d acceptable\n", aSpecies[k].data(),
            aNoneOnOneSide[(size_t)k], aTotal[(size_t)k]);
  int nAnyOneSide = 0, nAny = 0;
  for (int c = 1; c <= N; ++c) {
    if (aAcceptable[(size_t)c] == 0) continue;
    ++nAny;
    // Columns 1 and N count as edges outright, and the short-circuit keeps the neighbour reads
    // inside 1..N.
    if (c == 1 || c == N || aAcceptable[(size_t)c - 1] == 0 || aAcceptable[(size_t)c + 1] == 0) ++nAnyOneSide;
  }
  fprintf(pOut, "%d usable real columns with none on one side out of %d acceptable\n", nAnyOneSide, nAny);
}

// Writes one line per column acceptable for at least one species. The line holds the unpadded and
// padded position, the consensus base, each species' base from sets.aBases in list order (or '?'
// where that species' bit is not set) and the contig name.
void printFlankedColumns2(Contig* pContig, autoReport* pReport) {
  flankedColumnSets sets;
  if (!bGetFlankedColumnSets(pContig, pReport, sets)) return;
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  FILE* pOut = pReportOut();
  fprintf(pOut, "printFlankedColumns {\n");
  fprintf(pOut, "order of species: HSap");
  for (int k = 0; k < aSpecies.length(); ++k) fprintf(pOut, " %s", aSpecies[k].data());
  fprintf(pOut, "\n");
  for (int p = 1; p <= sets.N; ++p) {
    const unsigned char U = sets.aAcceptable[(size_t)p];
    if (!U) continue;
    fprintf(pOut, "%d %d %c", pContig->nUnpaddedIndex(p), p, pContig->ntGetCons(p).cBase_);
    for (int k = 0; k < aSpecies.length(); ++k) {
      if (U & ucGetMaskForSpecies(aSpecies[k]))
        fprintf(pOut, " %c", sets.aBases[(size_t)k][(size_t)p]);
      else
        fprintf(pOut, " ?");
    }
    fprintf(pOut, " %s\n", pContig->soGetName().data());
  }
  fprintf(pOut, "} printFlankedColumns\n");
}

// Works as printFlankedColumns2 does, but a missing species is written as 'n'. The column string,
// consensus base first and then each species' base, is then judged. A column whose characters
// other than 'n' all match is marked same; any other gets the tree strings that findAncestralTrees
// returns.
void printFlankedColumns3(Contig* pContig, autoReport* pReport) {
  flankedColumnSets sets;
  if (!bGetFlankedColumnSets(pContig, pReport, sets)) return;
  const vekValOrderedVectorOfRWCString& aSpecies = pReport->aArrayOfSpecies_;
  FILE* pOut = pReportOut();
  fprintf(pOut, "printFlankedColumns {\n");
  fprintf(pOut, "order of species: HSap");
  for (int k = 0; k < aSpecies.length(); ++k) fprintf(pOut, " %s", aSpecies[k].data());
  fprintf(pOut, "\n");
  RWTValOrderedVector<RWCString> aTrees(0, "aTrees");
  for (int p = 1; p <= sets.N; ++p) {
    const unsigned char U = sets.aAcceptable[(size_t)p];
    if (!U) continue;
    const char cCons = pContig->ntGetCons(p).cBase_;
    fprintf(pOut, "%d %d %c", pContig->nUnpaddedIndex(p), p, cCons);
    RWCString soColumn(cCons);
    for (int k = 0; k < aSpecies.length(); ++k) {
      // 'n' is what bNoMutationThisColumn passes over, so a species without a base never makes a
      // column look mutated.
      const char c = (U & ucGetMaskForSpecies(aSpecies[k])) ? sets.aBases[(size_t)k][(size_t)p] : 'n';
      soColumn += c;
      fprintf(pOut, " %c", c);
    }
    fprintf(pOut, " %s", pContig->soGetName().data());
    if (bNoMutationThisColumn(soColumn)) {
      fprintf(pOut, " same\n");
      continue;
    }
    findAncestralTrees(soColumn, aTrees);
    for (int n = 0; n < aTrees.length(); ++n) fprintf(pOut, " %s", aTrees[n].data());
    fprintf(pOut, "\n");
  }
  fprintf(pOut, "} printFlankedColumns\n");
}
