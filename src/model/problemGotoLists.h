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

#endif
