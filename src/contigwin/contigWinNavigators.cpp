// The problem navigators an aligned reads window opens on its contig, the
// navigator of the tags of one type, and the navigator of the exons of the
// highlighted reads. The navigator windows stand above this library and
// are reached through its navigation hooks.
#include <memory>
#include <string>
#include <vector>

#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinNavigationHooks.h"
#include "contigWinSettings.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "problemGotoLists.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "sorvel.h"
#include "tagTypes.h"

namespace {

// Column headings given to every navigator opened through popupProblemNavigator; the tags
// navigator gets its headings from the tag type instead.
const char szHeading1[] = "Contig      Read                   Consensus ";
const char szHeading2[] = "Name        Name                   Positions";
// A run of at least this many pads in a highlighted read ends one exon and starts the next; the
// message shown when no read has one names the same 30.
const int nPadsOfAnIntron = 30;

// "Please wait..." over the window while a long list is made.
struct pleaseWait {
  // Shows the message for as long as the object lives, so it comes down on every return path and
  // also when an exception leaves the function.
  ContigWinDisplay* p;
  explicit pleaseWait(ContigWinDisplay* pDisplay) : p(pDisplay) { p->showPleaseWait(true); }
  ~pleaseWait() { p->showPleaseWait(false); }
};

}  // namespace

namespace {

// Hands the list to a navigator of the window; without the navigation
// library the list is freed and the feature said to be missing.
void popupProblemNavigator(ContigWin* pWin, gotoList* pList, const RWCString& soTitle) {
  // pOwned holds the list until it is released to the hook. On the path without a hook the entries
  // are deleted here by hand, and pOwned then deletes the list itself when the function returns.
  std::unique_ptr<gotoList> pOwned(pList);
  auto pfn = gContigWinNavigationHooks.pfnPopupNavigatorForWindow;
  if (!pfn) {
    for (int n = 0; n < pList->apGotoItem_.length(); ++n) delete pList->apGotoItem_[static_cast<size_t>(n)];
    popupFeatureNotAvailable("Navigators");
    return;
  }
  // Releasing passes the list to the navigator, which keeps it; false shows the entries in the
  // order the list made them.
  pfn(pWin, pOwned.release(), soTitle, szHeading1, szHeading2, false);
}

}  // namespace

void ContigWin::createMultiProblemNavigator() {
  if (!pContig_) return;
  // The message stays up until the navigator has been opened, because wait is destroyed only at
  // the end of the method.
  pleaseWait wait(pGuiContigWin_);
  popupProblemNavigator(this, new multiProblemGotoList(61, pContig_),
                        "Low Cons Qual/High Quality Discrep (no comp/G_dropouts)/Single Stranded and Chem/Single "
                        "Subclone/Unaligned High Qual (no chimeric)");
}

void ContigWin::createLowConsensusQualityNavigator() {
  if (!pContig_) return;
  // The title shows the current threshold; this list is made without the please-wait message.
  popupProblemNavigator(
      this, new LowConsQualGotoList(pContig_),
      soFormat("Low consensus quality (<=%d or 98)", pContigWinParameters()->nQualityThresholdForLowConsensusQuality_));
}

void ContigWin::createHighQualityDiscrepancyNavigator(bool bExcludeCompressionOrG_dropoutTags, bool bExcludeMostPads) {
  if (!pContig_) return;
  const sorvelParameters* pCP = pContigWinParameters();
  pleaseWait wait(pGuiContigWin_);
  // With thresholds 40 and 5 and compression tags excluded, the title reads "High quality (>=40)
  // discrepanices.  (Ignore if within 5 bases of unaligned region)  exclude in compression tags";
  // bExcludeMostPads goes only to the list, not to the title.
  popupProblemNavigator(
      this, new highQualityDiscrepancyGotoList(pContig_, bExcludeCompressionOrG_dropoutTags, bExcludeMostPads),
      soFormat("High quality (>=%d) discrepanices.  (Ignore if within %d bases of unaligned region) %s",
               pCP->nQualityThresholdForFindingHighQualityDiscrepancies_,
               pCP->nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion_,
               bExcludeCompressionOrG_dropoutTags ? " exclude in compression tags" : ""));
}

void ContigWin::createEditedNavigator() {
  if (pContig_) popupProblemNavigator(this, new editedGotoList(pContig_), "Edits");
}

void ContigWin::createEditedButNotNsNavigator() {
  if (pContig_) popupProblemNavigator(this, new editedButNotNsGotoList(pContig_), "Edits But Not N's");
}

void ContigWin::createTagsNavigator() {
  if (!pContig_) return;
  // The contig is remembered before the chooser runs, so a window that now shows another contig is
  // left alone as well.
  Contig* pContig = pContig_;
  RWCString soType;
  const bool bChosen = pGuiContigWin_->bChooseTagType(soType);
  // The chooser waits in a loop of its own, where the window may go.
  if (!bChosen || !bContigWinIsOpen(this) || pContig_ != pContig) return;
  RWCString soHeading1, soHeading2;
  // Each tag type has its own column headings, so they are asked for only after the type is known.
  tagTypes::pGlobalTagTypes_->getColumnHeadingsForNavigatorBox(soType, soHeading1, soHeading2);
  auto pfn = gContigWinNavigationHooks.pfnPopupNavigatorForWindow;
  // The list is made only once the chosen type is known and the window is still open on the same
  // contig.
  std::unique_ptr<gotoList> pList(new tagsGotoList(pContig_, soType));
  if (!pfn) {
    for (int n = 0; n < pList->apGotoItem_.length(); ++n) delete pList->apGotoItem_[static_cast<size_t>(n)];
    popupFeatureNotAvailable("Navigators");
    return;
  }
  // For a chosen type X the navigator's title is "X tags".
  pfn(this, pList.release(), soType + " tags", soHeading1, soHeading2, false);
}

void ContigWin::createUnalignedHighQualityNavigator2() {
  if (!pContig_) return;
  // The whole navigator is built by the hook; without it the window only reports the feature as
  // missing.
  if (gContigWinNavigationHooks.pfnCreateUnalignedHighQualityNavigator)
    gContigWinNavigationHooks.pfnCreateUnalignedHighQualityNavigator(this);
  else
    popupFeatureNotAvailable("Navigators");
}

// ---- exons ----

gotoList* pMakeListOfExonsInHighlightedReads(Contig* pContig, int& nHighlightedReads, bool& bSomeIntron) {
  // The list is released to the caller at the end; the caller owns it and its entries.
  auto pList = std::make_unique<gotoList>();
  nHighlightedReads = 0;
  bSomeIntron = false;
  // the reference numbering of the consensus, as BED tracks use it
  pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  // The offset turns the contig's unpadded index into the user's numbering: with a user start of
  // 1001 the offset is 1000, so unpadded position 1 is shown as "1,001".
  const int nReferenceOffset = pContig->nUserDefinedStartNumber_ - 1;
  for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[n];
    if (!pRead->bHighlighted_) continue;
    ++nHighlightedReads;
    bool bError = false;
    // The first exon starts at the first non-pad base found from one before the aligned start; a
    // read with no such base is counted as highlighted but gives no exons.
    int nStart = pRead->nGetConsPosOfNextBaseNotAPad(pRead->nGetAlignStart() - 1, bError);
    if (bError) continue;  // pads only
    std::vector<gotoItem*> aExons;
    while (true) {
      int nWindow = 0;
      bool bNone = true;
      // Looks for the next run of pads after the current exon's start; nWindow is the run's first
      // position and bNone is true when there is none.
      pRead->findNextWindowOfPads(nStart + 1, nPadsOfAnIntron, nWindow, bNone);
      int nEnd = 0;
      if (!bNone) {
        // With a run found, the exon ends just before its first pad.
        nEnd = nWindow - 1;
        bSomeIntron = true;
      } else {
        // With no run left, this exon is the last and ends at the last non-pad base of the aligned
        // region.
        nEnd = pRead->nGetConsPosOfPriorBaseNotAPad(pRead->nGetAlignEnd() + 1, bError);
        if (bError) break;
      }
      const int nUnpaddedStart = pContig->nUnpaddedIndex(nStart);
      const int nUnpaddedEnd = pContig->nUnpaddedIndex(nEnd);
      // "####" holds the place of the exon number, which is only known once all of the read's
      // exons have been counted.
      const RWCString soDescription =
          soFormat("%-15s %15s - %15s ####   %4d", pRead->soName_.data(),
                   soAddCommas(nUnpaddedStart + nReferenceOffset).data(),
                   soAddCommas(nUnpaddedEnd + nReferenceOffset).data(), nUnpaddedEnd - nUnpaddedStart + 1);
      // Both padded and unpadded ends are kept: the padded end is where gotoRightEndOfExon moves
      // the cursor.
      aExons.push_back(new gotoItem(pContig, pRead, nStart, nEnd, nUnpaddedStart, nUnpaddedEnd, soDescription, false,
                                    nullptr));
      if (bNone) break;
      // The next exon starts at the first non-pad base after the last pad of the 30-pad window;
      // any longer run of pads is skipped by this search.
      nStart = pRead->nGetConsPosOfNextBaseNotAPad(nWindow + nPadsOfAnIntron - 1, bError);
      if (bError) break;
    }
    // numbered from the read's own start: from the right for a
    // complemented read
    const int nExons = static_cast<int>(aExons.size());
    for (int k = 0; k < nExons; ++k) {
      gotoItem* pItem = aExons[static_cast<size_t>(k)];
      // With 3 exons in a complemented read, the leftmost (k=0) is numbered 3 and the rightmost
      // (k=2) is numbered 1.
      const int nNumber = pRead->bComplemented_ ? nExons - k : k + 1;
      std::string so = pItem->soDescription_.data();
      const size_t nAt = so.find("####");
      // "%4d" is as wide as "####", so the columns stay lined up for numbers up to 9999.
      if (nAt != std::string::npos) so.replace(nAt, 4, soFormat("%4d", nNumber).data());
      pItem->soDescription_ = so.c_str();
      // The full description is set to the numbered text as well, so both show the same.
      pItem->soFullDescription_ = pItem->soDescription_;
      pList->apGotoItem_.append(pItem);
    }
  }
  return pList.release();
}

void ContigWin::navigateByExonsInHighlightedReads() {
  if (!pContig_) return;
  int nHighlighted = 0;
  bool bSomeIntron = false;
  std::unique_ptr<gotoList> pList(pMakeListOfExonsInHighlightedReads(pContig_, nHighlighted, bSomeIntron));
  // On each path that does not hand the list to a navigator, the entries are deleted here and the
  // unique_ptr then frees the list.
  auto freeEntries = [&] {
    for (int n = 0; n < pList->apGotoItem_.length(); ++n) delete pList->apGotoItem_[static_cast<size_t>(n)];
  };
  if (nHighlighted == 0) {
    freeEntries();
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", "you haven't highlighted any reads--click on the read name");
    return;
  }
  // This note is only informational: the navigator still opens. When the highlighted reads give no
  // exons at all, the note is not shown.
  if (pList->apGotoItem_.length() > 0 && !bSomeIntron)
    popupInfoMessage(pGuiContigWin_->widTopLevel_, "%s",
                     "none of the highlighted reads have any introns which are defined to be a string of 30 or more "
                     "pads (*) in a row");
  auto pfn = gContigWinNavigationHooks.pfnPopupNavigatorWithButtonForWindow;
  if (!pfn) {
    freeEntries();
    popupFeatureNotAvailable("Navigators");
    return;
  }
  // The second heading is empty; the "Right end" button calls cbGotoExonRightEnd with the selected
  // entry and this window as client data.
  pfn(this, pList.release(), "exons in highlighted reads",
      "read                      start   -   end          exon #   length", "", "Right end", cbGotoExonRightEnd, this);
}

void ContigWin::gotoRightEndOfExon(const gotoItem* pItem) {
  LocatedFragment* pRead = pItem->pLocFrag_;
  // An entry whose read belongs to a contig the window no longer shows is ignored.
  if (!pRead || pRead->pContig_ != pContig_) return;
  // This scrolls only when the end is off screen, because scrollToConsensusPosInCenter returns
  // early for a position that is already shown.
  scrollToConsensusPosInCenter(pItem->nPaddedEnd_);
  moveCursorToFragPos(pItem->nPaddedEnd_, pRead);
}

void cbGotoExonRightEnd(const gotoItem* pItem, void* pContigWin) {
  ContigWin* pWin = static_cast<ContigWin*>(pContigWin);
  // the navigator may outlive the window it was made for
  if (!pItem || !bContigWinIsOpen(pWin)) return;
  pWin->gotoRightEndOfExon(pItem);
}
