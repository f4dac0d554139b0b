// Tags in the assembly view: short coloured bars on a few tag lines under
// each scaffold row, one line per shown tag type, each tag in the 2-pixel
// cells under its consensus range.

#include <algorithm>
#include <cstdio>

#include "assembly.h"
#include "assemblyView.h"
#include "assemblyViewHooks.h"
#include "assemblyViewTagTypeAndLine.h"
#include "clScaffold.h"
#include "contig.h"
#include "gotoList.h"
#include "modelWindows.h"
#include "pointerVectorSort.h"
#include "popupMessages.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "tag.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "assemblyView";

sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

int nTagLines() { return pCP()->nAssemblyViewNumberOfRowsOfTags_; }

typedef RWT2DPtrVector<RWTPtrOrderedVector<tag> > tagCells;

// Builds each cell's list only when its first tag arrives, so a null element means an empty cell;
// the list's name records the row, cell and line, and each call appends the tag to that list.
void appendToCell(tagCells* pCells, int nRow, int nCell, int nLine, tag* pTag) {
  RWTPtrOrderedVector<tag>** ppList = pCells->pGetElement(nCell, nLine);
  if (!*ppList) {
    RWCString soName;
    soName += soFormat("aScaffoldRowTagBars_[ %d ] at pGetElement( %d, %d )", nRow, nCell, nLine);
    *ppList = new RWTPtrOrderedVector<tag>(6, soName.data());
  }
  (*ppList)->append(pTag);
}

}  // namespace

// Binary search over the shown tag types, so apAssemblyViewTagTypeAndLine_ must be sorted
// ascending by soTagType_ under RWCString's operator<. On a hit, nLine gets that type's tag line.
// On a miss, or an empty list (nHigh starts at -1), it returns false and nLine is left unchanged.
bool assemblyView::bIsThisADesiredTagType(const RWCString& soType, int& nLine) const {
  const vekPtrOrderedVector<assemblyViewTagTypeAndLine>& aList = pCP()->apAssemblyViewTagTypeAndLine_;
  int nLow = 0, nHigh = aList.length() - 1;
  while (nLow <= nHigh) {
    const int nMiddle = (nLow + nHigh) / 2;
    const RWCString& soName = aList[nMiddle]->soTagType_;
    if (soName == soType) {
      nLine = aList[nMiddle]->nLine_;
      return true;
    }
    if (soName < soType)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle - 1;
  }
  return false;
}

// Gives the lowest scaffold index on the row. If no scaffold has that row, it prints a warning and
// falls back to scaffold 0, so tag lines are still placed somewhere.
int assemblyView::nGetFirstScaffoldOnScaffoldRow(int nRow) const {
  for (int s = 0; s < aScaffolds_.length(); ++s)
    if (aScaffolds_[s]->nScaffoldRow_ == nRow) return s;
  fprintf(stderr, "Warning:  bad nScaffoldRow\n");
  return 0;
}

// The tag lines start below the first scaffold's top by a fixed stack: the space above the contig
// bar, two text rows, 25 pixels, and 10 pixels per displayed restriction enzyme. With top 100, 10
// above the bar, 12-pixel characters and 2 enzymes, that is 100+10+24+25+20 = 179.
int assemblyView::nGetTopOfTagLines(int nRow) const {
  return nGetTopOfScaffold(nGetFirstScaffoldOnScaffoldRow(nRow)) + nPixelsAboveContigBar_ + 2 * nGetCharHeight() + 25 +
         10 * nGetNumberOfDisplayedRestrictionEnzymes();
}

// Each tag cell is two pixels wide, so pixels 120 and 121 both fall in cell 60.
int assemblyView::nGetTagCellIndexFromContigBase(int nScaffold, Contig* pContig, int nUnpaddedPos) const {
  return nGetPixelXFromScaffoldPos(nScaffold, pContig->nGetScaffoldPosFromUnpaddedConsPos(nUnpaddedPos)) / 2;
}

// Maps a cell back to consensus positions, the reverse of nGetTagCellIndexFromContigBase. It does
// this by linear interpolation across the contig's pixel span. bProblems is always cleared here.
void assemblyView::getConsPosRangeOfTagCell(int nCell, int nScaffold, Contig* pContig, int& nPaddedStart,
                                            int& nPaddedEnd, bool& bProblems) const {
  bProblems = false;
  const int l = nGetPixelXFromScaffoldPos(nScaffold, pContig->nScaffoldStart_);
  const int r = nGetPixelXFromScaffoldPos(nScaffold, pContig->nScaffoldEnd_);
  int nScaffoldStart = pContig->nScaffoldStart_, nScaffoldEnd = pContig->nScaffoldEnd_;
  if (r != l) {
    // k is scaffold bases per pixel. For a contig at scaffold 1000..2000 drawn on pixels 100..300,
    // k = 5, and cell 60 (pixels 120 and 121) covers scaffold 1100..1105. When the contig fits in
    // one pixel, the whole contig range is used instead.
    const double k = static_cast<double>(pContig->nScaffoldEnd_ - pContig->nScaffoldStart_) / (r - l);
    nScaffoldStart = static_cast<int>((2 * nCell - l) * k + pContig->nScaffoldStart_);
    nScaffoldEnd = static_cast<int>((2 * nCell + 1 - l) * k + pContig->nScaffoldStart_);
  }
  // The padded/unpadded map is brought up to date before the two lookups below use it.
  pContig->makePaddedFromUnpaddedCurrent();
  nPaddedStart = pContig->pPaddedFromUnpadded_->nPaddedFromUnpadded(pContig->nGetUnpaddedConsPosFromScaffoldPosUnsafe(nScaffoldStart));
  nPaddedEnd = pContig->pPaddedFromUnpadded_->nPaddedFromUnpadded(pContig->nGetUnpaddedConsPosFromScaffoldPosUnsafe(nScaffoldEnd));
  // Keeps start <= end for callers that loop from start to end.
  if (nPaddedStart > nPaddedEnd) std::swap(nPaddedStart, nPaddedEnd);
}

// Converts the tag's padded ends to unpadded positions and then to cells, and orders them. It
// clips them to the window's cells. Cells -5..3 become 0..3. With 640 cells, 700..710 becomes
// 700..639, which sets bEmpty, so callers skip tags lying wholly off screen.
void assemblyView::getTagCellRangeForTag(Contig* pContig, int nScaffold, tag* pTag, int& nFirstCell, int& nLastCell,
                                         bool& bEmpty) const {
  nFirstCell = nGetTagCellIndexFromContigBase(nScaffold, pContig, pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_));
  nLastCell = nGetTagCellIndexFromContigBase(nScaffold, pContig, pContig->nUnpaddedIndex(pTag->nPaddedConsPosEnd_));
  if (nLastCell < nFirstCell) std::swap(nFirstCell, nLastCell);
  nFirstCell = std::max(nFirstCell, 0);
  nLastCell = std::min(nLastCell, nNumberOfTagCells_ - 1);
  bEmpty = nLastCell < nFirstCell;
}

// A read tag counts in a cell only if some read base that is not a pad lies inside all three
// ranges: the cell, the tag, and the read's aligned part. If these ranges do not overlap, nFrom >
// nTo and the answer is false.
bool assemblyView::bReadTagOccupiesCell(tag* pTag, int nCellStart, int nCellEnd) const {
  LocatedFragment* pRead = pTag->pLocFrag_;
  const int nFrom = std::max({nCellStart, pTag->nPaddedConsPosStart_, pRead->nGetAlignStart()});
  const int nTo = std::min({nCellEnd, pTag->nPaddedConsPosEnd_, pRead->nGetAlignEnd()});
  for (int p = nFrom; p <= nTo; ++p)
    if (pRead->ntGetFragFromConsPos(p).cBase_ != '*') return true;
  return false;
}

// Frees every cell list and every per-row grid before the vector is emptied. Only the lists are
// deleted here; the tags they point to stay with their contigs and reads.
void assemblyView::freeTagLines() {
  for (int r = 0; r < aScaffoldRowTagBars_.length(); ++r) {
    tagCells* pCells = aScaffoldRowTagBars_[r];
    for (int y = 0; y < pCells->nNumberOfY_; ++y)
      for (int x = 0; x < pCells->nNumberOfX_; ++x) delete *pCells->pGetElement(x, y);
    delete pCells;
  }
  emptyPointerVector(aScaffoldRowTagBars_);
}

// Rebuilds the tag grids from scratch: one grid per scaffold row, with nNumberOfTagCells_ cells by
// nTagLines() lines, each cell listing the tags drawn there. drawTags, highlightTag and
// bCheckIfOnATag all read these grids.
void assemblyView::calculateTagLines() {
  // When tags are hidden, the old grids and cell count are left as they were.
  if (!pCP()->bAssemblyViewShowTags_) return;
  // This must be set before the grids are sized and before getTagCellRangeForTag clips against it.
  nNumberOfTagCells_ = nGetAssemblyViewWindowWidth() / 2;
  freeTagLines();
  const int T = nTagLines();
  for (int r = 0; r < nNumberOfScaffoldRows_; ++r) {
    RWCString soName;
    soName += soFormat("assemblyView::aScaffoldRowTagBars_[%d]", r);
    aScaffoldRowTagBars_.append(new tagCells(nNumberOfTagCells_, T, soName));
  }
  for (int s = 0; s < aScaffolds_.length(); ++s) {
    const int nRow = aScaffolds_[s]->nScaffoldRow_;
    // Grids are indexed by the scaffold's row number, so every nScaffoldRow_ must be below
    // nNumberOfScaffoldRows_.
    tagCells* pCells = aScaffoldRowTagBars_[nRow];
    for (int c = 0; c < aScaffolds_[s]->aContigs_.length(); ++c) {
      Contig* pContig = aScaffolds_[s]->aContigs_[c];
      // a contig whose reads lie wholly off the window has no tag in any cell
      const int nLeftCell =
          nGetTagCellIndexFromContigBase(s, pContig, pContig->nUnpaddedIndex(pContig->nGetFirstDisplayableContigPos()));
      const int nRightCell =
          nGetTagCellIndexFromContigBase(s, pContig, pContig->nUnpaddedIndex(pContig->nGetLastDisplayableContigPos()));
      // The two ends may come out in either order, so the test uses their max and min.
      if (std::max(nLeftCell, nRightCell) < 0 || std::min(nLeftCell, nRightCell) > nNumberOfTagCells_ - 1) continue;
      int nLine = 0, nFirst = 0, nLast = 0;
      bool bEmpty = true;
      for (int t = 0; t < pContig->aConsensusTags_.length(); ++t) {
        tag* pTag = pContig->aConsensusTags_[t];
        if (!bIsThisADesiredTagType(pTag->soType_, nLine)) continue;
        getTagCellRangeForTag(pContig, s, pTag, nFirst, nLast, bEmpty);
        if (bEmpty) continue;
        // Consensus tags fill every cell of their range, with no check of read bases.
        for (int nCell = nFirst; nCell <= nLast; ++nCell) appendToCell(pCells, nRow, nCell, nLine, pTag);
      }
      // Read tags are tested cell by cell with bReadTagOccupiesCell, so cells that cover only pads
      // in the read stay free of the tag.
      for (int nRead = 0; nRead < pContig->nGetNumberOfFragsInContig(); ++nRead) {
        LocatedFragment* pRead = pContig->pLocatedFragmentGet(nRead);
        for (int t = 0; t < pRead->aTags_.length(); ++t) {
          tag* pTag = pRead->aTags_[t];
          if (!bIsThisADesiredTagType(pTag->soType_, nLine)) continue;
          getTagCellRangeForTag(pContig, s, pTag, nFirst, nLast, bEmpty);
          if (bEmpty) continue;
          for (int nCell = nFirst; nCell <= nLast; ++nCell) {
            int nCellStart = 0, nCellEnd = 0;
            bool bProblems = false;
            getConsPosRangeOfTagCell(nCell, s, pContig, nCellStart, nCellEnd, bProblems);
            if (bReadTagOccupiesCell(pTag, nCellStart, nCellEnd)) appendToCell(pCells, nRow, nCell, nLine, pTag);
          }
        }
      }
    }
  }
}

void assemblyView::drawTags() {
  if (!pCP()->bAssemblyViewShowTags_) return;
  for (int r = 0; r < aScaffoldRowTagBars_.length(); ++r) drawTagsOnOneScaffoldRow(r);
}

// Lines are the grid's y and cells its x. Empty or never-built cells are skipped, so the
// background shows there.
void assemblyView::drawTagsOnOneScaffoldRow(int nRow) {
  tagCells* pCells = aScaffoldRowTagBars_[nRow];
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  for (int y = 0; y < pCells->nNumberOfY_; ++y) {
    for (int x = 0; x < pCells->nNumberOfX_; ++x) {
      RWTPtrOrderedVector<tag>* pList = *pCells->pGetElement(x, y);
      if (!pList || pList->length() == 0) continue;
      // A cell holding one tag takes that tag's type colour. Any cell with two or more tags takes
      // the shared overlap colour.
      GuiColorText* pColor = pList->length() == 1 ? pTypes->pGetGuiColorTextForTag((*pList)[0])
                                                  : pTypes->pGetGuiColorTextForTagsOverlap();
      drawTagCell(nRow, y, x, pColor, true);
    }
  }
}

void assemblyView::drawTagCell(int nRow, int nLine, int nCell, GuiColorText* pColor, bool bUseBackground) {
  pDisplay_->fillRectangle(pColor, bUseBackground, 2 * nCell, nGetTopOfTagLines(nRow) + 5 * nLine, 2, 5);
}

// Compares the tags under the cursor now with those highlighted before. It highlights only
// newcomers and restores only those no longer under the cursor. Tags in both sets are not redrawn.
void assemblyView::highlightTags(int nX, int nY) {
  if (!pCP()->bAssemblyViewShowTags_) return;
  // The old set is copied first, because the member list is emptied and refilled next.
  RWTPtrOrderedVector<tag> aOld(aCurrentlyHighlightedTags_);
  emptyPointerVector(aCurrentlyHighlightedTags_);
  bCheckIfOnATag(nX, nY, &aCurrentlyHighlightedTags_);
  for (int n = 0; n < aCurrentlyHighlightedTags_.length(); ++n)
    if (aOld.indexByPointers(aCurrentlyHighlightedTags_[n]) < 0) highlightTag(aCurrentlyHighlightedTags_[n], eHighlight);
  for (int n = 0; n < aOld.length(); ++n)
    if (aCurrentlyHighlightedTags_.indexByPointers(aOld[n]) < 0) highlightTag(aOld[n], eUnhighlight);
}

// Redraws the cells of one tag, either in the highlight colour or back in its normal colour. It
// gives up quietly if the tag's type is not shown, its contig is in no scaffold, or its row or
// line lies beyond the current grids.
void assemblyView::highlightTag(tag* pTag, eHighlightType eKind) {
  int nLine = 0;
  if (!bIsThisADesiredTagType(pTag->soType_, nLine)) return;
  Contig* pContig = pTag->pGetContig();
  const int s = nGetScaffoldForContig(pContig);
  if (s < 0) return;
  const int nRow = aScaffolds_[s]->nScaffoldRow_;
  if (nRow >= aScaffoldRowTagBars_.length()) return;
  tagCells* pCells = aScaffoldRowTagBars_[nRow];
  if (nLine >= pCells->nNumberOfY_) return;
  int nFirst = 0, nLast = 0;
  bool bEmpty = true;
  getTagCellRangeForTag(pContig, s, pTag, nFirst, nLast, bEmpty);
  if (bEmpty) return;
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  // The extra bound protects against a cell count larger than this grid's width, for instance
  // after a resize.
  for (int nCell = nFirst; nCell <= nLast && nCell < pCells->nNumberOfX_; ++nCell) {
    // Read tags repeat the cell-by-cell test of calculateTagLines, so only cells the tag was
    // actually put in are redrawn.
    if (pTag->bReadTag_) {
      int nCellStart = 0, nCellEnd = 0;
      bool bProblems = false;
      getConsPosRangeOfTagCell(nCell, s, pContig, nCellStart, nCellEnd, bProblems);
      if (!bReadTagOccupiesCell(pTag, nCellStart, nCellEnd)) continue;
    }
    if (eKind == eHighlight) {
      drawTagCell(nRow, nLine, nCell, pGuiColorTextHighlight_, false);
    } else if (eKind == eUnhighlight) {
      // Unhighlighting restores what drawTagsOnOneScaffoldRow would draw: the overlap colour when
      // the cell holds more than one tag, otherwise the tag's own colour.
      RWTPtrOrderedVector<tag>* pList = *pCells->pGetElement(nCell, nLine);
      const bool bOverlap = pList && pList->length() > 1;
      drawTagCell(nRow, nLine, nCell,
                  bOverlap ? pTypes->pGetGuiColorTextForTagsOverlap() : pTypes->pGetGuiColorTextForTag(pTag), true);
    } else {
      throwFailedAssertion(szSource, __LINE__, "false");
    }
  }
}

// Gathers into pTags every distinct tag in the cells within h pixels of the point, over all
// scaffold rows. It returns true only if at least one tag was newly added.
bool assemblyView::bCheckIfOnATag(int nX, int nY, RWTPtrOrderedVector<tag>* pTags) const {
  const int h = pCP()->nAssemblyViewCursorSensitivityInPixels_ / 2;
  const int T = nTagLines();
  bool bFound = false;
  for (int r = 0; r < aScaffoldRowTagBars_.length(); ++r) {
    tagCells* pCells = aScaffoldRowTagBars_[r];
    const int t = nGetTopOfTagLines(r);
    // Clamps the vertical window to this row's band of tag lines, which is 5 pixels per line. If
    // the window misses the band, the row is skipped.
    const int nFirstPixel = std::max(nY - h, t), nLastPixel = std::min(nY + h, t + 5 * T - 1);
    if (nFirstPixel > nLastPixel) continue;
    // Lines are also clamped to the grid's own height.
    const int nFirstLine = (nFirstPixel - t) / 5, nLastLine = std::min((nLastPixel - t) / 5, pCells->nNumberOfY_ - 1);
    // Cells are clamped to 0 and to both the cell count and this grid's width.
    const int nFirstCell = std::max((nX - h) / 2, 0);
    const int nLastCell = std::min((nX + h) / 2, std::min(nNumberOfTagCells_, pCells->nNumberOfX_) - 1);
    for (int nLine = nFirstLine; nLine <= nLastLine; ++nLine) {
      for (int nCell = nFirstCell; nCell <= nLastCell; ++nCell) {
        RWTPtrOrderedVector<tag>* pList = *pCells->pGetElement(nCell, nLine);
        if (!pList) continue;
        for (int k = 0; k < pList->length(); ++k) {
          // A tag spanning several cells or rows is listed only once.
          if (pTags->indexByPointers((*pList)[k]) >= 0) continue;
          pTags->append((*pList)[k]);
          bFound = true;
        }
      }
    }
  }
  return bFound;
}

// Appends one description per tag under the point. Read tags name their read; all other tags give
// their consensus range in unpadded positions. Nothing is appended while tags are hidden.
void assemblyView::checkIfOnATag(int nX, int nY, RWCString& soMessage) const {
  if (!pCP()->bAssemblyViewShowTags_) return;
  RWTPtrOrderedVector<tag> aTags(0, "assemblyView::checkIfOnATag aTags");
  bCheckIfOnATag(nX, nY, &aTags);
  for (int n = 0; n < aTags.length(); ++n) {
    tag* pTag = aTags[n];
    soMessage += "tag: " + pTag->soType_;
    if (pTag->bReadTag_ && pTag->pLocFrag_) {
      soMessage += " on read " + pTag->pLocFrag_->soGetName();
    } else {
      Contig* pContig = pTag->pGetContig();
      soMessage += soFormat(" on cons from %d to %d", pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_),
                             pContig->nUnpaddedIndex(pTag->nPaddedConsPosEnd_));
    }
  }
}

// Uses the position where the mouse button was pressed, not the current pointer, to find the tags.
void assemblyView::userPushedGotoTagInAlignedReadsWindow() {
  RWTPtrOrderedVector<tag> aTags(0, "assemblyView::userPushedGotoTagInAlignedReadsWindow aTags");
  if (!bCheckIfOnATag(nButtonPressX_, nButtonPressY_, &aTags)) {
    popupErrorMessage2(pDisplay_->widTopLevel_, "You are not pointing to a tag.");
    return;
  }
  // A single tag opens or scrolls a contig window to the tag's start and moves the cursor there,
  // onto the read for read tags. It then raises the window. Each window hook is used only if it is
  // installed.
  if (aTags.length() == 1) {
    tag* pTag = aTags[0];
    Contig* pContig = pTag->pGetContig();
    ContigWin* pContigWin =
        SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pContig, pTag->nPaddedConsPosStart_);
    if (!pContigWin) return;
    if (pTag->bReadTag_ && pTag->pLocFrag_) {
      if (gSorvelWindowHooks.pfnMoveCursorToFragPos)
        gSorvelWindowHooks.pfnMoveCursorToFragPos(pContigWin, pTag->nPaddedConsPosStart_, pTag->pLocFrag_);
    } else if (gSorvelWindowHooks.pfnMoveCursorToConsPos) {
      gSorvelWindowHooks.pfnMoveCursorToConsPos(pContigWin, pTag->nPaddedConsPosStart_);
    }
    if (gSorvelWindowHooks.pfnRaiseWindow) gSorvelWindowHooks.pfnRaiseWindow(pContigWin);
    return;
  }
  // With several tags the user chooses one from a navigator list. Each entry carries the tag's
  // padded and unpadded ranges, and its read for read tags.
  gotoList* pList = new gotoList;
  for (int n = 0; n < aTags.length(); ++n) {
    tag* pTag = aTags[n];
    Contig* pContig = pTag->pGetContig();
    const int nUnpaddedStart = pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
    const int nUnpaddedEnd = pContig->nUnpaddedIndex(pTag->nPaddedConsPosEnd_);
    RWCString soDescription = pTag->soGetExtraInformationForNavigator(50);
    // When the tag gives no text of its own, the entry shows the unpadded length and the type. A
    // tag at 101..112 shows a length of 12, padded to six characters.
    if (soDescription.isNull()) soDescription += soFormat("%6d %s", nUnpaddedEnd - nUnpaddedStart + 1, pTag->soType_.data());
    pList->apGotoItem_.append(new gotoItem(pContig, pTag->bReadTag_ ? pTag->pLocFrag_ : nullptr, pTag->nPaddedConsPosStart_,
                                           pTag->nPaddedConsPosEnd_, nUnpaddedStart, nUnpaddedEnd, soDescription, true,
                                           nullptr));
  }
  // Sorting by position lists the tags in sequence order rather than in the order they were found.
  pList->sortByPosition();
  navigatorRequest request;
  request.soTitle = "Goto Which Tag?";
  request.nColumns = 75;
  modelPopupNavigator(pList, request);
}

// Flips the shared show-tags setting and relabels the menu item to offer the opposite action. It
// then redraws everything with the new setting.
void assemblyView::userPushedHideOrShowTags() {
  sorvelParameters* p = pCP();
  p->bAssemblyViewShowTags_ = !p->bAssemblyViewShowTags_;
  pDisplay_->setMenuItemLabel(eHideOrShowTagsItem, p->bAssemblyViewShowTags_ ? "Hide All Tags" : "Show Selected Tags");
  drawEverything(p->bAssemblyViewShowTags_, true);
}
