// The information commands of an aligned reads window: the contig and
// template reports, the uncalled peaks, depth, BAM pairing flags and the
// genotype at the cursor, the error rates of the contig and of a region,
// the switch of the user-defined numbering and the documentation. None of
// them changes the assembly; every text is built to its measured length.
#include "contigWinInformation.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "library.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "popupMessages.h"
#include "snpInfo.h"
#include "soFormat.h"
#include "sorvel.h"
#include "subcloneTTemplate.h"
#include "vekValVector.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

// Array read by nCompareBySumOfQualities; it must point at the sums before any comparison.
int* pSumOfQualities = nullptr;

namespace {

const char szSource[] = "contigwin.cpp";

RWCString soLocation(int nLine) {
  return RWCString("\n(File '") + szSource + "', line " + RWCString(static_cast<long>(nLine)) + ")";
}

RWCString soInt(long l) { return RWCString(l); }

Assembly* pTheAssembly() { return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr; }

// True when the read is not marked wholly unaligned and the position lies within its aligned clip
// range, inclusive.
bool bAlignedAt(const LocatedFragment* p, int nConsPos) {
  return !p->bWholeReadUnaligned_ && p->nGetAlignClipStart() <= nConsPos && nConsPos <= p->nGetAlignClipEnd();
}

// Uses the full aligned extent, so a read can cover a position without being aligned there.
bool bCovers(const LocatedFragment* p, int nConsPos) {
  return p->nGetAlignStart() <= nConsPos && nConsPos <= p->nGetAlignEnd();
}

}  // namespace

// Sorts indexes by descending sum: with a sum of 40 for index 0 and 90 for index 1, the result is
// 1, so index 1 comes first.
int nCompareBySumOfQualities(const int* pA, const int* pB) {
  const int nA = pSumOfQualities[*pA], nB = pSumOfQualities[*pB];
  if (nA > nB) return -1;
  if (nA < nB) return 1;
  return 0;
}

// ---- contig and template reports ----

void ContigWin::showContigInfo() {
  if (!pTheAssembly() || !pContig_) return;
  RWCString so;
  // The high quality segment is computed first; -1 at either end means there is none.
  pContig_->setHighQualitySegment();
  if (pContig_->nUnpaddedHighQualitySegmentStart_ == -1 || pContig_->nUnpaddedHighQualitySegmentEnd_ == -1)
    so += "The quality of this contig is so poor that it has no high quality segment\n";
  else
    so += "high quality segment from unpadded pos " + soInt(pContig_->nUnpaddedHighQualitySegmentStart_) + " to " +
          soInt(pContig_->nUnpaddedHighQualitySegmentEnd_) + "\n";
  // Every read, also one that covers only the contig's last column.
  std::unique_ptr<ContigView> pView(
      pContig_->pGetContigView(pContig_->nGetFirstDisplayableContigPos(), pContig_->nGetLastDisplayableContigPos()));
  so += "number of reads:  " + soInt(pView->nGetNumberOfFragments()) + "\n";
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    const LocatedFragment* p = pView->pLocatedFragmentGet(n);
    // One line per read: name, "C" when complemented, length, and the padded align start and end.
    so += p->soName_ + (p->bComplemented_ ? " C " : "   ") + " length " + soInt(p->length()) + "  " +
          soInt(p->nGetAlignStart()) + "  " + soInt(p->nGetAlignEnd()) + " \n";
  }
  modelShowReportWindow("Contig Information", 30, so);
}

void ContigWin::showTemplateInfo() {
  Assembly* pAssembly = pTheAssembly();
  if (!pAssembly || !pContig_) return;
  RWCString so;
  {
    // The busy notice lives only in this block, so it is gone before the report window opens.
    modelBusyNotice busy;
    // Fills aSubcloneTemplates_, which the loop below reads.
    pAssembly->setContigTemplateArrays();
    so = "\n\nName               Left   Right  Size     Library Def size\n                                 of templ"
         "         of lib \n";
    for (int n = 0; n < pContig_->aSubcloneTemplates_.length(); ++n) {
      subcloneTTemplate* pTemplate = pContig_->aSubcloneTemplates_[static_cast<size_t>(n)];
      const library* pLibrary = pTemplate->pLibrary_;
      // The size is end - start + 1: a template from 100 to 349 gives 250. A template without a
      // library shows a blank name and 0.
      so += soFormat("%-15s %7d %7d %5d %15s %-5d\n", pTemplate->soTemplateName_.data(), pTemplate->nUnpaddedStart_,
                     pTemplate->nUnpaddedEnd_, pTemplate->nUnpaddedEnd_ - pTemplate->nUnpaddedStart_ + 1,
                     pLibrary ? pLibrary->soName_.data() : "", pLibrary ? pLibrary->nAverageInsertSize_ : 0);
      for (int r = 0; r < pTemplate->aReads_.length(); ++r) {
        LocatedFragment* pRead = pTemplate->aReads_[static_cast<size_t>(r)];
        so += "          " + pRead->soName_ + " " + (pRead->bComplemented_ ? "bottom" : "top   ") + " from " +
              soInt(pRead->nGetAlignStartUnpadded()) + " to " + soInt(pRead->nGetAlignEndUnpadded()) + " in " +
              pRead->pContig_->soGetName() + "\n";
      }
    }
  }
  modelShowReportWindow("Template Info", 35, so);
}

// ---- the cursor's column ----

void ContigWin::showUncalledPeakInfo() {
  // Reports, for each read of the view, the relative signal area and quality at the cursor and
  // whether the cursor is in the read's high quality segment.
  if (!editCursor_.bIsSet() || !pContig_ || !pContigView_) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", "You must first set the cursor before pressing this key");
    return;
  }
  const int P = editCursor_.nConsPos_;
  RWCString so = "unpadded pos: " + soInt(pContig_->nUnpaddedIndex(P)) +
                 "\nread           rel area qual high quality segment\n";
  const int nReads = pContigView_->nGetNumberOfFragments();
  {
    windowPleaseWait wait(pGuiContigWin_);
    for (int n = 0; n < nReads; ++n) {
      LocatedFragment* p = pContigView_->pLocatedFragmentGet(n);
      if (!bAlignedAt(p, P)) {
        so += p->soName_ + "  unaligned at this cons pos\n";
        continue;
      }
      vekValVector<float>* pAreas = nullptr;
      const bool bAreas = p->bGetSingleSignalRelativeAreas(pAreas);
      // pFree owns whatever vector was returned, whether or not the call succeeded.
      std::unique_ptr<vekValVector<float>> pFree(pAreas);
      const int nIndex = p->nOrientedUnpaddedFragPosFromConsPos(P);
      // A read without areas, or whose position at the cursor is outside the vector's index range,
      // is listed as having no chromat.
      if (!bAreas || !pAreas || nIndex < pAreas->nGetStartIndex() || nIndex > pAreas->nGetEndIndex()) {
        so += p->soName_ + " no chromat\n";
        continue;
      }
      const bool bInHighQuality =
          !p->bNoHighQualitySegment_ && p->nQualityClipStart_ <= P && P <= p->nQualityClipEnd_;
      so += soFormat("%-30s %6.3f %2d %3s\n", p->soName_.data(), static_cast<double>((*pAreas)[nIndex]),
                     static_cast<int>(p->ntGetFragFromConsPos(P).ucQuality_), bInHighQuality ? "hqs" : "lqs");
    }
  }
  so.stripTrailingWhitespaceFast();
  // The report's height parameter is the read count plus 2, capped at 50: 10 reads give 12, 80
  // give 50.
  modelShowReportWindow("quality and uncalled peaks of reads", std::min(nReads + 2, 50), so);
}

// Sums, separately for each strand, the qualities of the bases aligned at the cursor in six
// classes: a, c, g, t, any other character, and pad. The classes are then listed from the largest
// sum to the smallest.
void ContigWin::whatIsDepthOfCoverage() {
  if (!bIsEditCursorVisible() || !pContigView_) {
    popupErrorMessage("%s", "click on the consensus first");
    return;
  }
  const int P = editCursor_.nConsPos_;
  int nDepth = 0, nUnaligned = 0;
  int aTop[6] = {0, 0, 0, 0, 0, 0}, aBottom[6] = {0, 0, 0, 0, 0, 0};
  for (int n = 0; n < pContigView_->nGetNumberOfFragments(); ++n) {
    const LocatedFragment* p = pContigView_->pLocatedFragmentGet(n);
    if (!bAlignedAt(p, P)) {
      // Reads that cover the cursor but are not aligned there are only counted for the note at the
      // end.
      if (bCovers(p, P)) ++nUnaligned;
      continue;
    }
    ++nDepth;
    const Ntide nt = p->ntGetFragFromConsPos(P);
    int nClass = 4;
    switch (nt.cBase_) {
      case 'a': case 'A': nClass = 0; break;
      case 'c': case 'C': nClass = 1; break;
      case 'g': case 'G': nClass = 2; break;
      case 't': case 'T': nClass = 3; break;
      case '*': nClass = 5; break;
      default: break;
    }
    // Quality 98 counts as 0, 99 as 60, and every other value as itself.
    const int q = nt.ucQuality_ == 98 ? 0 : nt.ucQuality_ == 99 ? 60 : nt.ucQuality_;
    (p->bComplemented_ ? aBottom : aTop)[nClass] += q;
  }
  int aSum[6], aIndex[6];
  for (int k = 0; k < 6; ++k) {
    aSum[k] = aTop[k] + aBottom[k];
    aIndex[k] = k;
  }
  // The comparison reads the sums through this global, so it must be set before the sort.
  pSumOfQualities = aSum;
  // The stable sort keeps the order a, c, g, t, n, * among equal sums. Example: sums a 120 and g
  // 300 list g before a.
  std::stable_sort(aIndex, aIndex + 6, [](int a, int b) { return nCompareBySumOfQualities(&a, &b) < 0; });
  // Checks that the sorted sums do not increase.
  for (int k = 0; k + 1 < 6; ++k)
    if (aSum[aIndex[k]] < aSum[aIndex[k + 1]])
      throwFailedAssertion(szSource, __LINE__, "pSumOfQualities[ aIndex[k] ] >= pSumOfQualities[ aIndex[k+1] ]");
  RWCString so = "depth at cursor is " + soInt(nDepth) + "\nsum qualities:";
  for (int k = 0; k < 6; ++k) {
    const int c = aIndex[k];
    // Class index c selects its label from "acgtn*", so class 4 is shown as n.
    so += "\n" + RWCString("acgtn*"[c]) + ": " + soInt(aSum[c]) + " (top: " + soInt(aTop[c]) + " bot: " +
          soInt(aBottom[c]) + ")";
  }
  so += "\n(sum of qualities does not include " + soInt(nUnaligned) + " unaligned reads)";
  pGuiContigWin_->displayMessageAtBottom(so);
  popupInfoMessage(pGuiContigWin_->widTopLevel_, "%s", so.data());
}

// Classifies each read aligned at the cursor by the pairing bits of the flag in its first "bam"
// whole read item.
void ContigWin::bamInfoAtCursor() {
  if (!bIsEditCursorVisible() || !pContigView_) {
    popupErrorMessage("%s", "click on the consensus first");
    return;
  }
  const int P = editCursor_.nConsPos_;
  int nProper = 0, nImproper = 0, nUnpaired = 0, nNoBam = 0, nWrong = 0;
  RWCString soDetail;
  for (int n = 0; n < pContigView_->nGetNumberOfFragments(); ++n) {
    const LocatedFragment* p = pContigView_->pLocatedFragmentGet(n);
    if (!bAlignedAt(p, P)) continue;
    soDetail += "\n" + p->soName_ + " ";
    const wholeReadItem* pItem = nullptr;
    for (int w = 0; w < p->aWholeReadItems_.length() && !pItem; ++w)
      if (p->aWholeReadItems_[static_cast<size_t>(w)]->soType_ == "bam")
        pItem = p->aWholeReadItems_[static_cast<size_t>(w)];
    if (!pItem) {
      soDetail += " no bam whole read item";
      ++nNoBam;
      continue;
    }
    // the fourth of the pieces between line ends (runs of them count as one)
    RWCString soFourth;
    int nPiece = 0;
    const char* sz = pItem->soData_.data();
    const int nLength = pItem->soData_.length();
    for (int i = 0; i < nLength && nPiece < 4;) {
      while (i < nLength && sz[i] == '\n') ++i;
      const int nStart = i;
      while (i < nLength && sz[i] != '\n') ++i;
      if (i > nStart && ++nPiece == 4) soFourth = RWCString(sz + nStart, static_cast<size_t>(i - nStart));
    }
    int nFlag = 0;
    if (soFourth.isNull()) {
      soDetail += " flag is missing";
      ++nWrong;
    } else if (!soFourth.bStartsWith("flag ")) {
      soDetail += " flag not labelled";
      ++nWrong;
    } else if (!bIsNumericMaybeWithWhitespace(RWCString(soFourth.data() + 5), nFlag)) {
      soDetail += " flag not numeric";
      ++nWrong;
    } else if (!(nFlag & 1)) {
      soDetail += " unpaired";
      ++nUnpaired;
    } else if (nFlag & 2) {
      soDetail += " proper pair";
      ++nProper;
    } else {
      soDetail += " paired but not proper";
      ++nImproper;
    }
  }
  const RWCString soSummary = "\nproper pairs: " + soInt(nProper) + "\nimproper pairs: " + soInt(nImproper) +
                              "\nunpaired: " + soInt(nUnpaired) + "\nno bam information: " + soInt(nNoBam) +
                              "\nsomething wrong with bam info: " + soInt(nWrong);
  // The per-read details go to standard output; only the summary is shown in the window.
  std::cout << soDetail << std::endl;
  pGuiContigWin_->displayMessageAtBottom(soSummary);
  popupInfoMessage(pGuiContigWin_->widTopLevel_, "%s", soSummary.data());
}

void ContigWin::genotypeAtCursor() {
  if (!editCursor_.bIsSet() || !pContig_)
    throw InputDataError("The cursor is not set.  You must first set the cursor" + soLocation(__LINE__));
  const int P = editCursor_.nConsPos_;
  RWCString soExplanation;
  snpInfo* pSnp = nullptr;
  {
    // the genotype model prints its intermediate values meanwhile
    struct printing {
      printing() { pContigWinParameters()->nGenotypeDebug_ = 1; }
      ~printing() { pContigWinParameters()->nGenotypeDebug_ = 0; }
    } print;
    pContig_->calculateGenotypeAtConsPos(P, true, true, soExplanation, pSnp);
  }
  // pFree owns the result, whether or not one was returned.
  std::unique_ptr<snpInfo> pFree(pSnp);
  RWCString so = soExplanation;
  if (pSnp) {
    // "0/1" shows as het and "0/0" as homo-ref; any other genotype shows as homo-alt.
    const char* szGenotype = pSnp->soGenotype_ == "0/1" ? "het" : pSnp->soGenotype_ == "0/0" ? "homo-ref" : "homo-alt";
    so = soFormat("%8s  genotype quality: %2d homo-ref quality: %4d ref: %c alt: %c %15s genomic pos: %15s contig "
                  "pos: %d",
                  szGenotype, pSnp->nGenotypeQuality_, pSnp->nHomoRefQuality_, pSnp->cRefBase_, pSnp->cAltBase_,
                  pContig_->soGetName().data(),
                  pContig_->soUnpaddedIndexPlusPadsStartingAtUserDefinedPosition(pSnp->nConsPosStart_).data(),
                  pContig_->nUnpaddedIndex(pSnp->nConsPosStart_));
  }
  popupInfoMessage(pGuiContigWin_->widTopLevel_, "%s", so.data());
}

// ---- error rates ----

RWCString ContigWin::soGetContigErrorRate() const {
  if (!pContig_) return "";
  // Errors per megabase divided by 100 give errors per 10 kb: 250 per megabase shows as "2.50".
  const double r = pContig_->dGetExpectedNumberOfErrorsPerMegabaseForConsensus() / 100.0;
  if (r > 999) return soFormat("%6.0f", r);
  if (r < 0) return "???";
  return soFormat("%6.2f", r);
}

void ContigWin::displayContigErrorRate() { pGuiContigWin_->displayErrorRate(soGetContigErrorRate()); }

// Checks the typed unpadded positions and, when they are valid, fills info with the total errors,
// the error rate per 10 kb and the single-subclone base count. It returns false with a message
// instead.
bool bGetErrorInfoForRegion(Contig* pContig, const RWCString& soLeft, const RWCString& soRight,
                            errorInfoForRegion& info, RWCString& soMessage) {
  int nLeft = 0, nRight = 0;
  if (!bIsNumericMaybeWithWhitespace(soLeft, nLeft)) {
    soMessage = "left consensus position must be numeric";
    return false;
  }
  if (!bIsNumericMaybeWithWhitespace(soRight, nRight)) {
    soMessage = "right consensus position must be numeric";
    return false;
  }
  // The ends may be typed in either order: 500 and 100 become 100..500.
  if (nLeft > nRight) std::swap(nLeft, nRight);
  if (nLeft < 1) {
    soMessage = soFormat("left position %d must not be less than %d, the beginning of the consensus", nLeft, 1);
    return false;
  }
  const int nLength = pContig->nGetUnpaddedSeqLength();
  if (nRight > nLength) {
    soMessage = soFormat("right position %d must not be more than %d, the end of the consensus", nRight, nLength);
    return false;
  }
  double dTotal = 0, dRate = 0;
  int nCount = 0, nSingle = 0;
  pContig->getErrorInfo(nLeft, nRight, dTotal, nCount, dRate);
  pContig->getSingleSubcloneInfo(nLeft, nRight, nSingle);
  info.soTotalErrors = nCount == 0 ? RWCString("???") : soFormat("%6.4f", dTotal);
  const double dPer10kb = dRate * 10000;
  info.soErrorRate = dPer10kb > 999 ? soFormat("%6.0f", dPer10kb)
                     : (nCount == 0 || dPer10kb < 0) ? RWCString("???")
                                                     : soFormat("%6.4f", dPer10kb);
  info.soSingleSubcloneBases = soFormat("%d", nSingle);
  return true;
}

// ---- numbering and documentation ----

void ContigWin::turnOnOrOffStartNumberingConsensusStartingAtUserDefinedPosition() {
  sorvelParameters* pCP = pContigWinParameters();
  // Flips the setting, then refreshes every window and trace editor so that all of them use the
  // new numbering.
  pCP->bNumberUnpaddedConsensusAtUserDefined_ = !pCP->bNumberUnpaddedConsensusAtUserDefined_;
  SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
}

void showCompleteDocumentation() {
  modelShowReportWindow("Documentation", 30, pContigWinParameters()->soGetDocumentation());
}
