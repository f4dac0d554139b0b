#ifndef ADDALIGNEDSEQUENCE_H
#define ADDALIGNEDSEQUENCE_H

// The batch mode -addAlignedSequence: pieces of one genome, each aligned
// against the chromosome stretch that the reference read holds, become new
// reads beside the reference read, with pad columns where a piece has bases
// the reference lacks.

#include <cstdio>
#include <vector>

#include "filename.h"
#include "rwcstring.h"

class LocatedFragment;

class alignmentPiece {
 public:
  RWCString soChromosomeA_;
  int nUnpaddedStartA_ = 0;
  int nUnpaddedEndA_ = 0;
  RWCString soPaddedBasesA_;
  bool bPlusStrandA_ = true;
  int nPaddedAlignmentLength_ = 0;
  RWCString soChromosomeB_;
  int nUnpaddedStartB_ = 0;
  int nUnpaddedEndB_ = 0;
  int nDesiredUnpaddedStartB_ = 0;
  int nDesiredUnpaddedEndB_ = 0;
  RWCString soPaddedBasesB_;
};

class addAlignedSequence {
 public:
  FileName filAceFile_;
  FileName filNewAceFile_;
  RWCString soFastaFile_;
  RWCString soPhdFileWithWRItem_;
  LocatedFragment* pExistingReadWithWRItem_ = nullptr;
  LocatedFragment* pNewRead_ = nullptr;

  addAlignedSequence(const FileName& filAceFile, const FileName& filNewAceFile, const RWCString& soFastaFile,
                     const RWCString& soPhdFileWithWRItem);
  void doIt();
  void readAlignedSequenceFastaFile();
  void getChimpHeaderLine(FILE* pFile, alignmentPiece*& pPiece, bool& bEndOfFile);
  void getPaddedChimpSequence(FILE* pFile, alignmentPiece* pPiece);
  void getHumanHeaderLine(FILE* pFile, alignmentPiece* pPiece);
  void getPaddedHumanSequence(FILE* pFile, alignmentPiece* pPiece);
  void findExistingReadWithWRItem();
  void makeReadOutOfThisAlignmentPiece(alignmentPiece* pPiece);
  void insertColumnsOfPadsInAssembly(alignmentPiece* pPiece);
  void addBasesAndPadsToChimpSequence(alignmentPiece* pPiece);
  void saveAssembly();

 private:
  FileName filSaved_;
  int nConsPosOfChromosomePosition(const alignmentPiece* pPiece, int nChromosomePos) const;
  void checkReferenceBase(int nConsPos, char cHumanBase) const;
};

#endif
