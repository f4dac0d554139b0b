#ifndef PROBLEMGOTOLISTS_H
#define PROBLEMGOTOLISTS_H

// Navigation lists of consensus problems of one contig that the contig
// analyses build for their own use; each constructor fills its list.

#include "gotoList.h"

class Contig;

// One consensus entry per run of low-quality consensus bases (quality at
// most sorvel.qualityThresholdForLowConsensusQuality, or 98); pads neither
// start, extend nor end a run.
class LowConsQualGotoList : public gotoList {
 public:
  explicit LowConsQualGotoList(Contig* pContig);
};

// Per read, in the contig's read order, the high-quality parts that lie
// outside the read's aligned part (the whole high-quality segment of a
// wholly unaligned read only when bIncludeWhollyUnalignedReads).
class unalignedHighQualityRegionsGotoList : public gotoList {
 public:
  unalignedHighQualityRegionsGotoList(Contig* pContig, bool bIncludeWhollyUnalignedReads);
};

#endif
