#ifndef EDITCONSENSUS_H
#define EDITCONSENSUS_H

// Edits of a contig as a whole: one consensus base overstruck, a column of
// pads inserted, the contig reverse-complemented.

#include "editAction.h"

class tag;

class editOverstrikeConsensus : public EditAction {
 public:
  int nConsPos_;
  Contig* pContig_;
  char cNewBase_;
  char cOldBase_ = 0;
  unsigned char ucOldQuality_ = 0;
  bool bContigWasChanged_ = false;
  bool bAssemblyWasChanged_ = false;
  // the "edit" consensus tag the edit made (the contig's while done)
  tag* pEditTag_ = nullptr;
  bool bAddEditTag_;
  // its date: the current time when first done, or the journal's on replay
  RWCString soTagDate_;

  editOverstrikeConsensus(Contig* pContig, int nConsPos, char cNewBase, bool bAddEditTag);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void setChangedIfNecessary() override;
  void undoSetChangedIfNecessary() override;
  void writeEditToEditHistoryFile() override;
};

class EditInsertColOfPads : public EditAction {
 public:
  Contig* pContig_;
  int nConsPos_;
  bool bContigWasChanged_ = false;
  bool bAssemblyWasChanged_ = false;

  EditInsertColOfPads(Contig* pContig, int nConsPos);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void refreshContigWin(ContigWin* pContigWin) override;
  void refreshTeditor(Teditor* pTeditor) override;
  void setChangedIfNecessary() override;
  void undoSetChangedIfNecessary() override;
  void writeEditToEditHistoryFile() override;
};

// The one edit a -read_only process may make.
class EditComplementContig : public EditAction {
 public:
  Contig* pContig_;
  bool bContigWasChanged_ = false;
  bool bAssemblyWasChanged_ = false;

  explicit EditComplementContig(Contig* pContig);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void refreshContigWin(ContigWin* pContigWin) override;
  void refreshTeditor(Teditor* pTeditor) override;
  void setChangedIfNecessary() override;
  void undoSetChangedIfNecessary() override;
  void writeEditToEditHistoryFile() override;
};

// Marks the contig (and with it the assembly) changed, remembering both
// flags as they were; and gives both back, so that an undone edit leaves
// nothing to save.
void markContigChanged(Contig* pContig, bool& bContigWasChanged, bool& bAssemblyWasChanged);
void unmarkContigChanged(Contig* pContig, bool bContigWasChanged, bool bAssemblyWasChanged);

// Whether the aligned reads window shows the contig.
bool bContigWinShows(ContigWin* pContigWin, Contig* pContig);

#endif
