/*
 * Implements undoable base edits of one read: an overstrike, N's over a range or out to one
 * aligned end, and X's over a range. Each do saves the read's bases over the padded range it
 * affects, the consensus there and the read's tags, then makes the change while a
 * savedReadTags::collecting guard is alive, so tags the change takes out are kept in the saved
 * set. Each undo writes the saved bases back from the range's first column, then restores tags and
 * consensus. Journal records carry padded positions, and the descriptions show unpadded ones.
 */
#include "editReadBases.h"

#include "contig.h"
#include "editJournal.h"
#include "locatedFragment.h"
#include "soFormat.h"

// Replaces aSaved with the read's bases from nFirst to nLast inclusive, by padded consensus
// position: nFirst 10 and nLast 12 save three.
void saveReadNtides(LocatedFragment* pRead, int nFirst, int nLast, RWTValOrderedVector<Ntide>& aSaved) {
  aSaved = RWTValOrderedVector<Ntide>();
  for (int p = nFirst; p <= nLast; ++p) aSaved.append(pRead->ntGetFragFromConsPos(p));
}

// Saved entry j goes back at column nFirst + j, so nFirst must be the same first column that was
// used when saving.
void restoreReadNtides(LocatedFragment* pRead, int nFirst, const RWTValOrderedVector<Ntide>& aSaved) {
  for (int j = 0; j < aSaved.length(); ++j) pRead->ntGetFragFromConsPos(nFirst + j) = aSaved[size_t(j)];
}

namespace {

// The steps every range edit shares: bases, tags and consensus saved, the
// change made with taken-out tags kept.
template <class F>
void doRangeEdit(LocatedFragment* pRead, int nFirst, int nLast, RWTValOrderedVector<Ntide>& aSavedNtides,
                 savedReadTags& aSavedTags, savedConsensus& aSavedConsensus, F change) {
  // Cleared first, so the saved set holds only what this run saves.
  aSavedTags.clear();
  saveReadNtides(pRead, nFirst, nLast, aSavedNtides);
  aSavedConsensus.save(pRead->pContig_, nFirst, nLast);
  aSavedTags.save(pRead);
  // keep lives until the function returns, so change() runs while it collects the tags the change
  // takes out.
  savedReadTags::collecting keep(aSavedTags);
  change();
}

void undoRangeEdit(LocatedFragment* pRead, int nFirst, const RWTValOrderedVector<Ntide>& aSavedNtides,
                   savedReadTags& aSavedTags, savedConsensus& aSavedConsensus) {
  // Bases, then tags, then the consensus and its position table are restored.
  restoreReadNtides(pRead, nFirst, aSavedNtides);
  aSavedTags.restore();
  // the consensus where the read supplies it, and its position table
  aSavedConsensus.restore();
}

}  // namespace

// ---- EditOverstrike ----

EditOverstrike::EditOverstrike(LocatedFragment* pLocatedFragment, int nConsPos, const Ntide& ntNew)
    : editActionChangeRead(pLocatedFragment), nConsPos_(nConsPos), ntNew_(ntNew) {}

// An overstrike saves one base instead of a range, and saves the consensus for that single column.
void EditOverstrike::doEditSpecific() {
  assertRead();
  aSavedTags_.clear();
  ntOld_ = pLocatedFragment_->ntGetFragFromConsPos(nConsPos_);
  aSavedConsensus_.save(pLocatedFragment_->pContig_, nConsPos_, nConsPos_);
  aSavedTags_.save(pLocatedFragment_);
  savedReadTags::collecting keep(aSavedTags_);
  pLocatedFragment_->overstrikeNtide(nConsPos_, ntNew_, true);
}

// Descriptions show unpadded positions, while the journal record keeps padded ones.
RWCString EditOverstrike::soGetDescriptionOfEdit() {
  return soFormat("overstrike %s %s unpadded pos: %d old: %c new: %c", soContigName().data(), soReadName().data(),
                  nUnpadded(nConsPos_), ntOld_.cGetBaseUpperOrLower(), ntNew_.cGetBaseUpperOrLower());
}

void EditOverstrike::undoEditSpecific() {
  // The single saved base goes straight back into its column.
  pLocatedFragment_->ntGetFragFromConsPos(nConsPos_) = ntOld_;
  aSavedTags_.restore();
  aSavedConsensus_.restore();
}

void EditOverstrike::writeEditToEditHistoryFile() {
  writeEditRecord(soFormat("overstrike %s %s %d %c", soContigName().data(), soReadName().data(), nConsPos_,
                           ntNew_.cGetBaseUpperOrLower()));
}

// ---- editChangeToNs ----

editChangeToNs::editChangeToNs(LocatedFragment* pLocatedFragment, int nLeftConsPos, int nRightConsPos)
    : editActionChangeRead(pLocatedFragment), nLeftConsPos_(nLeftConsPos), nRightConsPos_(nRightConsPos) {}

void editChangeToNs::doEditSpecific() {
  assertRead();
  doRangeEdit(pLocatedFragment_, nLeftConsPos_, nRightConsPos_, aSavedNtides_, aSavedTags_, aSavedConsensus_,
              [&] { pLocatedFragment_->changeToNs(nLeftConsPos_, nRightConsPos_); });
}

RWCString editChangeToNs::soGetDescriptionOfEdit() {
  return soFormat("changeToNs %s %s unpadded pos: %d %d", soContigName().data(), soReadName().data(),
                  nUnpadded(nLeftConsPos_), nUnpadded(nRightConsPos_));
}

void editChangeToNs::undoEditSpecific() {
  undoRangeEdit(pLocatedFragment_, nLeftConsPos_, aSavedNtides_, aSavedTags_, aSavedConsensus_);
}

void editChangeToNs::writeEditToEditHistoryFile() {
  writeEditRecord(soFormat("changeToNs %s %s %d %d", soContigName().data(), soReadName().data(), nLeftConsPos_,
                           nRightConsPos_));
}

// ---- editChangeToNsToLeft ----

editChangeToNsToLeft::editChangeToNsToLeft(LocatedFragment* pLocatedFragment, int nStartConsensusPosition)
    : editActionChangeRead(pLocatedFragment), nStartConsensusPosition_(nStartConsensusPosition) {}

void editChangeToNsToLeft::doEditSpecific() {
  assertRead();
  // The range runs from the read's aligned start to the chosen column: an aligned start of 5 and a
  // position of 20 save 16 bases.
  const int nLeftMostPosition = pLocatedFragment_->nGetAlignStart();
  EDIT_ASSERT(nLeftMostPosition <= nStartConsensusPosition_, "nLeftMostPosition <= nStartConsensusPosition_");
  doRangeEdit(pLocatedFragment_, nLeftMostPosition, nStartConsensusPosition_, aSavedNtides_, aSavedTags_,
              aSavedConsensus_, [&] { pLocatedFragment_->changeToNsToLeft(nStartConsensusPosition_); });
}

RWCString editChangeToNsToLeft::soGetDescriptionOfEdit() {
  return soFormat("change to N's to left %s %s unpadded pos: %d", soContigName().data(), soReadName().data(),
                  nUnpadded(nStartConsensusPosition_));
}

void editChangeToNsToLeft::undoEditSpecific() {
  // Undo recomputes the first column from nGetAlignStart and writes the saved bases back from
  // there.
  const int nLeftMostPosition = pLocatedFragment_->nGetAlignStart();
  EDIT_ASSERT(nLeftMostPosition <= nStartConsensusPosition_, "nLeftMostPosition <= nStartConsensusPosition_");
  undoRangeEdit(pLocatedFragment_, nLeftMostPosition, aSavedNtides_, aSavedTags_, aSavedConsensus_);
}

void editChangeToNsToLeft::writeEditToEditHistoryFile() {
  writeEditRecord(soFormat("changeToNsToLeft %s %s %d", soContigName().data(), soReadName().data(),
                           nStartConsensusPosition_));
}

// ---- editChangeToNsToRight ----

editChangeToNsToRight::editChangeToNsToRight(LocatedFragment* pLocatedFragment, int nStartConsensusPosition)
    : editActionChangeRead(pLocatedFragment), nStartConsensusPosition_(nStartConsensusPosition) {}

void editChangeToNsToRight::doEditSpecific() {
  assertRead();
  // The range runs from the chosen column to the aligned end: a position of 30 and an aligned end
  // of 35 save 6 bases.
  const int nRightMostPosition = pLocatedFragment_->nGetAlignEnd();
  EDIT_ASSERT(nStartConsensusPosition_ <= nRightMostPosition, "nStartConsensusPosition_ <= nRightMostPosition");
  doRangeEdit(pLocatedFragment_, nStartConsensusPosition_, nRightMostPosition, aSavedNtides_, aSavedTags_,
              aSavedConsensus_, [&] { pLocatedFragment_->changeToNsToRight(nStartConsensusPosition_); });
}

RWCString editChangeToNsToRight::soGetDescriptionOfEdit() {
  return soFormat("change to N's to right %s %s unpadded pos: %d", soContigName().data(), soReadName().data(),
                  nUnpadded(nStartConsensusPosition_));
}

void editChangeToNsToRight::undoEditSpecific() {
  const int nRightMostPosition = pLocatedFragment_->nGetAlignEnd();
  EDIT_ASSERT(nStartConsensusPosition_ <= nRightMostPosition, "nStartConsensusPosition_ <= nRightMostPosition");
  undoRangeEdit(pLocatedFragment_, nStartConsensusPosition_, aSavedNtides_, aSavedTags_, aSavedConsensus_);
}

void editChangeToNsToRight::writeEditToEditHistoryFile() {
  writeEditRecord(soFormat("changeToNsToRight %s %s %d", soContigName().data(), soReadName().data(),
                           nStartConsensusPosition_));
}

// ---- editChangeToXs ----

editChangeToXs::editChangeToXs(LocatedFragment* pLocatedFragment, int nLeftConsPos, int nRightConsPos,
                               char cLeftOrRight)
    : editActionChangeRead(pLocatedFragment),
      nLeftConsPos_(nLeftConsPos),
      nRightConsPos_(nRightConsPos),
      cLeftOrRight_(cLeftOrRight) {}

// The range must be in order and lie inside the read's aligned part; both do and undo check this.
#define CHANGE_TO_XS_RANGE_TEST                                                                             \
  EDIT_ASSERT(pLocatedFragment_->nGetAlignStart() <= nLeftConsPos_ && nLeftConsPos_ <= nRightConsPos_ &&    \
                  nRightConsPos_ <= pLocatedFragment_->nGetAlignEnd(),                                      \
              "pLocatedFragment_->nGetAlignStart() <= nLeftConsPos_ && nLeftConsPos_ <= nRightConsPos_ && " \
              "nRightConsPos_ <= pLocatedFragment_->nGetAlignEnd()")

void editChangeToXs::doEditSpecific() {
  assertRead();
  CHANGE_TO_XS_RANGE_TEST;
  doRangeEdit(pLocatedFragment_, nLeftConsPos_, nRightConsPos_, aSavedNtides_, aSavedTags_, aSavedConsensus_,
              [&] { pLocatedFragment_->changeToXs(nLeftConsPos_, nRightConsPos_); });
}

RWCString editChangeToXs::soGetDescriptionOfEdit() {
  // 'r' means to the right, with the left end as the chosen column; any other letter means left,
  // with the right end chosen. For 40..60, 'r' is shown and recorded at 40 and 'l' at 60.
  const bool bRight = cLeftOrRight_ == 'r';
  return soFormat("change to X's to %s %s %s unpadded pos: %d", bRight ? "right" : "left", soContigName().data(),
                  soReadName().data(), nUnpadded(bRight ? nLeftConsPos_ : nRightConsPos_));
}

void editChangeToXs::undoEditSpecific() {
  CHANGE_TO_XS_RANGE_TEST;
  undoRangeEdit(pLocatedFragment_, nLeftConsPos_, aSavedNtides_, aSavedTags_, aSavedConsensus_);
}

void editChangeToXs::writeEditToEditHistoryFile() {
  const bool bRight = cLeftOrRight_ == 'r';
  // The direction is carried in the keyword, so the record holds a single position.
  writeEditRecord(soFormat("%s %s %s %d", bRight ? "changeToXsToRight" : "changeToXsToLeft", soContigName().data(),
                           soReadName().data(), bRight ? nLeftConsPos_ : nRightConsPos_));
}
