#ifndef SELECTION_H
#define SELECTION_H

// The one selected run of bases of the program, on a read or on the
// consensus, shared by every aligned reads window and trace pane: where the
// drag started and where it is now (either order), and whether it is shown.

class Contig;
class LocatedFragment;

class selection {
 public:
  Contig* pContig_ = nullptr;
  LocatedFragment* pLocatedFragment_ = nullptr;
  int nStartConsPos_ = 0;
  int nEndConsPos_ = 0;
  bool bSelectionActive_ = false;
  bool bDraggedOffTracePane_ = false;

  // Starts a selection at the padded position on the read or the consensus.
  void startSelection(LocatedFragment* pLocatedFragment, Contig* pContig, int nConsPos);
  // 8 when the end is already there (nothing changes), else 1.
  int nExtendSelection(int nConsPos);
  int nGetLowPos() const { return nStartConsPos_ < nEndConsPos_ ? nStartConsPos_ : nEndConsPos_; }
  int nGetHighPos() const { return nStartConsPos_ < nEndConsPos_ ? nEndConsPos_ : nStartConsPos_; }
};

#endif
