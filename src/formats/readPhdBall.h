#ifndef READPHDBALL_H
#define READPHDBALL_H

// Readers of phd balls: files holding the phd blocks of many reads, one
// block after another.

#include <cstdio>
#include <iosfwd>

#include "filename.h"
#include "rwcstring.h"

class LocatedFragment;
class readsSortedByReadName;

// What the ball readers need of the open assembly.
class phdBallAssembly {
 public:
  virtual ~phdBallAssembly() {}
  virtual LocatedFragment* pGetLocatedFragmentByName(const RWCString& soName) = 0;
  virtual int nGetNumberOfReads() = 0;
  // whether the chromatogram directory holds a file of this name
  virtual bool bIsChromatFilePresent(const RWCString& soChromat) = 0;
  // Whether the two questions above may be asked from several threads at
  // once while a ball is read (they then change nothing), so that the ball
  // can be read ahead in parallel.
  virtual bool bAnswersFromManyThreads() { return false; }
  // Whether a read of added reads' blocks is to end now (whoever started
  // it no longer wants it): it then ends at the next block with
  // phdReadStopped. Asked from the reading thread, once a block.
  virtual bool bStopReading() { return false; }
};

// Reads every block of the ball into the matching reads: a block of the
// read's version sets qualities, peaks, comment values, tags and items; a
// version-1 block of a read with a later version only its copy of the base
// caller's calls. A block that fails clears the read's phd-data-read flag
// so that its own phd file is read later. With more than one thread
// (nLoadSaveThreads) and an assembly that allows it, the blocks' comments
// and DNA are read ahead in parallel, with the same results and messages.
void readFileOfPhdFiles(phdBallAssembly& assembly, const FileName& filBall);

// The parts of one block (pFile stands after its BEGIN_SEQUENCE line).
void processCommentAndDna(phdBallAssembly& assembly, LocatedFragment* pLocFrag, FILE* pFile,
                          int& nBasesRead);
// The same, telling which comment keys it gave the read (phdBallKey bits).
enum phdBallKey {
  phdBallKeyABIThumbprint = 1,
  phdBallKeyOmbryVersion = 2,
  phdBallKeyCallMethod = 4,
  phdBallKeyQualityLevels = 8,
  phdBallKeyChemistry = 16,
  phdBallKeyDye = 32
};
void processCommentAndDna(phdBallAssembly& assembly, LocatedFragment* pLocFrag, FILE* pFile,
                          int& nBasesRead, unsigned& nKeysTaken);
void processCommentAndDnaForOriginalBaseCalls(phdBallAssembly& assembly,
                                              LocatedFragment* pLocFrag, FILE* pFile);
// The block trailer up to the next BEGIN_SEQUENCE line (left in the line
// buffer) or the end of the file: tags and whole-read items.
void processMiscReadStuff(LocatedFragment* pLocFrag, FILE* pFile, long nUnpaddedBases,
                          bool& bEndOfFile, bool& bFoundBeginSequence,
                          bool bCoordinatesAreUnpaddedRead);
// Copies the block that starts at lFilePosStartOfDesiredPhdBlock to pOut.
void backUpAndWritePhdBlock(FILE* pFil, long lFilePosStartOfDesiredPhdBlock, FILE* pOut);

// Reads the blocks of the reads being added into new copies of their base
// caller's calls; with bCopy every block used is also copied to pNewBall
// (whose name is in the parameter object). pAssembly answers whether a
// chromatogram is present (null: none is). With pHeldMessages the ball is
// read on a thread beside the assembly's loading: the messages go there,
// the parameter object's name of the ball being read is left alone, and
// what would need the open assembly throws phdReadNeedsAssembly.
void readFileOfPhdFilesForAddedReads(readsSortedByReadName& aReads, const FileName& filBall,
                                     bool bCopy, FILE* pNewBall, phdBallAssembly* pAssembly,
                                     std::ostream* pHeldMessages = nullptr);
void processCommentAndDnaForAddedRead(LocatedFragment* pLocFrag, FILE* pFile, long& nBases,
                                      phdBallAssembly* pAssembly);

// The read name and the version word (empty when there is none) of a line
// that starts with BEGIN_SEQUENCE.
void splitBeginSequenceLine(const char* szLine, RWCString& soName, RWCString& soVersion);

// The name a read records for a ball: without a leading phd-ball directory.
RWCString soRelativePhdBallName(const RWCString& soBall);

#endif
