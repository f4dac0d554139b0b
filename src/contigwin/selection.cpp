/*
 * Starts and extends the shared selection: a start puts both ends at one column, marks it active
 * and clears the drag-off flag, and an extend moves only the end.
 */
#include "selection.h"

#include "vek_exception.h"

void selection::startSelection(LocatedFragment* pLocatedFragment, Contig* pContig, int nConsPos) {
  // At most one of the read and the consensus may be given; both null is accepted.
  if (pLocatedFragment && pContig) throwFailedAssertion("selection", __LINE__, "! (pLocatedFragment && pContig)");
  pLocatedFragment_ = pLocatedFragment;
  pContig_ = pContig;
  nStartConsPos_ = nEndConsPos_ = nConsPos;
  bSelectionActive_ = true;
  bDraggedOffTracePane_ = false;
}

int selection::nExtendSelection(int nConsPos) {
  // When the end is already at this column, nothing is stored.
  if (nConsPos == nEndConsPos_) return 8;
  nEndConsPos_ = nConsPos;
  return 1;
}
