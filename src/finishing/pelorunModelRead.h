#ifndef PELORUNMODELREAD_H
#define PELORUNMODELREAD_H

// The model read of automatic finishing: learned from the reads of an
// assembly, per read position (unpadded, counted from the read's first base
// in its direction of sequencing) the distribution of the qualities the
// reads have there; from it the expected quality of one new read and the
// expected best quality of 2, 3, ... independent reads at each position,
// and the stretch of read positions that is usually aligned. Also the
// errors-fixed formula: the consensus errors one more read removes at a base.

#include <array>
#include <vector>

#include "rwcstring.h"

class Assembly;

const int nMAX_QUALITY_LEVEL2 = 90;

class pelorunModelRead {
 public:
  // Per read position p (element p-1), 91 entries by quality 0..90: while
  // counting, the number of reads with that quality there; when finished,
  // the fraction of reads whose quality there is at most that quality.
  std::vector<std::array<float, nMAX_QUALITY_LEVEL2 + 1>> paQualityDistributions_;
  std::vector<int> paNumberOfReadsAtModelReadPos_;
  std::vector<int> paNumberOfAlignedReadsAtModelReadPos_;
  int nNumberOfReadsInModelRead_ = 0;
  // model read k (k = 1..M, element k-1): per position the median of the
  // best quality of k independent reads
  std::vector<std::vector<unsigned char>> pModelReads_;
  int nModelReadHighQualitySegmentStart_ = 1;
  int nModelReadAlignedSegmentStart_ = -1;
  int nModelReadAlignedSegmentEnd_ = -1;

  // model read 1: the median quality of one read at each position
  const std::vector<unsigned char>& pModelRead() const { return pModelReads_.at(0); }
  int nLength() const { return int(paQualityDistributions_.size()); }

  // Builds every member from the reads of the assembly.
  void createModelRead(Assembly* pAssembly);
  // The second half: the model reads, the first position of quality and
  // the aligned segment, from the finished distributions.
  void makeModelRead();
  // Shifts the distributions down by the redundancy less one.
  void addRedundancyToModelReadFor9_66();

  // The texts of the two report windows (each builds the model first).
  RWCString soModelReadReport(Assembly* pAssembly);
  RWCString soErrorsFixedFormulaReport(Assembly* pAssembly);

  // the model of the run (the windows build their own)
  static pelorunModelRead* pGetRunModel();
};

// The expected consensus errors that one more read removes at one base:
// dConsensusErrors the errors there now, dReadErrors the new read's error
// probability, ucNewReadType the new read's strand-and-chemistry bit and
// ucReadTypesPresent the bits of the reads already there (or-ed). A read of
// a kind already present counts for less.
double dGetErrorsFixedAtBase(double dConsensusErrors, double dReadErrors, unsigned char ucNewReadType,
                             unsigned char ucReadTypesPresent);

#endif
