#ifndef EDITCOLUMNS_H
#define EDITCOLUMNS_H

// Edits of many reads at one column: every listed read (and the consensus)
// takes the base one chosen read has there; and one new tag on every read
// whose aligned part overlaps a range.

#include "editActionChangeRead.h"

class editOverstrikeAllReadsAtConsPos : public EditAction {
 public:
  int nConsPos_;
  LocatedFragment* pReadToMatch_;
  RWTPtrOrderedVector<LocatedFragment> aReadsToChange_;
  RWTValOrderedVector<char> aOldBases_;
  RWTValOrderedVector<unsigned char> aOldQualities_;
  // per listed read, its tag list before the edit
  savedReadTags aOldTagLists_;
  bool bContigWasChanged_ = false;
  bool bAssemblyWasChanged_ = false;
  RWTValOrderedVector<bool> aReadChangedByEdit_;
  RWTValOrderedVector<bool> aReadWasChanged_;
  char cOldConsBase_ = 0;
  char cNewBase_ = 0;
  unsigned char ucOldConsQuality_ = 0;

  editOverstrikeAllReadsAtConsPos(int nConsPos, LocatedFragment* pReadToMatch,
                                  RWTPtrOrderedVector<LocatedFragment> aReads);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void setChangedIfNecessary() override;
  void undoSetChangedIfNecessary() override;
  void writeEditToEditHistoryFile() override;
};

class editAddTagsToAllReadsAtConsPos : public EditAction {
 public:
  Contig* pContig_;
  int nConsPosStart_;
  int nConsPosEnd_;
  RWCString soTagType_;
  RWCString soComment_;
  RWTPtrOrderedVector<LocatedFragment> aReadsTagged_;
  RWTPtrOrderedVector<tag> aNewTags_;
  savedReadTags aOldTagLists_;
  RWTValOrderedVector<bool> aReadWasChanged_;
  bool bContigWasChanged_ = false;
  bool bAssemblyWasChanged_ = false;
  // the new tags' date: the current time when first done, or the journal's
  // on replay
  RWCString soTagDate_;

  editAddTagsToAllReadsAtConsPos(Contig* pContig, int nConsPosStart, int nConsPosEnd, const RWCString& soTagType,
                                 const RWCString& soComment);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void setChangedIfNecessary() override;
  void undoSetChangedIfNecessary() override;
  void writeEditToEditHistoryFile() override;
};

// The journal line of a change of all reads at a column: the common part
// and the reads' names, one line when it fits; longer lists go on further
// lines, each after a line saying that it continues the same edit.
RWCString soChangeAllReadsRecord(const RWCString& soCommonPart, const RWTPtrOrderedVector<LocatedFragment>& aReads);
extern const char szChangeAllReadsContinued[];

#endif
