/*
 * Makes changes that sit outside the undoable edit actions: a journalled right trim of the
 * consensus, the journal record of a tag changed in place, and the changed-flag marking for
 * changes that have no undo.
 */
#include "editDirectChanges.h"

#include "assembly.h"
#include "contig.h"
#include "editAction.h"
#include "editJournal.h"
#include "locatedFragment.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

void trimConsensusOnRightJournalled(Contig* pContig, int nConsPos) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Both read-only gates and the range are checked before the record or the trim, so a refused
  // call leaves the journal and the contig untouched.
  if (pCP && pCP->bReadOnly_)
    throw InputDataError("This process was started -read_only but now you are trying to edit it.");
  Assembly* pAssembly = pGetAssemblyForEdits();
  if (pAssembly && pAssembly->bReadOnly_) throw InputDataError(pAssembly->soReadOnlyReason_);
  if (nConsPos < 1 || nConsPos > pContig->length())
    throw InputDataError(soFormat("you are trying to clip at position %d but the contig only goes to (padded) "
                                  "position %d",
                                  nConsPos, pContig->length()));
  // The record first: a trim the journal could not take is not made.
  writeEditRecord(soFormat("trimConsensusOnRight %s %d", pContig->soGetName().data(), nConsPos));
  pContig->trimConsensusOnRight(nConsPos);
  SorVel::pGlobalSorVel_->disallowUndos();
}

void journalTagChange(tag* pTag, int nOldPaddedStart, int nOldPaddedEnd, const RWCString& soOldComment) {
  RWCString soRecord = soTagRecordAs(pTag, pTag->bReadTag_ ? "changeReadTag" : "changeConsensusTag",
                                     nOldPaddedStart, nOldPaddedEnd, soOldComment);
  // The old positions and old comment go on the tag's line so that the replay can find the tag;
  // the new positions follow on a "to" line and the new comment as a block.
  soRecord += soFormat("\nto %d %d", pTag->nPaddedConsPosStart_, pTag->nPaddedConsPosEnd_);
  soRecord += soCommentBlock(pTag->soComment_);
  writeEditRecord(soRecord);
}

void markTagChangedWithoutUndo(tag* pTag) {
  if (pTag->bReadTag_)
    pTag->pLocFrag_->setChanged();
  else
    pTag->pContig_->setChanged();
  // The assembly, when there is one, counts each such change once per call.
  if (Assembly* pAssembly = pGetAssemblyForEdits()) ++pAssembly->nUnjournalledChangesWithoutUndo_;
}
