// The dynamic items of an aligned reads window's popup menu for the place
// of a right-button press, and the tag information windows of a place.
#include "contigWinPopupMenu.h"

#include <algorithm>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "customTrack.h"
#include "locatedFragment.h"
#include "rwctokenizer.h"
#include "sorvel.h"
#include "tag.h"
#include "wholeReadItem.h"

std::vector<RWCString> popupMenuFilling::aLabelsInMenuOrder(const std::vector<RWCString>& aStaticLabels) const {
  // The static labels come first. Each item is then inserted at its index as the menu stands at
  // that moment, or appended when the index is -1 or past the end. For example, with static [A,B]
  // and items x@0, y@-1, z@1, the steps give [x,A,B], then [x,A,B,y], then [x,z,A,B,y].
  std::vector<RWCString> a = aStaticLabels;
  for (const popupMenuItem& item : aItems) {
    if (item.nPositionIndex < 0 || static_cast<size_t>(item.nPositionIndex) >= a.size())
      a.push_back(item.soLabel);
    else
      a.insert(a.begin() + item.nPositionIndex, item.soLabel);
  }
  return a;
}

RWCString soTagItemLabel(const tag* pTag) {
  // A tag with no comment gets the short label without quotes.
  if (pTag->soComment_.isNull()) return "Tag: " + pTag->soType_ + "  show more info?";
  RWCString soComment = pTag->soComment_;
  // A 40-character comment becomes its first 27 characters plus "...", which is 30 characters in
  // all; a comment of exactly 30 characters is kept whole.
  if (soComment.length() > 30) soComment = RWCString(soComment.data(), 27) + "...";
  return "Tag: " + pTag->soType_ + " \"" + soComment + "\"   show more info?";
}

namespace {

// What a "bam" whole-read item adds to its label: its BAM file and sample
// (its second line numbers them) and, from a fourth line "flag <n>", how
// the read is paired.
RWCString soBamDetails(const wholeReadItem* pItem, const Assembly* pAssembly) {
  RWCTokenizer tokens(pItem->soData_);
  RWCString aso[4];
  // Reads the first four lines of the item's data, one token per line.
  for (RWCString& so : aso) so = tokens('\n');
  int nBam = 0;
  // Without an assembly both lists are null, so the item is labeled " bad bam item".
  const RWTValOrderedVector<RWCString>* pFiles = pAssembly ? pAssembly->paBamFiles_ : nullptr;
  const RWTValOrderedVector<RWCString>* pSamples = pAssembly ? pAssembly->paBamFileIDs_ : nullptr;
  // An item whose BAM number is missing, not a number or not one of the
  // assembly's BAM files is named as such rather than stopping the menu.
  if (!bIsNumericMaybeWithWhitespace(aso[1], nBam) || !pFiles || !pSamples || nBam < 0 ||
      nBam >= pFiles->length() || nBam >= pSamples->length())
    return " bad bam item";
  RWCString so = " file: " + (*pFiles)[static_cast<size_t>(nBam)] + " SM: " + (*pSamples)[static_cast<size_t>(nBam)];
  RWCString soFlag = aso[3];
  int nFlag = 0;
  // A fourth line that is missing, lacks the "flag " prefix or has no number after it leaves the
  // label with only the file and sample.
  if (soFlag.isNull() || !soFlag.bStartsWithAndRemove("flag ") || !bIsNumericMaybeWithWhitespace(soFlag, nFlag))
    return so;
  // The bits are those of a SAM flag: 0x1 means paired, 0x2 proper pair, 0x4 read unmapped and 0x8
  // mate unmapped. For flag 99 (0x63), 0x63 & 0xe is 2, giving "proper pair". For flag 73 (0x49),
  // 0x2 is clear and 0x8 is set, giving "mate is not mapped". When 0x2 is set but the read or mate
  // is unmapped, nothing is added.
  if (!(nFlag & 0x1))
    so += " read not paired";
  else if ((nFlag & 0xe) == 2)
    so += " mates are mapped, proper pair";
  else if (nFlag & 0x2)
    ;
  else if (nFlag & 0x8)
    so += " mate is not mapped";
  else
    so += " mate is mapped, not proper pair";
  return so;
}

}  // namespace

RWCString soWholeReadItemLabel(const wholeReadItem* pItem, const Assembly* pAssembly) {
  RWCString soData = pItem->soData_;
  // Only the shown data is cut; soBamDetails still reads the full data.
  if (soData.length() > 50) soData = RWCString(soData.data(), 50) + "...";
  RWCString so = "Show WholeReadItem:  " + pItem->soType_ + "  " + soData;
  if (pItem->soType_ == "bam") so += soBamDetails(pItem, pAssembly);
  return so;
}

RWCString soReadSummaryLabel(LocatedFragment* pRead) {
  RWCString so;
  // All positions in this summary are unpadded read positions.
  if (pRead->bNoHighQualitySegment_)
    so = "whole read is low quality; ";
  else
    so = "high quality from " + RWCString(static_cast<long>(pRead->nGetHighQualityStartUnpadded())) + " to " +
         RWCString(static_cast<long>(pRead->nGetHighQualityEndUnpadded())) + "; ";
  if (pRead->bWholeReadUnaligned_)
    so += "whole read is unaligned";
  else
    so += "aligned region from " + RWCString(static_cast<long>(pRead->nGetAlignClipStartUnpadded())) + " to " +
          RWCString(static_cast<long>(pRead->nGetAlignClipEndUnpadded()));
  if (!pRead->soChemistry_.isNull()) so += " chem: " + pRead->soChemistry_;
  return so;
}

namespace {

// Builds one item; a position of -1 appends it after everything already in the menu.
popupMenuItem item(popupMenuItem::itemKind eKind, const char* szName, const RWCString& soLabel,
                   int nPositionIndex = -1) {
  popupMenuItem i;
  i.eKind = eKind;
  i.soName = szName;
  i.soLabel = soLabel;
  i.nPositionIndex = nPositionIndex;
  return i;
}

// One item per tag over the position, each put at the top, so the later
// tag stands above the earlier; a matchElsewhere tag's search item right
// under its own.
void putTagItems(popupMenuFilling& filling, const RWTPtrOrderedVector<tag>& aTags, int nConsPos) {
  for (int n = 0; n < aTags.length(); ++n) {
    tag* pTag = aTags[static_cast<size_t>(n)];
    // The bounds are inclusive, so a tag covering only nConsPos still counts.
    if (pTag->nPaddedConsPosStart_ > nConsPos || nConsPos > pTag->nPaddedConsPosEnd_) continue;
    popupMenuItem tagItem = item(popupMenuItem::eShowTagInfo, "tag info", soTagItemLabel(pTag), 0);
    tagItem.pTag = pTag;
    filling.aItems.push_back(tagItem);
    if (pTag->soType_ == "matchElsewhereHighQual" || pTag->soType_ == "matchElsewhereLowQual") {
      popupMenuItem search = item(popupMenuItem::eSearchWithMatchElsewhereTag, "search matchElsewhere",
                                  "   search for string with this matchElsewhere tag", 1);
      search.pTag = pTag;
      filling.aItems.push_back(search);
    }
  }
}

// The two items that add the read's name to the project's read-list file,
// at the top of the menu.
void putReadListItems(popupMenuFilling& filling, LocatedFragment* pRead) {
  // The read-list file name comes from the assembly, so without one neither item is offered.
  const Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  if (!pAssembly) return;
  // These go in at 0 and 1 after the tag items of the place, so they stand above them at the very
  // top of the menu.
  popupMenuItem add = item(popupMenuItem::eAddReadNameToFile, "add read name to file",
                           "add " + pRead->soGetName() + " to file " + pAssembly->filGetReadListFilename(), 0);
  add.pRead = pRead;
  filling.aItems.push_back(add);
  popupMenuItem options = item(popupMenuItem::eAddReadNameWithOptionsToFile, "  as above but with options...",
                               "  as above but with options...", 1);
  options.pRead = pRead;
  filling.aItems.push_back(options);
}

}  // namespace

void ContigWin::fillPopupMenu(popupMenuFilling& filling) {
  // Cleared on each press, so a press that has no contig gives an empty filling.
  filling.aItems.clear();
  if (!pContig_) return;
  // The destructor runs on every return below, so each item pushed on any path gets this window,
  // including items pushed after an early return's branch.
  struct setWindow {  // every item made here names this window
    popupMenuFilling& f;
    ContigWin* p;
    ~setWindow() {
      for (popupMenuItem& i : f.aItems) i.pContigWin = p;
    }
  } windowOfItems{filling, this};
  const ContigWinDisplay* pDisplay = pGuiContigWin_;
  const int nPixelX = pDisplay->nPopupPixelX_;
  const int nPixelY = pDisplay->nPopupPixelY_;
  // The press's screen column plus the window's left edge gives the padded consensus position; for
  // example, column 10 with left edge 500 gives 510.
  const int nConsPos = pDisplay->nColumnFromPixelX(nPixelX) + nLeftEdgeConsensusPosition_;

  // The PCR primer items come first, before those of the place; they carry
  // the pressed position.
  const size_t nFirstPCRItem = filling.aItems.size();
  // Once the first primer has been picked, three items are offered for the second primer;
  // otherwise two items are offered for the first.
  if (pContigWinParameters()->bReadyToPickSecondPCRPrimer_) {
    filling.aItems.push_back(
        item(popupMenuItem::ePickPCRPrimer, "pick top strand second PCR primer", "Pick --> (Top Strand) Second PCR Primer"));
    filling.aItems.push_back(
        item(popupMenuItem::ePickPCRPrimer, "pick bottom strand second PCR primer", "Pick <-- (Bottom Strand) Second PCR Primer"));
    filling.aItems.push_back(
        item(popupMenuItem::ePickPCRPrimer, "cancel picking PCR primers", "Cancel picking PCR primers and start over"));
  } else {
    filling.aItems.push_back(
        item(popupMenuItem::ePickPCRPrimer, "pick top strand first PCR primer", "Pick --> (Top Strand) First PCR Primer"));
    filling.aItems.push_back(
        item(popupMenuItem::ePickPCRPrimer, "pick bottom strand first PCR primer", "Pick <-- (Bottom Strand) First PCR Primer"));
  }
  for (size_t n = nFirstPCRItem; n < filling.aItems.size(); ++n) filling.aItems[n].nConsPos = nConsPos;

  // The read branch returns at its end, so read, consensus and track items are never mixed in one
  // menu.
  if (pDisplay->bIsOnARead(nPixelY)) {
    LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nFragLineFromPixelY(nPixelY));
    const bool bBases = pDisplay->bIsInFragmentBasesArea(nPixelX, nPixelY);
    // Tag items are offered only over the read's bases, not over its name.
    if (bBases) putTagItems(filling, pRead->aTags_, nConsPos);
    popupMenuItem remove = item(popupMenuItem::ePutReadIntoItsOwnContig, "remove read",
                                "Remove read " + pRead->soGetName() + " from this contig");
    remove.pRead = pRead;
    filling.aItems.push_back(remove);
    putReadListItems(filling, pRead);
    // Whole-read items and the summary line appear only when the press is on the read's name.
    if (pDisplay->bIsOnAReadName(nPixelX, nPixelY)) {
      const Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
      for (int n = 0; n < pRead->aWholeReadItems_.length(); ++n) {
        wholeReadItem* pItem = pRead->aWholeReadItems_[static_cast<size_t>(n)];
        popupMenuItem whole = item(popupMenuItem::eShowWholeReadItem, "show whole read item",
                                   soWholeReadItemLabel(pItem, pAssembly));
        whole.pWholeReadItem = pItem;
        filling.aItems.push_back(whole);
      }
      filling.aItems.push_back(item(popupMenuItem::eReadInfo, "read info", soReadSummaryLabel(pRead)));
    }
    if (SorVel::pGlobalSorVel_ && SorVel::pGlobalSorVel_->pAssemblyView_) {
      popupMenuItem find =
          item(popupMenuItem::eFindReadInAssemblyView, "find read in assembly view", "Find read in Assembly View");
      find.pRead = pRead;
      filling.aItems.push_back(find);
    }
    // Only where the read has a base: right of its end there is none to
    // make the others agree with.
    if (bBases && pRead->nGetAlignStart() <= nConsPos && nConsPos <= pRead->nGetAlignEnd()) {
      popupMenuItem all = item(popupMenuItem::eEditAllReads, "make all reads",
                               "make all reads " + RWCString(pRead->ntGetFragFromConsPos(nConsPos).cGetBase()));
      all.pRead = pRead;
      all.nConsPos = nConsPos;
      filling.aItems.push_back(all);
    }
    // A read already fixed at the top gets the item that unfixes it, and an unfixed read gets the
    // one that fixes it.
    const bool bFixed = bIsReadFixedAtTop(pRead);
    popupMenuItem fix = item(bFixed ? popupMenuItem::eUnfixReadAtTop : popupMenuItem::eFixReadAtTop,
                             bFixed ? "unfix read" : "fix read",
                             (bFixed ? "Unfix read " : "Fix read ") + pRead->soGetName() + " at top of this window");
    fix.pRead = pRead;
    filling.aItems.push_back(fix);
    // The "next" item is pushed before the "previous" one, so it stands above it in the menu.
    for (bool bNext : {true, false}) {
      popupMenuItem splice = item(bNext ? popupMenuItem::eJumpToNextSpliceSite : popupMenuItem::eJumpToPrevSpliceSite,
                                  "splice site", bNext ? "Jump to next splice site" : "Jump to previous splice site");
      splice.pRead = pRead;
      splice.nConsPos = nConsPos;
      filling.aItems.push_back(splice);
    }
    return;
  }
  if (pDisplay->bIsOnConsensusLine(nPixelX, nPixelY)) {
    putTagItems(filling, pContig_->aConsensusTags_, nConsPos);
    return;
  }
  int nTrack = -1;
  // Off every read, the consensus and any track, the menu gets only the primer items.
  if (!pDisplay->bIsOnATrack(nPixelY, nTrack)) return;
  // nTrack indexes aCustomTracks_, and is carried by both items so the callback finds the same
  // track.
  const RWCString& soTrackName = aCustomTracks_[static_cast<size_t>(nTrack)]->soTrackName_;
  for (bool bEdit : {true, false}) {
    popupMenuItem track = item(bEdit ? popupMenuItem::eEditTrack : popupMenuItem::eRemoveTrack,
                               bEdit ? "change size of track" : "remove track",
                               (bEdit ? "change size of track: " : "remove track: ") + soTrackName);
    track.nTrack = nTrack;
    filling.aItems.push_back(track);
  }
  int nBedTrack = -1;
  // The feature items are added after the track items, and only when the press is also on a BED
  // track.
  if (!pDisplay->bIsOnABedTrack(nPixelY, nBedTrack)) return;
  // from the cursor when it is shown, else from the column pressed
  int nFrom = nConsPos;
  if (bIsEditCursorVisible()) {
    // The cursor is validated before its position is read.
    editCursor_.validate();
    nFrom = editCursor_.nConsPos_;
  }
  const RWCString& soBedName = aCustomTracks_[static_cast<size_t>(nBedTrack)]->soTrackName_;
  for (bool bNext : {true, false}) {
    popupMenuItem splice =
        item(bNext ? popupMenuItem::eJumpToNextSpliceSiteBed : popupMenuItem::eJumpToPrevSpliceSiteBed, "feature",
             (bNext ? "Go to next feature of track " : "Go to previous feature of track ") + soBedName);
    splice.nTrack = nBedTrack;
    splice.nConsPos = nFrom;
    filling.aItems.push_back(splice);
  }
}

// ---- the tag information windows of a place ----

void ContigWin::popupTagInfoForTagsAtThisLocation(int nColumn, int nReadLine) {
  LocatedFragment* pRead = pContigView_->pLocatedFragmentGet(nReadLine);
  const int nConsPos = nLeftEdgeConsensusPosition_ + nColumn;
  // nIndex counts only the tags shown, starting at 0, and each tag info window is passed its
  // number.
  int nIndex = 0;
  for (int n = 0; n < pRead->aTags_.length(); ++n) {
    tag* pTag = pRead->aTags_[static_cast<size_t>(n)];
    if (pTag->nPaddedConsPosStart_ <= nConsPos && nConsPos <= pTag->nPaddedConsPosEnd_)
      pGuiContigWin_->popupTagInfo(pTag, nIndex++);
  }
}

void ContigWin::popupTagInfoForConsensusTagsAtThisLocation(int nColumn) {
  const int nConsPos = nLeftEdgeConsensusPosition_ + nColumn;
  int nIndex = 0;
  for (int n = 0; n < pContig_->aConsensusTags_.length(); ++n) {
    tag* pTag = pContig_->aConsensusTags_[static_cast<size_t>(n)];
    if (pTag->nPaddedConsPosStart_ <= nConsPos && nConsPos <= pTag->nPaddedConsPosEnd_)
      pGuiContigWin_->popupTagInfo(pTag, nIndex++);
  }
}

// Uses the pixel of the press that opened the popup menu, so the tags shown are those the menu's
// items were made for.
void ContigWin::guiPopupTagInfoForTagsAtThisLocation() {
  const ContigWinDisplay* pDisplay = pGuiContigWin_;
  const int nPixelX = pDisplay->nPopupPixelX_;
  const int nPixelY = pDisplay->nPopupPixelY_;
  const int nColumn = pDisplay->nColumnFromPixelX(nPixelX);
  // A press on the read names, a track or empty space opens no window.
  if (pDisplay->bIsInFragmentBasesArea(nPixelX, nPixelY))
    popupTagInfoForTagsAtThisLocation(nColumn, nFragLineFromPixelY(nPixelY));
  else if (pDisplay->bIsOnConsensusLine(nPixelX, nPixelY))
    popupTagInfoForConsensusTagsAtThisLocation(nColumn);
}
