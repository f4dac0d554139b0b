/*
 * Implements undoable edits of a read's base qualities over padded consensus ranges: raising a
 * range to high quality, lowering a range, lowering from the read's aligned start or end up to a
 * position, and raising a range while copying the read's bases into the consensus or appending
 * them past its right end. Each doEditSpecific saves the read's bases over the affected range
 * before calling the read's quality method. The matching undoEditSpecific writes that saved vector
 * back starting at the range's left end, so undo needs a prior do. Descriptions show unpadded
 * positions, while history records keep the padded members.
 */
#include "editReadQualities.h"

#include "contig.h"
#include "editJournal.h"
#include "editReadBases.h"
#include "locatedFragment.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "tag.h"

// ---- editMakeHighQuality ----

editMakeHighQuality::editMakeHighQuality(LocatedFragment* pLocatedFragment, int nLeftConsPos, int nRightConsPos)
    : editActionChangeRead(pLocatedFragment), nLeftConsPos_(nLeftConsPos), nRightConsPos_(nRightConsPos) {}

void editMakeHighQuality::doEditSpecific() {
  assertRead();
  // Saved before makeHighQuality runs, so undo can write the same bases back from nLeftConsPos_
  // onward.
  saveReadNtides(pLocatedFragment_, nLeftConsPos_, nRightConsPos_, aSavedNtides_);
  pLocatedFragment_->makeHighQuality(nLeftConsPos_, nRightConsPos_);
  // The date is set only while empty, so a date already filled in is kept, and a redo after an
  // undo reuses the first date.
  if (soTagDate_.length() == 0) soTagDate_ = soReadTagDateNow();
  // The tag spans the same padded range as the edit; keeping the pointer lets undo remove and
  // delete exactly this tag.
  pMarkedHighQualityTag_ = new tag(pLocatedFragment_, nullptr, "markedHighQuality", nLeftConsPos_, nRightConsPos_,
                                   true, "", "sorvel", soTagDate_, false);
  pLocatedFragment_->addTag(pMarkedHighQualityTag_);
}

RWCString editMakeHighQuality::soGetDescriptionOfEdit() {
  return soFormat("make high quality %s %s from %d to %d", soContigName().data(), soReadName().data(),
                  nUnpadded(nLeftConsPos_), nUnpadded(nRightConsPos_));
}

void editMakeHighQuality::undoEditSpecific() {
  // The pointer is nulled after deletion, so a repeated undo neither removes nor deletes the tag
  // twice.
  if (pMarkedHighQualityTag_) {
    pLocatedFragment_->removeTag(pMarkedHighQualityTag_);
    delete pMarkedHighQualityTag_;
    pMarkedHighQualityTag_ = nullptr;
  }
  // Runs after the tag is gone; the saved vector's length alone fixes how far the restore reaches.
  restoreReadNtides(pLocatedFragment_, nLeftConsPos_, aSavedNtides_);
}

void editMakeHighQuality::writeEditToEditHistoryFile() {
  // The tag's date goes with the record, so that a later delete of the tag
  // finds it again on replay.
  writeEditRecord(soFormat("makeHighQuality %s %s %d %d %s", soContigName().data(), soReadName().data(),
                           nLeftConsPos_, nRightConsPos_, soTagDate_.data()));
}

// ---- the low-quality edits ----

editMakeLowQuality::editMakeLowQuality(LocatedFragment* pLocatedFragment, int nLeftConsPos, int nRightConsPos)
    : editActionChangeRead(pLocatedFragment), nLeftConsPos_(nLeftConsPos), nRightConsPos_(nRightConsPos) {}

void editMakeLowQuality::doEditSpecific() {
  assertRead();
  // Saved before the qualities drop, for undo to restore.
  saveReadNtides(pLocatedFragment_, nLeftConsPos_, nRightConsPos_, aSavedNtides_);
  pLocatedFragment_->makeLowQuality(nLeftConsPos_, nRightConsPos_);
}

RWCString editMakeLowQuality::soGetDescriptionOfEdit() {
  return soFormat("make low quality %s %s from %d to %d", soContigName().data(), soReadName().data(),
                  nUnpadded(nLeftConsPos_), nUnpadded(nRightConsPos_));
}

// Writes the saved bases back starting at the range's left end.
void editMakeLowQuality::undoEditSpecific() { restoreReadNtides(pLocatedFragment_, nLeftConsPos_, aSavedNtides_); }

void editMakeLowQuality::writeEditToEditHistoryFile() {
  writeEditRecord(soFormat("makeLowQuality %s %s %d %d", soContigName().data(), soReadName().data(), nLeftConsPos_,
                           nRightConsPos_));
}

editMakeLowQualityToLeft::editMakeLowQualityToLeft(LocatedFragment* pLocatedFragment, int nStartConsensusPosition)
    : editActionChangeRead(pLocatedFragment), nStartConsensusPosition_(nStartConsensusPosition) {}

void editMakeLowQualityToLeft::doEditSpecific() {
  assertRead();
  // The range runs from the read's aligned start, so with an aligned start of 10 and a position of
  // 15, six bases are saved for 10..15.
  const int nLeftMostPosition = pLocatedFragment_->nGetAlignStart();
  EDIT_ASSERT(nLeftMostPosition <= nStartConsensusPosition_, "nLeftMostPosition <= nStartConsensusPosition_");
  saveReadNtides(pLocatedFragment_, nLeftMostPosition, nStartConsensusPosition_, aSavedNtides_);
  pLocatedFragment_->makeLowQualityToLeft(nStartConsensusPosition_);
}

RWCString editMakeLowQualityToLeft::soGetDescriptionOfEdit() {
  return soFormat("make low quality to left %s %s unpadded pos: %d", soContigName().data(), soReadName().data(),
                  nUnpadded(nStartConsensusPosition_));
}

void editMakeLowQualityToLeft::undoEditSpecific() {
  // The aligned start is looked up again rather than stored, so undo lands on the right bases only
  // if it has not moved since the edit was done.
  const int nLeftMostPosition = pLocatedFragment_->nGetAlignStart();
  EDIT_ASSERT(nLeftMostPosition <= nStartConsensusPosition_, "nLeftMostPosition <= nStartConsensusPosition_");
  restoreReadNtides(pLocatedFragment_, nLeftMostPosition, aSavedNtides_);
}

void editMakeLowQualityToLeft::writeEditToEditHistoryFile() {
  writeEditRecord(soFormat("makeLowQualityToLeft %s %s %d", soContigName().data(), soReadName().data(),
                           nStartConsensusPosition_));
}

editMakeLowQualityToRight::editMakeLowQualityToRight(LocatedFragment* pLocatedFragment,
                                                     int nStartConsensusPosition)
    : editActionChangeRead(pLocatedFragment), nStartConsensusPosition_(nStartConsensusPosition) {}

void editMakeLowQualityToRight::doEditSpecific() {
  assertRead();
  // The range runs up to the read's aligned end, which must not lie left of the start position.
  const int nRightMostPosition = pLocatedFragment_->nGetAlignEnd();
  EDIT_ASSERT(nStartConsensusPosition_ <= nRightMostPosition, "nStartConsensusPosition_ <= nRightMostPosition");
  saveReadNtides(pLocatedFragment_, nStartConsensusPosition_, nRightMostPosition, aSavedNtides_);
  pLocatedFragment_->makeLowQualityToRight(nStartConsensusPosition_);
}

RWCString editMakeLowQualityToRight::soGetDescriptionOfEdit() {
  return soFormat("make low quality to right %s %s unpadded pos: %d", soContigName().data(), soReadName().data(),
                  nUnpadded(nStartConsensusPosition_));
}

void editMakeLowQualityToRight::undoEditSpecific() {
  // As on the left side, the aligned end is looked up again and only the start position anchors
  // the restore.
  const int nRightMostPosition = pLocatedFragment_->nGetAlignEnd();
  EDIT_ASSERT(nStartConsensusPosition_ <= nRightMostPosition, "nStartConsensusPosition_ <= nRightMostPosition");
  restoreReadNtides(pLocatedFragment_, nStartConsensusPosition_, aSavedNtides_);
}

void editMakeLowQualityToRight::writeEditToEditHistoryFile() {
  writeEditRecord(soFormat("makeLowQualityToRight %s %s %d", soContigName().data(), soReadName().data(),
                           nStartConsensusPosition_));
}

// ---- editMakeHighQualityAndChangeConsensus ----

editMakeHighQualityAndChangeConsensus::editMakeHighQualityAndChangeConsensus(LocatedFragment* pLocatedFragment,
                                                                             int nMinConsensusPosition,
                                                                             int nMaxConsensusPosition)
    : editActionChangeRead(pLocatedFragment),
      nMinConsensusPosition_(nMinConsensusPosition),
      nMaxConsensusPosition_(nMaxConsensusPosition) {}

void editMakeHighQualityAndChangeConsensus::doEditSpecific() {
  assertRead();
  EDIT_ASSERT(nMinConsensusPosition_ <= nMaxConsensusPosition_, "nMinConsensusPosition_ <= nMaxConsensusPosition_");
  // Checked before anything is saved or changed, so a rejected swipe leaves the read and contig
  // untouched.
  if (nMinConsensusPosition_ < 1)
    throw InputDataError(
        "You cannot extend the consensus on the left end, but you can extend it on the right end.  So complement, "
        "extend, and complement back.");
  Contig* pContig = pLocatedFragment_->pContig_;
  const int nLength = pContig->length();
  bExtendsConsensus_ = false;
  // With a contig length of 500, a swipe of 501..510 extends the consensus and records 500, while
  // 495..510 throws because it does not start at 501.
  if (nMaxConsensusPosition_ > nLength) {
    if (nMinConsensusPosition_ != nLength + 1)
      throw InputDataError(
          "If you want to extend the consensus, you must swipe starting from the base precisly after the end of the "
          "consensus.");
    bExtendsConsensus_ = true;
    nOldConsensusLength_ = nLength;
  }
  saveReadNtides(pLocatedFragment_, nMinConsensusPosition_, nMaxConsensusPosition_, aSavedNtides_);
  // Cleared so that a redo does not add to the consensus bases saved by an earlier run.
  aSavedConsensusNtides_ = RWTValOrderedVector<Ntide>();
  // The aligned range is saved on every run, and undo restores it, though only an extension
  // changes it.
  nOldAlignClipStart_ = pLocatedFragment_->nAlignClipStart_;
  nOldAlignClipEnd_ = pLocatedFragment_->nAlignClipEnd_;
  bOldWholeReadUnaligned_ = pLocatedFragment_->bWholeReadUnaligned_;

  bool bPadSeen = false;
  if (!bExtendsConsensus_) {
    for (int p = nMinConsensusPosition_; p <= nMaxConsensusPosition_; ++p) {
      // ntideGet yields a reference, since it is assigned to below; the old base is copied before
      // the overwrite.
      const Ntide nt = pContig->ntideGet(p);
      aSavedConsensusNtides_.append(nt);
      if (nt.bIsPad()) bPadSeen = true;
    }
    pLocatedFragment_->makeHighQuality(nMinConsensusPosition_, nMaxConsensusPosition_);
    for (int p = nMinConsensusPosition_; p <= nMaxConsensusPosition_; ++p) {
      // Read after makeHighQuality, so the consensus takes the raised qualities along with the
      // bases.
      const Ntide nt = pLocatedFragment_->ntGetFragFromConsPos(p);
      pContig->ntideGet(p) = nt;
      // A pad in either the old or the new consensus bases means the unpadded numbering must be
      // rebuilt.
      if (nt.bIsPad()) bPadSeen = true;
    }
  } else {
    const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    // When extending, qualities are raised only if the global parameters exist and ask for it;
    // otherwise the read's bases are appended unchanged.
    if (pCP && pCP->bExtendConsensusWithHighQuality_)
      pLocatedFragment_->makeHighQuality(nMinConsensusPosition_, nMaxConsensusPosition_);
    for (int p = nMinConsensusPosition_; p <= nMaxConsensusPosition_; ++p) {
      const Ntide nt = pLocatedFragment_->ntGetFragFromConsPos(p);
      // Appending in order from nLength+1 keeps each new consensus position equal to the read
      // position it came from.
      pContig->appendNtide(nt);
      if (nt.bIsPad()) bPadSeen = true;
    }
    // An unaligned read becomes aligned over exactly the swiped range; an aligned one is widened
    // only as far as needed to cover it.
    if (pLocatedFragment_->bWholeReadUnaligned_) {
      pLocatedFragment_->nAlignClipStart_ = nMinConsensusPosition_;
      pLocatedFragment_->nAlignClipEnd_ = nMaxConsensusPosition_;
      pLocatedFragment_->bWholeReadUnaligned_ = false;
    } else {
      if (nMinConsensusPosition_ < pLocatedFragment_->nAlignClipStart_)
        pLocatedFragment_->nAlignClipStart_ = nMinConsensusPosition_;
      if (nMaxConsensusPosition_ > pLocatedFragment_->nAlignClipEnd_)
        pLocatedFragment_->nAlignClipEnd_ = nMaxConsensusPosition_;
    }
  }
  // Skipped when the swipe overwrote existing positions and neither the old nor the new bases held
  // a pad.
  if (bPadSeen || bExtendsConsensus_) pContig->setUnpaddedPositionsArray();
}

RWCString editMakeHighQualityAndChangeConsensus::soGetDescriptionOfEdit() {
  return soFormat("make high quality and change consensus %s %s from %d to %d", soContigName().data(),
                  soReadName().data(), nUnpadded(nMinConsensusPosition_), nUnpadded(nMaxConsensusPosition_));
}

void editMakeHighQualityAndChangeConsensus::undoEditSpecific() {
  Contig* pContig = pLocatedFragment_->pContig_;
  // The read first, then the consensus as it was (not the read's bases where
  // the read supplies the consensus), then the read's aligned range.
  restoreReadNtides(pLocatedFragment_, nMinConsensusPosition_, aSavedNtides_);
  if (bExtendsConsensus_) {
    // Removes as many bases as the contig grew: a length of 510 now against 500 before means ten
    // calls to removeLast.
    const int nBasesToDelete = pContig->length() - nOldConsensusLength_;
    EDIT_ASSERT(nBasesToDelete > 0, "nBasesToDelete > 0");
    for (int n = 0; n < nBasesToDelete; ++n) pContig->removeLast();
  }
  // The saved consensus bases are empty after an extension, so this loop only undoes an overwrite.
  for (int j = 0; j < aSavedConsensusNtides_.length(); ++j)
    pContig->ntideGet(nMinConsensusPosition_ + j) = aSavedConsensusNtides_[size_t(j)];
  // Always rebuilt on undo, whichever branch ran.
  pContig->setUnpaddedPositionsArray();
  pLocatedFragment_->nAlignClipStart_ = nOldAlignClipStart_;
  pLocatedFragment_->nAlignClipEnd_ = nOldAlignClipEnd_;
  pLocatedFragment_->bWholeReadUnaligned_ = bOldWholeReadUnaligned_;
}

void editMakeHighQualityAndChangeConsensus::writeEditToEditHistoryFile() {
  // Records padded positions, unlike the description.
  writeEditRecord(soFormat("makeHighQualityAndChangeConsensus %s %s %d %d", soContigName().data(),
                           soReadName().data(), nMinConsensusPosition_, nMaxConsensusPosition_));
}
