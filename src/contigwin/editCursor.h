#ifndef EDITCURSOR_H
#define EDITCURSOR_H

// The edit cursor of an aligned reads window: on the consensus (its contig
// set) or on one read (its read set), never both, at a padded consensus
// position; both null means the window has no cursor. The window writes the
// members and then validates them.

class Contig;
class ContigWin;
class LocatedFragment;

class EditCursor {
 public:
  Contig* pContig_ = nullptr;
  LocatedFragment* pLocFrag_ = nullptr;
  int nConsPos_ = 0;

  bool bIsSet() const { return pContig_ || pLocFrag_; }
  // Asserts that exactly one pointer is set and that the position lies on
  // the read or on the consensus.
  void validate() const;
  // The window column of the cursor, whether it is on a read, and then its
  // read line in the window's view; false when the column is not shown.
  bool bGetViewPos(ContigWin* pContigWin, int& nColumn, bool& bOnRead, int& nReadLine) const;
  // The window column of a cursor on a read fixed at the top of the window,
  // and that read's fixed line; false otherwise or when the column is not
  // shown.
  bool bGetViewPosOnFixedRead(ContigWin* pContigWin, int& nColumn, int& nFixedLine) const;
  // After the contig was complemented: the same base in the new coordinates.
  void complementPosition();
  // On a read, one base to the right unless that passes the read's end.
  void advanceCursorAlongRead();
  Contig* pGetContigEvenIfCursorIsOnRead() const;
  void clear();
};

#endif
