#ifndef EDITTAGS_H
#define EDITTAGS_H

// Adding and deleting one tag, on the consensus or on a read. The tag is
// the contig's or the read's while it is in the model (an add done, a
// delete undone); otherwise the edit holds it and deletes it with itself.
// Undoing an add deletes the tag. An undone delete puts the tag back where
// it stood in the list. Undoing a consensus tag's add or delete leaves the
// assembly marked changed.

#include "editActionChangeRead.h"

class editAddConsensusTag : public EditAction {
 public:
  tag* pTag_;
  bool bContigWasChanged_ = false;

  explicit editAddConsensusTag(tag* pTag);
  ~editAddConsensusTag() override;
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void refreshContigWin(ContigWin* pContigWin) override;
  void setChangedIfNecessary() override;
  void undoSetChangedIfNecessary() override;
  void writeEditToEditHistoryFile() override;

 private:
  bool bTagInModel_ = false;
  Contig* pContig_;
};

class editDeleteConsensusTag : public EditAction {
 public:
  tag* pTag_;
  bool bContigWasChanged_ = false;

  explicit editDeleteConsensusTag(tag* pTag);
  ~editDeleteConsensusTag() override;
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void refreshContigWin(ContigWin* pContigWin) override;
  void setChangedIfNecessary() override;
  void undoSetChangedIfNecessary() override;
  void writeEditToEditHistoryFile() override;

 private:
  bool bTagInModel_ = true;
  int nIndexInList_ = -1;
};

class editAddReadTag : public editActionChangeRead {
 public:
  tag* pTag_;

  explicit editAddReadTag(tag* pTag);
  ~editAddReadTag() override;
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;

 private:
  bool bTagInModel_ = false;
};

class editDeleteReadTag : public editActionChangeRead {
 public:
  tag* pTag_;

  explicit editDeleteReadTag(tag* pTag);
  ~editDeleteReadTag() override;
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;

 private:
  bool bTagInModel_ = true;
  int nIndexInList_ = -1;
};

#endif
