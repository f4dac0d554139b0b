#ifndef CLSCAFFOLD_H
#define CLSCAFFOLD_H

// One scaffold: an ordered, oriented chain of contigs with the contig-end
// pair of every gap between neighbours. The assembly builds scaffolds from
// its contig order (Assembly::getScaffolds) or from a typed contig map; the
// caller owns them. Contigs and pairs are not owned.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Contig;
class contigEndPair;

class clScaffold {
 public:
  RWTPtrOrderedVector<Contig> aContigs_;
  RWTValOrderedVector<bool> aContigIsComplemented_;
  RWTPtrOrderedVector<contigEndPair> aContigEndPairs_;  // entry k joins contig k and k + 1; may be null
  bool bLeftEndIsCloneEnd_ = false;
  bool bRightEndIsCloneEnd_ = false;
  bool bStartsAtGivenPosition_ = false;
  bool bEndsAtGivenPosition_ = false;
  int nStartPosition_ = 0;
  int nEndPosition_ = 0;
  int nScaffoldLength_ = 0;
  int nScaffoldNumber_ = -1;
  int nScaffoldRow_ = 0;
  int nIndexInRow_ = 0;
  int nScreenOffset_ = 0;

  clScaffold();
  clScaffold(const clScaffold&) = delete;
  clScaffold& operator=(const clScaffold&) = delete;

  void setScaffoldLength();
  RWCString soGetDescription();
  // Reverses the scaffold (and, for one of the assembly's, the assembly's
  // chain too).
  void flipScaffold();
  // Makes a pair of the two facing ends for every gap without one; the
  // scaffold owns the pairs it makes (aMadePairs_).
  void fixNullContigEndPairPointers();
  // The pairs fixNullContigEndPairPointers made.
  RWTPtrOrderedVector<contigEndPair> aMadePairs_;
  ~clScaffold();
};

#endif
