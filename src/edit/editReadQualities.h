#ifndef EDITREADQUALITIES_H
#define EDITREADQUALITIES_H

// Edits of a read's qualities: a range made edited-high (99) or edited-low
// (98), and a range made high quality and copied into the consensus (or
// appended to it just after its right end).

#include "editActionChangeRead.h"

class editMakeHighQuality : public editActionChangeRead {
 public:
  int nLeftConsPos_;
  int nRightConsPos_;
  RWTValOrderedVector<Ntide> aSavedNtides_;
  // the "markedHighQuality" tag made by the edit (the read's while done)
  tag* pMarkedHighQualityTag_ = nullptr;
  // its date: the current time when first done, or the journal's on replay
  RWCString soTagDate_;

  editMakeHighQuality(LocatedFragment* pLocatedFragment, int nLeftConsPos, int nRightConsPos);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

class editMakeLowQuality : public editActionChangeRead {
 public:
  int nLeftConsPos_;
  int nRightConsPos_;
  RWTValOrderedVector<Ntide> aSavedNtides_;

  editMakeLowQuality(LocatedFragment* pLocatedFragment, int nLeftConsPos, int nRightConsPos);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

class editMakeLowQualityToLeft : public editActionChangeRead {
 public:
  int nStartConsensusPosition_;
  RWTValOrderedVector<Ntide> aSavedNtides_;

  editMakeLowQualityToLeft(LocatedFragment* pLocatedFragment, int nStartConsensusPosition);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

class editMakeLowQualityToRight : public editActionChangeRead {
 public:
  int nStartConsensusPosition_;
  RWTValOrderedVector<Ntide> aSavedNtides_;

  editMakeLowQualityToRight(LocatedFragment* pLocatedFragment, int nStartConsensusPosition);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

class editMakeHighQualityAndChangeConsensus : public editActionChangeRead {
 public:
  int nMinConsensusPosition_;
  int nMaxConsensusPosition_;
  bool bExtendsConsensus_ = false;
  int nOldConsensusLength_ = 0;
  RWTValOrderedVector<Ntide> aSavedConsensusNtides_;
  RWTValOrderedVector<Ntide> aSavedNtides_;
  // the read's aligned range before an appending edit widened it
  int nOldAlignClipStart_ = 0;
  int nOldAlignClipEnd_ = 0;
  bool bOldWholeReadUnaligned_ = false;

  editMakeHighQualityAndChangeConsensus(LocatedFragment* pLocatedFragment, int nMinConsensusPosition,
                                        int nMaxConsensusPosition);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

#endif
