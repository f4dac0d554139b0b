#ifndef SNPINFO_H
#define SNPINFO_H

// One genotype call at a consensus column (or, after adjacent insertions or
// deletions are merged, a run of columns).

#include "rwcstring.h"

class snpInfo {
 public:
  int nConsPosStart_;  // padded
  int nConsPosEnd_;    // padded; the start until merged
  bool bWriteThis_;    // false for a call merged into the one before it
  char cKind_;         // 'i' insertion (consensus pad), 'd' deletion (alternative pad), 's' substitution
  char cRefBase_;      // upper case
  char cAltBase_;      // upper case
  RWCString soGenotype_;  // "0/0", "0/1" or "1/1"
  int nGenotypeQuality_;  // 0..90
  int nHomoRefQuality_;   // 0..255
  int nDepth_;            // reads entered into the model
  RWCString soIndelBases_;  // the deleted or inserted bases, upper case; empty for 's'
  int nRefTopStrand_;
  int nRefBotStrand_;
  int nAltTopStrand_;
  int nAltBotStrand_;

  snpInfo(int nConsPos, char cRefBase, char cAltBase, const RWCString& soGenotype, int nGenotypeQuality,
          int nHomoRefQuality, int nDepth, int nRefTopStrand, int nRefBotStrand, int nAltTopStrand,
          int nAltBotStrand);
};

#endif
