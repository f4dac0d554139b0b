#ifndef EDITREADBASES_H
#define EDITREADBASES_H

// Edits of a read's bases: one base overstruck, or a range turned into n
// or x. Positions are padded consensus positions.

#include "editActionChangeRead.h"

class EditOverstrike : public editActionChangeRead {
 public:
  int nConsPos_;
  Ntide ntNew_;
  Ntide ntOld_;
  savedReadTags aSavedTags_;
  savedConsensus aSavedConsensus_;

  EditOverstrike(LocatedFragment* pLocatedFragment, int nConsPos, const Ntide& ntNew);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

class editChangeToNs : public editActionChangeRead {
 public:
  int nLeftConsPos_;
  int nRightConsPos_;
  RWTValOrderedVector<Ntide> aSavedNtides_;
  savedReadTags aSavedTags_;
  savedConsensus aSavedConsensus_;

  editChangeToNs(LocatedFragment* pLocatedFragment, int nLeftConsPos, int nRightConsPos);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

// From the read's first base up to the position.
class editChangeToNsToLeft : public editActionChangeRead {
 public:
  int nStartConsensusPosition_;
  RWTValOrderedVector<Ntide> aSavedNtides_;
  savedReadTags aSavedTags_;
  savedConsensus aSavedConsensus_;

  editChangeToNsToLeft(LocatedFragment* pLocatedFragment, int nStartConsensusPosition);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

// From the position to the read's last base.
class editChangeToNsToRight : public editActionChangeRead {
 public:
  int nStartConsensusPosition_;
  RWTValOrderedVector<Ntide> aSavedNtides_;
  savedReadTags aSavedTags_;
  savedConsensus aSavedConsensus_;

  editChangeToNsToRight(LocatedFragment* pLocatedFragment, int nStartConsensusPosition);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

// A range reaching the read's first base ('l') or its last base ('r').
class editChangeToXs : public editActionChangeRead {
 public:
  int nLeftConsPos_;
  int nRightConsPos_;
  char cLeftOrRight_;
  RWTValOrderedVector<Ntide> aSavedNtides_;
  savedReadTags aSavedTags_;
  savedConsensus aSavedConsensus_;

  editChangeToXs(LocatedFragment* pLocatedFragment, int nLeftConsPos, int nRightConsPos, char cLeftOrRight);
  void doEditSpecific() override;
  RWCString soGetDescriptionOfEdit() override;
  void undoEditSpecific() override;
  void writeEditToEditHistoryFile() override;
};

// Saves the read's bases of [nFirst, nLast] (every index tested before
// anything changes); and writes them back.
void saveReadNtides(LocatedFragment* pRead, int nFirst, int nLast, RWTValOrderedVector<Ntide>& aSaved);
void restoreReadNtides(LocatedFragment* pRead, int nFirst, const RWTValOrderedVector<Ntide>& aSaved);

#endif
