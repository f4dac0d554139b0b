#ifndef EXPORTSCAFFOLDS_H
#define EXPORTSCAFFOLDS_H

// -exportScaffolds: every scaffold of an assembly as one sequence, the
// consensus of its contigs in scaffold order and orientation joined by a run
// of sorvel.exportScaffoldsNsBetweenContigs "n", optionally trimmed to each
// contig's high-quality segment; written as FASTA with a ".qual" file, or
// as FASTQ (sorvel.exportScaffoldsFastaOrFastq). The outputs take their
// names only when whole. FASTQ qualities are the consensus qualities as
// error rates say them (98, "unknown", is 0; 99, "edited by hand", is 60),
// at most 93, so that every character is a valid FASTQ quality.

#include <cstdio>

#include "filename.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Contig;

class exportScaffolds {
 public:
  FileName filAce_;
  FileName filScaffoldsFile_;

  exportScaffolds(const FileName& filAce, const FileName& filScaffoldsFile)
      : filAce_(filAce), filScaffoldsFile_(filScaffoldsFile) {}

  void doIt();
  void doItMore();

  // The FASTQ quality of a consensus quality.
  static int nFastqQualityOfConsensusQuality(int nQuality);

 private:
  // The piece of a contig the scaffold takes: its high-quality segment for
  // the allowance, turned as the scaffold lies; empty when it has none.
  static void getPiece(Contig* pContig, double dAllowance, RWCString& soBases, RWTValOrderedVector<int>& aQualities);
};

#endif
