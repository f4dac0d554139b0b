/*
 * Implements two edits over a column or range of reads. editOverstrikeAllReadsAtConsPos copies one
 * read's base at a padded position into every listed read and into the consensus.
 * editAddTagsToAllReadsAtConsPos adds one tag of a given type to each aligned read that overlaps a
 * padded range. Both save the reads' tag lists in a savedReadTags before changing anything, and
 * restore them on undo. Both remember the read, contig and assembly changed flags before setting
 * them. Each writes one journal record, which soChangeAllReadsRecord may spread over continuation
 * lines.
 */
#include "editColumns.h"

#include <memory>

#include "assembly.h"
#include "contig.h"
#include "contigView.h"
#include "editJournal.h"
#include "locatedFragment.h"
#include "soFormat.h"
#include "tag.h"

// Marker line that continues a changeAllReads record when the read names do not fit on one line.
const char szChangeAllReadsContinued[] = "!changeAllReads continued";

// ---- editOverstrikeAllReadsAtConsPos ----

editOverstrikeAllReadsAtConsPos::editOverstrikeAllReadsAtConsPos(int nConsPos, LocatedFragment* pReadToMatch,
                                                                 RWTPtrOrderedVector<LocatedFragment> aReads)
    : nConsPos_(nConsPos), pReadToMatch_(pReadToMatch), aReadsToChange_(aReads) {}

void editOverstrikeAllReadsAtConsPos::doEditSpecific() {
  Contig* pContig = pReadToMatch_->pContig_;
  // The new base is taken from the read to match at run time; it is not fixed when the edit is
  // built.
  cNewBase_ = pReadToMatch_->ntGetFragFromConsPos(nConsPos_).cBase_;
  const bool bNewIsPad = cNewBase_ == '*';
  // Every read and the consensus are checked before anything changes.
  for (int n = 0; n < aReadsToChange_.length(); ++n) {
    LocatedFragment* pRead = aReadsToChange_[n];
    if (pRead->pContig_ != pContig || nConsPos_ < pRead->nGetAlignStart() || nConsPos_ > pRead->nGetAlignEnd())
      throw InputDataError(soFormat("read %s does not cover padded position %d of %s", pRead->soGetName().data(),
                                    nConsPos_, pContig->soGetName().data()));
  }
  pContig->ntGetCons(nConsPos_);
  // The range check runs before any old values are stored, so a refused edit leaves the saved
  // state untouched.
  if (nConsPos_ < 1 || nConsPos_ > pContig->length())
    throw InputDataError(soFormat("padded position %d is outside the consensus of %s (1 to %d)", nConsPos_,
                                  pContig->soGetName().data(), pContig->length()));

  // Emptied so that running the edit again after an undo starts from fresh records.
  aOldBases_ = RWTValOrderedVector<char>();
  aOldQualities_ = RWTValOrderedVector<unsigned char>();
  aReadChangedByEdit_ = RWTValOrderedVector<bool>();
  aOldTagLists_.clear();
  {
    // While keep is alive, tags that addEditTag takes out of a read's list go into aOldTagLists_
    // instead of being deleted.
    savedReadTags::collecting keep(aOldTagLists_);
    for (int n = 0; n < aReadsToChange_.length(); ++n) {
      LocatedFragment* pRead = aReadsToChange_[n];
      Ntide& nt = pRead->ntGetFragFromConsPos(nConsPos_);
      aOldBases_.append(nt.cBase_);
      aOldQualities_.append(nt.ucQuality_);
      // The list is saved even for reads left alone, so the per-read arrays stay aligned by index
      // with aReadsToChange_.
      aOldTagLists_.save(pRead);
      // A read that already has the new base is marked unchanged, and undo skips it.
      if (nt.cBase_ == cNewBase_) {
        aReadChangedByEdit_.append(false);
        continue;
      }
      aReadChangedByEdit_.append(true);
      pRead->makeCopyOfOmbryCallsIfNecessary();
      const bool bOldIsPad = nt.cBase_ == '*';
      // the read's array may move while the copy is made: look the base up again
      Ntide& ntNow = pRead->ntGetFragFromConsPos(nConsPos_);
      ntNow.cBase_ = cNewBase_;
      ntNow.ucQuality_ = ucQualityLowEdited;
      // The edit tag is told whether the column turned from base to pad or back.
      pRead->addEditTag(bOldIsPad, bNewIsPad, nConsPos_);
    }
  }
  Ntide& ntCons = pContig->ntideGet(nConsPos_);
  cOldConsBase_ = ntCons.cBase_;
  ucOldConsQuality_ = ntCons.ucQuality_;
  ntCons.cBase_ = cNewBase_;
  ntCons.ucQuality_ = ucQualityLowEdited;
  // The table is rebuilt only when the consensus column turned between pad and base.
  if ((cOldConsBase_ == '*') != bNewIsPad) pContig->setUnpaddedPositionsArray();
}

RWCString editOverstrikeAllReadsAtConsPos::soGetDescriptionOfEdit() {
  Contig* pContig = pReadToMatch_->pContig_;
  return soFormat("changeAllReads in %s to match %s at %d which is %c", pContig->soGetName().data(),
                  pReadToMatch_->soGetName().data(), pContig->nUnpaddedIndex(nConsPos_),
                  pReadToMatch_->ntGetFragFromConsPos(nConsPos_).cBase_);
}

void editOverstrikeAllReadsAtConsPos::undoEditSpecific() {
  // in reverse, so that a read listed twice gets back what it had first
  for (int n = aReadsToChange_.length() - 1; n >= 0; --n) {
    if (!aReadChangedByEdit_[size_t(n)]) continue;
    Ntide& nt = aReadsToChange_[n]->ntGetFragFromConsPos(nConsPos_);
    nt.cBase_ = aOldBases_[size_t(n)];
    nt.ucQuality_ = aOldQualities_[size_t(n)];
  }
  // Tag lists come back after the bases; restore also deletes the edit tags the edit added.
  aOldTagLists_.restore();
  Contig* pContig = pReadToMatch_->pContig_;
  Ntide& ntCons = pContig->ntideGet(nConsPos_);
  ntCons.cBase_ = cOldConsBase_;
  ntCons.ucQuality_ = ucOldConsQuality_;
  // Same pad test as in doEditSpecific, so the table is rebuilt exactly when it was then.
  if ((cOldConsBase_ == '*') != (cNewBase_ == '*')) pContig->setUnpaddedPositionsArray();
}

// Each read's old flag is recorded for every listed read, but only reads the edit changed are set.
void editOverstrikeAllReadsAtConsPos::setChangedIfNecessary() {
  Contig* pContig = pReadToMatch_->pContig_;
  rememberChangedFlags(pContig, bContigWasChanged_, bAssemblyWasChanged_);
  aReadWasChanged_ = RWTValOrderedVector<bool>();
  for (int n = 0; n < aReadsToChange_.length(); ++n) {
    aReadWasChanged_.append(aReadsToChange_[n]->bChanged_);
    if (aReadChangedByEdit_[size_t(n)]) aReadsToChange_[n]->setChanged();
  }
  // A consensus that changed although no read did still needs saving.
  if (cOldConsBase_ != cNewBase_ || ucOldConsQuality_ != ucQualityLowEdited) pContig->setChanged();
}

void editOverstrikeAllReadsAtConsPos::undoSetChangedIfNecessary() {
  // Only reads that this edit set, and that were clear before it, are cleared again.
  for (int n = 0; n < aReadsToChange_.length(); ++n)
    if (aReadChangedByEdit_[size_t(n)] && !aReadWasChanged_[size_t(n)]) aReadsToChange_[n]->bChanged_ = false;
  giveBackChangedFlags(pReadToMatch_->pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

// Appends " name" for each read and starts a new line (the marker, then the common part again)
// when a name would pass nMaxEditRecordLineLength. The first name on a line is always added. If
// the limit were 40 and the common part 30 long, names of two letters reach 33, 36, 39; the fourth
// would make 42, so it opens a new line.
RWCString soChangeAllReadsRecord(const RWCString& soCommonPart,
                                 const RWTPtrOrderedVector<LocatedFragment>& aReads) {
  RWCString soRecord = soCommonPart;
  int nLineLength = soCommonPart.length();
  for (int n = 0; n < aReads.length(); ++n) {
    const RWCString& soName = aReads[n]->soGetName();
    if (nLineLength > soCommonPart.length() && nLineLength + 1 + soName.length() > nMaxEditRecordLineLength) {
      soRecord.append(RWCString("\n") + szChangeAllReadsContinued + "\n" + soCommonPart);
      nLineLength = soCommonPart.length();
    }
    soRecord.append(' ');
    soRecord.append(soName);
    nLineLength += 1 + soName.length();
  }
  return soRecord;
}

void editOverstrikeAllReadsAtConsPos::writeEditToEditHistoryFile() {
  const RWCString soCommonPart = soFormat("changeAllReads %s %s %d", pReadToMatch_->pContig_->soGetName().data(),
                                          pReadToMatch_->soGetName().data(), nConsPos_);
  EDIT_ASSERT(soCommonPart.length() > 0 && soCommonPart.length() <= 1000, "nCharsWritten <= 1000");
  // One record for the one edit, also over no reads, so that a replayed
  // "undo" after it takes back this edit and no other.
  writeEditRecord(soChangeAllReadsRecord(soCommonPart, aReadsToChange_));
}

// ---- editAddTagsToAllReadsAtConsPos ----

editAddTagsToAllReadsAtConsPos::editAddTagsToAllReadsAtConsPos(Contig* pContig, int nConsPosStart,
                                                               int nConsPosEnd, const RWCString& soTagType,
                                                               const RWCString& soComment)
    : pContig_(pContig),
      nConsPosStart_(nConsPosStart),
      nConsPosEnd_(nConsPosEnd),
      soTagType_(soTagType),
      soComment_(soComment) {}

// The comment is checked first, so a comment that cannot be journalled refuses the edit before any
// read changes.
void editAddTagsToAllReadsAtConsPos::doEditSpecific() {
  RWCString soWhy;
  if (!bTextReadsBackExactly(soComment_, "END_COMMENT", soWhy))
    throw InputDataError("This comment cannot be written to the edit history file, so the edit could not be taken "
                         "back after a crash: " + soWhy);
  if (soTagType_.length() == 0 || soTagType_.bContainsChar(' ') || soTagType_.bContainsChar('\t') ||
      soTagType_.bContainsChar('\n'))
    throw InputDataError("The tag type \"" + soTagType_ + "\" is empty or has white space");
  // what the journal keeps
  soComment_ = soStripTrailingWhitespace(soComment_);
  // The date is fixed at the first run and kept on a redo, so the journal and the tags always
  // share it.
  if (soTagDate_.length() == 0) soTagDate_ = soReadTagDateNow();

  aReadsTagged_ = RWTPtrOrderedVector<LocatedFragment>();
  aNewTags_ = RWTPtrOrderedVector<tag>();
  aOldTagLists_.clear();
  // The view lists the reads near the range; the unique_ptr deletes it when this method ends.
  std::unique_ptr<ContigView> pView(pContig_->pGetContigView(nConsPosStart_, nConsPosEnd_));
  for (int n = 0; n < pView->dapLocatedFragment_.length(); ++n) {
    LocatedFragment* pRead = pView->dapLocatedFragment_[n];
    // A read is tagged when it is aligned and its clipped span overlaps the range. For range 100
    // to 120, a read clipped to 115 to 300 is tagged; one clipped to 121 onward is not.
    if (!pRead->bWholeReadUnaligned_ && pRead->nGetAlignClipStart() <= nConsPosEnd_ &&
        pRead->nGetAlignClipEnd() >= nConsPosStart_)
      aReadsTagged_.append(pRead);
  }
  // Every list is saved before the first tag is added, so no saved list already holds a new tag.
  for (int n = 0; n < aReadsTagged_.length(); ++n) aOldTagLists_.save(aReadsTagged_[n]);
  for (int n = 0; n < aReadsTagged_.length(); ++n) {
    LocatedFragment* pRead = aReadsTagged_[n];
    // The tag spans the full requested range on each read, whatever the read's own clipped span.
    tag* pTag = new tag(pRead, nullptr, soTagType_, nConsPosStart_, nConsPosEnd_, true, soComment_, "sorvel",
                        soTagDate_, false);
    pRead->addTag(pTag);
    aNewTags_.append(pTag);
  }
}

RWCString editAddTagsToAllReadsAtConsPos::soGetDescriptionOfEdit() {
  return soFormat("tagAllReads %s in %s from %d to %d", soTagType_.data(), pContig_->soGetName().data(),
                  pContig_->nUnpaddedIndex(nConsPosStart_), pContig_->nUnpaddedIndex(nConsPosEnd_));
}

void editAddTagsToAllReadsAtConsPos::undoEditSpecific() {
  // The saved lists come back; the new tags, in none of them, are deleted.
  aOldTagLists_.restore();
  // The pointers are only forgotten here; the tags themselves were deleted by restore.
  aNewTags_ = RWTPtrOrderedVector<tag>();
}

void editAddTagsToAllReadsAtConsPos::setChangedIfNecessary() {
  rememberChangedFlags(pContig_, bContigWasChanged_, bAssemblyWasChanged_);
  aReadWasChanged_ = RWTValOrderedVector<bool>();
  // Every tagged read is set changed, since each one gained a tag.
  for (int n = 0; n < aReadsTagged_.length(); ++n) {
    aReadWasChanged_.append(aReadsTagged_[n]->bChanged_);
    aReadsTagged_[n]->setChanged();
  }
}

void editAddTagsToAllReadsAtConsPos::undoSetChangedIfNecessary() {
  for (int n = 0; n < aReadsTagged_.length(); ++n)
    if (!aReadWasChanged_[size_t(n)]) aReadsTagged_[n]->bChanged_ = false;
  giveBackChangedFlags(pContig_, bContigWasChanged_, bAssemblyWasChanged_);
}

void editAddTagsToAllReadsAtConsPos::writeEditToEditHistoryFile() {
  // The tags' date goes with the record, so that a later delete of one of
  // them finds it again on replay.
  writeEditRecord(soFormat("addColumnOfReadTags %s %s %d %d %s", soTagType_.data(), pContig_->soGetName().data(),
                           nConsPosStart_, nConsPosEnd_, soTagDate_.data()) +
                  soCommentBlock(soComment_));
}
