#ifndef TARVEX2ACE_H
#define TARVEX2ACE_H

// -tarvex2Ace: the read pairs of the read mapper's output files added to an
// assembly whose contigs each stand for one window of the locations file
// (named chromosome_start_end). The pair selection of -tarvex2PhdBall hands
// every mapped read that lies in a window to the add-reads engine with its
// place in that window's contig, straight from the mapper's alignment; the
// reads also go to one new phd ball in the phd-ball directory, listed in
// "tempPhdBall.fof", which the saved ace file names in a "phdBall" item.
// The ball and its list take their names right before that ace file is
// saved; a run that fails takes them away again, and the next run takes
// away those of a run killed before its ace file was there.

#include <memory>

#include "filename.h"
#include "tarvex2PhdBall.h"

class addNewReads;

class tarvex2Ace : public tarvexReadAdder {
 public:
  FileName filAceFile_;
  FileName filNewAceFile_;
  FileName filFileOfTarvexFiles_;
  FileName filLocations_;
  addNewReads* pAddNewReads_ = nullptr;

  ~tarvex2Ace() override;

  // The whole run; every failure ends the process with status 1 after
  // "Fatal: exception thrown: " and the message.
  void doIt();
  void doItMore();
  void saveAssembly();
  void addWAItems(const FileName& filPhdBallFOF);

  Assembly* pGetAssembly() override;
  void addTarvexRead(const RWCString& soReadName, bool bComplemented, const RWCString& soGappedRead,
                     const RWCString& soGappedGenomic, const RWCString& soBases,
                     const RWTValOrderedVector<int>& aQualities, Contig* pContig, int nUnpaddedStart,
                     int nUnpaddedEnd, int nPaddedStart, const RWCString& soTime) override;

 private:
  // the ace file to save, chosen once
  const FileName& filAceFileToSave();

  std::unique_ptr<tarvex2PhdBall> pTarvex2PhdBall_;
  FileName filAceFileToSave_;
};

#endif
